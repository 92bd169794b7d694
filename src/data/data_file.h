#ifndef L9STATIC_DATA_DATA_FILE_H_
#define L9STATIC_DATA_DATA_FILE_H_

#include <string>

#include <vector>

#include "data/data_warnings.h"
#include "data/layout_tables.h"
#include "data/measured_data.h"
#include "run/run_options.h"
#include "plan/experiment_plan.h"

class Clock;
class ConsoleChannel;
class ItemSource;
class ReportFiles;

// The first two items: the quality characteristic's name, cut to 12
// characters and centred in 12, and its units, a blank and 11 characters.
// Empty items before either are passed over.
void readDataHeader(ItemSource& reader, MeasuredData& data);

// Whether the items begin as a data file begins: two words (the
// characteristic and its units; empty items before either passed over),
// then a whole number from 1 to 10 (the observations per run) and a number
// (the ideal value). A parameter file has its count of factors second. A
// file that ends or fails before is no data file.
bool beginsLikeDataFile(ItemSource& reader);

// QCNAME and QCUNITS from the name and the units as read.
void setDataHeader(const std::string& name, const std::string& units,
                   MeasuredData& data);

// The seed of the random generator: the clock's seconds squared, negative
// when their units digit is 5 or more.
double timeSeed(const Clock& clock);

// The warnings of a data file and whether their lines are on the error
// stream already.
struct DataWarningsRead {
  std::vector<DataWarning> list;
  bool reported = false;
};

// The warnings that reading the data file from its start would give, found
// without writing anything, on a reader of its own. Empty when the reading
// would stop the run (a bad count, a value too large, the file ending
// early): that stop says what is wrong.
std::vector<DataWarning> scanDataWarnings(ItemSource& reader,
                                          const std::string& fileName);

// The rest of the data file: NOBS, the ideal value and the 9 x NOBS measured
// values, with the echo, the progress lines, the work-sheet lines, the rows
// of Tables 4.2 to 4.4, the consistency check and the tables' closings.
//
// Stops the run when NOBS is not a whole number from 1 to 10, or when the
// ideal value or a measured value is too large for single precision; a file
// that ends early ends the run with "Input past end of file". The warnings
// go to `warnings`, on the error stream unless they are reported already,
// and as one console line per kind before the consistency check.
void readMeasurements(ItemSource& reader, const RunOptions& options,
                      const ExperimentPlan& plan, const LayoutTables& tables,
                      MeasuredData& data, ConsoleChannel& screen,
                      ReportFiles& reports, DataWarningsRead& warnings);

// Stops the run (after a key) when the data contradict the S/N type: for
// smaller-the-better an ideal value strictly inside the measured range;
// except for nominal-the-best, every value equal to the ideal in force.
void checkDataConsistency(SnType snType, const MeasuredData& data,
                          ConsoleChannel& screen);

#endif  // L9STATIC_DATA_DATA_FILE_H_
