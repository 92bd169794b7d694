#include "run/number_syntax.h"

#include <cfloat>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "run/digit_tables.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The number's digits as a whole number and the power of ten that scales
// it, while they fit: `fits` turns false past 19 significant digits.
struct DecimalParts {
  bool negative = false;
  bool fits = true;
  uint64_t digits = 0;
  int power = 0;
};

void addDigit(DecimalParts& parts, char c) {
  if (parts.digits == 0 && c == '0') return;
  if (parts.digits >= 1000000000000000000u) {
    parts.fits = false;
    return;
  }
  parts.digits = parts.digits * 10 + static_cast<uint64_t>(c - '0');
}

// Powers of ten that a float holds exactly.
constexpr float kFloatPowers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                  1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

// Where the digits and the power of ten are both exact in the type, one
// multiplication or division rounds once, to the nearest value, as strtof
// and strtod do; this spares their general way. Arithmetic with excess
// precision would round twice, so the quick way needs that there is none.
constexpr bool kRoundsOnce = FLT_EVAL_METHOD == 0;

bool readQuickly(const DecimalParts& parts, float& value) {
  if (!kRoundsOnce || !parts.fits || parts.digits > (uint64_t{1} << 24) ||
      parts.power < -10 || parts.power > 10)
    return false;
  const float digits = static_cast<float>(parts.digits);
  value = parts.power >= 0 ? digits * kFloatPowers[parts.power]
                           : digits / kFloatPowers[-parts.power];
  if (parts.negative) value = -value;
  return true;
}

bool readQuickly(const DecimalParts& parts, double& value) {
  if (!kRoundsOnce || !parts.fits || parts.digits > (uint64_t{1} << 53) ||
      parts.power < -22 || parts.power > 22)
    return false;
  const double digits = static_cast<double>(parts.digits);
  value = parts.power >= 0 ? digits * kExactDoublePowersOfTen[parts.power]
                           : digits / kExactDoublePowersOfTen[-parts.power];
  if (parts.negative) value = -value;
  return true;
}

}  // namespace

std::optional<NumberScan> scanNumber(std::string_view text,
                                     NumberPrecision precision) {
  DecimalParts parts;
  size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-'))
    parts.negative = text[at++] == '-';
  size_t digits = 0;
  for (; at < text.size() && isDigit(text[at]); ++at, ++digits)
    addDigit(parts, text[at]);
  if (at < text.size() && text[at] == '.') {
    for (++at; at < text.size() && isDigit(text[at]); ++at, ++digits) {
      addDigit(parts, text[at]);
      --parts.power;
    }
  }
  if (digits == 0) return std::nullopt;
  size_t mantissaEnd = at;
  if (at < text.size() && (text[at] == 'E' || text[at] == 'e' ||
                           text[at] == 'D' || text[at] == 'd')) {
    size_t exponent = at + 1;
    bool negativeExponent = false;
    if (exponent < text.size() &&
        (text[exponent] == '+' || text[exponent] == '-'))
      negativeExponent = text[exponent++] == '-';
    if (exponent < text.size() && isDigit(text[exponent])) {
      int power = 0;
      for (; exponent < text.size() && isDigit(text[exponent]); ++exponent)
        if (power < 100000) power = power * 10 + (text[exponent] - '0');
      parts.power += negativeExponent ? -power : power;
      at = exponent;
    }
  }
  NumberScan scan;
  scan.length = at;
  const bool needsDouble = precision != NumberPrecision::kSingle &&
                           !readQuickly(parts, scan.value);
  const bool needsSingle = precision != NumberPrecision::kDouble &&
                           !readQuickly(parts, scan.single);
  if (!needsDouble && !needsSingle) return scan;
  // strtod and strtof read the C locale's numbers, which this grammar is a
  // part of; the program never changes LC_NUMERIC.
  std::string normal(text.substr(0, at));
  if (at > mantissaEnd) normal[mantissaEnd] = 'e';
  if (needsDouble) scan.value = std::strtod(normal.c_str(), nullptr);
  if (needsSingle) scan.single = std::strtof(normal.c_str(), nullptr);
  return scan;
}
