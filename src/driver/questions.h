#ifndef L9STATIC_DRIVER_QUESTIONS_H_
#define L9STATIC_DRIVER_QUESTIONS_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ConsoleChannel;
struct FileNameQuestion;

// Answers to console questions. Each shows the prompt "? " on a new line
// and reads one line. Blanks around the answer are ignored; in a question
// with one answer, an answer that begins with a double quote runs to the
// next one, a comma ends the answer and a line with more items is refused.
// A refused answer prints "Redo from start" and shows the prompt again.
// When the input ends while a question waits, the run ends.

// A text answer; the empty line gives the empty text.
std::string askText(ConsoleChannel& screen);
// A text answer that names a file, as `question` reads it, for a line
// editor to complete the names of the files it opens.
std::string askFileName(ConsoleChannel& screen,
                        const FileNameQuestion& question);

// A whole number; the empty line gives 0. A number that is not whole is
// rounded half to even; a number outside 16 bits is refused.
int16_t askInteger(ConsoleChannel& screen);
// The same, but the empty line gives nothing, for a question whose default
// is not 0.
std::optional<int16_t> askIntegerOrEmpty(ConsoleChannel& screen);

// Checks a set of numbers; a text is the line that refuses them, nothing
// accepts them.
using IntegersCheck =
    std::function<std::optional<std::string>(const std::vector<int16_t>&)>;

// Exactly `count` whole numbers separated by commas (see
// integerListAnswer). A refusal by `check` prints its line, then "Redo from
// start".
std::vector<int16_t> askIntegers(ConsoleChannel& screen, int count,
                                 const IntegersCheck& check = nullptr);

// The numbers of an answer that lists `count` of them, or nothing when the
// line is refused. The line is split at every comma; an item that is empty
// or only blanks is 0. Exactly `count` items are taken; `count` + 1 items
// whose last one is empty (one comma after the last number) give the first
// `count`. Any other count, an empty line and an item that is not a whole
// number are refused. Quotes have no meaning here.
std::optional<std::vector<int16_t>> integerListAnswer(const std::string& line,
                                                      int count);

// The parts of a one-answer line that the rules above read, exposed for
// tests: the items of the line (quotes removed, blanks trimmed; a comma at the end
// with nothing after it adds no item).
std::vector<std::string> answerItems(const std::string& line);
// A whole number from one item; nothing when the item is not a number or
// lies outside 16 bits. The empty item is 0.
std::optional<int16_t> integerAnswer(const std::string& item);

#endif  // L9STATIC_DRIVER_QUESTIONS_H_
