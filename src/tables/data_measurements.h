#ifndef L9STATIC_TABLES_DATA_MEASUREMENTS_H_
#define L9STATIC_TABLES_DATA_MEASUREMENTS_H_

#include "data/data_file.h"
#include "data/layout_tables.h"
#include "data/measured_data.h"
#include "plan/experiment_plan.h"
#include "run/run_options.h"

class ConsoleChannel;
class ReportFiles;

// What the reading of the measurements shows, in the order it was read, up
// to where a stop ended it: the echo (in echo mode, with its pauses) or the
// progress lines, the work-sheet lines and the rows of Tables 4.2 to 4.4 of
// each experiment; once the file was read to its end, its warnings (on the
// error stream unless `warnings` says they are reported already, and one
// console line per kind) and the echo's closing.
void writeMeasurementsRead(const MeasurementsRead& read,
                           const RunOptions& options,
                           const ExperimentPlan& plan,
                           const LayoutTables& tables, const MeasuredData& data,
                           const DataWarningsRead& warnings,
                           ConsoleChannel& screen, ReportFiles& reports);

// The console lines of data that contradict the S/N type; the run then
// waits for a key and stops.
void writeDataInconsistency(const DataInconsistency& inconsistency,
                            const MeasuredData& data, ConsoleChannel& screen);

// After a consistent reading: the measured range on the console and in the
// work sheet, and the closings of Tables 4.2 to 4.4.
void writeMeasuredRange(const ExperimentPlan& plan, const MeasuredData& data,
                        ConsoleChannel& screen, ReportFiles& reports);

#endif  // L9STATIC_TABLES_DATA_MEASUREMENTS_H_
