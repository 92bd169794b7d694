/*
 * Reads the table of the nine runs from CSV bytes, checks it against the plan and passes its
 * numbers on as a sequence of items. TableReader::read splits the text into rows and finds the
 * header, then takes the rows above it, the header's columns and the runs, in that order, because
 * the runs need the columns. The first fault ends the reading through fail, which names the place.
 * readSpreadsheetFile supplies the bytes, sets the data header and wraps the numbers in
 * SpreadsheetItems.
 */
#include "spreadsheet/spreadsheet_table.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "data/data_file.h"
#include "plan/orthogonal_arrays.h"
#include "platform/file_system.h"
#include "run/number_syntax.h"
#include "run/run_stopped.h"
#include "run/text_width.h"
#include "run/sizes.h"

namespace {

constexpr char kCorrectSpreadsheet[] = "  PLEASE CORRECT IN .CSV INPUT FILE";
constexpr int kLevelNameWidth = 6;

size_t at(int index) { return static_cast<size_t>(index); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Changes ASCII letters only, so the bytes of longer UTF-8 characters pass through untouched,
// whatever the locale.
char lowerCase(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = lowerCase(c);
  return lower;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// What the trims of this file take for blanks.
constexpr char kBlanks[] = " \t\r";

std::string number(long n) { return std::to_string(n); }

// Column 1 is A, 27 is AA, as a spreadsheet names them.
std::string columnLetters(int column) {
  std::string letters;
  // The letters stand for 1 to 26 with no zero, hence the n - 1. Column 28 gives 'B' first, then n
  // = 1 gives 'A' in front of it: "AB".
  for (int n = column; n > 0; n = (n - 1) / 26)
    letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
  return letters;
}

// One line of the table: its row number and its cells, trimmed.
struct Row {
  long number = 0;
  std::vector<std::string> cells;
  size_t begin = 0;  // its bytes in the file
  size_t end = 0;

  std::string cell(int column) const {
    // Columns count from 1, and 0 must not be passed. A column past the end of a short row reads
    // as empty, so rows need not be of equal length.
    return at(column) <= cells.size() ? cells[at(column - 1)] : "";
  }
  // Cells are stored trimmed, so a row of nothing but delimiters and blanks counts as empty.
  bool empty() const {
    for (const std::string& cell : cells)
      if (!cell.empty()) return false;
    return true;
  }
};

// Splits the text into rows of cells; any byte of `delimiters` ends a cell.
// A cell that begins (after blanks) with a double quote runs to the quote
// that closes it, a doubled quote standing for one; what follows it up to
// the delimiter joins the cell. Returns the row whose quote is not closed
// in `open`, or 0.
std::vector<Row> splitRows(std::string_view text, std::string_view delimiters,
                           long& open) {
  std::vector<Row> rows;
  open = 0;
  // A byte position, which hides the index helper of the same name inside this function.
  size_t at = 0;
  long number = 0;
  auto isDelimiter = [&](char c) {
    return delimiters.find(c) != std::string_view::npos;
  };
  // A line feed at the very end of the text starts no further row.
  while (at < text.size()) {
    Row row;
    row.number = ++number;
    row.begin = at;
    // Each turn reads one cell. A delimiter as the last byte of the text still gives one more,
    // empty cell: "a," has two.
    for (bool ended = false; !ended;) {
      std::string cell;
      // Blanks are skipped only to look for an opening quote; without one the cell is read again
      // from its start.
      size_t start = at;
      while (at < text.size() && text[at] == ' ') ++at;
      if (at < text.size() && text[at] == '"') {
        ++at;
        for (;;) {
          if (at >= text.size()) {
            if (open == 0) open = row.number;
            break;
          }
          const char c = text[at++];
          if (c != '"') {
            cell += c;
          } else if (at < text.size() && text[at] == '"') {
            // Inside quotes, 2"" pipe gives 2" pipe. Delimiters and line feeds are ordinary
            // characters there, so one row can span several lines.
            cell += '"';
            ++at;
          } else {
            break;
          }
        }
      } else {
        at = start;
      }
      // Reads an unquoted cell, or the rest after a closing quote: "ab"c gives abc.
      while (at < text.size() && !isDelimiter(text[at]) && text[at] != '\n')
        cell += text[at++];
      if (at >= text.size()) {
        ended = true;
      } else {
        // Only a line feed ends the row. A CR before it has gone into the cell and is trimmed off
        // below.
        ended = text[at] == '\n';
        ++at;
      }
      row.cells.push_back(trimmed(cell, kBlanks));
    }
    // The line feed belongs to the row, so the rows adjoin and together cover every byte of the
    // text.
    row.end = at;
    rows.push_back(std::move(row));
  }
  return rows;
}

// The length of the valid UTF-8 character at text[at], 0 when there is
// none; NUL, which no text holds, counts as invalid too.
size_t utf8Length(std::string_view text, size_t at) {
  const auto byte = [&](size_t k) {
    return static_cast<unsigned char>(text[at + k]);
  };
  // The caller must pass a position inside the text.
  const unsigned char lead = byte(0);
  if (lead == 0) return 0;
  if (lead < 0x80) return 1;
  size_t length = 0;
  // These bounds hold for the second byte only. They are narrowed after E0 and F0 to refuse
  // overlong forms, after ED to refuse surrogates and after F4 to refuse values above U+10FFFF.
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // A character cut off by the end of the text is invalid; the test also keeps the reads below
  // within the text.
  if (at + length > text.size()) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (size_t k = 2; k < length; ++k)
    if (byte(k) < 0x80 || byte(k) > 0xBF) return 0;
  return length;
}

bool isUtf8(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    const size_t length = utf8Length(text, at);
    // Besides refusing the text, this keeps a length of 0 from looping for ever.
    if (length == 0) return false;
    at += length;
  }
  return true;
}

bool beginsWithRun(std::string_view text) {
  // Only the first three letters after blanks count, in either case, so "Run no." matches as well.
  // The position may equal the text's length, where substr gives an empty view.
  size_t at = 0;
  while (at < text.size() && isBlank(text[at])) ++at;
  return lowerCase(text.substr(at, 3)) == "run";
}

// "sep=" and the delimiter, as the first line; delimiters after it and
// blanks are allowed (a spreadsheet pads rows).
std::optional<char> separatorLine(std::string_view line) {
  // The length test makes sure that there is a fifth character to read as the delimiter.
  if (lowerCase(line.substr(0, 4)) != "sep=" || line.size() < 5)
    return std::nullopt;
  const char delimiter = line[4];
  if (delimiter != ',' && delimiter != ';' && delimiter != '\t')
    return std::nullopt;
  // "sep=;;;" is accepted, as is "sep=;" with a CR behind it; "sep=;x" is not.
  for (char c : line.substr(5))
    if (c != delimiter && !isBlank(c)) return std::nullopt;
  return delimiter;
}

// Sign, digits with at most one decimal sign, an optional exponent; at
// least one digit before the exponent.
bool hasNumberSyntax(std::string_view text, char decimalSign) {
  size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  // Digits on both sides of the decimal sign are counted together, so "5." and ".5" pass while a
  // lone sign does not.
  size_t digits = 0;
  while (at < text.size() && isDigit(text[at])) ++at, ++digits;
  if (at < text.size() && text[at] == decimalSign) {
    ++at;
    while (at < text.size() && isDigit(text[at])) ++at, ++digits;
  }
  if (digits == 0) return false;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    size_t exponent = 0;
    while (at < text.size() && isDigit(text[at])) ++at, ++exponent;
    if (exponent == 0) return false;
  }
  // Anything left over, such as a unit or a second decimal sign, makes the text no number.
  return at == text.size();
}

// One to three digits, not starting with 0, the sign and three digits:
// a thousands separator reads it as another number than a decimal sign.
bool readsBothWays(std::string_view text) {
  // "1,234" and "-12.500" can be read both ways; "0,123", "1234,567" and "1,23" cannot.
  size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  const size_t first = at;
  while (at < text.size() && isDigit(text[at])) ++at;
  const size_t before = at - first;
  if (before < 1 || before > 3 || text[first] == '0') return false;
  if (at >= text.size() || (text[at] != ',' && text[at] != '.')) return false;
  ++at;
  const size_t after = at;
  while (at < text.size() && isDigit(text[at])) ++at;
  return at == text.size() && at - after == 3;
}

// The text is taken by value because its decimal sign is rewritten as a point for scanNumber. The
// caller has checked the syntax with the same sign.
float numberValue(std::string text, char decimalSign) {
  for (char& c : text)
    if (c == decimalSign) c = '.';
  const std::optional<NumberScan> scan =
      scanNumber(text, NumberPrecision::kSingle);
  return scan ? scan->single : 0.0f;
}

std::string levelText(std::string_view name) {
  // Names are compared by their first six characters: "Medium high" becomes "Medium". The outer
  // trim removes the padding of a short name, or a blank left at the cut, as in "Speed 10", which
  // becomes "Speed".
  return trimmed(fitWidth(trimmed(name, kBlanks), kLevelNameWidth), kBlanks);
}

// A whole number 1 to 9 written with digits only, else 0.
int smallNumber(const std::string& text, int highest) {
  // One digit exactly: "01", "+1" and "1.0" all give 0.
  if (text.size() != 1 || !isDigit(text[0])) return 0;
  const int n = text[0] - '0';
  return n >= 1 && n <= highest ? n : 0;
}

// Holds the state of a single reading. The text is a view and the file name and plan are
// references, so the caller's objects must outlive the reader. The member functions depend on what
// read has set before calling them.
class TableReader {
 public:
  TableReader(std::string_view text, const std::string& fileName,
              const ExperimentPlan& plan)
      : text_(text), fileName_(fileName), plan_(plan) {}

  SpreadsheetTable read();

 private:
  // Where a fault is: a row (0 for the file), the run it holds, a column
  // (0 for none) and what the column holds.
  struct Place {
    long row = 0;
    int run = 0;
    int column = 0;
    std::string what;
  };
  // Does not return, so callers go on as if the fault were absent, and readNumberCell can end on
  // it without a value.
  [[noreturn]] void fail(const Place& place, const std::string& message) const;
  // The row must be an element of rows_ itself, not a copy, since its index is worked out from its
  // address. Until readRuns has filled runOf_ the place names no run.
  Place placeOf(const Row& row, int column, const std::string& what) const {
    return Place{row.number, runOf_[at(static_cast<int>(&row - rows_.data()))],
                 column, what};
  }

  void checkEncoding(std::string_view bytes);
  void findDelimiter();
  void readHeadingBlock();
  void readHeader();
  void readRuns();
  bool isFactorHeading(const std::string& heading, int factor) const;
  void checkFactorCell(const Row& row, int run, int factor, int column);
  std::string columnsAdvice() const;
  bool factorCellFits(const std::string& cell, int factor, int level,
                      bool& numeric) const;
  float readNumberCell(const Row& row, int column, const std::string& what);
  std::string strayValue(int column) const;

  std::string_view text_;
  const std::string& fileName_;
  const ExperimentPlan& plan_;
  std::vector<Row> rows_;
  std::vector<int> runOf_;  // the run of each row, 0 for none
  // The comma stays when findDelimiter finds nothing to go by.
  char delimiter_ = ',';
  size_t firstRow_ = 0;  // after a "sep=" line
  // An index into rows_, not a row number; while it equals rows_.size() no header has been found.
  size_t header_ = 0;
  // The columns after Run that are not ignored, left to right.
  std::vector<int> factorColumns_;       // by factor, from index 1
  std::vector<int> observationColumns_;  // from index 0
  // With tabs: the decimal sign that the first number gave, and where.
  char fileDecimalSign_ = 0;
  std::string firstDecimalPlace_;
  SpreadsheetTable table_;
};

void TableReader::fail(const Place& place, const std::string& message) const {
  // A full place reads "row 7 (run 3), column D (observation 1): ". Run and column are left out
  // when 0, and without a row only the file is named.
  std::string where;
  if (place.row > 0) {
    where = "row " + number(place.row);
    if (place.run > 0) where += " (run " + number(place.run) + ")";
    if (place.column > 0) {
      where += ", column " + columnLetters(place.column);
      if (!place.what.empty()) where += " (" + place.what + ")";
    }
    where += ": ";
  }
  failRun(kCorrectSpreadsheet,
          "l9static: " + fileName_ + ": " + where + message);
}

// UTF-16 is recognised by its byte-order mark first. The check of each row would refuse those
// bytes too, but with a less exact message.
void TableReader::checkEncoding(std::string_view bytes) {
  // The rows of the file as a spreadsheet would split them, whatever the
  // delimiter, to name the row of a fault.
  if (bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') ||
                            (bytes[0] == '\xFE' && bytes[1] == '\xFF')))
    fail(Place{1, 0, 0, ""}, "not UTF-8 (UTF-16): save it as CSV UTF-8");
  long open = 0;
  for (const Row& row : splitRows(bytes, ",;\t", open))
    if (!isUtf8(bytes.substr(row.begin, row.end - row.begin)))
      fail(Place{row.number, 0, 0, ""}, "not UTF-8: save it as CSV UTF-8");
}

void TableReader::findDelimiter() {
  // Without a line feed the position is npos, and substr then takes the whole text as the first
  // line.
  const size_t lineEnd = text_.find('\n');
  std::string first(text_.substr(0, lineEnd));
  if (!first.empty() && first.back() == '\r') first.pop_back();
  if (std::optional<char> sep = separatorLine(first)) {
    delimiter_ = *sep;
    // Reading starts after the "sep=" line, so it is not taken for a label row.
    firstRow_ = 1;
    return;
  }
  long open = 0;
  // The delimiter is still unknown, so the rows are split at all three candidates. Only their byte
  // ranges are used, which respect line feeds inside quotes.
  for (const Row& row : splitRows(text_, ",;\t", open)) {
    const std::string_view line = text_.substr(row.begin, row.end - row.begin);
    if (!beginsWithRun(line)) continue;
    // The search starts at the R, so a tab in front of Run is not taken for the delimiter. "Run;A
    // Temp;1" gives ';'.
    const size_t found = line.find_first_of(",;\t", line.find_first_of("Rr"));
    if (found != std::string_view::npos) delimiter_ = line[found];
    return;
  }
}

void TableReader::readHeadingBlock() {
  // Row numbers start at 1, so 0 means that the label has not been seen; otherwise the number
  // serves the message about a second row.
  long characteristicRow = 0, unitsRow = 0, idealRow = 0;
  for (size_t r = firstRow_; r < header_; ++r) {
    const Row& row = rows_[r];
    if (row.empty()) continue;
    const std::string label = lowerCase(row.cell(1));
    // Empty cells after the value are accepted, because spreadsheets pad short rows. Only a filled
    // one is refused.
    for (int c = 3; c <= static_cast<int>(row.cells.size()); ++c)
      if (!row.cell(c).empty())
        fail(placeOf(row, c, ""),
             "'" + row.cell(c) + "' after the value of " + row.cell(1) +
                 ": a row above the header holds a label and its value");
    // The pointer picks the label's row number and, further down, tells which field of the table
    // the value belongs to.
    long* seen = label == "characteristic" ? &characteristicRow
                 : label == "units"        ? &unitsRow
                 : label == "ideal value"  ? &idealRow
                                           : nullptr;
    if (seen == nullptr)
      fail(placeOf(row, 1, "label"),
           "'" + row.cell(1) +
               "' is not a label of the rows above the header: "
               "Characteristic, Units or Ideal value");
    if (*seen != 0)
      fail(placeOf(row, 1, "label"), "a second " + row.cell(1) +
                                         " row; the first is row " +
                                         number(*seen));
    *seen = row.number;
    const std::string value = row.cell(2);
    // Without the cast, bytes of UTF-8 characters could be negative where char is signed and would
    // be refused as control characters.
    for (char c : value)
      if (static_cast<unsigned char>(c) < 0x20)
        fail(placeOf(row, 2, row.cell(1)),
             "a line break or a control character, which the reports "
             "cannot show");
    if (seen == &characteristicRow) {
      if (value.empty())
        fail(placeOf(row, 2, "Characteristic"),
             "empty: the name of the quality characteristic is needed");
      table_.characteristic = value;
    } else if (seen == &unitsRow) {
      // Units may be empty, and the row may be missing altogether: only the other two are required
      // below.
      table_.units = value;
    } else {
      table_.idealValue = readNumberCell(row, 2, "Ideal value");
    }
  }
  // A missing row has no place of its own, so the fault is reported at the header.
  const Place headerPlace{rows_[header_].number, 0, 0, ""};
  if (characteristicRow == 0)
    fail(headerPlace, "no Characteristic row above the header row");
  if (idealRow == 0)
    fail(headerPlace, "no Ideal value row above the header row");
}

bool TableReader::isFactorHeading(const std::string& heading,
                                  int factor) const {
  const std::string letter =
      lowerCase(trimmed(plan_.factors[at(factor)].letter, kBlanks));
  // An empty letter would otherwise be the beginning of every heading.
  if (letter.empty()) return false;
  const std::string lower = lowerCase(heading);
  if (lower.compare(0, letter.size(), letter) != 0) return false;
  if (lower.size() == letter.size()) return true;
  // For the letter A, the headings "A", "A: Speed" and "a speed" match and "Ampere" does not. The
  // equal length has returned above, so there is a next character.
  const char next = lower[letter.size()];
  return next == ':' || isBlank(next) || next == '\n';
}

void TableReader::readHeader() {
  const Row& header = rows_[header_];
  // The widest filled row sets the width, so a value to the right of the last heading still gets a
  // column and is judged.
  int width = static_cast<int>(header.cells.size());
  for (size_t r = header_ + 1; r < rows_.size(); ++r)
    if (!rows_[r].empty())
      width = std::max(width, static_cast<int>(rows_[r].cells.size()));
  std::vector<int> columns;
  for (int c = 2; c <= width; ++c) {
    // A column counts when its heading or any cell below is filled; wholly empty ones are skipped.
    // Column 1 holds Run and is left out.
    bool used = !header.cell(c).empty();
    for (size_t r = header_ + 1; r < rows_.size() && !used; ++r)
      used = !rows_[r].cell(c).empty();
    if (used) columns.push_back(c);
  }
  const int factors = plan_.controlFactorCount;
  // Counts the columns that the factors take; the rest are observations.
  size_t next = 0;
  // A 0 stands for a factor without a column, and index 0 is not used.
  factorColumns_.assign(at(factors) + 1, 0);
  bool anyFactor = false;
  // The factor columns may be left out as a block. A first column headed by any of the factors,
  // not just the first, makes all of them required, so a wrong order is reported instead of being
  // read as observations.
  if (!columns.empty())
    for (int f = 1; f <= factors; ++f)
      anyFactor = anyFactor || isFactorHeading(header.cell(columns[0]), f);
  if (anyFactor) {
    for (int f = 1; f <= factors; ++f, ++next) {
      const ControlFactor& factor = plan_.factors[at(f)];
      const std::string expected =
          factor.letter + " " + trimmed(factor.name, kBlanks);
      if (next >= columns.size())
        fail(placeOf(header, columns.empty() ? 2 : columns.back() + 1,
                     "factor " + factor.letter),
             "no column for factor " + expected +
                 ": the factor columns follow Run, one for each factor, "
                 "in the order of the parameter file");
      if (!isFactorHeading(header.cell(columns[next]), f))
        fail(placeOf(header, columns[next], "factor " + factor.letter),
             "'" + header.cell(columns[next]) + "' is not the heading of " +
                 "factor " + expected +
                 ": the factor columns follow Run, one for each factor, "
                 "in the order of the parameter file");
      factorColumns_[at(f)] = columns[next];
    }
  }
  // With columns 2 to 8 in use and three factor columns, next is 3 and the observations are
  // columns 5 to 8.
  observationColumns_.assign(columns.begin() + static_cast<long>(next),
                             columns.end());
  const int count = static_cast<int>(observationColumns_.size());
  if (count == 0)
    fail(Place{header.number, 0, 0, ""},
         std::string("no observation columns after ") +
             (anyFactor ? "the factor columns" : "Run"));
  const int conditions = static_cast<int>(listNoiseConditions(plan_, 1).size());
  if (conditions > 0 && count % conditions != 0)
    fail(Place{header.number, 0, 0, ""},
         number(count) + " observation columns for " + number(conditions) +
             " noise conditions: each condition takes the same number of "
             "columns, its repetitions in turn");
  // The full count, which may exceed kMaxObservations; readRuns stores values only up to that
  // limit.
  table_.observationCount = count;
}

bool TableReader::factorCellFits(const std::string& cell, int factor, int level,
                                 bool& numeric) const {
  const ControlFactor& f = plan_.factors[at(factor)];
  const bool twoLevels = f.levelCount == 2 || f.twoLevelsGiven;
  // A factor with two levels is run at level 1 where the L9 has 3, so its first name is expected
  // there.
  const int named = twoLevels && level == 3 ? 1 : level;
  const std::string text = levelText(cell);
  if (text == trimmed(f.levelNames[at(named)], kBlanks)) return true;
  bool isName = false;
  // The caller's flag is written only after the direct match has failed. It tells that some level
  // name is itself 1, 2 or 3, so that a bare digit cannot be taken as a level number.
  numeric = false;
  for (int l = 1; l <= f.levelCount; ++l) {
    const std::string name = trimmed(f.levelNames[at(l)], kBlanks);
    if (text == name) isName = true;
    if (name == "1" || name == "2" || name == "3") numeric = true;
  }
  if (isName || numeric) return false;
  // With no such names, "2" means level 2. Where the L9 has 3, a two-level factor may show 3 or 1.
  // A cell that is no digit gives 0, which is no level.
  const int n = smallNumber(cell, 3);
  return n == level || (twoLevels && level == 3 && n == 1);
}

void TableReader::checkFactorCell(const Row& row, int run, int factor,
                                  int column) {
  const std::string cell = row.cell(column);
  const int level = L9[at(run)][at(factor)];
  bool numeric = false;
  if (factorCellFits(cell, factor, level, numeric)) return;
  const ControlFactor& f = plan_.factors[at(factor)];
  const Place place = placeOf(row, column, "factor " + f.letter);
  // A digit that is not one of the number-like names gets its own message. A digit that is the
  // name of another level falls through to the general one.
  if (numeric && smallNumber(cell, 3) != 0) {
    bool isName = false;
    for (int l = 1; l <= f.levelCount; ++l)
      isName =
          isName || levelText(cell) == trimmed(f.levelNames[at(l)], kBlanks);
    if (!isName)
      fail(place, "'" + cell +
                      "': level names look like numbers: use the "
                      "names");
  }
  // The same replacement as in factorCellFits, so the message names the level that the check
  // expected.
  const int named =
      (f.levelCount == 2 || f.twoLevelsGiven) && level == 3 ? 1 : level;
  fail(place, "'" + cell + "' is not the level of " + f.letter + " in run " +
                  number(run) + ", which the L9 sets to level " +
                  number(named) + " (" +
                  trimmed(f.levelNames[at(named)], kBlanks) + ")" +
                  columnsAdvice());
}

// When the factor columns fit other L9 columns than the program's (three
// factors on columns 1, 2 and 4), how to enter such an experiment.
std::string TableReader::columnsAdvice() const {
  // Needs runOf_ for all the rows, which is why readRuns numbers the runs before it checks a cell.
  const int factors = plan_.controlFactorCount;
  // fits[f][c]: factor f's cells are the levels of L9 column c in every run.
  std::array<std::array<bool, kFactorSlots + 1>, kFactorSlots + 1> fits{};
  for (int f = 1; f <= factors; ++f)
    for (int c = 1; c <= kFactorSlots; ++c) {
      bool all = true;
      for (size_t r = header_ + 1; r < rows_.size() && all; ++r) {
        const int run = runOf_[r];
        if (run == 0) continue;
        bool numeric = false;
        all = factorCellFits(rows_[r].cell(factorColumns_[at(f)]), f,
                             L9[at(run)][at(c)], numeric);
      }
      fits[at(f)][at(c)] = all;
    }
  // The first choice of distinct columns, in the factors' order.
  std::array<int, kFactorSlots + 1> chosen{};
  std::array<bool, kFactorSlots + 1> taken{};
  // A search with backtracking, where f is the factor being placed and chosen[f] its column, 0
  // before the first try. If A fits columns 1 and 2 and B only 1, A takes 1, B finds nothing, A
  // moves to 2 and B takes 1.
  int f = 1;
  chosen[1] = 0;
  while (f >= 1 && f <= factors) {
    // On coming back to a factor its column is freed first, and the search goes on with the next
    // one.
    if (chosen[at(f)] != 0) taken[at(chosen[at(f)])] = false;
    int c = chosen[at(f)] + 1;
    while (c <= kFactorSlots && (taken[at(c)] || !fits[at(f)][at(c)])) ++c;
    if (c > kFactorSlots) {
      // No column is left for this factor, so the one before it has to move on.
      chosen[at(f)] = 0;
      --f;
      continue;
    }
    chosen[at(f)] = c;
    taken[at(c)] = true;
    ++f;
    if (f <= factors) chosen[at(f)] = 0;
  }
  // The first factor has run out of columns: no arrangement fits, and the message gets no advice.
  if (f < 1) return "";
  std::string list;
  for (int k = 1; k <= factors; ++k) {
    if (k > 1) list += k == factors ? " and " : ", ";
    list += number(chosen[at(k)]);
  }
  std::string advice = "; the factor columns match L9 columns " + list +
                       ", and the program puts the factors of the parameter "
                       "file on columns 1, 2, 3";
  advice += factors == 4 ? " and 4" : "";
  // Three factors on columns 1, 2 and 4 leave 3 empty, and the advice is a fourth factor to fill
  // it. If 4 is the empty one, the factors are merely in another order and listing them
  // differently is enough.
  int empty = 0;
  for (int c = 1; c <= kFactorSlots; ++c)
    if (!taken[at(c)]) empty = c;
  if (factors == 3 && empty != 4)
    advice +=
        ": enter the experiment with four factors, one for the empty "
        "column " +
        number(empty) +
        " (with any three level names) placed where it stands, in "
        "the parameter file and in the table";
  else
    advice +=
        ": list the factors in the order of their L9 columns, in the "
        "parameter file and in the table";
  return advice;
}

// A column without a heading that only some runs fill: most likely a
// value split in two, or a delimiter too many, in the first of them.
std::string TableReader::strayValue(int column) const {
  // The guess is made only for a column without a heading. For the Ideal value row nothing is
  // added either, because no row has its run number yet.
  if (!rows_[header_].cell(column).empty()) return "";
  for (size_t r = header_ + 1; r < rows_.size(); ++r) {
    const std::string cell = rows_[r].cell(column);
    if (runOf_[r] == 0 || cell.empty()) continue;
    const std::string row = number(rows_[r].number);
    return "; column " + columnLetters(column) + " has no heading, and row " +
           row + " has a value there ('" + cell +
           "'): a thousands separator or a delimiter too many in row " + row +
           "?";
  }
  return "";
}

float TableReader::readNumberCell(const Row& row, int column,
                                  const std::string& what) {
  const std::string cell = row.cell(column);
  const Place place = placeOf(row, column, what);
  if (cell.empty())
    fail(place, "empty: a number is needed" + strayValue(column));
  // Semicolons go with the decimal comma and commas with the point. Tabs settle nothing, so there
  // the file's own numbers decide.
  char sign = delimiter_ == ';' ? ',' : '.';
  if (delimiter_ == '\t') {
    if (readsBothWays(cell))
      fail(place, "'" + cell +
                      "': a thousands separator or a decimal comma? Give the "
                      "number without thousands separators");
    // A whole number contains neither sign and decides nothing. The first "2,5" fixes the comma
    // for all later cells, the ideal value included, and a "3.1" after it is refused.
    for (char candidate : {'.', ','}) {
      if (cell.find(candidate) == std::string::npos ||
          !hasNumberSyntax(cell, candidate))
        continue;
      if (fileDecimalSign_ == 0) {
        fileDecimalSign_ = candidate;
        firstDecimalPlace_ = "row " + number(row.number) + ", column " +
                             columnLetters(column) + " ('" + cell + "')";
      } else if (fileDecimalSign_ != candidate) {
        fail(place, "'" + cell + "' has a decimal " +
                        (candidate == ',' ? "comma" : "point") + " and " +
                        firstDecimalPlace_ + " a decimal " +
                        (candidate == ',' ? "point" : "comma") +
                        ": the numbers of a file have one decimal sign");
      }
    }
    // Until a number with a decimal sign has come, the point is assumed; whole numbers read the
    // same either way.
    sign = fileDecimalSign_ == 0 ? '.' : fileDecimalSign_;
  }
  if (hasNumberSyntax(cell, sign)) return numberValue(cell, sign);
  // The other sign is tried only to explain the fault better; the cell is refused in both cases.
  const char other = sign == '.' ? ',' : '.';
  if (cell.find(other) != std::string::npos && hasNumberSyntax(cell, other) &&
      delimiter_ != '\t')
    fail(place, "'" + cell + "' is not a number: the decimal sign of a file " +
                    "separated by " +
                    (delimiter_ == ';' ? "semicolons is the comma"
                                       : "commas is the point") +
                    ", and numbers have no thousands separators");
  fail(place, "'" + cell + "' is not a number");
}

void TableReader::readRuns() {
  const Row& header = rows_[header_];
  // The row number by run, 0 while the run has not been seen.
  std::array<long, kExperiments + 1> rowOfRun{};
  for (size_t r = header_ + 1; r < rows_.size(); ++r) {
    const Row& row = rows_[r];
    if (row.empty()) continue;
    const int run = smallNumber(row.cell(1), kExperiments);
    // Worked out before this row is entered, so it tells whether all nine runs stand above it. It
    // only chooses the message for a row without a run number.
    bool all = true;
    for (int k = 1; k <= kExperiments; ++k) all = all && rowOfRun[at(k)] != 0;
    if (run == 0)
      fail(placeOf(row, 1, "Run"),
           "'" + row.cell(1) + "' " +
               (all ? "after the nine runs: no other row may follow them"
                    : "is not a run number from 1 to 9"));
    if (rowOfRun[at(run)] != 0)
      fail(placeOf(row, 1, "Run"), "run " + number(run) +
                                       " a second time; the first is row " +
                                       number(rowOfRun[at(run)]));
    rowOfRun[at(run)] = row.number;
    runOf_[r] = run;
  }
  // Together with the refusal of repeats above, this leaves exactly one row for each run. The rows
  // may come in any order.
  for (int run = 1; run <= kExperiments; ++run)
    if (rowOfRun[at(run)] == 0)
      fail(Place{header.number, 0, 0, ""},
           "no row for run " + number(run) +
               " after the header row: the nine runs are needed");
  // A second pass, since a fault in a factor cell is explained by comparing the cells of all the
  // runs.
  for (size_t r = header_ + 1; r < rows_.size(); ++r) {
    const int run = runOf_[r];
    if (run == 0) continue;
    const Row& row = rows_[r];
    for (int f = 1; f < static_cast<int>(factorColumns_.size()); ++f)
      if (factorColumns_[at(f)] != 0)
        checkFactorCell(row, run, f, factorColumns_[at(f)]);
    for (size_t j = 0; j < observationColumns_.size(); ++j) {
      const float value = readNumberCell(row, observationColumns_[j],
                                         "observation " + number(long(j) + 1));
      // Columns beyond the limit are still read and checked, but their values are dropped. The
      // columns count from 0 and the stored values from 1.
      if (j < at(kMaxObservations)) table_.values[at(run)][j + 1] = value;
    }
  }
}

SpreadsheetTable TableReader::read() {
  std::string_view bytes = text_;
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  // Later byte positions count from behind the byte-order mark, which would also keep a first
  // label or "sep=" from matching.
  text_ = bytes;
  checkEncoding(text_);
  findDelimiter();
  long open = 0;
  rows_ = splitRows(text_, std::string_view(&delimiter_, 1), open);
  // Sized before any fault can be reported in a row, because placeOf looks up the run there.
  runOf_.assign(rows_.size(), 0);
  header_ = rows_.size();
  // The first row that begins with Run is the header; the loop stops there.
  for (size_t r = firstRow_; r < rows_.size() && header_ == rows_.size(); ++r)
    if (beginsWithRun(rows_[r].cell(1))) header_ = r;
  // A quote left open swallows the rest of the file.
  if (open != 0 && (header_ == rows_.size() || rows_[header_].number >= open))
    fail(Place{open, 0, 0, ""}, "a quoted cell is not closed");
  // Comes after the test for an open quote, which may have swallowed the header and is then the
  // better explanation.
  if (header_ == rows_.size())
    fail(Place{}, "no header row beginning with Run");
  if (open != 0) fail(Place{open, 0, 0, ""}, "a quoted cell is not closed");
  // The ideal value is read before the runs, so under tabs it can be the number that fixes the
  // decimal sign.
  readHeadingBlock();
  readHeader();
  readRuns();
  return table_;
}

}  // namespace

bool isSpreadsheetName(std::string_view name) {
  // Upper and lower case are alike, and ".csv" alone counts as such a name.
  return name.size() >= 4 && lowerCase(name.substr(name.size() - 4)) == ".csv";
}

SpreadsheetTable readSpreadsheetTable(std::string_view bytes,
                                      const std::string& fileName,
                                      const ExperimentPlan& plan) {
  // Older spreadsheets on the Mac end each line with a CR alone.
  if (bytes.find('\r') != std::string_view::npos &&
      bytes.find('\n') == std::string_view::npos) {
    // The reader keeps only a view, so this copy has to live until read has returned. In a file
    // that has line feeds the CRs are left for the trims.
    std::string lines(bytes);
    std::replace(lines.begin(), lines.end(), '\r', '\n');
    return TableReader(lines, fileName, plan).read();
  }
  return TableReader(bytes, fileName, plan).read();
}

SpreadsheetItems::SpreadsheetItems(const SpreadsheetTable& table) {
  // The order in which the items are read back: the count, the ideal value, then the values run by
  // run. Four observations give 2 + 9 * 4 = 38 items. The count goes in whole even when fewer
  // values are kept.
  items_[count_++] = static_cast<float>(table.observationCount);
  items_[count_++] = table.idealValue;
  const int kept = std::min(table.observationCount, kMaxObservations);
  for (int run = 1; run <= kExperiments; ++run)
    for (int j = 1; j <= kept; ++j)
      items_[count_++] = table.values[at(run)][at(j)];
}

// The items are numbers; a text read among them is the empty text.
std::string SpreadsheetItems::readText() {
  // The item is passed over all the same, so the numbers after it keep their places.
  if (next_ < count_) ++next_;
  return "";
}

float SpreadsheetItems::readNumber() {
  if (next_ >= count_) failRun("Input past end of file", "");
  return items_[next_++];
}

bool SpreadsheetItems::atEnd() { return next_ >= count_; }

std::unique_ptr<ItemSource> readSpreadsheetFile(InputFile& file,
                                                const std::string& fileName,
                                                const ExperimentPlan& plan,
                                                MeasuredData& data) {
  std::string bytes;
  char block[65536];
  for (size_t n; (n = file.read(block, sizeof block)) > 0;) {
    bytes.append(block, n);
    // Tested after each block, so an oversized file is given up at most one block past the limit.
    if (bytes.size() > kMaxSpreadsheetBytes)
      failRun(kCorrectSpreadsheet,
              "l9static: " + fileName +
                  ": larger than 4 MB, which no table of nine runs needs");
  }
  // The whole table is checked before data is touched, so a fault leaves the data header as it
  // was.
  const SpreadsheetTable table = readSpreadsheetTable(bytes, fileName, plan);
  setDataHeader(table.characteristic, table.units, data);
  return std::make_unique<SpreadsheetItems>(table);
}
