#ifndef L9STATIC_ANALYSIS_VARIANCE_H_
#define L9STATIC_ANALYSIS_VARIANCE_H_

#include <cstdint>
#include <optional>

#include "analysis/analysis_records.h"
#include "plan/experiment_plan.h"
#include "run/run_stopped.h"

// The additivity verdict on the error ratio MEANSQERR / TOTFACTSQ: up to 0.1
// excellent, up to 0.25 poor, above it a failure that ends the run.
enum class Additivity { kExcellent, kPoor, kFailure };
Additivity additivityOf(float ERRRATIO);

// The error ratio in percent as the verdict shows it: cut after one decimal
// in single precision.
float verdictPercent(float ERRRATIO);

// The check that stopped the analysis of variance.
enum class VarianceCheck {
  kNone,
  kNoFactorEffect,     // TOTFACTSQ = 0: the error ratio divides by zero
  kRatioNotFinite,     // a sum or the error ratio is not a finite number
  kAdditivityFailure,  // the verdict: the run ends after a key
};

// The analysis of variance of the S/N ratios about OVMEAN, the mean of the
// factor-level averages, up to the additivity verdict. `effects` comes back
// with OVMEAN at level 0 of every factor and at every level of a slot
// without a control factor. A stop other than the failure of additivity
// comes before the verdict; the failure's lines are those the verdict
// shows, before the wait for a key.
struct VariancePhase {
  FactorEffects effects;
  AnovaResult anova;
  float percent = 0;  // verdictPercent (ERRRATIO)
  Additivity verdict = Additivity::kExcellent;
  VarianceCheck stoppedBy = VarianceCheck::kNone;
  std::optional<RunStopped> stop;
};
VariancePhase analyseVariance(const ExperimentPlan& plan,
                              const SnRatios& SNTCVALUE,
                              FactorEffects effects);

// The verdict's lines for a failure of additivity.
extern const char kFailureLead[];
extern const char kFailureTail[];
extern const char kInteractingLine[];
extern const char kAbortedLine[];

// The main effects in percent of the total sum of squares (PCTEFFECT), set
// in `anova` factor by factor up to the first that does not fit a 16-bit
// percentage, which stops the run (as a total sum of squares of 0 does
// before any).
struct MainEffectsPhase {
  AnovaResult anova;
  int16_t undefinedFactor = 0;  // the factor slot whose effect stopped
  std::optional<RunStopped> stop;
};
MainEffectsPhase computeMainEffects(const ExperimentPlan& plan,
                                    AnovaResult anova);

#endif  // L9STATIC_ANALYSIS_VARIANCE_H_
