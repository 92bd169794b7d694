#ifndef L9STATIC_DATA_DATA_FILE_H_
#define L9STATIC_DATA_DATA_FILE_H_

#include <optional>
#include <string>
#include <vector>

#include "data/data_warnings.h"
#include "data/layout_tables.h"
#include "data/measured_data.h"
#include "run/run_options.h"
#include "plan/experiment_plan.h"
#include "run/run_stopped.h"

class ItemSource;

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

// The seed of the random generator from two readings of the clock's time
// hh:mm:ss, one after the other: the later reading's seconds squared,
// negative when the first reading's units digit is 5 or more.
double timeSeed(const std::string& firstTime, const std::string& againTime);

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

// How far the reading of the measurements got: what was accepted before a
// stop ended it, for the echo and the tables written from it.
struct MeasurementsRead {
  bool countRead = false;  // NOBS read and accepted
  bool idealRead = false;  // the ideal value read and accepted
  // The experiments whose values the reading began, 0 to 9, and the values
  // of the last of them read and accepted.
  int experiments = 0;
  int lastValues = 0;
  // The warnings, once every item of the file has been read.
  std::vector<DataWarning> warnings;
  // What ended the reading early: its check's lines, or the reader's
  // failure (a file that ends early, a line too long).
  std::optional<RunStopped> stop;
};

// The rest of the data file: NOBS, the ideal value and the 9 x NOBS measured
// values into `data`, then the items left, for the warnings. Writes nothing.
//
// Stops when NOBS is not a whole number from 1 to 10, or when the ideal
// value or a measured value is too large for single precision; a file that
// ends early stops it with "Input past end of file".
MeasurementsRead readMeasurements(ItemSource& reader, const RunOptions& options,
                                  MeasuredData& data);

// Data that contradict the S/N type: for smaller-the-better an ideal value
// strictly inside the measured range; except for nominal-the-best, every
// value equal to the ideal in force. The run stops after its lines and a
// key.
struct DataInconsistency {
  bool idealShown = false;  // the second rule: the ideal value is named too
  std::vector<std::string> lines;
};
std::optional<DataInconsistency> checkDataConsistency(SnType snType,
                                                      const MeasuredData& data);

#endif  // L9STATIC_DATA_DATA_FILE_H_
