#ifndef L9STATIC_ANALYSIS_PREDICTION_H_
#define L9STATIC_ANALYSIS_PREDICTION_H_

#include "analysis/analysis_records.h"
#include "plan/experiment_plan.h"

// The additive model: start from OVMEAN and add, factor by factor from 1 to
// `factorCount`, its level average less OVMEAN, in single precision. The
// optimum and every settings pass form their sums in this one order, so the
// same levels always give the same last digit. Levels must be 0 to 3.
float predictedSnRatio(const FactorEffects& effects, float OVMEAN,
                       int factorCount, const FactorLevels& levels);

// OPTLEVELTEXT, the S/N ratio predicted for the optimum levels by the
// additive model (OPTSN), the effective number of replications (NEFF) and
// two standard deviations of the prediction error (PREDERR, and as a ratio
// PREDERRRATIO), set in `anova`.
AnovaResult predictOptimum(const ExperimentPlan& plan,
                           const FactorEffects& effects, AnovaResult anova);

#endif  // L9STATIC_ANALYSIS_PREDICTION_H_
