#ifndef L9STATIC_DATA_DATA_WARNINGS_H_
#define L9STATIC_DATA_DATA_WARNINGS_H_

#include <string>
#include <vector>

#include "plan/item_source.h"

// What the items of a data file showed that the item rules read without a
// word, although it is seldom what the file meant: the numbers after the
// characteristic's name and units are read as values, and anything that is
// not a number there reads as 0.
enum class DataWarningKind {
  kEmptyLine,        // an empty line read as the value 0
  kEmptyItem,        // nothing after a comma, read as the value 0
  kNotANumber,       // a word, NaN, Inf, a quoted number: read as 0
  kTextAfterNumber,  // a number with more characters after it
  kUnusedItems,      // items after the last measured value
  kRunNumbers,       // each run's line begins with its run number
};

struct DataWarning {
  DataWarningKind kind = DataWarningKind::kNotANumber;
  std::string file;
  long line = 0;     // from 1
  std::string item;  // as it stands in the file, cut when it is long
  std::string text;  // what happened, a sentence for the error stream
  long long count = 1;  // the items it stands for (unused items: all)
};

// The kind's name in the results files: "empty line", "run numbers", ...
const char* dataWarningKindName(DataWarningKind kind);

// The warning's line on the error stream: "l9static: FILE line N: text".
std::string dataWarningLine(const DataWarning& warning);

// The console's lines for the warnings, one per kind, in the program's
// style: " WARNING: LINE 8 OF SPLD4.DAT IS EMPTY AND WAS READ AS THE VALUE 0".
std::vector<std::string> dataWarningConsoleLines(
    const std::vector<DataWarning>& warnings);

// Collects the warnings while a data file is read, in the order of its
// items.
class DataWarningRecorder {
 public:
  explicit DataWarningRecorder(std::string file) : file_(std::move(file)) {}

  // The number of observations: items of 0 before it are passed over, so
  // only text after the count is worth a word.
  void count(const ItemSource::NumberItem& item);
  // The ideal value (measured false) or a measured value.
  void value(const ItemSource::NumberItem& item, bool measured);
  // A non-empty item after the last measured value.
  void unused(const std::string& text, long line);
  // The unused items are counted up to this many: a stream without end
  // (a pipe, a device) is read no further, and the warning says so.
  static constexpr long long kMostUnusedCounted = 1 << 22;
  bool unusedCountFull() const { return unused_ >= kMostUnusedCounted; }
  // The reading stopped at kMostUnusedCounted with items still to come.
  void unusedCut() { unusedCut_ = true; }

  // The warnings, with the count of the unused items and the check for run
  // numbers at the start of the lines of `observations` values each.
  std::vector<DataWarning> finish(int observations);

 private:
  // The lines of the measured values and the unused items, for the run
  // numbers: up to ten are kept, more cannot be nine runs.
  struct ValueLine {
    long line = 0;
    long long items = 0;
    std::string first;
  };
  void valueLine(const std::string& text, long line);
  void add(DataWarningKind kind, long line, const std::string& item,
           std::string text);

  std::string file_;
  std::vector<DataWarning> warnings_;
  std::vector<ValueLine> lines_;
  long long unused_ = 0;
  bool unusedCut_ = false;
  long firstUnusedLine_ = 0;
  std::string firstUnused_;
};

#endif  // L9STATIC_DATA_DATA_WARNINGS_H_
