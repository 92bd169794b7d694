#ifndef L9STATIC_ANALYSIS_VARIATION_H_
#define L9STATIC_ANALYSIS_VARIATION_H_

#include <array>

#include "analysis/analysis_records.h"
#include "data/measured_data.h"
#include "plan/experiment_plan.h"
#include "run/sizes.h"

// The spread of the observations inside each run, for the experiments
// that have two or more per run: the standard deviation s of runs 1 to 9
// (with n - 1 in its denominator, of the values as read) and its natural
// logarithm, with a response table of each.
struct RunVariation {
  bool formed = false;  // false with one observation per run
  std::array<float, kExperiments + 1> stdDev{};
  // ln s where s > 0; minus infinity where a run's values are all equal.
  std::array<float, kExperiments + 1> lnStdDev{};
  ResponseTable stdDevResponses;
  // False where some run has s = 0, whose logarithm has no average.
  bool lnFormed = false;
  ResponseTable lnStdDevResponses;
};

// The standard deviation of run i's NOBS values (1 to 9), in single
// precision; 0 for a single value.
float runStdDev(const MeasuredData& data, int i);

// s and ln s of every run and their response tables: level averages in
// single precision (not cut), a dummy level sharing the average of its
// two levels, Delta and Rank as for the means.
RunVariation analyseVariation(const ExperimentPlan& plan,
                              const MeasuredData& data);

// The run mean the additive model of the level averages predicts for the
// given levels: the overall average plus, for each factor at level 1 to 3,
// its level average less the overall average, summed in single precision
// in factor order. Level 0 adds nothing. Pooling of the S/N ratios does
// not enter: a factor with little effect on them may still move the mean.
float predictedRunMean(const ExperimentPlan& plan, const ResponseTable& means,
                       const FactorLevels& levels);

#endif  // L9STATIC_ANALYSIS_VARIATION_H_
