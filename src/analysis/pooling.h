#ifndef L9STATIC_ANALYSIS_POOLING_H_
#define L9STATIC_ANALYSIS_POOLING_H_

#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/analysis_records.h"
#include "plan/experiment_plan.h"
#include "run/run_stopped.h"

// Pooling of error: every factor whose whole-number main effect lies below
// 30 / n per cent or below 5 per cent is pooled into the error and given
// OVMEAN at every level; then MEANSQERR, SEMEAN and the F values are set.
// F values that would divide by a zero MEANSQERR, or not fit a 16-bit
// integer, stop the run: the stop names the factor (0 for the division).
struct PoolingPhase {
  FactorEffects effects;
  AnovaResult anova;
  std::vector<int16_t> pooledFactors;  // in the order they were pooled
  int16_t undefinedFactor = 0;
  std::optional<RunStopped> stop;
};
PoolingPhase poolError(const ExperimentPlan& plan, FactorEffects effects,
                       AnovaResult anova);

// OPTLEVEL and STARMARK of every factor: the level with the largest
// average, the lowest of equal ones; none for a pooled factor.
void selectOptimum(const ExperimentPlan& plan, const FactorEffects& effects,
                   AnovaResult& anova);

#endif  // L9STATIC_ANALYSIS_POOLING_H_
