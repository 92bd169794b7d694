#ifndef L9STATIC_ANALYSIS_PREDICTION_H_
#define L9STATIC_ANALYSIS_PREDICTION_H_

#include "analysis/analysis_records.h"
#include "plan/experiment_plan.h"

class ConsoleChannel;
class ReportFiles;

// OPTLEVELTEXT, the S/N ratio predicted for the optimum levels by the
// additive model (OPTSN), the effective number of replications (NEFF) and
// two standard deviations of the prediction error (PREDERR, and as a ratio
// PREDERRRATIO), with their lines in report files 9 and 7 and the
// prediction error on the console.
void predictOptimum(const ExperimentPlan& plan, const FactorEffects& effects,
                    AnovaResult& anova, ConsoleChannel& screen,
                    ReportFiles& reports);

#endif  // L9STATIC_ANALYSIS_PREDICTION_H_
