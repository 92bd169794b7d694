#include "driver/batch_summary.h"

#include <cmath>

#include "analysis/sn_types.h"
#include "analysis/textbook_anova.h"
#include "analysis/variance.h"
#include "driver/command_line.h"
#include "driver/settings_dialogue.h"
#include "run/number_forms.h"
#include "run/text_width.h"

namespace {

// Labels stand in 14 columns, values after them.
constexpr int kLabelWidth = 14;

// Factor letters and names in the response table.
constexpr int kFactorWidth = 14;

// Two decimals, right-aligned in 8 columns; shortDecibels without blanks.
std::string decibels(float x) { return maskForm("#####.##", x); }
std::string shortDecibels(float x) { return trimmed(decibels(x)); }

// Money and the like: two decimals, without blanks.
std::string amount(float x) { return trimmed(maskForm("##########.##", x)); }

// ", loss 11.05 per part" and, against the nominal settings, the saving
// and the ratio of the losses.
std::string lossText(const LossAt& at, bool againstNominal) {
  std::string text = ", loss " + amount(at.perPart) + " per part";
  if (againstNominal)
    text += " (saving " + amount(at.saving) + ", ratio " +
            trimmed(maskForm("####.###", at.ratio)) + ")";
  return text;
}

// The confirmation runs against the prediction, on one line.
std::string confirmationText(const Confirmation& c) {
  const size_t r = c.runs.size();
  std::string text = c.levelText + ", " + std::to_string(r) +
                     (r == 1 ? " run" : " runs") + ", average S/N " +
                     shortDecibels(c.averageSnRatio) + " dB; predicted " +
                     shortDecibels(c.predictedSnRatio) + " dB";
  if (c.verdict == ConfirmationVerdict::kCannotBeJudged)
    return text + ": cannot be judged: " + c.reason;
  text += ", interval " + shortDecibels(c.predictedSnRatio - c.halfWidth) +
          " to " + shortDecibels(c.predictedSnRatio + c.halfWidth) +
          " dB (half-width " + trimmed(maskForm("#####.###", c.halfWidth)) +
          "), band " + shortDecibels(c.predictedSnRatio - c.band) + " to " +
          shortDecibels(c.predictedSnRatio + c.band) + " dB: " +
          verdictName(c.verdict);
  return text;
}

std::string label(const std::string& text) {
  return "  " + fitWidth(text, kLabelWidth - 2);
}

std::string levelsText(const ExperimentPlan& plan, int factorCount,
                       const SettingLevels& levels) {
  return trimmed(levelText(plan, factorCount, levels));
}

}  // namespace

std::string experimentSummary(const Experiment& experiment,
                              const RunOptions& options,
                              const RunRecords& records,
                              const std::vector<SettingsPassResult>& passes,
                              const std::vector<std::string>& filesWritten,
                              const std::optional<QualityLoss>& loss) {
  const ExperimentPlan& plan = records.plan;
  const AnovaResult& anova = records.anova;
  const int n = plan.controlFactorCount;
  std::string text;
  auto line = [&text](const std::string& s) { text += s + "\n"; };

  line(experiment.parFileName + ": " + trimmed(plan.experimentTitle));
  const SnTypeRow& type = snTypeRow(options.snType);
  line(label("S/N type") + std::to_string(snTypeNumber(type.type)) + " " +
       type.summaryName);
  // The data file's warnings, accepted on the command line.
  for (size_t w = 0; w < records.dataWarnings.list.size(); ++w) {
    const DataWarning& warning = records.dataWarnings.list[w];
    line((w == 0 ? label("Warnings") : std::string(kLabelWidth, ' ')) +
         warning.file + " line " + std::to_string(warning.line) + ": " +
         warning.text);
  }
  line(label("S/N ratios") + "dB, experiments 1 to 9");
  std::string ratios = "    ";
  for (int i = 1; i <= 9; ++i)
    ratios += decibels(records.SNTCVALUE[static_cast<size_t>(i)]);
  line(ratios);

  line(label("Response") + "mean S/N ratio (dB) of each level");
  const std::string indent = "    ";
  line(indent + fitWidth("factor", kFactorWidth) +
       "  level 1  level 2  level 3    Delta  Rank");
  const ResponseTable& ranking = records.snResponses;
  for (int f = 1; f <= n; ++f) {
    const size_t slot = static_cast<size_t>(f);
    const ControlFactor& factor = plan.factors[slot];
    std::string row =
        indent +
        fitWidth(factor.letter + " " + trimmed(factor.name), kFactorWidth);
    const auto& M = ranking.average[slot];
    for (int l = 1; l <= 3; ++l)
      row += l <= factor.levelCount ? " " + decibels(M[static_cast<size_t>(l)])
                                    : std::string(9, ' ');
    row += " " + decibels(ranking.DELTA[slot]);
    row += std::string(5, ' ') + trimmed(plainNumberText(ranking.RANK[slot]));
    if (anova.POOLED[slot]) row += "  pooled";
    line(row);
  }

  const char* verdict = "";
  switch (additivityOf(anova.ERRRATIO)) {
    case Additivity::kExcellent:
      verdict = "excellent";
      break;
    case Additivity::kPoor:
      verdict = "poor";
      break;
    case Additivity::kFailure:
      verdict = "failure";
      break;
  }
  // Without error degrees of freedom the error is the rounding residue of
  // the level averages: neither the verdict nor the band says anything.
  if (additivityEstimable(anova))
    line(label("Additivity") + verdict + ": the error mean square is " +
         trimmed(maskForm("######.#", verdictPercent(anova.ERRRATIO))) +
         " % of the factors' sum of squares");
  else
    line(label("Additivity") +
         "not estimable: the error has no degrees of freedom");

  std::string optimum = label("Optimum") + trimmed(anova.OPTLEVELTEXT) +
                        ", predicted S/N " + shortDecibels(anova.OPTSN) +
                        " dB, ";
  if (anova.DOFERR > 0)
    optimum += "band " + shortDecibels(anova.OPTSN - anova.PREDERR) + " to " +
               shortDecibels(anova.OPTSN + anova.PREDERR) + " dB";
  else
    optimum += "no band: the error has no degrees of freedom";
  if (loss) optimum += lossText(loss->optimum, loss->hasNominal);
  line(optimum);

  for (size_t p = 0; p < passes.size(); ++p) {
    const float sn = passes[p].snRatio;
    std::string row = p == 0   ? label("Nominal")
                      : p == 1 ? label("Evaluated")
                               : std::string(kLabelWidth, ' ');
    row += levelsText(plan, n, passes[p].levels) + ", predicted S/N " +
           shortDecibels(sn) + " dB";
    if (p > 0) {
      const float nominal = passes[0].snRatio;
      row += ", " + std::string(sn > nominal ? "+" : "") +
             shortDecibels(sn - nominal) + " dB against nominal";
    }
    if (loss && p < loss->passes.size())
      row += lossText(loss->passes[p], p > 0);
    line(row);
  }
  if (records.confirmation)
    line(label("Confirm run") + confirmationText(*records.confirmation));

  std::string files = label("Files");
  // The folder once, before the names in it.
  if (!options.outFolder.empty()) files += "in " + options.outFolder + ": ";
  for (size_t i = 0; i < filesWritten.size(); ++i) {
    // The nine report files as one range.
    if (i >= 1 && i <= 7 && filesWritten.size() > 9) continue;
    files += i == 0 ? "" : i == 8 ? " to " : ", ";
    files += filesWritten[i];
  }
  line(files);
  return text;
}
