#ifndef L9STATIC_RUN_NUMBER_SYNTAX_H_
#define L9STATIC_RUN_NUMBER_SYNTAX_H_

#include <cstddef>
#include <optional>
#include <string_view>

// A number as the program reads it, whatever the locale: an optional sign,
// digits with an optional decimal point (".5" and "5." included), and an
// optional exponent of E or D with an optional sign and digits. "inf",
// "nan", hexadecimal and anything else are not numbers.
struct NumberScan {
  size_t length = 0;  // bytes of the text that the number takes
  double value = 0;   // nearest double; an infinity when out of range
  float single = 0;   // nearest single; an infinity when out of range
};

// Which of the two values a reader needs; converting costs time.
enum class NumberPrecision { kBoth, kSingle, kDouble };

// The number that `text` starts with, or nothing when it does not start
// with one. An exponent letter without digits is not part of the number.
// Only the values that `precision` asks for are filled in; the other is 0.
std::optional<NumberScan> scanNumber(
    std::string_view text, NumberPrecision precision = NumberPrecision::kBoth);

#endif  // L9STATIC_RUN_NUMBER_SYNTAX_H_
