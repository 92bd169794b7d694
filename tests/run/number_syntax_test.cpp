#include "run/number_syntax.h"

#include <gtest/gtest.h>

#include <cmath>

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

TEST(NumberSyntax, OutOfRangeIsInfinite) {
  std::optional<NumberScan> scan = scanNumber("1E+40");
  ASSERT_TRUE(scan);
  EXPECT_TRUE(std::isinf(scan->single));
  EXPECT_EQ(1e40, scan->value);
}

}  // namespace
