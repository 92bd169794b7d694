#include "run/number_forms.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "run/digit_tables.h"

namespace {

// The last `count` digits of n, written so that they end before `end`, two
// a step; returns where they begin. 32-bit steps cost less where n allows.
template <typename Whole>
char* digitsBefore(char* end, Whole n, int count) {
  for (; count >= 2; count -= 2, n /= 100) {
    end -= 2;
    std::memcpy(end, kDigitPairs + n % 100 * 2, 2);
  }
  if (count == 1) *--end = static_cast<char>('0' + n % 10);
  return end;
}

char* digitsBefore(char* end, uint64_t n, int count) {
  if (n <= UINT32_MAX)
    return digitsBefore(end, static_cast<uint32_t>(n), count);
  return digitsBefore<uint64_t>(end, n, count);
}


}  // namespace

// A number's text written from its last character back to its first, so
// that the digits come straight out of a whole number, with no buffer and
// no string pieces between; blanks can still follow it. Every form here is
// far shorter than the room on either side. The loops write through a
// local pointer: a char store could alias the member, which the compiler
// would otherwise load again for every character.
class NumberText::Writer {
 public:
  explicit Writer(NumberText& text)
      : text_(text),
        first_(text.chars_ + NumberText::kStart),
        end_(text.chars_ + NumberText::kStart) {}
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  void push(char c) { *--first_ = c; }
  void push(const char* text) {
    for (const char* end = text + std::strlen(text); end > text;) push(*--end);
  }
  void pushZeros(int count) {
    char* at = first_;
    for (; count > 0; --count) *--at = '0';
    first_ = at;
  }
  // The last `count` digits of n, leading zeros included, with a point
  // before the last `places` of them when `places` is more than 0.
  void pushDigits(uint64_t n, int count, int places = 0) {
    char* at = first_;
    if (places > 0 && places < count) {
      at = digitsBefore(at, n % kWholePowersOfTen[places], places);
      *--at = '.';
      n /= kWholePowersOfTen[places];
      count -= places;
    }
    first_ = digitsBefore(at, n, count);
  }
  // All the digits of n, at least one.
  void pushDigits(uint64_t n) {
    char* at = first_;
    for (; n >= 100; n /= 100) {
      at -= 2;
      std::memcpy(at, kDigitPairs + n % 100 * 2, 2);
    }
    if (n >= 10) {
      at -= 2;
      std::memcpy(at, kDigitPairs + n * 2, 2);
    } else {
      *--at = static_cast<char>('0' + n);
    }
    first_ = at;
  }
  void append(char c) { *end_++ = c; }
  // Blanks up to `width` characters, or only the first `width` of them.
  void padCut(int width) {
    char* const last = first_ + width;
    for (char* at = end_; at < last; ++at) *at = ' ';
    end_ = last;
  }
  const char* begin() const { return first_; }
  const char* end() const { return end_; }
  int size() const { return static_cast<int>(end_ - first_); }
  bool contains(char c) const {
    return std::memchr(first_, c, static_cast<size_t>(size())) != nullptr;
  }
  void clear() { first_ = end_ = text_.chars_ + NumberText::kStart; }
  // Only the first `count` and the last `count` characters.
  void keepEnds(int count) {
    std::memmove(first_ + count, end_ - count, static_cast<size_t>(count));
    end_ = first_ + 2 * count;
  }
  std::string str() const { return std::string(first_, end_); }
  // Marks the text written as the number's text.
  void finish() {
    text_.first_ = static_cast<unsigned char>(first_ - text_.chars_);
    text_.end_ = static_cast<unsigned char>(end_ - text_.chars_);
  }

 private:
  NumberText& text_;
  char* first_;
  char* end_;
};

namespace {

using BackwardText = NumberText::Writer;

constexpr int kExactPowers = 22;

// 2^64: a double below it converts to a whole number of 64 bits.
constexpr double kWholeBound = 18446744073709551616.0;

// |x| = digits x 10^exponent, the digits a whole number of `count` decimal
// digits without zeros at its end.
struct Decimal {
  bool negative = false;
  uint64_t digits = 0;
  int count = 0;
  int exponent = 0;
};

// Moves the zeros at the end of the digits into the exponent; the digits
// are not zero.
void dropTrailingZeros(Decimal& d) {
  while (d.digits % 10 == 0) {
    d.digits /= 10;
    --d.count;
    ++d.exponent;
  }
}

double timesPowerOfTen(double magnitude, int scale) {
  return scale >= 0 ? magnitude * kExactDoublePowersOfTen[scale]
                    : magnitude / kExactDoublePowersOfTen[-scale];
}

// floor(log10(2^e)), or one off it: 1233 / 4096 is log10(2) to within
// 5 millionths.
int roughDecimalPower(int binaryExponent) {
  const int product = binaryExponent * 1233;
  return product >= 0 ? product / 4096 : -((4095 - product) / 4096);
}

// Seven significant digits of a single-precision value without printing its
// whole expansion: |x| times an exact power of ten lands in [10^6, 10^7)
// with an error far below 10^-8, so only a value that lies within 10^-7 of
// a half needs the exact digits. The power comes from the binary exponent,
// corrected by one comparison, which costs less than a logarithm. False
// when the fast way cannot decide.
bool roundSevenDigitsQuickly(float x, Decimal& result) {
  const double magnitude = std::fabs(double{x});
  uint64_t bits = 0;
  std::memcpy(&bits, &magnitude, sizeof bits);
  const int binaryExponent = static_cast<int>(bits >> 52) - 1023;
  int scale = 6 - roughDecimalPower(binaryExponent);
  if (scale < -kExactPowers || scale > kExactPowers) return false;
  double scaled = timesPowerOfTen(magnitude, scale);
  if (scaled >= 1e7 && scale > -kExactPowers)
    scaled = timesPowerOfTen(magnitude, --scale);
  else if (scaled < 1e6 && scale < kExactPowers)
    scaled = timesPowerOfTen(magnitude, ++scale);
  if (!(scaled >= 1e6 && scaled < 1e7)) return false;
  // Below 10^7 the digits fit 32 bits, whose divisions cost less.
  uint32_t whole = static_cast<uint32_t>(scaled);
  const double fraction = scaled - static_cast<double>(whole);
  if (std::fabs(fraction - 0.5) < 1e-7) return false;
  if (fraction > 0.5) ++whole;
  result.negative = x < 0;
  result.count = whole == 10000000 ? 8 : 7;
  result.exponent = -scale;
  while (whole % 10 == 0) {
    whole /= 10;
    --result.count;
    ++result.exponent;
  }
  result.digits = whole;
  return true;
}

// The first `count` (at most 17) significant digits of the exact decimal
// value of x, rounded with a half going away from zero. x is finite and not
// zero.
Decimal roundSignificant(double x, int count) {
  // glibc prints the exact decimal expansion; 41 digits are far more than
  // the rounding needs to see.
  char text[80];
  std::snprintf(text, sizeof text, "%.40e", std::fabs(x));
  char all[48];
  int size = 0;
  all[size++] = text[0];
  const char* at = text + 2;
  while (*at != 'e') all[size++] = *at++;
  int exponent10 = std::atoi(at + 1);

  if (all[count] >= '5') {
    int i = count - 1;
    while (i >= 0 && all[i] == '9') all[i--] = '0';
    if (i >= 0) {
      ++all[i];
    } else {
      all[0] = '1';
      ++exponent10;
    }
  }
  Decimal result;
  result.negative = x < 0;
  for (int i = 0; i < count; ++i)
    result.digits = result.digits * 10 + static_cast<uint64_t>(all[i] - '0');
  result.count = count;
  result.exponent = exponent10 - count + 1;
  dropTrailingZeros(result);
  return result;
}

// Seven significant digits of a single-precision value.
void roundSingle(float x, Decimal& d) {
  if (!roundSevenDigitsQuickly(x, d)) d = roundSignificant(x, 7);
}

// The letter, the exponent's sign and at least two digits.
void pushExponent(BackwardText& text, char letter, int power) {
  const int digits = std::abs(power);
  text.pushDigits(static_cast<uint64_t>(digits), digits >= 100 ? 3 : 2);
  text.push(power < 0 ? '-' : '+');
  text.push(letter);
}

// The sign place, the digits in fixed form while they stay within `bound`
// places of the point, else the first digit, the point, the others and the
// exponent.
void pushPlain(const Decimal& d, int bound, char letter, BackwardText& text) {
  const int n = d.count;
  const int k = n + d.exponent;
  if (d.exponent >= -bound && k <= bound) {
    if (k >= n) {
      text.pushZeros(k - n);
      text.pushDigits(d.digits, n);
    } else if (k > 0) {
      text.pushDigits(d.digits, n, n - k);
    } else {
      text.pushDigits(d.digits, n);
      text.pushZeros(-k);
      text.push('.');
    }
  } else {
    pushExponent(text, letter, k - 1);
    text.pushDigits(d.digits, n, n - 1);
  }
  text.push(d.negative ? '-' : ' ');
}

// The plain forms for the values that have no digits; false for the others.
template <typename Real>
bool pushSpecial(Real x, BackwardText& text) {
  if (x == 0)
    text.push(" 0");
  else if (std::isnan(x))
    text.push(" NaN");
  else if (std::isinf(x))
    text.push(x < 0 ? "-Inf" : " Inf");
  else
    return false;
  return true;
}

void pushPlain(float x, BackwardText& text) {
  if (pushSpecial(x, text)) return;
  Decimal d;
  roundSingle(x, d);
  pushPlain(d, 7, 'E', text);
}

void pushPlain(double x, BackwardText& text) {
  if (!pushSpecial(x, text)) pushPlain(roundSignificant(x, 16), 16, 'D', text);
}

// The decimal that rounding to `places` decimals produced, `whole` being
// that value times 10^places (a whole number below 2^31, whose divisions
// cost less in 32 bits): written like a plain form, without a zero before
// the point and without trailing zeros.
void pushRoundedDecimal(double whole, int places, BackwardText& text) {
  if (whole == 0) {
    text.push(" 0");
    return;
  }
  uint32_t n = static_cast<uint32_t>(std::fabs(whole));
  int decimals = places;
  while (decimals > 0 && n % 10 == 0) {
    n /= 10;
    --decimals;
  }
  if (decimals > 0) {
    const uint32_t scale = static_cast<uint32_t>(kWholePowersOfTen[decimals]);
    text.pushDigits(n % scale, decimals);
    text.push('.');
    n /= scale;
  }
  if (n != 0 || decimals == 0) text.pushDigits(n);
  text.push(whole < 0 ? '-' : ' ');
}

// Sign place, first significant digit, point, second digit (0 when there is
// none), "E", the exponent's sign and two digits, from the plain form.
void pushShortExponent(const Decimal& d, BackwardText& text) {
  pushExponent(text, 'E', d.count + d.exponent - 1);
  const uint64_t firstTwo = d.count > 1
                               ? d.digits / kWholePowersOfTen[d.count - 2]
                               : d.digits * 10;
  text.pushDigits(firstTwo, 2, 1);
  text.push(d.negative ? '-' : ' ');
}

// What the field of a mask shows for a rounded value: `integer` without
// leading zeros (empty for none), `fraction` with one digit per decimal.
std::string maskText(std::string_view integer, std::string_view fraction,
                     bool negative, int before, size_t width) {
  const int needed = (negative ? 1 : 0) + static_cast<int>(integer.size());
  const bool overflow = needed > before;
  const bool zero = !overflow && integer.empty() && needed < before;
  const size_t body = (overflow ? 1 : 0) + static_cast<size_t>(needed) +
                      (zero ? 1 : 0) +
                      (fraction.empty() ? 0 : 1 + fraction.size());
  // One string of its final size, the blanks before the body in place.
  const size_t size = overflow ? body : width;
  std::string text(size, ' ');
  char* at = &text[size - body];
  if (overflow) *at++ = '%';
  if (negative) *at++ = '-';
  if (zero) *at++ = '0';
  at = std::copy(integer.begin(), integer.end(), at);
  if (!fraction.empty()) {
    *at++ = '.';
    std::copy(fraction.begin(), fraction.end(), at);
  }
  return text;
}

struct MaskShape {
  int before = 0;  // places before the point
  int places = 0;  // decimals
};

MaskShape shapeOf(std::string_view mask) {
  const size_t point = mask.find('.');
  if (point == std::string_view::npos)
    return {static_cast<int>(mask.size()), 0};
  return {static_cast<int>(point), static_cast<int>(mask.size() - point - 1)};
}

// |x| rounded to `places` decimals from its exact decimal expansion, as the
// integer digits without leading zeros and the decimals.
void roundExactly(float x, int places, std::string& integer,
                  std::string& fraction) {
  // The exact decimal expansion, with more digits than the rounding looks at.
  std::string all(static_cast<size_t>(places) + 80, '\0');
  all.resize(static_cast<size_t>(std::snprintf(
      &all[0], all.size(), "%.*f", places + 30,
      std::fabs(static_cast<double>(x)))));
  const size_t dot = all.find('.');
  std::string digits = all.substr(0, dot) +
                       all.substr(dot + 1, static_cast<size_t>(places));
  if (all[dot + 1 + static_cast<size_t>(places)] >= '5') {
    int i = static_cast<int>(digits.size()) - 1;
    while (i >= 0 && digits[static_cast<size_t>(i)] == '9')
      digits[static_cast<size_t>(i--)] = '0';
    if (i >= 0)
      ++digits[static_cast<size_t>(i)];
    else
      digits.insert(digits.begin(), '1');
  }
  integer = digits.substr(0, digits.size() - static_cast<size_t>(places));
  fraction = digits.substr(integer.size());
  const size_t firstNonZero = integer.find_first_not_of('0');
  integer = firstNonZero == std::string::npos ? std::string()
                                              : integer.substr(firstNonZero);
}

// |x| times 10^places, rounded with a half away from zero, when that is
// exact in double arithmetic: a float times 10^places up to 10^7 needs at
// most 24 + 17 bits, so the product and its fraction are exact and the half
// is judged on the exact value. False when the way does not apply.
bool roundQuickly(float x, int places, uint64_t& whole) {
  if (places < 0 || places > 7) return false;
  const double scaled = std::fabs(double{x}) * kExactDoublePowersOfTen[places];
  if (!(scaled < kWholeBound)) return false;
  whole = static_cast<uint64_t>(scaled);
  if (scaled - static_cast<double>(whole) >= 0.5) ++whole;
  return true;
}

// The fixed form from the exact expansion, for the values whose scaled
// magnitude a 64-bit whole number does not hold.
std::string exactFixedForm(float x, int decimals) {
  std::string integer;
  std::string fraction;
  roundExactly(x, decimals, integer, fraction);
  const bool zero =
      integer.empty() && fraction.find_first_not_of('0') == std::string::npos;
  std::string text = x < 0 && !zero ? "-" : "";
  text += integer.empty() ? "0" : integer;
  if (decimals > 0) text += "." + fraction;
  return text;
}

// The eight characters of a value below 1E-06 in size: its plain form cut
// to four characters and its exponent where it has two digits or more,
// else the short exponent form.
void pushTinyValue8(float x, BackwardText& text) {
  Decimal d;
  roundSingle(x, d);
  pushPlain(d, 7, 'E', text);
  if (text.contains('E') && d.count >= 2) {
    text.keepEnds(4);
    return;
  }
  text.clear();
  pushShortExponent(d, text);
}

}  // namespace

std::string_view NumberText::view() const {
  return std::string_view(chars_ + first_, static_cast<size_t>(end_ - first_));
}

std::string plainNumberText(float x) {
  NumberText chars;
  BackwardText text(chars);
  pushPlain(x, text);
  return text.str();
}

std::string plainNumberText(double x) {
  NumberText chars;
  BackwardText text(chars);
  pushPlain(x, text);
  return text.str();
}

std::string plainNumberText(int16_t n) {
  NumberText chars;
  BackwardText text(chars);
  text.pushDigits(static_cast<uint64_t>(std::abs(n)));
  text.push(n < 0 ? '-' : ' ');
  return text.str();
}

NumberText printedNumberChars(float x) {
  NumberText number;
  BackwardText text(number);
  pushPlain(x, text);
  text.append(' ');
  text.finish();
  return number;
}

NumberText printedNumberChars(int16_t n) {
  NumberText number;
  BackwardText text(number);
  text.pushDigits(static_cast<uint64_t>(std::abs(n)));
  text.push(n < 0 ? '-' : ' ');
  text.append(' ');
  text.finish();
  return number;
}

std::string printedNumberText(float x) {
  return std::string(printedNumberChars(x).view());
}

std::string printedNumberText(int16_t n) {
  return std::string(printedNumberChars(n).view());
}

std::string exactPlainNumberText(float x) {
  NumberText chars;
  BackwardText text(chars);
  if (!pushSpecial(x, text)) pushPlain(roundSignificant(x, 7), 7, 'E', text);
  return text.str();
}

std::string maskForm(std::string_view mask, float x) {
  const MaskShape shape = shapeOf(mask);
  if (!std::isfinite(x)) return std::string(mask.size(), '*');
  uint64_t whole = 0;
  if (!roundQuickly(x, shape.places, whole)) return exactMaskForm(mask, x);
  NumberText chars;
  BackwardText digits(chars);
  digits.pushDigits(whole, shape.places);
  const char* const point = digits.begin();
  whole /= kWholePowersOfTen[shape.places];
  if (whole != 0) digits.pushDigits(whole);
  const size_t integerDigits = static_cast<size_t>(point - digits.begin());
  return maskText(std::string_view(digits.begin(), integerDigits),
                  std::string_view(point, static_cast<size_t>(shape.places)),
                  x < 0, shape.before, mask.size());
}

std::string exactMaskForm(std::string_view mask, float x) {
  const MaskShape shape = shapeOf(mask);
  if (!std::isfinite(x)) return std::string(mask.size(), '*');
  std::string integer;
  std::string fraction;
  roundExactly(x, shape.places, integer, fraction);
  return maskText(integer, fraction, x < 0, shape.before, mask.size());
}

NumberText formatRatio8Chars(float x) {
  NumberText number;
  BackwardText text(number);
  const float magnitude = std::fabs(x);
  // Products with 10^6 and 10^4 are exact in double precision.
  if (!std::isfinite(x)) {
    text.push("******");
  } else if (magnitude <= 0.1f) {
    pushRoundedDecimal(std::nearbyint(double{x} * 1e6), 6, text);
    text.padCut(6);
  } else if (magnitude < 1e5f) {
    pushRoundedDecimal(std::nearbyint(double{x} * 1e4), 4, text);
    text.padCut(6);
  } else {
    Decimal d;
    roundSingle(x, d);
    pushShortExponent(d, text);
  }
  text.finish();
  return number;
}

std::string formatRatio8(float x) {
  return std::string(formatRatio8Chars(x).view());
}

NumberText formatValue8Chars(float x) {
  NumberText number;
  BackwardText text(number);
  const float magnitude = std::fabs(x);
  if (!std::isfinite(x)) {
    text.push("********");
  } else if (x == 0) {
    text.push("0      ");
  } else if (magnitude > 1.0f) {
    const double scaled = double{x} * 1e4;
    if (std::fabs(scaled) < 2147483648.0) {
      pushRoundedDecimal(std::nearbyint(scaled), 4, text);
      text.padCut(8);
    } else {
      pushPlain(x, text);
      if (text.size() > 8 && text.contains('E'))
        text.keepEnds(4);
      else
        text.padCut(8);
    }
  } else if (magnitude > 0.0001f) {
    // Single precision throughout, so that a typed 0.051 shows as .051.
    const float scaled = x * 1e6f;
    const float down = std::floor(scaled);
    pushPlain(down / 1e6f, text);
    text.padCut(8);
  } else if (magnitude > 0.000001f) {
    pushPlain(double{x} * 1e8, text);
    text.padCut(5);
    for (char c : {'E', '-', '8'}) text.append(c);
  } else {
    pushTinyValue8(x, text);
  }
  text.finish();
  return number;
}

std::string formatValue8(float x) {
  return std::string(formatValue8Chars(x).view());
}

NumberText fixedChars(float x, int decimals) {
  NumberText chars;
  if (!std::isfinite(x) || std::fabs(x) >= 1e15f || decimals < 0 ||
      decimals > 7)
    return chars;
  BackwardText text(chars);
  uint64_t whole = 0;
  if (!roundQuickly(x, decimals, whole)) {
    // At most 15 integer digits, the point and 7 decimals: it fits.
    text.push(exactFixedForm(x, decimals).c_str());
    text.finish();
    return chars;
  }
  uint64_t rest = whole;
  if (decimals > 0) {
    text.pushDigits(rest, decimals);
    text.push('.');
    rest /= kWholePowersOfTen[decimals];
  }
  text.pushDigits(rest);
  if (x < 0 && whole != 0) text.push('-');
  text.finish();
  return chars;
}

std::string fixedForm(float x, int decimals) {
  return std::string(fixedChars(x, decimals).view());
}
