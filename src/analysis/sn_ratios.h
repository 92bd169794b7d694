#ifndef L9STATIC_ANALYSIS_SN_RATIOS_H_
#define L9STATIC_ANALYSIS_SN_RATIOS_H_

#include "analysis/analysis_records.h"
#include "data/measured_data.h"
#include "driver/run_options.h"
#include "plan/experiment_plan.h"

class ConsoleChannel;
class ReportChannel;
class ReportFiles;

// The head of Table 4.5, written before the data are read.
void writeTable45Header(const ExperimentPlan& plan, const MeasuredData& data,
                        ReportChannel& file5);

// The S/N ratio of every experiment, with its console and work-sheet lines
// and the rows and closing lines of Table 4.5. An undefined ratio stops the
// run.
SnRatios computeSnRatios(const MeasuredData& data, SnType snType,
                         ConsoleChannel& screen, ReportFiles& reports);

#endif  // L9STATIC_ANALYSIS_SN_RATIOS_H_
