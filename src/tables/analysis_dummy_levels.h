#ifndef L9STATIC_TABLES_ANALYSIS_DUMMY_LEVELS_H_
#define L9STATIC_TABLES_ANALYSIS_DUMMY_LEVELS_H_

#include "plan/experiment_plan.h"

class ConsoleChannel;
class ReportFiles;

// For each factor with dummy levels a note on the console and in report
// file 8, each followed by a pause of 2 seconds.
void writeDummyLevelNotes(const ExperimentPlan& plan, ConsoleChannel& screen,
                          ReportFiles& reports);

#endif  // L9STATIC_TABLES_ANALYSIS_DUMMY_LEVELS_H_
