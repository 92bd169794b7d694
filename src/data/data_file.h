#ifndef L9STATIC_DATA_DATA_FILE_H_
#define L9STATIC_DATA_DATA_FILE_H_

#include "data/layout_tables.h"
#include "data/measured_data.h"
#include "driver/run_options.h"
#include "plan/experiment_plan.h"

class Clock;
class ConsoleChannel;
class ItemReader;
class ReportFiles;

// The first two items: the quality characteristic's name (centred in 12
// characters) and its units.
void readDataHeader(ItemReader& reader, MeasuredData& data);

// The seed of the random generator, from the clock's seconds.
double timeSeed(const Clock& clock);

// The rest of the data file: NOBS, the ideal value and the 9 x NOBS measured
// values, with the echo, the progress lines, the work-sheet lines, the rows
// of Tables 4.2 to 4.4, the consistency check and the tables' closings.
void readMeasurements(ItemReader& reader, const RunOptions& options,
                      const ExperimentPlan& plan, const LayoutTables& tables,
                      MeasuredData& data, ConsoleChannel& screen,
                      ReportFiles& reports);

// Stops the run (after a key) when the data contradict the S/N type.
void checkDataConsistency(SnType snType, const MeasuredData& data,
                          ConsoleChannel& screen);

#endif  // L9STATIC_DATA_DATA_FILE_H_
