#include "results/json_float.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

#include "run/digit_tables.h"

namespace {

using Wide = unsigned __int128;

// nlohmann's grisu2 costs some 600 instructions a number, and the results
// file has hundreds of them. Most of the run's floats lie between 1e-11
// and 4e6, where the shortest decimal can be found exactly with 128-bit
// integers for a tenth of that. grisu2 finds it too, on scaled values
// whose error stays under 2^-60 of the number: it can part from the exact
// answer only where an interval's end or the middle between two candidates
// lies within such a hair of a decimal. The fast path gives up within
// 2^-16 of the scaled grid below (2^-49 of the number, far wider), and
// everything it gives up goes to nlohmann's own writer.


// The float's biased exponents the fast path takes: 2^-36 <= x < 2^26.
constexpr std::uint32_t kLowestExponent = 91;
constexpr std::uint32_t kHighestExponent = 152;

// Where `fraction`, a fraction of 2^shift, is far enough from 0 and 1.
bool clearOfTheGrid(std::uint64_t fraction, int shift) {
  const std::uint64_t margin =
      shift > 16 ? std::uint64_t{1} << (shift - 16) : 1;
  const std::uint64_t one = std::uint64_t{1} << shift;
  return fraction >= margin && fraction <= one - margin;
}

// x = digits * 10^exponent.
struct Decimal {
  std::uint64_t digits = 0;
  int exponent = 0;
};

// A float scaled by a power of ten: x * 10^scale = fourM * power / 2^shift,
// with ten digits or so before the point, enough for the grid of whole
// numbers to hold the shortest decimal.
struct Scaled {
  std::uint64_t fourM = 0;  // four times the significand
  std::uint64_t power = 0;  // 10^scale
  int scale = 0;
  int shift = 0;
  bool lowerNearer = false;  // at a power of two
};

// The shortest decimal strictly between the float's neighbours' midpoints,
// the one nearest the float among those; false where the answer stands too
// near the grid or a tie to be sure of grisu2's. `Int` holds fourM * power.
template <typename Int>
bool shortestOnTheGrid(const Scaled& s, Decimal& out) {
  // The ends of the interval that reads back as x, halfway to its
  // neighbours; the one below is nearer at a power of two.
  const Int scaledX = Int{s.fourM} * s.power;
  const Int scaledHigh = scaledX + 2 * Int{s.power};
  const Int scaledLow = scaledX - (s.lowerNearer ? 1 : 2) * Int{s.power};
  const std::uint64_t below = (std::uint64_t{1} << s.shift) - 1;
  if (!clearOfTheGrid(static_cast<std::uint64_t>(scaledHigh) & below,
                      s.shift) ||
      !clearOfTheGrid(static_cast<std::uint64_t>(scaledLow) & below, s.shift))
    return false;
  // The whole numbers inside: from `least` to `most`.
  const auto least = static_cast<std::uint64_t>(scaledLow >> s.shift) + 1;
  auto most = static_cast<std::uint64_t>(scaledHigh >> s.shift);
  if (least > most) return false;
  // The coarsest grid of 10^removed that still has a point inside, and
  // its points from `lowest` to `most` in its own steps.
  std::uint64_t lowest = least;
  int removed = 0;
  while (most / 10 >= (lowest + 9) / 10) {
    most /= 10;
    lowest = (lowest + 9) / 10;
    ++removed;
  }
  const std::uint64_t step = kWholePowersOfTen[removed];
  const auto whole = static_cast<std::uint64_t>(scaledX >> s.shift) / step;
  // The grid point below x or the one above, whichever is nearer; their
  // middle is a tie that grisu2 may break either way.
  const Int rest = scaledX - (Int{whole * step} << s.shift);
  const Int gridStep = Int{step} << s.shift;
  const Int tieMargin = s.shift > 15 ? Int{1} << (s.shift - 15) : Int{1};
  const Int twiceRest = 2 * rest;
  const Int offTie =
      twiceRest > gridStep ? twiceRest - gridStep : gridStep - twiceRest;
  if (offTie < tieMargin) return false;
  std::uint64_t digits = twiceRest > gridStep ? whole + 1 : whole;
  if (digits < lowest) ++digits;
  if (digits > most) --digits;
  out.digits = digits;
  out.exponent = removed - s.scale;
  return true;
}

// The shortest decimal as grisu2 gives it; false where the float lies
// outside the fast path's range or its answer cannot be shown to be
// grisu2's. `bits` is a positive float's.
bool shortestDecimal(std::uint32_t bits, Decimal& out) {
  const std::uint32_t biased = bits >> 23;
  if (biased < kLowestExponent || biased > kHighestExponent) return false;
  const std::uint32_t fraction = bits & 0x7FFFFF;
  const int binaryExponent = static_cast<int>(biased) - 127;
  // floor(e log10 2): 1233 / 4096 gives it exactly for these exponents;
  // 16 added before the shift and taken after keeps the shifted value
  // positive, so that the shift rounds down.
  const int decimalExponent = ((binaryExponent * 1233 + (16 << 12)) >> 12) - 16;
  Scaled s;
  s.fourM = std::uint64_t{fraction | 0x800000} << 2;
  s.scale = 8 - decimalExponent;
  s.power = kWholePowersOfTen[s.scale];
  s.shift = static_cast<int>(kHighestExponent - biased);
  s.lowerNearer = fraction == 0;
  // From 1e-3 or so up, fourM * 10^scale stays below 2^63.
  if (s.scale <= 11) return shortestOnTheGrid<std::uint64_t>(s, out);
  return shortestOnTheGrid<Wide>(s, out);
}

// The decimal digits of `value` (ten at most) from `first` on, where
// there is room for 16 characters; returns their number. Two digits a step.
int writeDigits(char* first, std::uint32_t value) {
  char digits[32];
  char* at = digits + 16;
  while (value >= 100) {
    const std::uint32_t pair = value % 100;
    value /= 100;
    at -= 2;
    std::memcpy(at, kDigitPairs + 2 * pair, 2);
  }
  if (value >= 10) {
    at -= 2;
    std::memcpy(at, kDigitPairs + 2 * value, 2);
  } else {
    *--at = static_cast<char>('0' + value);
  }
  // A copy of fixed length costs less than one of the digits' own: the
  // bytes after the digits are no part of the text, and the caller writes
  // over them or ends the text before them.
  std::memcpy(first, at, 16);
  return static_cast<int>(digits + 16 - at);
}

}  // namespace

char* writeJsonFloat(char* first, float x) {
  if (!std::isfinite(x)) {
    std::memcpy(first, "null", 4);
    return first + 4;
  }
  std::uint32_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  Decimal decimal;
  if (!shortestDecimal(bits & 0x7FFFFFFF, decimal))
    return nlohmann::detail::to_chars(first, first + kJsonFloatRoom, x);
  if (bits >> 31) *first++ = '-';
  // Nine digits tell every float apart, so the shortest has no more.
  const int length =
      writeDigits(first, static_cast<std::uint32_t>(decimal.digits));
  // nlohmann's own layout of the digits: "2.0", "0.001", "1.5e-07".
  return nlohmann::detail::dtoa_impl::format_buffer(
      first, length, decimal.exponent, -4,
      std::numeric_limits<float>::digits10);
}
