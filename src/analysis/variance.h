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

// The analysis of variance of the S/N ratios about OVMEAN, the mean of the
// factor-level averages, with its work-sheet lines (console and file 7) and
// the additivity verdict on the console, which waits for a key. A failure
// of additivity ends the run after that key; sums that leave the ratios or
// main effects undefined stop it with a message.
AnovaResult analyseVariance(const ExperimentPlan& plan,
                            const SnRatios& SNTCVALUE, FactorEffects& effects,
                            ConsoleChannel& screen, ReportFiles& reports);
// The same, filling `anova` as it goes, so that a stop leaves what was
// computed before it there.
void analyseVariance(const ExperimentPlan& plan, const SnRatios& SNTCVALUE,
                     FactorEffects& effects, ConsoleChannel& screen,
                     ReportFiles& reports, AnovaResult& anova);

// The additivity verdict on the error ratio MEANSQERR / TOTFACTSQ: up to 0.1
// excellent, up to 0.25 poor, above it a failure that ends the run.
enum class Additivity { kExcellent, kPoor, kFailure };
Additivity additivityOf(float ERRRATIO);

// The error ratio in percent as the verdict shows it: cut after one decimal
// in single precision.
float verdictPercent(float ERRRATIO);

// The factor rows and closing lines of Table 4.6, after pooling.
void writeTable46Body(const ExperimentPlan& plan, const FactorEffects& effects,
                      const AnovaResult& anova, ReportChannel& file6);

#endif  // L9STATIC_ANALYSIS_VARIANCE_H_
