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

// Pools every factor whose whole-number main effect lies below 30 / n per
// cent or below 5 per cent into the error, after a pause of 2 seconds each,
// and gives it OVMEAN at every level; then sets MEANSQERR, SEMEAN and the
// F values, with the pooling notes on the console and in report file 8.
// F values that would divide by a zero MEANSQERR, or not fit a 16-bit
// integer, stop the run after the notes.
void poolError(const ExperimentPlan& plan, FactorEffects& effects,
               AnovaResult& anova, ConsoleChannel& screen,
               ReportFiles& reports);

// OPTLEVEL and STARMARK of every factor: the level with the largest
// average, the lowest of equal ones; none for a pooled factor.
void selectOptimum(const ExperimentPlan& plan, const FactorEffects& effects,
                   AnovaResult& anova);

// The rows and closing lines of Table 4.9.
void writeTable49Body(const ExperimentPlan& plan, const FactorEffects& effects,
                      const AnovaResult& anova, ReportChannel& file9);

#endif  // L9STATIC_ANALYSIS_POOLING_H_
