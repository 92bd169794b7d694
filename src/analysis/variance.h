#ifndef L9STATIC_ANALYSIS_VARIANCE_H_
#define L9STATIC_ANALYSIS_VARIANCE_H_

#include "analysis/analysis_records.h"
#include "data/measured_data.h"
#include "plan/experiment_plan.h"

class ConsoleChannel;
class ReportChannel;
class ReportFiles;

// The eight head lines of Table 4.6.
void writeTable46Header(const MeasuredData& data, ReportChannel& file6);

// The analysis of variance with its work-sheet lines and the additivity
// verdict; a failure of additivity ends the run.
AnovaResult analyseVariance(const ExperimentPlan& plan,
                            const SnRatios& SNTCVALUE, FactorEffects& effects,
                            ConsoleChannel& screen, ReportFiles& reports);

// The factor rows and closing lines of Table 4.6, after pooling.
void writeTable46Body(const ExperimentPlan& plan, const FactorEffects& effects,
                      const AnovaResult& anova, ReportChannel& file6);

#endif  // L9STATIC_ANALYSIS_VARIANCE_H_
