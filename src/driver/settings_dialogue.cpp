/*
 * Takes sets of factor levels from the run's answers, predicts the S/N ratio of each and writes
 * the comparison with the nominal settings to the screen and report file 7. The nominal levels
 * come first, as pass 0, and their predicted ratio is kept for the passes that follow. Each later
 * pass writes a block naming its settings, then draws random numbers where the S/N type has
 * readings, computes the outcome and reports it. The caller's callback gets each pass once it is
 * complete, and the dialogue ends when the answers give no further levels.
 */
#include "driver/settings_dialogue.h"

#include "analysis/prediction.h"
#include "analysis/sn_types.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "report/console_channel.h"
#include "run/run_answers.h"
#include "settings/settings_report.h"
#include "tables/settings_readings.h"
#include "tables/settings_report.h"

namespace {

// " NOMA?, NOMB?, NOMC?" and the ending: the prompt of one pass, whose
// answer gives one level per factor on one line.
void showLevelsPrompt(ConsoleChannel& screen, const ExperimentPlan& plan,
                      int factorCount, const std::string& prefix,
                      const std::string& ending) {
  // With no factors even the ending is left out, so nothing of the prompt appears.
  if (factorCount == 0) return;
  screen.writeText(" " + prefix + plan.factors[1].letter);
  // Factors count from 1. Each question mark is written ahead of the next name, so the last name
  // still lacks its own; that is why the endings passed in begin with one.
  for (int f = 2; f <= factorCount; ++f)
    screen.writeText("?, " + prefix + plan.factors[f].letter);
  screen.writeText(ending);
}

void writeSettingsBlock(ReportChannel& channel, const std::string& nominal,
                        const std::string& optimum,
                        const std::string& setting) {
  channel.endLine();
  channel.writeLine(" *******");
  channel.writeLine(" ");
  channel.writeLine(" NOMINAL = (" + nominal + ")");
  channel.writeLine(" OPTIMUM = (" + optimum + ")");
  channel.writeLine(" NEW SETTINGS = (" + setting + ")");
  channel.endLine();
}

}  // namespace

std::vector<float> verificationDraws(const VerificationInputs& inputs,
                                     const Clock& clock, Random& random) {
  std::vector<float> draws;
  const int count = readingCount(inputs);
  // Returns before the seeding, so a block without readings leaves the generator's state as it
  // was.
  if (count == 0) return draws;
  // Re-seeded on every block, so two passes in the same second agree.
  random.seed(secondsSeed(clock.timeText()));
  for (int i = 1; i <= count; ++i) draws.push_back(random.next());
  return draws;
}

std::vector<float> verificationReadings(const VerificationInputs& inputs,
                                        ReportChannel& screen,
                                        ReportChannel& file7,
                                        const Clock& clock, Random& random) {
  // The values are computed once, so the screen, the file and the caller all get the same
  // readings.
  const std::vector<float> values =
      verificationValues(inputs, verificationDraws(inputs, clock, random));
  writeVerificationReadings(inputs, values, screen, file7);
  return values;
}

SettingsOutcome predictForSettings(const SettingsPrediction& prediction,
                                   ReportChannel& screen, ReportChannel& file7,
                                   const Clock& clock, Random& random) {
  std::vector<float> draws;
  // For an S/N type without readings the draws stay empty, and the outcome is computed from the
  // prediction alone.
  if (snTypeRow(prediction.snType).reading)
    draws = verificationDraws(readingsInputs(prediction), clock, random);
  const SettingsOutcome outcome = settingsOutcome(prediction, draws);
  writeSettingsReport(prediction, outcome, screen, file7);
  return outcome;
}

void runSettingsDialogue(const ExperimentPlan& plan, SnType snType,
                         const MeasuredData& data, const FactorEffects& effects,
                         const AnovaResult& anova, ConsoleChannel& screen,
                         ReportChannel& file7, const Clock& clock,
                         Random& random, RunAnswers& answers,
                         const SettingsPassDone& passDone) {
  // Any other count leaves no level to ask for: the first pass then finds
  // all zeros and the dialogue ends.
  const int n = plan.controlFactorCount == 4   ? 4
                : plan.controlFactorCount == 3 ? 3
                                               : 0;
  // Three factors lettered A, B and C give " OPTA?, OPTB?, OPTC? else 0,0,0" in the first pass.
  const std::string zeros = n == 4 ? "? else 0,0,0,0" : "? else 0,0,0";

  FactorLevels optimum{};
  for (int f = 1; f <= n; ++f)
    optimum[static_cast<size_t>(f)] = anova.OPTLEVEL[static_cast<size_t>(f)];
  // Without factors the answers are not consulted: pass 0 gets blank levels and is still reported
  // to the callback, and pass 1 gets none, which ends the loop.
  auto levelsOf = [&](int pass) -> std::optional<FactorLevels> {
    if (n == 0)
      return pass == 0 ? std::optional<FactorLevels>(FactorLevels{})
                       : std::nullopt;
    return answers.settingLevels(pass, n, optimum);
  };

  screen.writeLine(" GIVE  NOMINAL  SETTINGS");
  showLevelsPrompt(screen, plan, n, "NOM", "?; ");
  const std::optional<FactorLevels> nominalAnswer = levelsOf(0);
  if (!nominalAnswer) return;
  const FactorLevels nominal = *nominalAnswer;
  const std::string nominalText = levelText(plan, n, nominal);
  const float snNominal = predictedSnRatio(effects, anova.OVMEAN, n, nominal);
  // Pass 0 carries an empty outcome, since nothing is compared yet and no report is written for
  // it.
  if (passDone) passDone(SettingsPassResult{0, nominal, snNominal, {}});

  for (int passNumber = 1;; ++passNumber) {
    if (passNumber == 1) {
      screen.writeLine(" GIVE THE OPTIMUM SETTINGS");
      showLevelsPrompt(screen, plan, n, "OPT", zeros);
    } else {
      // The rule between passes goes to the screen only, not to file 7.
      screen.writeLine(std::string(53, '-'));
      screen.endLine();
      screen.writeLine(" GIVE THE NEW SETTINGS");
      showLevelsPrompt(screen, plan, n, "NEW", zeros);
    }
    // Asked before the pass writes to file 7, so ending the dialogue here leaves no half-written
    // block there.
    const std::optional<FactorLevels> answer = levelsOf(passNumber);
    if (!answer) return;
    const FactorLevels& setting = *answer;

    // The OPTIMUM line shows the optimum of the analysis in every pass; the
    // levels just typed stand on the NEW SETTINGS line.
    const std::string settingText = levelText(plan, n, setting);
    // The cast gives both pointers one type, without which the braced list would not compile.
    for (ReportChannel* channel :
         {static_cast<ReportChannel*>(&screen), &file7})
      writeSettingsBlock(*channel, nominalText, anova.OPTLEVELTEXT,
                         settingText);

    SettingsPrediction prediction;
    prediction.snType = snType;
    prediction.YIDEALFILE = data.YIDEALFILE;
    prediction.YIDEAL = data.YIDEAL;
    prediction.YMAX = data.YMAX;
    prediction.YMIN = data.YMIN;
    prediction.snNominal = snNominal;
    // Uses the same effects and overall mean as the nominal ratio, so the two differ only through
    // their levels.
    prediction.snSettings = predictedSnRatio(effects, anova.OVMEAN, n, setting);
    prediction.OVMEAN = anova.OVMEAN;
    prediction.QCNAME = data.QCNAME;
    prediction.QCUNITS = data.QCUNITS;
    prediction.PREDERRRATIO = anova.PREDERRRATIO;
    prediction.PREDERR = anova.PREDERR;
    const SettingsOutcome outcome =
        predictForSettings(prediction, screen, file7, clock, random);
    // Comes last because the callback may save the results, which should then include this pass's
    // outcome.
    if (passDone)
      passDone(SettingsPassResult{static_cast<int16_t>(passNumber), setting,
                            prediction.snSettings, outcome});
  }
}
