#include "run/number_forms.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A number's text built in place. Every form here is far shorter than the
// buffer, and one buffer spares the temporaries of joined string pieces.
class ShortText {
 public:
  void put(char c) { chars_[size_++] = c; }
  void put(const char* from, int count) {
    std::memcpy(chars_ + size_, from, static_cast<size_t>(count));
    size_ += count;
  }
  void fill(char c, int count) {
    std::memset(chars_ + size_, c, static_cast<size_t>(count));
    size_ += count;
  }
  // Blanks up to `width`, or only the first `width` characters.
  void padCut(int width) {
    if (size_ < width) fill(' ', width - size_);
    size_ = width;
  }
  int size() const { return size_; }
  const char* data() const { return chars_; }
  bool contains(char c) const {
    return std::memchr(chars_, c, static_cast<size_t>(size_)) != nullptr;
  }
  std::string str() const {
    return std::string(chars_, static_cast<size_t>(size_));
  }

 private:
  char chars_[64];
  int size_ = 0;
};

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536"
    "37383940414243444546474849505152535455565758596061626364656667686970717273"
    "7475767778798081828384858687888990919293949596979899";

// The decimal digits of n, written so that they end just before `end`;
// returns where they begin. Two digits a step, and 32-bit steps where the
// value allows them: the digits are the larger part of a number's cost.
char* digitsBefore(char* end, uint64_t n) {
  for (; n > UINT32_MAX; n /= 100) {
    end -= 2;
    std::memcpy(end, kDigitPairs + n % 100 * 2, 2);
  }
  uint32_t rest = static_cast<uint32_t>(n);
  for (; rest >= 100; rest /= 100) {
    end -= 2;
    std::memcpy(end, kDigitPairs + rest % 100 * 2, 2);
  }
  if (rest >= 10) {
    end -= 2;
    std::memcpy(end, kDigitPairs + rest * 2, 2);
  } else {
    *--end = static_cast<char>('0' + rest);
  }
  return end;
}

// Powers of ten that a double holds exactly.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,
                                   1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17,
                                   1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kExactPowers = 22;

// 2^64: a double below it converts to a whole number of 64 bits.
constexpr double kWholeBound = 18446744073709551616.0;

// |x| = digits x 10^exponent, digits without leading or trailing zeros.
struct Decimal {
  bool negative = false;
  int count = 0;
  int exponent = 0;
  char digits[48];
};

// Keeps the digits [first, end) of a whole number that is not zero; its
// zeros at the end go into the exponent.
void keepDigits(const char* first, const char* end, Decimal& d) {
  while (end[-1] == '0') {
    --end;
    ++d.exponent;
  }
  d.count = static_cast<int>(end - first);
  std::memcpy(d.digits, first, static_cast<size_t>(d.count));
}

double timesPowerOfTen(double magnitude, int scale) {
  return scale >= 0 ? magnitude * kPowersOfTen[scale]
                    : magnitude / kPowersOfTen[-scale];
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
  uint64_t whole = static_cast<uint64_t>(scaled);
  const double fraction = scaled - static_cast<double>(whole);
  if (std::fabs(fraction - 0.5) < 1e-7) return false;
  if (fraction > 0.5) ++whole;
  result.negative = x < 0;
  result.exponent = -scale;
  char text[24];
  char* const end = text + sizeof text;
  keepDigits(digitsBefore(end, whole), end, result);
  return true;
}

// The first `count` (at most 40) significant digits of the exact decimal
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
  result.exponent = exponent10 - count + 1;
  keepDigits(all, all + count, result);
  return result;
}

// Seven significant digits of a single-precision value.
Decimal roundSingle(float x) {
  Decimal d;
  if (roundSevenDigitsQuickly(x, d)) return d;
  return roundSignificant(x, 7);
}

// The letter, the exponent's sign and at least two digits.
void putExponent(ShortText& text, char letter, int power) {
  text.put(letter);
  text.put(power < 0 ? '-' : '+');
  int digits = std::abs(power);
  if (digits >= 100) {
    text.put(static_cast<char>('0' + digits / 100));
    digits %= 100;
  }
  text.put(static_cast<char>('0' + digits / 10));
  text.put(static_cast<char>('0' + digits % 10));
}

void putPlain(const Decimal& d, int bound, char letter, ShortText& text) {
  text.put(d.negative ? '-' : ' ');
  const int n = d.count;
  const int k = n + d.exponent;
  if (d.exponent >= -bound && k <= bound) {
    if (k <= 0) {
      text.put('.');
      text.fill('0', -k);
      text.put(d.digits, n);
    } else if (k < n) {
      text.put(d.digits, k);
      text.put('.');
      text.put(d.digits + k, n - k);
    } else {
      text.put(d.digits, n);
      text.fill('0', k - n);
    }
    return;
  }
  text.put(d.digits[0]);
  if (n > 1) {
    text.put('.');
    text.put(d.digits + 1, n - 1);
  }
  putExponent(text, letter, d.exponent + n - 1);
}

// The plain forms for the values that have no digits; false for the others.
template <typename Real>
bool putSpecial(Real x, ShortText& text) {
  if (x == 0)
    text.put(" 0", 2);
  else if (std::isnan(x))
    text.put(" NaN", 4);
  else if (std::isinf(x))
    text.put(x < 0 ? "-Inf" : " Inf", 4);
  else
    return false;
  return true;
}

void putPlain(float x, ShortText& text) {
  if (!putSpecial(x, text)) putPlain(roundSingle(x), 7, 'E', text);
}

void putPlain(double x, ShortText& text) {
  if (!putSpecial(x, text)) putPlain(roundSignificant(x, 16), 16, 'D', text);
}

// The decimal that rounding to `places` decimals produced, `whole` being
// that value times 10^places (a whole number below 2^53): written like a
// plain form, without a zero before the point and without trailing zeros.
void putRoundedDecimal(double whole, int places, ShortText& text) {
  if (whole == 0) {
    text.put(" 0", 2);
    return;
  }
  char digits[24];
  char* const end = digits + sizeof digits;
  const char* first =
      digitsBefore(end, static_cast<uint64_t>(std::fabs(whole)));
  const int count = static_cast<int>(end - first);
  text.put(whole < 0 ? '-' : ' ');
  const int integerDigits = count > places ? count - places : 0;
  text.put(first, integerDigits);
  // The fraction: leading zeros the digits do not cover, then the rest of
  // the digits, without the zeros at its end.
  const char* last = end;
  while (last > first + integerDigits && last[-1] == '0') --last;
  const int fractionDigits = static_cast<int>(last - first) - integerDigits;
  if (fractionDigits > 0) {
    text.put('.');
    if (count < places) text.fill('0', places - count);
    text.put(first + integerDigits, fractionDigits);
  }
}

// Sign place, first significant digit, point, second digit (0 when there is
// none), "E", the exponent's sign and two digits, from the plain form.
void putShortExponent(const Decimal& d, ShortText& text) {
  text.put(d.negative ? '-' : ' ');
  text.put(d.digits[0]);
  text.put('.');
  text.put(d.count > 1 ? d.digits[1] : '0');
  putExponent(text, 'E', d.exponent + d.count - 1);
}

// The first four and the last four characters of a longer exponent form.
std::string endsOfExponentForm(const ShortText& plain) {
  char text[8];
  std::memcpy(text, plain.data(), 4);
  std::memcpy(text + 4, plain.data() + plain.size() - 4, 4);
  return std::string(text, sizeof text);
}

// What the field of a mask shows for a rounded value: `integer` without
// leading zeros (empty for none), `fraction` with one digit per decimal.
std::string maskText(std::string_view integer, std::string_view fraction,
                     bool negative, int before, size_t width) {
  const int needed = (negative ? 1 : 0) + static_cast<int>(integer.size());
  std::string text;
  if (needed > before) {
    text += '%';
  } else {
    const bool zero = integer.empty() && needed < before;
    const size_t body = static_cast<size_t>(needed) + (zero ? 1 : 0) +
                        (fraction.empty() ? 0 : 1 + fraction.size());
    text.assign(width - body, ' ');
    if (zero) integer = "0";
  }
  if (negative) text += '-';
  text += integer;
  if (!fraction.empty()) {
    text += '.';
    text += fraction;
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
  const double scaled = std::fabs(double{x}) * kPowersOfTen[places];
  if (!(scaled < kWholeBound)) return false;
  whole = static_cast<uint64_t>(scaled);
  if (scaled - static_cast<double>(whole) >= 0.5) ++whole;
  return true;
}

// The digits of `whole` in [first, end), at least `places` of them.
const char* roundedDigits(uint64_t whole, int places, char* end) {
  char* first = whole == 0 ? end : digitsBefore(end, whole);
  while (end - first < places) *--first = '0';
  return first;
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

}  // namespace

std::string plainNumberText(float x) {
  ShortText text;
  putPlain(x, text);
  return text.str();
}

std::string plainNumberText(double x) {
  ShortText text;
  putPlain(x, text);
  return text.str();
}

std::string plainNumberText(int16_t n) {
  char text[8];
  char* const end = text + sizeof text;
  const int magnitude = n < 0 ? -static_cast<int>(n) : n;
  char* at = digitsBefore(end, static_cast<uint64_t>(magnitude));
  *--at = n < 0 ? '-' : ' ';
  return std::string(at, end);
}

std::string printedNumberText(float x) {
  ShortText text;
  putPlain(x, text);
  text.put(' ');
  return text.str();
}

std::string printedNumberText(int16_t n) {
  char text[8];
  char* const end = text + sizeof text;
  const int magnitude = n < 0 ? -static_cast<int>(n) : n;
  char* at = digitsBefore(end - 1, static_cast<uint64_t>(magnitude));
  *--at = n < 0 ? '-' : ' ';
  end[-1] = ' ';
  return std::string(at, end);
}

std::string exactPlainNumberText(float x) {
  ShortText text;
  if (!putSpecial(x, text)) putPlain(roundSignificant(x, 7), 7, 'E', text);
  return text.str();
}

std::string maskForm(std::string_view mask, float x) {
  const MaskShape shape = shapeOf(mask);
  if (!std::isfinite(x)) return std::string(mask.size(), '*');
  uint64_t whole = 0;
  if (!roundQuickly(x, shape.places, whole)) return exactMaskForm(mask, x);
  char digits[32];
  char* const end = digits + sizeof digits;
  const char* first = roundedDigits(whole, shape.places, end);
  const char* point = end - shape.places;
  return maskText(std::string_view(first, static_cast<size_t>(point - first)),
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

std::string formatRatio8(float x) {
  if (!std::isfinite(x)) return "******";
  const float magnitude = std::fabs(x);
  ShortText text;
  // Products with 10^6 and 10^4 are exact in double precision.
  if (magnitude <= 0.1f) {
    putRoundedDecimal(std::nearbyint(double{x} * 1e6), 6, text);
  } else if (magnitude < 1e5f) {
    putRoundedDecimal(std::nearbyint(double{x} * 1e4), 4, text);
  } else {
    putShortExponent(roundSingle(x), text);
    return text.str();
  }
  text.padCut(6);
  return text.str();
}

std::string formatValue8(float x) {
  if (!std::isfinite(x)) return "********";
  if (x == 0) return "0      ";
  const float magnitude = std::fabs(x);
  ShortText text;
  if (magnitude > 1.0f) {
    const double scaled = double{x} * 1e4;
    if (std::fabs(scaled) < 2147483648.0) {
      putRoundedDecimal(std::nearbyint(scaled), 4, text);
    } else {
      putPlain(x, text);
      if (text.size() > 8 && text.contains('E'))
        return endsOfExponentForm(text);
    }
  } else if (magnitude > 0.0001f) {
    // Single precision throughout, so that a typed 0.051 shows as .051.
    const float scaled = x * 1e6f;
    const float down = std::floor(scaled);
    putPlain(down / 1e6f, text);
  } else if (magnitude > 0.000001f) {
    putPlain(double{x} * 1e8, text);
    text.padCut(5);
    text.put("E-8", 3);
    return text.str();
  } else {
    const Decimal d = roundSingle(x);
    putPlain(d, 7, 'E', text);
    if (text.contains('E') && d.count >= 2) return endsOfExponentForm(text);
    ShortText exponentForm;
    putShortExponent(d, exponentForm);
    return exponentForm.str();
  }
  text.padCut(8);
  return text.str();
}

std::string fixedForm(float x, int decimals) {
  if (!std::isfinite(x) || std::fabs(x) >= 1e15f || decimals < 0 ||
      decimals > 7)
    return "";
  uint64_t whole = 0;
  if (!roundQuickly(x, decimals, whole)) return exactFixedForm(x, decimals);
  char digits[32];
  char* const end = digits + sizeof digits;
  const char* first = roundedDigits(whole, decimals + 1, end);
  ShortText text;
  if (x < 0 && whole != 0) text.put('-');
  text.put(first, static_cast<int>(end - first) - decimals);
  if (decimals > 0) {
    text.put('.');
    text.put(end - decimals, decimals);
  }
  return text.str();
}
