/*
 * Asks at the console for nominal, optimum and then new factor levels, and has every judged set
 * reported on the screen and in report file 7. The nominal levels are asked once, and their
 * predicted S/N ratio goes into each later pass. A pass asks its levels, writes the settings block
 * to both channels and hands a filled SettingsPrediction to predictForSettings. An answer of all
 * zeros ends the dialogue. Levels and factors are indexed from 1.
 */
#include "settings/settings_dialogue.h"

#include "analysis/prediction.h"
#include "driver/questions.h"
#include "report/console_channel.h"
#include "report/number_forms.h"
#include "settings/settings_report.h"

namespace {

constexpr int16_t kHighestLevel = 3;

// " NOMA?, NOMB?, NOMC?" and the ending, then the answer: one level per
// factor on one line.
SettingLevels askLevels(ConsoleChannel& screen, const ExperimentPlan& plan,
                        int factorCount, const std::string& prefix,
                        const std::string& ending) {
  // All slots start at 0 and those past factorCount stay 0, which allZero relies on. With no
  // factors nothing is prompted or read.
  SettingLevels levels{};
  if (factorCount == 0) return levels;
  screen.writeText(" " + prefix + plan.factors[1].letter);
  for (int f = 2; f <= factorCount; ++f)
    screen.writeText("?, " + prefix + plan.factors[f].letter);
  screen.writeText(ending);
  // levelRefusal goes along as the check on the typed levels. The answer counts from 0 and the
  // levels from 1, so factor 1 takes answer[0]; the answer must hold at least factorCount values.
  std::vector<int16_t> answer = askIntegers(screen, factorCount, levelRefusal);
  for (int f = 1; f <= factorCount; ++f)
    levels[static_cast<size_t>(f)] = answer[static_cast<size_t>(f - 1)];
  return levels;
}

bool allZero(const SettingLevels& levels) {
  // Slot 4 is tested with three factors too; askLevels has left it at 0 there.
  for (int f = 1; f <= 4; ++f)
    if (levels[static_cast<size_t>(f)] != 0) return false;
  return true;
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

std::optional<std::string> levelRefusal(const std::vector<int16_t>& levels) {
  for (int16_t level : levels)
    if (level < 0 || level > kHighestLevel)
      return std::string(
          " LEVELS ARE 0 TO 3 (0 LEAVES A FACTOR AT THE OVERALL MEAN)");
  return std::nullopt;
}

std::string levelText(const ExperimentPlan& plan, int factorCount,
                      const SettingLevels& levels) {
  std::string text;
  for (int f = 1; f <= factorCount; ++f) {
    // One character is enough for the levels 0 to 3. back() needs a text that is not empty.
    const std::string digits = plainNumberText(levels[static_cast<size_t>(f)]);
    text += plan.factors[static_cast<size_t>(f)].letter + digits.back() + " ";
  }
  return text;
}

void runSettingsDialogue(const ExperimentPlan& plan, SnType snType,
                         const MeasuredData& data, const FactorEffects& effects,
                         const AnovaResult& anova, ConsoleChannel& screen,
                         ReportChannel& file7, const Clock& clock,
                         Random& random) {
  // Any other count leaves no level to ask for: the first pass then finds
  // all zeros and the dialogue ends.
  const int n = plan.controlFactorCount == 4   ? 4
                : plan.controlFactorCount == 3 ? 3
                                               : 0;
  // The prompt shows as many zeros as there are levels to type, since that answer ends the passes.
  const std::string zeros = n == 4 ? "? else 0,0,0,0" : "? else 0,0,0";

  screen.writeLine(" GIVE  NOMINAL  SETTINGS");
  const SettingLevels nominal = askLevels(screen, plan, n, "NOM", "?; ");
  const std::string nominalText = levelText(plan, n, nominal);
  const float snNominal = predictedSnRatio(effects, anova.OVMEAN, n, nominal);

  // The loop has no end condition of its own: the return on all zeros is the way out.
  for (int passNumber = 1;; ++passNumber) {
    SettingLevels setting{};
    if (passNumber == 1) {
      screen.writeLine(" GIVE THE OPTIMUM SETTINGS");
      setting = askLevels(screen, plan, n, "OPT", zeros);
    } else {
      screen.writeLine(std::string(53, '-'));
      screen.endLine();
      screen.writeLine(" GIVE THE NEW SETTINGS");
      setting = askLevels(screen, plan, n, "NEW", zeros);
    }
    if (allZero(setting)) return;

    // The OPTIMUM line shows the optimum of the analysis in every pass; the
    // levels just typed stand on the NEW SETTINGS line.
    const std::string settingText = levelText(plan, n, setting);
    // The cast gives both list elements the type ReportChannel*; without it the two pointer types
    // differ and the list type cannot be deduced.
    for (ReportChannel* channel :
         {static_cast<ReportChannel*>(&screen), &file7})
      writeSettingsBlock(*channel, nominalText, anova.OPTLEVELTEXT,
                         settingText);

    // From pass to pass only snSettings changes. ratioLabel is not set here and keeps its default.
    SettingsPrediction prediction;
    prediction.snType = snType;
    prediction.YIDEALFILE = data.YIDEALFILE;
    prediction.YIDEAL = data.YIDEAL;
    prediction.YMAX = data.YMAX;
    prediction.YMIN = data.YMIN;
    prediction.snNominal = snNominal;
    prediction.snSettings = predictedSnRatio(effects, anova.OVMEAN, n, setting);
    prediction.OVMEAN = anova.OVMEAN;
    prediction.QCNAME = data.QCNAME;
    prediction.QCUNITS = data.QCUNITS;
    prediction.PREDERRRATIO = anova.PREDERRRATIO;
    prediction.PREDERR = anova.PREDERR;
    predictForSettings(prediction, screen, file7, clock, random);
  }
}
