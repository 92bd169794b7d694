#ifndef L9STATIC_TABLES_ANALYSIS_SN_RATIOS_H_
#define L9STATIC_TABLES_ANALYSIS_SN_RATIOS_H_

#include "analysis/sn_ratios.h"
#include "data/measured_data.h"
#include "plan/experiment_plan.h"

class ConsoleChannel;
class ReportChannel;
class ReportFiles;

// The head of Table 4.5, written before the data are read.
void writeTable45Header(const ExperimentPlan& plan, const MeasuredData& data,
                        ReportChannel& file5);

// The S/N ratio of every experiment summarised, on the console and the work
// sheet, and its row of Table 4.5; the table's closing lines once all nine
// have their ratio.
void writeSnRatios(const SnRatioPhase& phase, ConsoleChannel& screen,
                   ReportFiles& reports);

#endif  // L9STATIC_TABLES_ANALYSIS_SN_RATIOS_H_
