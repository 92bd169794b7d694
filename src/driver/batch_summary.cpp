#include "driver/batch_summary.h"

#include <cmath>

#include "analysis/sn_types.h"
#include "analysis/textbook_anova.h"
#include "analysis/variance.h"
#include "driver/command_line.h"
#include "driver/settings_dialogue.h"
#include "outputs/output_files.h"
#include "run/number_forms.h"
#include "run/text_width.h"
#include "run/sizes.h"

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
                       const FactorLevels& levels) {
  return trimmed(levelText(plan, factorCount, levels));
}

// One line of the summary.
void addLine(std::string& text, const std::string& line) {
  text += line + "\n";
}

// The data file's warnings, accepted on the command line, and the nine S/N
// ratios.
void addWarningsAndRatios(std::string& text, const RunRecords& records) {
  for (size_t w = 0; w < records.dataWarnings.list.size(); ++w) {
    const DataWarning& warning = records.dataWarnings.list[w];
    addLine(text, (w == 0 ? label("Warnings") : std::string(kLabelWidth, ' ')) +
                      warning.file + " line " + std::to_string(warning.line) +
                      ": " + warning.text);
  }
  addLine(text, label("S/N ratios") + "dB, experiments 1 to 9");
  std::string ratios = "    ";
  for (int i = 1; i <= kExperiments; ++i)
    ratios += decibels(records.SNTCVALUE[static_cast<size_t>(i)]);
  addLine(text, ratios);
}

// The response table of the S/N ratio, with Delta, Rank and the pooled
// factors.
void addResponseTable(std::string& text, const RunRecords& records) {
  const ExperimentPlan& plan = records.plan;
  addLine(text, label("Response") + "mean S/N ratio (dB) of each level");
  const std::string indent = "    ";
  addLine(text, indent + fitWidth("factor", kFactorWidth) +
                    "  level 1  level 2  level 3    Delta  Rank");
  const ResponseTable& ranking = records.snResponses;
  for (int f = 1; f <= plan.controlFactorCount; ++f) {
    const size_t slot = static_cast<size_t>(f);
    const ControlFactor& factor = plan.factors[slot];
    std::string row =
        indent +
        fitWidth(factor.letter + " " + trimmed(factor.name), kFactorWidth);
    const auto& M = ranking.average[slot];
    for (int l = 1; l <= kMaxLevels; ++l)
      row += l <= factor.levelCount ? " " + decibels(M[static_cast<size_t>(l)])
                                    : std::string(9, ' ');
    row += " " + decibels(ranking.DELTA[slot]);
    row += std::string(5, ' ') + trimmed(plainNumberText(ranking.RANK[slot]));
    if (records.anova.POOLED[slot]) row += "  pooled";
    addLine(text, row);
  }
}

// The additivity verdict; without error degrees of freedom the error is
// the rounding residue of the level averages: neither the verdict nor the
// band says anything.
std::string additivityLine(const AnovaResult& anova) {
  if (!additivityEstimable(anova))
    return label("Additivity") +
           "not estimable: the error has no degrees of freedom";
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
  return label("Additivity") + verdict + ": the error mean square is " +
         trimmed(maskForm("######.#", verdictPercent(anova.ERRRATIO))) +
         " % of the factors' sum of squares";
}

// The optimum with its predicted S/N ratio, its band and its loss.
std::string optimumLine(const AnovaResult& anova,
                        const std::optional<QualityLoss>& loss) {
  std::string optimum = label("Optimum") + trimmed(anova.OPTLEVELTEXT) +
                        ", predicted S/N " + shortDecibels(anova.OPTSN) +
                        " dB, ";
  if (anova.DOFERR > 0)
    optimum += "band " + shortDecibels(anova.OPTSN - anova.PREDERR) + " to " +
               shortDecibels(anova.OPTSN + anova.PREDERR) + " dB";
  else
    optimum += "no band: the error has no degrees of freedom";
  if (loss) optimum += lossText(loss->optimum, loss->hasNominal);
  return optimum;
}

// The predicted S/N ratio of each settings pass, nominal first.
void addPasses(std::string& text, const ExperimentPlan& plan,
               const std::vector<SettingsPassResult>& passes,
               const std::optional<QualityLoss>& loss) {
  for (size_t p = 0; p < passes.size(); ++p) {
    const float sn = passes[p].snRatio;
    std::string row = p == 0   ? label("Nominal")
                      : p == 1 ? label("Evaluated")
                               : std::string(kLabelWidth, ' ');
    row += levelsText(plan, plan.controlFactorCount, passes[p].levels) +
           ", predicted S/N " + shortDecibels(sn) + " dB";
    if (p > 0) {
      const float nominal = passes[0].snRatio;
      row += ", " + std::string(sn > nominal ? "+" : "") +
             shortDecibels(sn - nominal) + " dB against nominal";
    }
    if (loss && p < loss->passes.size())
      row += lossText(loss->passes[p], p > 0);
    addLine(text, row);
  }
}

// The files written, the folder named once before them.
std::string filesLine(const RunOptions& options,
                      const std::vector<std::string>& filesWritten) {
  std::string files = label("Files");
  if (!options.outFolder.empty()) files += "in " + options.outFolder + ": ";
  for (size_t i = 0; i < filesWritten.size(); ++i) {
    // The report files as one range, from the first to the last.
    const size_t last = kReportFileCount - 1;
    if (i >= 1 && i < last && filesWritten.size() > kReportFileCount) continue;
    files += i == 0 ? "" : i == last ? " to " : ", ";
    files += filesWritten[i];
  }
  return files;
}

}  // namespace

std::string experimentSummary(const Experiment& experiment,
                              const RunOptions& options,
                              const RunRecords& records,
                              const std::vector<SettingsPassResult>& passes,
                              const std::vector<std::string>& filesWritten,
                              const std::optional<QualityLoss>& loss) {
  std::string text;
  addLine(text, experiment.parFileName + ": " +
                    trimmed(records.plan.experimentTitle));
  const SnTypeRow& type = snTypeRow(options.snType);
  addLine(text, label("S/N type") + std::to_string(snTypeNumber(type.type)) +
                    " " + type.summaryName);
  addWarningsAndRatios(text, records);
  addResponseTable(text, records);
  addLine(text, additivityLine(records.anova));
  addLine(text, optimumLine(records.anova, loss));
  addPasses(text, records.plan, passes, loss);
  if (records.confirmation)
    addLine(text,
            label("Confirm run") + confirmationText(*records.confirmation));
  addLine(text, filesLine(options, filesWritten));
  return text;
}
