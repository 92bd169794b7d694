/*
 * Judges whether confirmation runs made at chosen settings agree with the S/N ratio predicted for
 * them. confirmSettings forms each line's ratio through confirmationRatio, averages the ratios,
 * and sets an interval around the prediction whose width depends on the pooled error variance, the
 * effective replications and the number of runs. The verdict is whether the average falls inside
 * that interval, ends included. Pooling and the choice of optimum levels must already be done,
 * because POOLED, OPTLEVEL, DOFERR and MEANSQERR are read as they stand.
 */
#include "confirmation/confirmation.h"

#include <cmath>
#include <limits>

#include "analysis/distributions.h"
#include "analysis/prediction.h"
#include "analysis/sn_ratios.h"
#include "run/sizes.h"
#include "settings/settings_pass.h"

namespace {

// NaN marks a figure that was not formed. It carries through arithmetic, so a missing F quantile
// also makes the half-width NaN, which the finiteness test before the verdict catches.
const float kNotFormed = std::numeric_limits<float>::quiet_NaN();

const char* undefinedReason(SnFault fault) {
  switch (fault) {
    case SnFault::kZeroMeanSquare:
      return "its mean square is 0 (every observation equals the ideal "
             "value): the logarithm of zero";
    case SnFault::kZeroValue:
      return "an observation is 0: a division by zero";
    case SnFault::kOneObservation:
      return "one observation only: nominal-the-best needs at least 2";
    case SnFault::kZeroVariance:
      return "its variance is 0 (all its observations are equal): a "
             "division by zero";
    case SnFault::kZeroMean:
      return "its mean is 0: the logarithm of zero";
    case SnFault::kNotFinite:
    case SnFault::kNone:
      break;
  }
  return "its values are too large or too small for single precision";
}


}  // namespace

ConfirmationRatio confirmationRatio(const std::vector<float>& observations,
                                    float YIDEAL, SnType snType) {
  // One run laid out as the experiment's runs are stored, so that its ratio
  // is formed by the very same arithmetic.
  MeasuredData run;
  run.NOBS = static_cast<int16_t>(observations.size());
  run.YIDEAL = YIDEAL;
  // Stored values are distances from the ideal and start at index 1: with YIDEAL 10, an
  // observation of 9.8 is stored as 0.2. With YIDEAL 0 this is just the absolute value. The
  // observations must fit one row of TCVALUE.
  for (size_t j = 0; j < observations.size(); ++j)
    run.TCVALUE[1][j + 1] = std::fabs(YIDEAL - observations[j]);
  const ExperimentSummary summary = summariseExperiment(run, snType, 1);
  ConfirmationRatio ratio;
  ratio.storedMean = summary.EXPTMEAN;
  if (summary.fault != SnFault::kNone)
    ratio.undefined = undefinedReason(summary.fault);
  else
    ratio.snRatio = summary.SNTCVALUE;
  return ratio;
}

float effectiveReplications(int factorCount, const FactorLevels& levels,
                            const FactorEffects& effects,
                            const AnovaResult& anova) {
  // The same sum, term by term, as the optimum's: its pooled factors stand
  // at level 0.
  const float ninth = 1.0f / kExperiments;
  float inverse = ninth;
  for (int f = 1; f <= factorCount; ++f) {
    const size_t slot = static_cast<size_t>(f);
    if (levels[slot] == 0 || anova.POOLED[slot]) continue;
    // Each factor that counts adds its own term less the ninth already included for the overall
    // mean. Two factors with NREP 3 give 1/9 + 2 x (1/3 - 1/9) = 5/9, so NEFF is 1.8; with no
    // factor counted it is 9.
    inverse += 1 / effects.NREP[slot] - ninth;
  }
  return 1 / inverse;
}

Confirmation confirmSettings(const ExperimentPlan& plan,
                             const MeasuredData& data, SnType snType,
                             const FactorEffects& effects,
                             const AnovaResult& anova,
                             const FactorLevels& levels,
                             const std::vector<ConfirmationLine>& lines) {
  const int n = plan.controlFactorCount;
  Confirmation c;
  c.levels = levels;
  c.levelText = levelText(plan, n, levels);
  while (!c.levelText.empty() && c.levelText.back() == ' ')
    c.levelText.pop_back();
  // Pooled factors have optimum level 0, so naming a real level for one of them makes this false
  // even though that factor does not enter NEFF.
  c.atOptimum = true;
  for (int f = 1; f <= n; ++f)
    if (levels[static_cast<size_t>(f)] != anova.OPTLEVEL[static_cast<size_t>(f)])
      c.atOptimum = false;

  float sum = 0;
  for (const ConfirmationLine& line : lines) {
    const ConfirmationRatio ratio =
        confirmationRatio(line.observations, data.YIDEAL, snType);
    ConfirmationRun run;
    run.line = line.line;
    run.observations = line.observations;
    run.snRatio = ratio.snRatio;
    // The mean of the measured values, as the data summary shows a run's.
    run.mean = data.YIDEAL >= data.YMAX
                   ? std::fabs(data.YIDEAL - ratio.storedMean)
                   : std::fabs(ratio.storedMean + data.YIDEAL);
    sum += run.snRatio;
    c.runs.push_back(std::move(run));
  }
  const float r = static_cast<float>(c.runs.size());
  c.averageSnRatio = sum / r;
  c.predictedSnRatio = predictedSnRatio(effects, anova.OVMEAN, n, levels);
  c.NEFF = effectiveReplications(n, levels, effects, anova);
  c.DOFERR = anova.DOFERR;
  c.MEANSQERR = anova.MEANSQERR;
  // This band has the form of PREDERR, with its fixed four confirmation runs; the half-width below
  // uses the actual number of lines, r.
  c.band = 2 * std::sqrt((1 / c.NEFF + 1.0f / 4) * c.MEANSQERR);

  // Leaving here keeps the runs, their average and the prediction available for display, while the
  // figures that rest on the error variance are marked as not formed.
  if (c.DOFERR <= 0) {
    c.fQuantile = kNotFormed;
    c.halfWidth = kNotFormed;
    c.band = kNotFormed;
    c.verdict = ConfirmationVerdict::kCannotBeJudged;
    c.reason =
        "the error has no degrees of freedom (no factor pooled, every "
        "degree of freedom taken by a factor), so its mean square is only "
        "the rounding of the data";
    return c;
  }
  // F(0.05; 1, fe), the upper 5 % point, is the 0.95 quantile.
  const std::optional<double> F = distributions::fQuantile(0.95, 1, c.DOFERR);
  c.fQuantile = F ? static_cast<float>(*F) : kNotFormed;
  // With fe 4, F is about 7.71; Ve 0.5, NEFF 1.8 and r = 4 give a variance of 0.5 x (0.556 + 0.25)
  // = 0.403 and a half-width of about 1.76 dB.
  const double variance =
      static_cast<double>(c.MEANSQERR) *
      (1 / static_cast<double>(c.NEFF) + 1 / static_cast<double>(r));
  c.halfWidth = static_cast<float>(
      std::sqrt(static_cast<double>(c.fQuantile) * variance));
  const float low = c.predictedSnRatio - c.halfWidth;
  const float high = c.predictedSnRatio + c.halfWidth;
  // This test must come before the comparison, since NaN compares false and would otherwise read
  // as not confirmed. An empty list of lines also ends here, its average being 0 / 0.
  if (!std::isfinite(c.halfWidth) || !std::isfinite(c.averageSnRatio)) {
    c.verdict = ConfirmationVerdict::kCannotBeJudged;
    c.reason = "the interval or the average is not a finite number";
  } else {
    c.verdict = c.averageSnRatio >= low && c.averageSnRatio <= high
                    ? ConfirmationVerdict::kConfirmed
                    : ConfirmationVerdict::kNotConfirmed;
  }
  return c;
}

const char* verdictName(ConfirmationVerdict verdict) {
  switch (verdict) {
    case ConfirmationVerdict::kConfirmed:
      return "confirmed";
    case ConfirmationVerdict::kNotConfirmed:
      return "not confirmed";
    case ConfirmationVerdict::kCannotBeJudged:
      break;
  }
  return "cannot be judged";
}
