#ifndef L9STATIC_ANALYSIS_PREDICTION_H_
#define L9STATIC_ANALYSIS_PREDICTION_H_

#include "analysis/analysis_records.h"
#include "plan/experiment_plan.h"

class ConsoleChannel;
class ReportFiles;

// The optimum levels, the predicted S/N ratio and the prediction error, with
// their lines in report files 9 and 7 and on the console.
void predictOptimum(const ExperimentPlan& plan, const FactorEffects& effects,
                    AnovaResult& anova, ConsoleChannel& screen,
                    ReportFiles& reports);

#endif  // L9STATIC_ANALYSIS_PREDICTION_H_
