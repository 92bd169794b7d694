#ifndef L9STATIC_TABLES_ANALYSIS_PREDICTION_H_
#define L9STATIC_TABLES_ANALYSIS_PREDICTION_H_

#include "analysis/analysis_records.h"
#include "plan/experiment_plan.h"

class ConsoleChannel;
class ReportFiles;

// The optimum levels, their predicted S/N ratio and the prediction error in
// report files 9 and 7, and the prediction error on the console.
void writeOptimumPrediction(const ExperimentPlan& plan,
                            const AnovaResult& anova, ConsoleChannel& screen,
                            ReportFiles& reports);

#endif  // L9STATIC_TABLES_ANALYSIS_PREDICTION_H_
