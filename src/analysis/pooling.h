#ifndef L9STATIC_ANALYSIS_POOLING_H_
#define L9STATIC_ANALYSIS_POOLING_H_

#include "analysis/analysis_records.h"
#include "data/measured_data.h"
#include "plan/experiment_plan.h"

class ConsoleChannel;
class ReportChannel;
class ReportFiles;

// The eight head lines of Table 4.9.
void writeTable49Header(const MeasuredData& data, ReportChannel& file9);

// Pools the factors with small main effects into the error, with the notes
// on the console and in report file 8.
void poolError(const ExperimentPlan& plan, FactorEffects& effects,
               AnovaResult& anova, ConsoleChannel& screen,
               ReportFiles& reports);

// OPTLEVEL and STARMARK of every factor.
void selectOptimum(const ExperimentPlan& plan, const FactorEffects& effects,
                   AnovaResult& anova);

// The rows and closing lines of Table 4.9.
void writeTable49Body(const ExperimentPlan& plan, const FactorEffects& effects,
                      const AnovaResult& anova, ReportChannel& file9);

#endif  // L9STATIC_ANALYSIS_POOLING_H_
