#include "run/number_forms.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// |x| = digits x 10^exponent, digits without leading or trailing zeros.
struct Decimal {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

// The decimal digits of a whole number below 2^63.
std::string wholeDigits(uint64_t n) {
  char text[24];
  char* at = text + sizeof text;
  do {
    *--at = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  return std::string(at, text + sizeof text);
}

// Powers of ten that a double holds exactly.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,
                                   1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17,
                                   1e18, 1e19, 1e20, 1e21, 1e22};

// Seven significant digits of a single-precision value without printing its
// whole expansion: |x| times an exact power of ten lands in [10^6, 10^7)
// with an error far below 10^-8, so only a value that lies within 10^-7 of
// a half needs the exact digits. False when the fast way cannot decide.
bool roundSevenDigitsQuickly(float x, Decimal& result) {
  const double magnitude = std::fabs(double{x});
  const int power = static_cast<int>(std::floor(std::log10(magnitude)));
  const int scale = 6 - power;
  if (scale < -22 || scale > 22) return false;
  const double scaled = scale >= 0 ? magnitude * kPowersOfTen[scale]
                                   : magnitude / kPowersOfTen[-scale];
  if (!(scaled >= 1e6 && scaled < 1e7)) return false;
  double whole = std::floor(scaled);
  const double fraction = scaled - whole;
  if (std::fabs(fraction - 0.5) < 1e-7) return false;
  if (fraction > 0.5) whole += 1;
  result.negative = x < 0;
  result.exponent = -scale;
  uint64_t digits = static_cast<uint64_t>(whole);
  while (digits % 10 == 0) {
    digits /= 10;
    ++result.exponent;
  }
  result.digits = wholeDigits(digits);
  return true;
}

// The first `count` significant digits of the exact decimal value of x,
// rounded with a half going away from zero. x is finite and not zero.
Decimal roundSignificant(double x, int count) {
  // glibc prints the exact decimal expansion; 41 digits are far more than
  // the rounding needs to see.
  char text[80];
  std::snprintf(text, sizeof text, "%.40e", std::fabs(x));
  std::string all;
  all += text[0];
  const char* at = text + 2;
  while (*at != 'e') all += *at++;
  int exponent10 = std::atoi(at + 1);

  std::string kept = all.substr(0, static_cast<size_t>(count));
  if (all[static_cast<size_t>(count)] >= '5') {
    int i = count - 1;
    while (i >= 0 && kept[static_cast<size_t>(i)] == '9')
      kept[static_cast<size_t>(i--)] = '0';
    if (i >= 0) {
      ++kept[static_cast<size_t>(i)];
    } else {
      kept.insert(kept.begin(), '1');
      kept.pop_back();
      ++exponent10;
    }
  }
  Decimal result;
  result.negative = x < 0;
  result.exponent = exponent10 - count + 1;
  while (kept.size() > 1 && kept.back() == '0') {
    kept.pop_back();
    ++result.exponent;
  }
  result.digits = kept;
  return result;
}

// Seven significant digits of a single-precision value.
Decimal roundSingle(float x) {
  Decimal d;
  if (roundSevenDigitsQuickly(x, d)) return d;
  return roundSignificant(x, 7);
}

std::string plainFromDecimal(const Decimal& d, int bound, char letter) {
  std::string text = d.negative ? "-" : " ";
  const int n = static_cast<int>(d.digits.size());
  const int k = n + d.exponent;
  if (d.exponent >= -bound && k <= bound) {
    if (k <= 0) {
      text += '.';
      text.append(static_cast<size_t>(-k), '0');
      text += d.digits;
    } else if (k < n) {
      text += d.digits.substr(0, static_cast<size_t>(k));
      text += '.';
      text += d.digits.substr(static_cast<size_t>(k));
    } else {
      text += d.digits;
      text.append(static_cast<size_t>(k - n), '0');
    }
    return text;
  }
  text += d.digits[0];
  if (n > 1) {
    text += '.';
    text += d.digits.substr(1);
  }
  int power = d.exponent + n - 1;
  text += letter;
  text += power < 0 ? '-' : '+';
  char digits[16];
  std::snprintf(digits, sizeof digits, "%02d", std::abs(power));
  text += digits;
  return text;
}

// The decimal that rounding to `places` decimals produced, `whole` being
// that value times 10^places (a whole number below 2^53): written like a
// plain form, without a zero before the point and without trailing zeros.
std::string roundedDecimalText(double whole, int places) {
  if (whole == 0) return " 0";
  char digits[24];
  char* first = digits + sizeof digits;
  for (uint64_t n = static_cast<uint64_t>(std::fabs(whole)); n != 0; n /= 10)
    *--first = static_cast<char>('0' + n % 10);
  const int count = static_cast<int>(digits + sizeof digits - first);
  char text[48];
  char* at = text;
  *at++ = whole < 0 ? '-' : ' ';
  const int integerDigits = count > places ? count - places : 0;
  for (int i = 0; i < integerDigits; ++i) *at++ = first[i];
  // The fraction: leading zeros the digits do not cover, then the rest of
  // the digits, without the zeros at its end.
  char* fraction = at + 1;
  char* end = fraction;
  for (int i = count; i < places; ++i) *end++ = '0';
  for (int i = integerDigits; i < count; ++i) *end++ = first[i];
  while (end > fraction && end[-1] == '0') --end;
  if (end > fraction) {
    *at = '.';
    at = end;
  }
  return std::string(text, at);
}

std::string padCut(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text.substr(0, width);
}

bool isExponentForm(const std::string& plain) {
  return plain.find('E') != std::string::npos;
}

// Sign place, first significant digit, point, second digit (0 when there is
// none), "E", the exponent's sign and two digits, from the plain form.
std::string shortExponentText(float x) {
  Decimal d = roundSingle(x);
  int power = d.exponent + static_cast<int>(d.digits.size()) - 1;
  std::string text = d.negative ? "-" : " ";
  text += d.digits[0];
  text += '.';
  text += d.digits.size() > 1 ? d.digits[1] : '0';
  text += power < 0 ? "E-" : "E+";
  char digits[16];
  std::snprintf(digits, sizeof digits, "%02d", std::abs(power));
  return text + digits;
}

}  // namespace

std::string plainNumberText(float x) {
  if (x == 0) return " 0";
  if (std::isnan(x)) return " NaN";
  if (std::isinf(x)) return x < 0 ? "-Inf" : " Inf";
  return plainFromDecimal(roundSingle(x), 7, 'E');
}

std::string plainNumberText(double x) {
  if (x == 0) return " 0";
  if (std::isnan(x)) return " NaN";
  if (std::isinf(x)) return x < 0 ? "-Inf" : " Inf";
  return plainFromDecimal(roundSignificant(x, 16), 16, 'D');
}

std::string plainNumberText(int16_t n) {
  char text[8];
  char* at = text + sizeof text;
  int magnitude = n < 0 ? -static_cast<int>(n) : n;
  do {
    *--at = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  *--at = n < 0 ? '-' : ' ';
  return std::string(at, text + sizeof text);
}

std::string printedNumberText(float x) {
  std::string text = plainNumberText(x);
  text += ' ';
  return text;
}

std::string printedNumberText(int16_t n) {
  std::string text = plainNumberText(n);
  text += ' ';
  return text;
}

std::string maskForm(std::string_view mask, float x) {
  const size_t point = mask.find('.');
  const int before = static_cast<int>(point == std::string_view::npos
                                          ? mask.size()
                                          : point);
  const int places = point == std::string_view::npos
                         ? 0
                         : static_cast<int>(mask.size() - point - 1);
  const size_t width = mask.size();
  if (!std::isfinite(x)) return std::string(width, '*');

  // The exact decimal expansion, with more digits than the rounding looks at.
  char text[160];
  std::snprintf(text, sizeof text, "%.*f", places + 30,
                std::fabs(static_cast<double>(x)));
  std::string all = text;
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
  std::string integer =
      digits.substr(0, digits.size() - static_cast<size_t>(places));
  std::string fraction = digits.substr(integer.size());
  size_t firstNonZero = integer.find_first_not_of('0');
  integer = firstNonZero == std::string::npos ? "" : integer.substr(firstNonZero);

  const bool negative = x < 0;
  const int needed = (negative ? 1 : 0) + static_cast<int>(integer.size());
  std::string decimals = places > 0 ? "." + fraction : "";
  if (needed > before) return "%" + std::string(negative ? "-" : "") +
                              integer + decimals;
  if (integer.empty() && needed < before) integer = "0";
  std::string body = (negative ? "-" : "") + integer + decimals;
  return std::string(width - body.size(), ' ') + body;
}

std::string formatRatio8(float x) {
  if (!std::isfinite(x)) return "******";
  const float magnitude = std::fabs(x);
  // Products with 10^6 and 10^4 are exact in double precision.
  if (magnitude <= 0.1f)
    return padCut(roundedDecimalText(std::nearbyint(double{x} * 1e6), 6), 6);
  if (magnitude < 1e5f)
    return padCut(roundedDecimalText(std::nearbyint(double{x} * 1e4), 4), 6);
  return shortExponentText(x);
}

std::string formatValue8(float x) {
  if (!std::isfinite(x)) return "********";
  if (x == 0) return "0      ";
  const float magnitude = std::fabs(x);
  if (magnitude > 1.0f) {
    const double scaled = double{x} * 1e4;
    if (std::fabs(scaled) < 2147483648.0)
      return padCut(roundedDecimalText(std::nearbyint(scaled), 4), 8);
    std::string plain = plainNumberText(x);
    if (plain.size() <= 8) return padCut(plain, 8);
    if (isExponentForm(plain))
      return plain.substr(0, 4) + plain.substr(plain.size() - 4);
    return plain.substr(0, 8);
  }
  if (magnitude > 0.0001f) {
    // Single precision throughout, so that a typed 0.051 shows as .051.
    const float scaled = x * 1e6f;
    const float down = std::floor(scaled);
    return padCut(plainNumberText(down / 1e6f), 8);
  }
  if (magnitude > 0.000001f)
    return padCut(plainNumberText(double{x} * 1e8), 5) + "E-8";
  std::string plain = plainNumberText(x);
  Decimal d = roundSingle(x);
  if (isExponentForm(plain) && d.digits.size() >= 2)
    return plain.substr(0, 4) + plain.substr(plain.size() - 4);
  return shortExponentText(x);
}

std::string fixedForm(float x, int decimals) {
  if (!std::isfinite(x) || std::fabs(x) >= 1e15f || decimals < 0 ||
      decimals > 7)
    return "";
  // A float times a power of ten up to 10^7 is exact in double (24 + 17
  // bits), and so is its fraction: the half is judged on the exact value.
  double scale = 1;
  for (int k = 0; k < decimals; ++k) scale *= 10;
  const double scaled = std::fabs(static_cast<double>(x)) * scale;
  double whole = std::floor(scaled);
  if (scaled - whole >= 0.5) whole += 1;
  const unsigned long long n = static_cast<unsigned long long>(whole);
  // The digits from the last decimal back, at least one before the point.
  char text[32];
  char* const end = text + sizeof text;
  char* at = end;
  unsigned long long rest = n;
  for (int k = 0; k < decimals; ++k) {
    *--at = static_cast<char>('0' + rest % 10);
    rest /= 10;
  }
  if (decimals > 0) *--at = '.';
  do {
    *--at = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  if (x < 0 && n != 0) *--at = '-';
  return std::string(at, end);
}
