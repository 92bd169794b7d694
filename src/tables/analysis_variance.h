#ifndef L9STATIC_TABLES_ANALYSIS_VARIANCE_H_
#define L9STATIC_TABLES_ANALYSIS_VARIANCE_H_

#include "analysis/analysis_records.h"
#include "analysis/variance.h"
#include "data/measured_data.h"
#include "plan/experiment_plan.h"

class ConsoleChannel;
class ReportChannel;

// The eight head lines of Table 4.6.
void writeTable46Header(const MeasuredData& data, ReportChannel& file6);

// The work sheet of the analysis of variance: the extreme level averages,
// every average and the overall one on the console and in report file 7;
// unless a check stopped it before the verdict, the sums of squares, the
// degrees of freedom and the additivity verdict on the console, ended by
// the prompt of the wait for a key that follows.
void writeVarianceWorkSheet(const ExperimentPlan& plan,
                            const VariancePhase& phase, ConsoleChannel& screen,
                            ReportChannel& file7);

// The factor rows and closing lines of Table 4.6, after pooling.
void writeTable46Body(const ExperimentPlan& plan, const FactorEffects& effects,
                      const AnovaResult& anova, ReportChannel& file6);

#endif  // L9STATIC_TABLES_ANALYSIS_VARIANCE_H_
