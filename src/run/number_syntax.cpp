#include "run/number_syntax.h"

#include <cstdlib>
#include <string>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<NumberScan> scanNumber(std::string_view text,
                                     NumberPrecision precision) {
  size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  size_t digits = 0;
  while (at < text.size() && isDigit(text[at])) ++at, ++digits;
  if (at < text.size() && text[at] == '.') {
    ++at;
    while (at < text.size() && isDigit(text[at])) ++at, ++digits;
  }
  if (digits == 0) return std::nullopt;
  size_t mantissaEnd = at;
  if (at < text.size() && (text[at] == 'E' || text[at] == 'e' ||
                           text[at] == 'D' || text[at] == 'd')) {
    size_t exponent = at + 1;
    if (exponent < text.size() &&
        (text[exponent] == '+' || text[exponent] == '-'))
      ++exponent;
    if (exponent < text.size() && isDigit(text[exponent])) {
      while (exponent < text.size() && isDigit(text[exponent])) ++exponent;
      at = exponent;
    }
  }
  // strtod and strtof read the C locale's numbers, which this grammar is a
  // part of; the program never changes LC_NUMERIC.
  std::string normal(text.substr(0, at));
  if (at > mantissaEnd) normal[mantissaEnd] = 'e';
  NumberScan scan;
  scan.length = at;
  if (precision != NumberPrecision::kSingle)
    scan.value = std::strtod(normal.c_str(), nullptr);
  if (precision != NumberPrecision::kDouble)
    scan.single = std::strtof(normal.c_str(), nullptr);
  return scan;
}
