/*
 * Collects what was odd about the items of a data file and puts the resulting warnings into words.
 * While the file is read, the recorder is given the count, the ideal value, the measured values
 * and the leftover items in file order, and it adds a warning for each odd form it meets. Measured
 * and leftover items also feed a tally by line, which finish uses at the end to recognise run
 * numbers. The finished list is then rendered either as one line per warning or, for the console,
 * as one line per kind.
 */
#include "data/data_warnings.h"

#include <optional>

#include "run/number_syntax.h"
#include "run/sizes.h"

namespace {

// An item of a megabyte is shown by its start.
constexpr size_t kShownItemLength = 40;

std::string shownItem(const std::string& text) {
  if (text.size() <= kShownItemLength) return text;
  // The text is longer than the limit, so text[cut] exists. Continuation bytes have the top bits
  // 10, and the cut moves back over them to the character's first byte. A two-byte character at
  // bytes 39 and 40 moves the cut to 39 and is dropped whole.
  size_t cut = kShownItemLength;
  // Not inside a UTF-8 character.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
    --cut;
  return text.substr(0, cut) + "...";
}

std::string quoted(const std::string& text) { return "'" + text + "'"; }

// "8", "8 AND 12", "8, 12 AND 15", "8, 12, 15 AND 4 MORE".
std::string lineList(const std::vector<long>& lines) {
  constexpr size_t kShown = 3;
  std::string text;
  // Four lines are still listed in full, since "AND 1 MORE" would save nothing. Five lines give
  // three numbers and "AND 2 MORE".
  const size_t shown = lines.size() > kShown + 1 ? kShown : lines.size();
  for (size_t k = 0; k < shown; ++k) {
    // In a shortened list k + 1 does not reach lines.size(), so only commas are used here and the
    // closing AND comes with the count of the rest.
    if (k > 0) text += k + 1 == lines.size() ? " AND " : ", ";
    text += std::to_string(lines[k]);
  }
  if (shown < lines.size())
    text += " AND " + std::to_string(lines.size() - shown) + " MORE";
  return text;
}

// Whether `text` is the whole number `k` and nothing else.
bool isRunNumber(const std::string& text, int k) {
  const std::optional<NumberScan> number = scanNumber(text);
  // The length test refuses text after the number, such as "1a", which would otherwise pass by its
  // leading value.
  return number && number->length == text.size() && number->value == k;
}

}  // namespace

const char* dataWarningKindName(DataWarningKind kind) {
  switch (kind) {
    case DataWarningKind::kEmptyLine:
      return "empty line";
    case DataWarningKind::kEmptyItem:
      return "empty item";
    case DataWarningKind::kNotANumber:
      return "not a number";
    case DataWarningKind::kTextAfterNumber:
      return "text after a number";
    case DataWarningKind::kUnusedItems:
      return "unused items";
    case DataWarningKind::kRunNumbers:
      return "run numbers";
  }
  return "not a number";
}

std::string dataWarningLine(const DataWarning& warning) {
  return "l9static: " + warning.file + " line " +
         std::to_string(warning.line) + ": " + warning.text;
}

std::vector<std::string> dataWarningConsoleLines(
    const std::vector<DataWarning>& warnings) {
  std::vector<std::string> lines;
  // This list sets the order of the console lines, whatever the order of the warnings. A kind left
  // out of it would give no line at all.
  for (DataWarningKind kind :
       {DataWarningKind::kEmptyLine, DataWarningKind::kEmptyItem,
        DataWarningKind::kNotANumber, DataWarningKind::kTextAfterNumber,
        DataWarningKind::kUnusedItems, DataWarningKind::kRunNumbers}) {
    std::vector<const DataWarning*> found;
    std::vector<long> lineNumbers;
    for (const DataWarning& warning : warnings) {
      if (warning.kind != kind) continue;
      found.push_back(&warning);
      if (lineNumbers.empty() || lineNumbers.back() != warning.line)
        lineNumbers.push_back(warning.line);
    }
    if (found.empty()) continue;
    // The file name is taken from the first warning of the kind and stands for all of them, so the
    // list is expected to come from one file.
    const DataWarning& first = *found.front();
    const std::string of = " OF " + first.file;
    const bool one = found.size() == 1;
    const std::string count = std::to_string(found.size());
    std::string line = " WARNING: ";
    switch (kind) {
      case DataWarningKind::kEmptyLine:
        line += one ? "LINE " + lineList(lineNumbers) + of +
                          " IS EMPTY AND WAS READ AS THE VALUE 0"
                    : "LINES " + lineList(lineNumbers) + of +
                          " ARE EMPTY AND WERE READ AS THE VALUE 0";
        break;
      case DataWarningKind::kEmptyItem:
        line += one ? "AN EMPTY ITEM ON LINE " + lineList(lineNumbers) + of +
                          " WAS READ AS THE VALUE 0"
                    : count + " EMPTY ITEMS ON LINE" +
                          (lineNumbers.size() == 1 ? " " : "S ") +
                          lineList(lineNumbers) + of +
                          " WERE READ AS THE VALUE 0";
        break;
      case DataWarningKind::kNotANumber:
        line += one ? quoted(first.item) + " ON LINE " +
                          std::to_string(first.line) + of +
                          " IS NOT A NUMBER AND WAS READ AS 0"
                    : count + " NON-NUMBERS IN " + first.file +
                          " WERE READ AS 0, THE FIRST " + quoted(first.item) +
                          " ON LINE " + std::to_string(first.line);
        break;
      case DataWarningKind::kTextAfterNumber:
        line += one ? quoted(first.item) + " ON LINE " +
                          std::to_string(first.line) + of +
                          " WAS READ AS ITS LEADING NUMBER"
                    : count + " ITEMS" + of +
                          " WERE READ AS THEIR LEADING NUMBERS, THE FIRST " +
                          quoted(first.item) + " ON LINE " +
                          std::to_string(first.line);
        break;
      case DataWarningKind::kUnusedItems:
        // All the leftover items share one warning, so the number comes from its count and not
        // from how many warnings were found.
        line += std::to_string(first.count) +
                (first.count == 1 ? " ITEM AFTER THE LAST MEASURED VALUE" + of +
                                        " WAS NOT USED"
                                  : " ITEMS AFTER THE LAST MEASURED VALUE" +
                                        of + " WERE NOT USED");
        break;
      case DataWarningKind::kRunNumbers:
        line += "THE LINES" + of +
                " SEEM TO BEGIN WITH RUN NUMBERS, READ AS VALUES";
        break;
    }
    lines.push_back(line);
  }
  return lines;
}

// Only the item is shortened here. The sentence is stored as given, so callers that quote an item
// in it shorten it first.
void DataWarningRecorder::add(DataWarningKind kind, long line,
                              const std::string& item, std::string text) {
  warnings_.push_back({kind, file_, line, shownItem(item), std::move(text)});
}

// The count does not enter the tally by line, which is meant for the lines of values alone.
void DataWarningRecorder::count(const ItemSource::NumberItem& item) {
  if (item.form == ItemSource::NumberForm::kTextAfter)
    add(DataWarningKind::kTextAfterNumber, item.line, item.text,
        "the number of observations was read from " +
            quoted(shownItem(item.text)) + ", the number it begins with");
}

void DataWarningRecorder::value(const ItemSource::NumberItem& item,
                                bool measured) {
  const std::string what = measured ? "a measured value" : "the ideal value";
  const std::string shown = quoted(shownItem(item.text));
  switch (item.form) {
    case ItemSource::NumberForm::kNumber:
      break;
    case ItemSource::NumberForm::kEmptyLine:
      add(DataWarningKind::kEmptyLine, item.line, item.text,
          "the empty line was read as " + what + " of 0");
      break;
    case ItemSource::NumberForm::kEmptyItem:
      add(DataWarningKind::kEmptyItem, item.line, item.text,
          "an empty item after a comma was read as " + what + " of 0");
      break;
    case ItemSource::NumberForm::kNotANumber:
      add(DataWarningKind::kNotANumber, item.line, item.text,
          shown + " is not a number and was read as " + what + " of 0");
      break;
    case ItemSource::NumberForm::kTextAfter:
      add(DataWarningKind::kTextAfterNumber, item.line, item.text,
          shown + " was read as " + what + " of the number it begins with");
      break;
  }
  // Every measured value is tallied, odd or not. The ideal value is left out: on a line of its own
  // it would add a line to the nine and hide the run numbers.
  if (measured) valueLine(item.text, item.line);
}

void DataWarningRecorder::unused(const std::string& text, long line) {
  if (unused_++ == 0) {
    firstUnusedLine_ = line;
    firstUnused_ = text;
  }
  // With run numbers in the file, the last lines arrive only as leftovers. For 2 observations,
  // nine lines of 3 items hold 27; the first 18 are taken as values and fill six lines, so lines
  // seven to nine reach the tally from here.
  valueLine(text, line);
}

void DataWarningRecorder::valueLine(const std::string& text, long line) {
  // Items come in file order, so only the newest entry can belong to the same line.
  if (!lines_.empty() && lines_.back().line == line) {
    ++lines_.back().items;
    return;
  }
  // A tenth entry is let in as the sign that there are too many lines; later lines are dropped,
  // which keeps the tally small however long the file is.
  if (lines_.size() > kExperiments) return;
  // The size is read before the entry is added, so the first nine lines keep their first item and
  // the tenth keeps an empty text.
  lines_.push_back({line, 1, lines_.size() < kExperiments ? text : ""});
}

// Called once, after the last item: it adds the closing warnings to the stored list, and a second
// call would add them again.
std::vector<DataWarning> DataWarningRecorder::finish(int observations) {
  if (unused_ > 0)
    add(DataWarningKind::kUnusedItems, firstUnusedLine_, firstUnused_,
        (unusedCut_ ? "more than " : "") + std::to_string(unused_) +
            (unused_ == 1 ? " item after the last measured value was not used"
                          : " items after the last measured value were not "
                            "used") +
            ", from " + quoted(shownItem(firstUnused_)) + " on" +
            (unusedCut_ ? "; the rest of the file was not read" : ""));
  // The warning just added is still the last one, so this has to stay ahead of the run-number
  // warning below.
  if (unused_ > 0) warnings_.back().count = unused_;
  // All the signs must agree: exactly nine lines, each with one item more than the observations,
  // beginning with 1 to 9 in order. For 3 observations, the second line must hold 4 items and
  // begin with 2. One line that differs drops the warning.
  bool runNumbers = lines_.size() == kExperiments;
  for (size_t k = 0; runNumbers && k < lines_.size(); ++k)
    runNumbers = lines_[k].items == observations + 1 &&
                 isRunNumber(lines_[k].first, static_cast<int>(k) + 1);
  if (runNumbers)
    add(DataWarningKind::kRunNumbers, lines_.front().line, lines_.front().first,
        "the file looks as if each run begins with its run number: the 9 "
        "lines of values hold " +
            std::to_string(observations + 1) +
            " items each, the first of them 1 to 9, and the run numbers were "
            "read as measured values; give each run's line its " +
            std::to_string(observations) + " measured values only");
  return warnings_;
}
