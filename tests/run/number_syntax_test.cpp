/*
 * The tests check a scanner that reads a number at the start of a text and reports its length
 * along with its double and single values. Tables fix what counts as a number and where it ends.
 * The remaining tests take strtod and strtof as the reference and compare bit for bit, first on
 * chosen edge cases and then on generated texts.
 */
#include "run/number_syntax.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

TEST(NumberSyntax, ReadsTheNumberAtTheStart) {
  const struct {
    const char* text;
    size_t length;
    double value;
  } cases[] = {
      {"12", 2, 12},
      {"-3.5", 4, -3.5},
      {"+.5", 3, 0.5},
      {"5.", 2, 5},
      {"1E3", 3, 1000},
      {"1e-2", 4, 0.01},
      {"2D2", 3, 200},
      {"1.5d+1", 6, 15},
      {"12abc", 2, 12},
      {"1E", 1, 1},   // an exponent letter without digits stays outside
      {"1E+", 1, 1},
      {"7,8", 1, 7},
  };
  for (const auto& c : cases) {
    std::optional<NumberScan> scan = scanNumber(c.text);
    ASSERT_TRUE(scan) << c.text;
    EXPECT_EQ(c.length, scan->length) << c.text;
    EXPECT_EQ(c.value, scan->value) << c.text;
  }
}

// INFO and NANOMETRES matter because strtod accepts inf and nan as a beginning, and it also skips
// the leading blank refused here.
TEST(NumberSyntax, RefusesWhatIsNotANumber) {
  for (const char* text : {"", "inf", "nan", "INFO", "NANOMETRES", "x10", ".",
                           "+", "-.", "E5", " 5"}) {
    EXPECT_FALSE(scanNumber(text)) << text;
  }
  // Hexadecimal reads as the 0 before the x, nothing more.
  std::optional<NumberScan> hex = scanNumber("0x10");
  ASSERT_TRUE(hex);
  EXPECT_EQ(1u, hex->length);
}

// 1E+40 lies above the largest float, about 3.4e38, but well within a double, so only the single
// overflows.
TEST(NumberSyntax, OutOfRangeIsInfinite) {
  std::optional<NumberScan> scan = scanNumber("1E+40");
  ASSERT_TRUE(scan);
  EXPECT_TRUE(std::isinf(scan->single));
  EXPECT_EQ(1e40, scan->value);
}

}  // namespace

namespace {

// What the C library reads from the same text, E or D alike.
NumberScan libraryReading(const std::string& text) {
  std::string normal = text;
  for (char& c : normal)
    if (c == 'D' || c == 'd') c = 'e';
  NumberScan scan;
  // The whole text is taken as the number, so this reference suits only texts with nothing after
  // the number.
  scan.length = text.size();
  scan.value = std::strtod(normal.c_str(), nullptr);
  // The single is read from the text again, since narrowing the double would round twice and could
  // miss the nearest float.
  scan.single = std::strtof(normal.c_str(), nullptr);
  return scan;
}

// Bit for bit, so that -0 and 0 differ.
void expectSameReading(const std::string& text) {
  const std::optional<NumberScan> scan = scanNumber(text);
  ASSERT_TRUE(scan) << text;
  const NumberScan expected = libraryReading(text);
  EXPECT_EQ(expected.length, scan->length) << text;
  EXPECT_EQ(0, std::memcmp(&expected.value, &scan->value, sizeof(double)))
      << text << ": " << std::hexfloat << scan->value;
  EXPECT_EQ(0, std::memcmp(&expected.single, &scan->single, sizeof(float)))
      << text << ": " << std::hexfloat << scan->single;
}

// A float holds whole numbers exactly up to 16777216 and powers of ten up to 1e10; a double up to
// 9007199254740992 and 1e22. 1.000000059604644775390625 is exactly halfway between two floats.
TEST(NumberSyntax, ReadsAsTheCLibraryDoes) {
  // The edges of the digits and powers of ten that float and double hold
  // exactly, and what lies beyond them.
  for (const char* text :
       {"0", "-0", "-0.0e5", "16777216", "16777217", "16777218", "-16777219",
        "9007199254740992", "9007199254740993", "1e10", "1e11", "1e-10",
        "1e-11", "1e22", "1e23", "1e-22", "1e-23", "0.1", "0.3", "2.675",
        "1.000000059604644775390625", "3.4028235e38", "3.5e38", "1e-45",
        "1.4e-45", "7e-46", "1e-400", "1e400", "123456789012345678901",
        "0.0000000000000000000001", "000000000000000000000000012.5",
        "12.50000000000000000000000", "1.5D3", "2.5d-3", ".5", "5.",
        "1E99999999999", "1E-99999999999"})
    expectSameReading(text);
}

TEST(NumberSyntax, ReadsAsTheCLibraryDoesOnASweep) {
  uint64_t state = 88172645463325252u;
  for (int i = 0; i < 200000; ++i) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    const uint64_t r = state;
    std::string text;
    if (r & 1) text += (r & 2) ? '-' : '+';
    const int digits = 1 + static_cast<int>((r >> 2) % 20);
    // The point can be 0 to digits + 1. At 0 the text starts with the point; the top two values
    // are never reached by k, which leaves a whole number.
    const int point = static_cast<int>((r >> 8) % (digits + 2));
    for (int k = 0; k < digits; ++k) {
      if (k == point) text += '.';
      // The shift runs from 16 to 54, so it stays inside the 64 bits for all twenty digits.
      text += static_cast<char>('0' + (r >> (16 + 2 * k % 40)) % 10);
    }
    if ((r >> 58) % 3 == 0) {
      text += (r >> 61) & 1 ? 'E' : 'D';
      if ((r >> 62) & 1) text += '-';
      // Exponents reach 44 either way, past both ends of the float range.
      text += std::to_string((r >> 50) % 45);
    }
    expectSameReading(text);
    // Stopping at the first bad text keeps one fault from filling the log with thousands of
    // messages.
    if (HasFailure()) return;
  }
}

}  // namespace
