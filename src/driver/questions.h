#ifndef L9STATIC_DRIVER_QUESTIONS_H_
#define L9STATIC_DRIVER_QUESTIONS_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class ConsoleChannel;

// Answers to console questions. Each shows the prompt "? " on a new line
// and reads one line. Blanks around the answer are ignored; an answer that
// begins with a double quote runs to the next one; a comma ends the answer,
// and a line with more items than asked is refused. A refused answer prints
// "Redo from start" and shows the prompt again. When the input ends while a
// question waits, the run ends.

// A text answer; the empty line gives the empty text.
std::string askText(ConsoleChannel& screen);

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

// Exactly `count` whole numbers separated by commas; an empty item between
// two commas is 0, an empty line is refused. A refusal by `check` prints its
// line, then "Redo from start".
std::vector<int16_t> askIntegers(ConsoleChannel& screen, int count,
                                 const IntegersCheck& check = nullptr);

// The parts of an answer line that the rules above read, exposed for tests:
// the items of the line (quotes removed, blanks trimmed; a comma at the end
// with nothing after it adds no item).
std::vector<std::string> answerItems(const std::string& line);
// A whole number from one item; nothing when the item is not a number or
// lies outside 16 bits. The empty item is 0.
std::optional<int16_t> integerAnswer(const std::string& item);

#endif  // L9STATIC_DRIVER_QUESTIONS_H_
