#ifndef L9STATIC_TABLES_ANALYSIS_POOLING_H_
#define L9STATIC_TABLES_ANALYSIS_POOLING_H_

#include <cstdint>

#include "analysis/analysis_records.h"
#include "analysis/pooling.h"
#include "data/measured_data.h"
#include "plan/experiment_plan.h"

class ConsoleChannel;
class ReportChannel;
class ReportFiles;

// The eight head lines of Table 4.9.
void writeTable49Header(const MeasuredData& data, ReportChannel& file9);

// The note of pooled factor f on the console and in report file 8, after a
// pause of 2 seconds.
void writePooledFactorNote(const ExperimentPlan& plan,
                           const PoolingPhase& phase, int16_t f,
                           ConsoleChannel& screen, ReportFiles& reports);

// The line of the error after pooling (or why there was none), on the
// console and in report file 8.
void writePooledErrorNote(const PoolingPhase& phase, ConsoleChannel& screen,
                          ReportFiles& reports);

// Every pooled factor's note, then the error's.
void writePoolingNotes(const ExperimentPlan& plan, const PoolingPhase& phase,
                       ConsoleChannel& screen, ReportFiles& reports);

// The rows and closing lines of Table 4.9.
void writeTable49Body(const ExperimentPlan& plan, const FactorEffects& effects,
                      const AnovaResult& anova, ReportChannel& file9);

#endif  // L9STATIC_TABLES_ANALYSIS_POOLING_H_
