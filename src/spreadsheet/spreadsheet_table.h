#ifndef L9STATIC_SPREADSHEET_SPREADSHEET_TABLE_H_
#define L9STATIC_SPREADSHEET_SPREADSHEET_TABLE_H_

// The measurements as a spreadsheet saves them (CSV), one row per run:
//
//   Characteristic,POROSITY
//   Units,PERCENT
//   Ideal value,0
//
//   Run,A MELT TEMPE,B INJECTION,C DIE TEMPER,D ALLOY,1,2,3,4
//   1,660 C,2 M/S,180 C,A380,2.09,2.17,2.09,2.08
//   ...
//
// - The header row is the first line that begins with "Run" (any case,
//   after a byte-order mark and blanks). Its delimiter, the first comma,
//   semicolon or tab after "Run", holds for the whole file, unless a first
//   line "sep=;" ("sep=,", "sep=" and a tab) sets it; that line is skipped.
// - Above the header: label and value rows, labels trimmed and in any case.
//   "Characteristic" (not empty) and "Ideal value" are required, "Units"
//   may be left out or empty; any other label is an error.
// - After "Run": no factor columns, or one per control factor in the order
//   of the parameter file. A heading is factor X's when, trimmed, it is X
//   (any case) or X followed by a blank or a colon. The columns after the
//   factors are the observations, whatever their headings, in the order of
//   the test points; their count is the number of observations per run (a
//   multiple of the noise conditions, when there are noise factors).
//   Columns empty in the header and in every run are ignored.
// - A factor cell is the name of the run's level in the L9 column of its
//   factor (cut to 6 characters, trimmed, byte for byte), or else its level
//   number 1 to 3 (not when a level name is "1", "2" or "3"). Runs 7 to 9
//   of a two-level first factor take level 1's name or the numbers 1 or 3.
// - Nine run rows follow the header, Run 1 to 9 each once, in any order;
//   no other row but empty ones (delimiters only count as empty).
// - A number is a sign, digits, one decimal sign and an optional exponent,
//   nothing else after trimming. The decimal sign is the point with commas,
//   the comma with semicolons, and with tabs the one the file's numbers
//   use (a file with both is an error, and so is "1,234" or "1.234", three
//   digits after the sign, which a thousands separator would read the
//   other way).
// - Cells may be quoted (RFC 4180): a quoted delimiter, a doubled quote, a
//   quoted line break. UTF-8, with or without a byte-order mark; LF, CR
//   LF or CR alone; the last line may lack its line end.
//
// Every fault stops the run (exit status 2) with one line that names the
// file, the row (each line counts, a quoted line break does not), the
// column's letter and what it holds, and what was found.

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "data/measured_data.h"
#include "plan/experiment_plan.h"
#include "plan/item_source.h"
#include "run/sizes.h"

class InputFile;

// The table of a spreadsheet file, with the runs in the L9's order.
struct SpreadsheetTable {
  std::string characteristic;  // trimmed
  std::string units;           // trimmed; may be empty
  float idealValue = 0;
  int observationCount = 0;  // the observation columns, 1 or more
  // values[run][observation]: runs 1 to 9, observations 1 to
  // min(observationCount, kMaxObservations); index 0 unused.
  std::array<std::array<float, kMaxObservations + 1>, kExperiments + 1>
      values{};
};

// The largest file taken: far more than nine rows of ten values need.
constexpr size_t kMaxSpreadsheetBytes = 4 * 1024 * 1024;

// True for a name that ends in ".csv", in any case.
bool isSpreadsheetName(std::string_view name);

// Reads the bytes of a whole file `fileName` against the plan; a fault
// stops the run (failRun, exit status 2).
SpreadsheetTable readSpreadsheetTable(std::string_view bytes,
                                      const std::string& fileName,
                                      const ExperimentPlan& plan);

// The data file's items that the table stands for, from the count on: the
// number of observations, the ideal value and the values of runs 1 to 9.
class SpreadsheetItems : public ItemSource {
 public:
  explicit SpreadsheetItems(const SpreadsheetTable& table);
  std::string readText() override;
  float readNumber() override;
  bool atEnd() override;

 private:
  std::array<float, 2 + kExperiments * kMaxObservations> items_{};
  size_t count_ = 0;
  size_t next_ = 0;
};

// Reads the file whole as a table: sets QCNAME and QCUNITS of `data` as the
// data file's header would and gives the rest as items. A fault stops the
// run, as does a file too large or one that cannot be read.
std::unique_ptr<ItemSource> readSpreadsheetFile(InputFile& file,
                                                const std::string& fileName,
                                                const ExperimentPlan& plan,
                                                MeasuredData& data);

#endif  // L9STATIC_SPREADSHEET_SPREADSHEET_TABLE_H_
