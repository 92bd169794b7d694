/*
 * Turns the text of a confirmation file into runs of numbers, or into one fault that names the
 * line and the item. The text is cut into lines, each line into items, and each item must pass a
 * strict number check before its value joins the run. The first fault ends the reading, and runs
 * from earlier lines may already be in the result then, so a caller looks at the fault before
 * using the runs. Whether each run has the experiment's count of observations is a separate check
 * on the finished list.
 */
#include "confirmation/confirmation_file.h"

#include <cmath>

#include "run/number_syntax.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The item as the fault shows it: quoted, long ones cut.
std::string quoted(std::string_view item) {
  constexpr size_t kShown = 40;
  std::string shown(item.substr(0, kShown));
  // A control character could break the one-line message, so it is shown as a question mark. The
  // cast keeps bytes from 0x80 up, which are negative where char is signed, from counting as
  // control characters.
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F') c = '?';
  if (item.size() > kShown) shown += "...";
  return "'" + shown + "'";
}

std::string countText(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The items of one line; a fault names an empty item by its place.
bool splitItems(std::string_view line, std::vector<std::string_view>& items,
                std::string& fault) {
  size_t at = 0;
  while (at < line.size() && isBlank(line[at])) ++at;
  // At the top of each pass `at` stands on a character that is not blank: the first of an item, or
  // a comma with no item before it.
  while (at < line.size()) {
    const size_t start = at;
    while (at < line.size() && !isBlank(line[at]) && line[at] != ',') ++at;
    // Nothing was taken, so the character here is a comma. In "5,,6" the first comma is consumed
    // as the separator after 5, and the second one is met here as empty item 2.
    if (at == start) {
      // A comma where an item belongs: two commas, or one at either end.
      fault = "item " + std::to_string(items.size() + 1) +
              " is empty (two separators in a row, or one at the start or "
              "end of the line)";
      return false;
    }
    items.push_back(line.substr(start, at - start));
    while (at < line.size() && isBlank(line[at])) ++at;
    // Blanks before the comma are already passed, and those after it are passed here, so "1 , 2"
    // gives two items and no empty one.
    if (at < line.size() && line[at] == ',') {
      ++at;
      while (at < line.size() && isBlank(line[at])) ++at;
      // The loop would end here without noticing the item the comma promised. "1,2," has two items
      // stored, so the fault names item 3.
      if (at == line.size()) {
        fault = "item " + std::to_string(items.size() + 1) +
                " is empty (a comma at the end of the line)";
        return false;
      }
    }
  }
  return true;
}

}  // namespace

// Walks the text by its own strict grammar first and leaves the conversion to scanNumber, so forms
// that the scanner may accept beyond this grammar are refused.
std::optional<float> plainNumber(std::string_view text, bool* tooLarge) {
  // Cleared before any return, so a caller that gets nothing can tell an overflow from text that
  // is not a number.
  if (tooLarge != nullptr) *tooLarge = false;
  size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  size_t digits = 0;
  while (at < text.size() && isDigit(text[at])) ++at, ++digits;
  if (at < text.size() && text[at] == '.') {
    ++at;
    while (at < text.size() && isDigit(text[at])) ++at, ++digits;
  }
  // Digits on both sides of the point are counted together: "5." and ".5" pass, while "-" and "."
  // alone do not.
  if (digits == 0) return std::nullopt;
  if (at < text.size() && (text[at] == 'E' || text[at] == 'e')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    size_t exponentDigits = 0;
    while (at < text.size() && isDigit(text[at])) ++at, ++exponentDigits;
    // An exponent mark needs at least one digit after it, so "1E" and "1E+" are refused.
    if (exponentDigits == 0) return std::nullopt;
  }
  if (at != text.size()) return std::nullopt;
  const std::optional<NumberScan> scan =
      scanNumber(text, NumberPrecision::kSingle);
  if (!scan || scan->length != text.size()) return std::nullopt;
  // Well-formed text can still exceed single precision, whose largest value is about 3.4E38;
  // "1E39" is such a case.
  if (!std::isfinite(scan->single)) {
    if (tooLarge != nullptr) *tooLarge = true;
    return std::nullopt;
  }
  return scan->single;
}

ConfirmationFileRead readConfirmationFile(std::string_view text) {
  ConfirmationFileRead read;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  int lineNumber = 0;
  while (!text.empty()) {
    // Counted before blank lines are skipped, so faults and runs carry the line number an editor
    // shows.
    ++lineNumber;
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line may lack a newline. Without the test, npos + 1 would wrap to 0, nothing would
    // be removed and the loop would not end.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // A CR is not a blank to splitItems; left in place it would stick to the last number, or make
    // an item of an otherwise empty line.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    std::vector<std::string_view> items;
    std::string fault;
    const std::string at = "line " + std::to_string(lineNumber) + ": ";
    if (!splitItems(line, items, fault)) {
      read.fault = at + fault;
      return read;
    }
    if (items.empty()) continue;
    ConfirmationLine run;
    run.line = lineNumber;
    for (size_t k = 0; k < items.size(); ++k) {
      bool tooLarge = false;
      const std::optional<float> value = plainNumber(items[k], &tooLarge);
      if (!value) {
        read.fault = at + "item " + std::to_string(k + 1) + ", " +
                     quoted(items[k]) +
                     (tooLarge ? ", is too large for single precision"
                               : ", is not a number");
        return read;
      }
      run.observations.push_back(*value);
    }
    read.runs.push_back(std::move(run));
  }
  if (read.runs.empty())
    read.fault = "no confirmation run: the file holds no line of observations";
  return read;
}

std::string observationCountFault(const std::vector<ConfirmationLine>& runs,
                                  int observationsPerRun) {
  for (const ConfirmationLine& run : runs) {
    const size_t count = run.observations.size();
    // Runs with the right count are passed over, so the message describes the earliest line that
    // differs.
    if (static_cast<int>(count) == observationsPerRun) continue;
    return "line " + std::to_string(run.line) + ": " +
           countText(count, "observation", "observations") + ", expected " +
           countText(static_cast<size_t>(observationsPerRun), "observation",
                     "observations") +
           " (as many as each run of the experiment has)";
  }
  return "";
}
