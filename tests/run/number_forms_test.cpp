/*
 * The tests pin, character by character, the texts that the number formatters give, first by
 * tables of input and expected text. The later tests set the quick plain, mask and fixed forms
 * against the exact mask and plain forms for many floats, with no expected text written down. Two
 * generators feed that comparison: one picks values near rounding edges, the other spreads bit
 * patterns over the float range. The fixed form has no exact twin, so its expected text is derived
 * from the mask form by stripping the padding and the sign of a zero.
 */
#include "run/number_forms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

const float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// The first character is a blank or the minus sign, and no zero stands before the point. Seven
// digits are the limit on both sides: 9999999 still prints whole while 1E7 turns to an exponent,
// and .0123456 fits seven decimals while 0.01234567 would need eight and becomes 1.234567E-02.
TEST(NumberForms, PlainFormOfSingle) {
  const struct {
    float x;
    const char* text;
  } cases[] = {
      {0.0f, " 0"},
      {1.0f, " 1"},
      {-1.0f, "-1"},
      {0.5f, " .5"},
      {-0.5f, "-.5"},
      {0.05f, " .05"},
      {100.0f, " 100"},
      {123.4567f, " 123.4567"},
      {12.3456789f, " 12.34568"},
      {1.0f / 3.0f, " .3333333"},
      {1e7f, " 1E+07"},
      {1.2345678e7f, " 1.234568E+07"},
      {9999999.0f, " 9999999"},
      {0.0123456f, " .0123456"},
      {0.01234567f, " 1.234567E-02"},
      {0.0000001f, " .0000001"},
      {1.5e-7f, " 1.5E-07"},
      {1e-8f, " 1E-08"},
      // The rounding carries into a higher digit.
      {1.29999995f, " 1.3"},
      // Exact ties round away from zero, not to the even neighbour.
      {1234568.5f, " 1234569"},
      {-1234568.5f, "-1234569"},
      {0.52f, " .52"},
      {-1.38f, "-1.38"},
      {4.613876e-2f, " 4.613876E-02"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.text, plainNumberText(c.x)) << "x = " << c.x;
}

// The braced int16_t matters, since a bare 5 would be an int and not the type under test.
TEST(NumberForms, PlainFormOfIntegerAndDouble) {
  EXPECT_EQ(" 0", plainNumberText(int16_t{0}));
  EXPECT_EQ(" 5", plainNumberText(int16_t{5}));
  EXPECT_EQ("-3", plainNumberText(int16_t{-3}));
  EXPECT_EQ("-32768", plainNumberText(int16_t{-32768}));
  EXPECT_EQ(" .1", plainNumberText(0.1));
  // The float nearest 0.0000015 is not exactly that, and widening it to double keeps the
  // difference, so the product shows 150.0000053056283 and not 150.
  EXPECT_EQ(" 150.0000053056283",
            plainNumberText(double{0.0000015f} * 1e8));
  // A double marks its exponent with D where a single has E.
  EXPECT_EQ(" 1D+16", plainNumberText(1e16));
}

TEST(NumberForms, PrintedFormAddsOneBlank) {
  EXPECT_EQ(" 5 ", printedNumberText(int16_t{5}));
  EXPECT_EQ("-3 ", printedNumberText(int16_t{-3}));
  EXPECT_EQ(" .5 ", printedNumberText(0.5f));
}

// The result is as wide as the mask, with the sign taking one of the places before the point. A
// number that does not fit gets a % in front and is printed in full: -99999.99 needs nine
// characters where the mask has eight. Infinity and NaN fill the width of the mask with asterisks.
TEST(NumberForms, MaskForm) {
  const struct {
    const char* mask;
    float x;
    const char* text;
  } cases[] = {
      {"#####.##", 3.14159f, "    3.14"},
      {"#####.##", 0.5f, "    0.50"},
      {"#####.##", -2.5f, "   -2.50"},
      {"#####.##", 0.0f, "    0.00"},
      {"#####.##", 0.125f, "    0.13"},  // a half goes away from zero
      {"#####.##", -0.001f, "   -0.00"},  // the sign stays
      {"#####.##", 123456.7f, "%123456.70"},
      {"#####.##", -99999.99f, "%-99999.99"},
      {"#####.##", 99999.99f, "99999.99"},
      {"##.#######", -0.1234567f, "-0.1234567"},
      {"##.#######", 0.2f, " 0.2000000"},
      {"#######.##", 2.0f, "      2.00"},
      {"#######.##", 4.0f, "      4.00"},
      {"#####.##", kInf, "********"},
      {"##.#######", kNaN, "**********"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.text, maskForm(c.mask, c.x))
        << "mask " << c.mask << ", x = " << c.x;
}

// Up to 12345.678 the finite rows expect six characters, padded on the right; from 2.5e5 on they
// expect eight, in exponent form. Surplus digits are cut: 12.3456789 gives 12.34 where rounding
// would give 12.35, and 2.59e6 gives 2.5E+06.
TEST(NumberForms, FormatRatio8) {
  const struct {
    float x;
    const char* text;
  } cases[] = {
      {0.0f, " 0    "},
      {0.1f, " .1   "},
      {0.1000001f, " .1   "},
      {0.05f, " .05  "},
      {-0.0123f, "-.0123"},
      {0.15625f, " .1562"},  // exactly halfway: to the even neighbour
      {12.3456789f, " 12.34"},
      {123.456f, " 123.4"},
      {1234.5678f, " 1234."},
      {-1234.5678f, "-1234."},
      {12345.678f, " 12345"},
      {0.2405f, " .2405"},
      {-2.69f, "-2.69 "},
      {5.025f, " 5.025"},
      {2.5e5f, " 2.5E+05"},
      {-2.5e5f, "-2.5E+05"},
      {1e6f, " 1.0E+06"},
      {2e6f, " 2.0E+06"},
      {2.59e6f, " 2.5E+06"},
      {2.5e8f, " 2.5E+08"},
      {kInf, "******"},
      {-kInf, "******"},
      {kNaN, "******"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.text, formatRatio8(c.x)) << "x = " << c.x;
}

TEST(NumberForms, FormatValue8) {
  const struct {
    float x;
    const char* text;
  } cases[] = {
      {0.0f, "0      "},
      {1.03125f, " 1.0312 "},
      {12.3456789f, " 12.3457"},
      {-3.25f, "-3.25   "},
      {1.0f, " 1      "},
      {0.1234567f, " .123456"},
      {-0.1234567f, "-.123457"},
      {0.051f, " .051   "},
      {0.52f, " .519999"},
      {0.0000015f, " 150.E-8"},
      {2.5e-6f, " 249.E-8"},
      {3.2e-7f, " 3.2E-07"},
      {1e-8f, " 1.0E-08"},
      {0.0000001f, " 1.0E-07"},
      {12345678.0f, " 1.2E+07"},
      {500000.5f, " 500000."},
      {300000.0f, " 300000 "},
      {kInf, "********"},
      {kNaN, "********"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.text, formatValue8(c.x)) << "x = " << c.x;
}

TEST(NumberForms, FormattersNeverExceedEightCharacters) {
  // Multiplying by 1.7 lands at least once in every power of ten between the ends, so each change
  // of layout is crossed. Both signs are tried because the exponent forms already use all eight
  // characters.
  for (float x = 1e-30f; x < 1e30f; x *= 1.7f) {
    for (float v : {x, -x}) {
      EXPECT_LE(formatRatio8(v).size(), 8u) << v;
      EXPECT_LE(formatValue8(v).size(), 8u) << v;
    }
  }
}

}  // namespace

// A half goes away from zero, as 0.125 to 0.13, but 2.675 gives 2.67 because the float nearest to
// it lies below the half. Unlike the mask form, a value that rounds to zero loses its sign, and
// 1e30 gives an empty text.
TEST(NumberForms, FixedForm) {
  const struct {
    float x;
    int decimals;
    const char* text;
  } cases[] = {
      {-6.4504f, 2, "-6.45"}, {0.125f, 2, "0.13"},  {2.675f, 2, "2.67"},
      {-0.5f, 0, "-1"},       {0.004f, 2, "0.00"},  {-0.004f, 2, "0.00"},
      {1234.5f, 1, "1234.5"}, {0.0001f, 4, "0.0001"}, {7, 3, "7.000"},
      {1e30f, 2, ""},         {0.1f, 7, "0.1000000"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.text, fixedForm(c.x, c.decimals)) << c.x;
  // The same digits as the mask form, whose rule it shares.
  for (float x = -1000; x < 1000; x += 0.37f) {
    for (int decimals : {0, 2, 4}) {
      // Eight places hold the sign and digits of anything down to -1000, so no % can get into the
      // comparison.
      std::string mask = std::string(8, '#');
      if (decimals > 0) mask += "." + std::string(decimals, '#');
      std::string masked = maskForm(mask, x);
      masked = masked.substr(masked.find_first_not_of(' '));
      // The sign goes only when nothing but zeros follows it: -0.00 becomes 0.00, while -0.05
      // stays as it is.
      if (masked == "-0" || masked.rfind("-0.", 0) == 0) {
        if (masked.find_first_not_of("-0.") == std::string::npos)
          masked = masked.substr(1);
      }
      ASSERT_EQ(masked, fixedForm(x, decimals)) << x << " " << decimals;
    }
  }
}

namespace {

// Float bit patterns in a fixed order, spread over every exponent and, in
// every other step, crowded into the magnitudes that reports show.
std::vector<float> sweptFloats(int count) {
  std::vector<float> values;
  // The seed must not be zero: shifts and exclusive ors would then give zero for ever. Being
  // fixed, it makes a failure repeatable.
  uint32_t state = 2463534242u;
  for (int i = 0; i < count; ++i) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    uint32_t bits = state;
    if (i % 2 == 1) {
      // Exponents from 2^-60 to 2^90.
      const uint32_t exponent = 67 + (bits >> 8) % 151;
      // The mask keeps the sign and the 23 fraction bits and clears the exponent for the new one.
      // These values are therefore always finite, while the even steps keep their raw bits and may
      // be NaN or infinite.
      bits = (bits & 0x807FFFFFu) | (exponent << 23);
    }
    float x;
    // Copying the bytes keeps the bit pattern; a cast would convert the integer to the float of
    // the same value.
    std::memcpy(&x, &bits, sizeof x);
    values.push_back(x);
  }
  return values;
}

// Values where a quick rounding could part from the exact one: halves at
// each decimal place, one step either side of them, powers of ten, the
// ends of the range, denormals, signed zeros, NaN and the infinities.
std::vector<float> roundingBoundaries() {
  std::vector<float> values = {
      0.0f, -0.0f, kNaN, kInf, -kInf,
      std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
      std::numeric_limits<float>::denorm_min(), 3e-42f, 1e-40f,
      1234568.5f, 9999999.5f, 999999.95f, 99999.995f, 0.99999995f,
      16777215.0f, 16777216.0f, 8388608.5f};
  // A half at the first to the eighth decimal: 0.5, 0.25, ..., 0.0078125...
  for (float half = 0.5f; half > 1e-3f; half /= 2)
    for (float whole : {0.0f, 1.0f, 2.0f, 1000.0f, 12345.0f})
      values.push_back(whole + half);
  for (int power = -20; power <= 30; ++power)
    values.push_back(std::pow(10.0f, static_cast<float>(power)));
  // The count is taken before the loop because the loop appends to the same vector and would
  // otherwise never reach its end. With the negatives added below, n starting values become 6n.
  const size_t exactOnes = values.size();
  for (size_t i = 0; i < exactOnes; ++i) {
    values.push_back(std::nextafter(values[i], kInf));
    values.push_back(std::nextafter(values[i], -kInf));
  }
  for (size_t i = 0, n = values.size(); i < n; ++i)
    values.push_back(-values[i]);
  return values;
}

// The last mask has a single place before the point, so the % of an overflow is compared as well
// as the digits.
const char* const kMasks[] = {"#######", "#####.#", "#####.##", "####.###",
                              "######.####", "##.#######", "#.########"};

// The fixed form read off the exact mask form: the same digits, without the
// padding, and without a sign on a value that rounds to zero.
std::string fixedFromExactMask(float x, int decimals) {
  // Callers stay below 1e15, so a sign and fifteen digits fit into twenty places and no % appears.
  std::string mask = std::string(20, '#');
  if (decimals > 0) mask += "." + std::string(decimals, '#');
  std::string masked = exactMaskForm(mask, x);
  masked = masked.substr(masked.find_first_not_of(' '));
  if (masked[0] == '-' && masked.find_first_not_of("-0.") == std::string::npos)
    masked = masked.substr(1);
  return masked;
}

// A failed ASSERT leaves only this function, so the calling loop goes on to its next value.
// Hexfloat prints the float exactly, so that a failing value can be put back into a test.
void expectQuickEqualsExact(float x) {
  ASSERT_EQ(exactPlainNumberText(x), plainNumberText(x)) << std::hexfloat << x;
  for (const char* mask : kMasks)
    ASSERT_EQ(exactMaskForm(mask, x), maskForm(mask, x))
        << mask << " " << std::hexfloat << x;
  // Beyond this range the two sides differ by design: the fixed form gives an empty text for 1e30,
  // where the mask form has digits or asterisks.
  if (std::isfinite(x) && std::fabs(x) < 1e15f) {
    for (int decimals = 0; decimals <= 7; ++decimals)
      ASSERT_EQ(fixedFromExactMask(x, decimals), fixedForm(x, decimals))
          << decimals << " " << std::hexfloat << x;
  }
}

TEST(NumberForms, QuickRoundingAgreesWithTheExactExpansionAtBoundaries) {
  for (float x : roundingBoundaries()) expectQuickEqualsExact(x);
}

TEST(NumberForms, QuickRoundingAgreesWithTheExactExpansionOnASweep) {
  for (float x : sweptFloats(300000)) {
    ASSERT_EQ(exactPlainNumberText(x), plainNumberText(x))
        << std::hexfloat << x;
    ASSERT_EQ(exactMaskForm("#####.##", x), maskForm("#####.##", x))
        << std::hexfloat << x;
  }
  // Every form on a smaller part of it.
  for (float x : sweptFloats(20000)) expectQuickEqualsExact(x);
}

// 64 bits end near 1.8e19. The long digits are the exact value of the float: near 1e14 floats lie
// 8388608 apart, and 100000000376832 is the one nearest.
TEST(NumberForms, FixedFormOfValuesBeyondAWholeNumberOf64Bits) {
  // 10^14 with six decimals is 10^20, more than 64 bits hold.
  EXPECT_EQ("100000000376832.000000", fixedForm(1e14f, 6));
  EXPECT_EQ("-300000009519104.0000000", fixedForm(-3e14f, 7));
}

}  // namespace
