/*
 * Reads console answers and turns them into texts, file names and whole numbers. The ask functions
 * take their lines from readAnswerLine and loop until a line is accepted; the splitting and number
 * rules are in answerItems, integerAnswer and integerListAnswer, which touch no console. Questions
 * with one answer go through answerItems, where quotes count, while lists of numbers go through
 * integerListAnswer, where they do not. Running out of input leaves these loops by an exception
 * from failRun.
 */
#include "driver/questions.h"

#include <cmath>

#include "platform/console.h"
#include "platform/file_name_question.h"
#include "report/console_channel.h"
#include "run/number_syntax.h"
#include "run/run_stopped.h"
#include "run/text_width.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// What the trims of this file take for blanks.
constexpr char kBlanks[] = " \t";

// `fileQuestion` is the question's, when the answer names a file.
std::string readAnswerLine(ConsoleChannel& screen,
                           const FileNameQuestion* fileQuestion = nullptr) {
  // The prompt has to begin a line, so text left unfinished by the caller is ended first.
  if (screen.column() != 0) screen.endLine();
  std::optional<std::string> line = screen.readLine("? ", fileQuestion);
  // No line means either that the input ended or that the answer was too long; the console tells
  // which. The dereference below relies on failRun not returning.
  if (!line)
    failRun(" NO MORE INPUT: THE QUESTION WAS NOT ANSWERED",
            screen.console().answerWasTooLong()
                ? "l9static: an answer longer than " +
                      std::to_string(Console::kMaxAnswerLength) +
                      " characters was not read"
                : "l9static: the input ended while a question waited for "
                  "its answer");
  return *line;
}

void refuse(ConsoleChannel& screen) {
  screen.writeText("Redo from start");
  screen.endLine();
}

}  // namespace

// Gives at least one item: an empty line yields one empty item, which the callers take as the
// empty answer.
std::vector<std::string> answerItems(const std::string& line) {
  std::vector<std::string> items;
  size_t at = 0;
  for (;;) {
    while (at < line.size() && isBlank(line[at])) ++at;
    std::string item;
    if (at < line.size() && line[at] == '"') {
      // A quote that is not closed runs to the end of the line, its trailing blanks included.
      size_t close = line.find('"', at + 1);
      if (close == std::string::npos) {
        item = line.substr(at + 1);
        at = line.size();
      } else {
        item = line.substr(at + 1, close - at - 1);
        at = close + 1;
      }
      // Only blanks may stand between the closing quote and the comma.
      while (at < line.size() && isBlank(line[at])) ++at;
      // Text after the closing quote becomes a second item, so that a line such as "A" B is
      // refused by questions that take one answer.
      if (at < line.size() && line[at] != ',') {
        items.push_back(item);
        items.push_back(line.substr(at));
        return items;
      }
    } else {
      size_t comma = line.find(',', at);
      size_t end = comma == std::string::npos ? line.size() : comma;
      item = trimmed(line.substr(at, end - at), kBlanks);
      at = end;
    }
    items.push_back(item);
    if (at >= line.size()) return items;
    ++at;  // the comma
    size_t rest = at;
    while (rest < line.size() && isBlank(line[rest])) ++rest;
    // "5," gives one item and "5,," gives two, "5" and an empty one, because the first comma is
    // followed by another comma, not by the end.
    if (rest >= line.size()) return items;
  }
}

std::optional<int16_t> integerAnswer(const std::string& item) {
  if (item.empty()) return int16_t{0};
  std::optional<NumberScan> number =
      scanNumber(item, NumberPrecision::kDouble);
  // The number must fill the whole item, so "12X" is refused and not read as 12.
  if (!number || number->length != item.size()) return std::nullopt;
  double whole = std::nearbyint(number->value);
  // The range is tested after rounding: 32767.5 rounds to 32768 and is refused, -32768.5 rounds to
  // -32768 and is taken. Written as a negated range, the test also refuses a NaN, and it must
  // precede the cast, which is undefined for values that do not fit.
  if (!(whole >= -32768.0 && whole <= 32767.0)) return std::nullopt;
  return static_cast<int16_t>(whole);
}

namespace {

// One item, the answer; a line with more is refused.
std::string askOneItem(ConsoleChannel& screen,
                       const FileNameQuestion* fileQuestion) {
  for (;;) {
    std::vector<std::string> items =
        answerItems(readAnswerLine(screen, fileQuestion));
    if (items.size() == 1) return items[0];
    refuse(screen);
  }
}

}  // namespace

std::string askText(ConsoleChannel& screen) {
  return askOneItem(screen, nullptr);
}

std::string askFileName(ConsoleChannel& screen,
                        const FileNameQuestion& question) {
  return askOneItem(screen, &question);
}

std::optional<int16_t> askIntegerOrEmpty(ConsoleChannel& screen) {
  for (;;) {
    std::vector<std::string> items = answerItems(readAnswerLine(screen));
    if (items.size() == 1) {
      if (items[0].empty()) return std::nullopt;
      std::optional<int16_t> value = integerAnswer(items[0]);
      if (value) return *value;
    }
    refuse(screen);
  }
}

int16_t askInteger(ConsoleChannel& screen) {
  return askIntegerOrEmpty(screen).value_or(int16_t{0});
}

std::optional<std::vector<int16_t>> integerListAnswer(const std::string& line,
                                                      int count) {
  // The blank line is refused here, since for a count of 1 it would otherwise be read as a single
  // 0.
  if (trimmed(line, kBlanks).empty() || count < 1) return std::nullopt;
  std::vector<std::string> items;
  for (size_t at = 0;;) {
    const size_t comma = line.find(',', at);
    const size_t end = comma == std::string::npos ? line.size() : comma;
    items.push_back(trimmed(line.substr(at, end - at), kBlanks));
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  const size_t wanted = static_cast<size_t>(count);
  // For a count of 3, "1,2,3," splits into four items and loses the empty last one, while "1,2,"
  // already has three and gives 1, 2, 0.
  if (items.size() == wanted + 1 && items.back().empty()) items.pop_back();
  if (items.size() != wanted) return std::nullopt;

  std::vector<int16_t> values;
  for (const std::string& item : items) {
    std::optional<int16_t> value = integerAnswer(item);
    if (!value) return std::nullopt;
    values.push_back(*value);
  }
  return values;
}

std::vector<int16_t> askIntegers(ConsoleChannel& screen, int count,
                                 const IntegersCheck& check) {
  for (;;) {
    std::optional<std::vector<int16_t>> values =
        integerListAnswer(readAnswerLine(screen), count);
    // The check sees only a list of the right length with numbers in range. Its refusal clears the
    // values so that the line goes on to the common refusal below.
    if (values && check) {
      std::optional<std::string> refusal = check(*values);
      if (refusal) {
        screen.writeText(*refusal);
        screen.endLine();
        values.reset();
      }
    }
    if (values) return *values;
    refuse(screen);
  }
}
