/*
 * Turns a pooled analysis of variance into the table textbooks print, along with the related
 * checks and interval width. textbookAnova reads DOFERR, MEANSQERR, POOLERRSQ and POOLED from the
 * AnovaResult, so pooling must be finished first. Percentages, F and the half-width come back
 * empty, not as infinity or NaN, when they cannot be formed.
 */
#include "analysis/textbook_anova.h"

#include <cmath>

#include "analysis/distributions.h"

namespace {

std::optional<float> percentOf(float part, float total) {
  if (total == 0 || !std::isfinite(total)) return std::nullopt;
  const float percent = part / total * 100.0f;
  if (!std::isfinite(percent)) return std::nullopt;
  return percent;
}

// The degrees of freedom a factor's row is tested on: 1 or 2.
int wholeDof(float DOF) { return static_cast<int>(std::nearbyint(DOF)); }

}  // namespace

bool additivityEstimable(const AnovaResult& anova) {
  // Four three-level factors give DOFUSED 1 + 4 x 2 = 9, which leaves 0. DOFERR would not serve,
  // since after pooling it includes the pooled factors' degrees.
  return kExperiments - anova.DOFUSED > 0;
}

std::optional<float> errorSharePercent(const AnovaResult& anova) {
  return percentOf(std::fabs(anova.ERRSQ), anova.TOTSUMSQ);
}

std::optional<float> predictionHalfWidth95(const AnovaResult& anova) {
  const std::optional<double> t =
      distributions::tQuantile(0.975, anova.DOFERR);
  if (!t) return std::nullopt;
  // The same single-precision root as PREDERR's.
  const float deviation =
      std::sqrt((1 / anova.NEFF + 1.0f / 4) * anova.MEANSQERR);
  const float half = static_cast<float>(*t) * deviation;
  if (!std::isfinite(half)) return std::nullopt;
  return half;
}

float twoDecimalPercent(float percent) {
  // Widening to double keeps the product with 100 exact before rounding; halves go away from zero,
  // so 0.125 gives 0.13.
  return static_cast<float>(std::round(static_cast<double>(percent) * 100.0) /
                            100.0);
}

TextbookAnova textbookAnova(const ExperimentPlan& plan,
                            const FactorEffects& effects,
                            const AnovaResult& anova) {
  TextbookAnova table;
  table.errorDof = anova.DOFERR;
  table.errorVariance = anova.MEANSQERR;
  table.estimable = anova.DOFERR > 0;
  if (!table.estimable) return table;

  const float Ve = anova.MEANSQERR;
  float errorPure = anova.POOLERRSQ;
  for (int f = 1; f <= plan.controlFactorCount; ++f) {
    if (anova.POOLED[f]) continue;
    TextbookRow& row = table.factors[f];
    const float dof = effects.DOF[f];
    // SUMSQ 12 with dof 2 and Ve 0.5 leaves 11 here and moves 1 to the error's row. A SUMSQ below
    // dof x Ve gives a negative value, which is kept.
    const float pure = anova.SUMSQ[f] - dof * Ve;
    errorPure += dof * Ve;
    row.pureSumOfSquares = pure;
    row.contributionPercent = percentOf(pure, anova.TOTSUMSQ);
    if (Ve > 0) {
      const float F = anova.MEANSQ[f] / Ve;
      if (std::isfinite(F)) {
        row.F = F;
        if (const std::optional<double> p = distributions::fUpperTail(
                F, wholeDof(dof), anova.DOFERR))
          row.pValue = static_cast<float>(*p);
      }
    }
  }
  table.error.pureSumOfSquares = errorPure;
  table.error.contributionPercent = percentOf(errorPure, anova.TOTSUMSQ);
  return table;
}
