/*
 * Measures the scatter inside each run and tabulates how it responds to the factor levels, and
 * predicts a run mean from a table of level averages. analyseVariation takes each deviation from
 * runStdDev, then ranks the deviations and, where possible, their logarithms.
 */
#include "analysis/variation.h"

#include <cmath>

#include "analysis/response_tables.h"
#include "run/sizes.h"

float runStdDev(const MeasuredData& data, int i) {
  const int n = data.NOBS;
  if (n < 2) return 0;
  const auto& values = data.measured[i];
  float sum = 0;
  for (int j = 1; j <= n; ++j) sum += values[j];
  const float mean = sum / static_cast<float>(n);
  float squares = 0;
  for (int j = 1; j <= n; ++j) {
    const float d = values[j] - mean;
    squares += d * d;
  }
  // Values 2, 4 and 6 have squares summing to 8, so s = sqrt(8 / 2) = 2; the early return keeps n
  // - 1 above 0.
  return std::sqrt(squares / static_cast<float>(n - 1));
}

RunVariation analyseVariation(const ExperimentPlan& plan,
                              const MeasuredData& data) {
  RunVariation v;
  if (data.NOBS < 2) return v;
  v.formed = true;
  v.lnFormed = true;
  RunMeans s{};
  RunMeans lnS{};
  for (int i = 1; i <= kExperiments; ++i) {
    s[i] = runStdDev(data, i);
    v.stdDev[i] = s[i];
    // The double-precision logarithm rounded once, as the S/N ratios' is.
    lnS[i] = s[i] > 0 ? static_cast<float>(std::log(static_cast<double>(s[i])))
                      : -INFINITY;
    v.lnStdDev[i] = lnS[i];
    // One minus infinity would spoil the averages it enters, so a single such run drops the whole
    // logarithm table; the negated test also catches NaN.
    if (!(s[i] > 0) || !std::isfinite(lnS[i])) v.lnFormed = false;
  }
  v.stdDevResponses = rankedResponses(plan, runMeanLevelAverages(plan, s));
  if (v.lnFormed)
    v.lnStdDevResponses =
        rankedResponses(plan, runMeanLevelAverages(plan, lnS));
  return v;
}

float predictedRunMean(const ExperimentPlan& plan, const ResponseTable& means,
                       const FactorLevels& levels) {
  const float overall = means.overall;
  float sum = overall;
  for (int f = 1; f <= plan.controlFactorCount && f <= kFactorSlots; ++f) {
    const int16_t l = levels[f];
    // Overall 10 with level averages 12 and 9 predicts 10 + 2 - 1 = 11.
    if (l >= 1 && l <= plan.factors[f].levelCount)
      sum += means.average[f][l] - overall;
  }
  return sum;
}
