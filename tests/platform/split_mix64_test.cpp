/*
 * Pins the generator's seeded sequence and range, and the clock's text both when frozen and when
 * running.
 */
#include "platform/split_mix64.h"

#include <gtest/gtest.h>

#include "platform/system_clock.h"

namespace {

TEST(SplitMix64, FirstNumbersAfterSeeding) {
  SplitMix64 random;
  random.seed(30);
  const double expected[] = {0.659887, 0.720329, 0.717297, 0.316848};
  // Half a unit of the sixth decimal, to which the expected numbers are given.
  for (double e : expected) EXPECT_NEAR(e, random.next(), 5e-7);
  random.seed(30);  // seeding again starts over
  EXPECT_NEAR(0.659887, random.next(), 5e-7);
}

TEST(SplitMix64, NegativeSeedsAndRange) {
  SplitMix64 a, b;
  a.seed(-2025);
  b.seed(2025);
  EXPECT_NE(a.next(), b.next());
  for (int i = 0; i < 1000; ++i) {
    float u = a.next();
    EXPECT_GE(u, 0.0f);
    EXPECT_LT(u, 1.0f);
  }
}

TEST(SystemClock, SourceDateEpochFreezesTheClockInUtc) {
  // 10027 days of 86400 seconds leave 50730 seconds, which is 14:05:30.
  SystemClock clock(std::string("866383530"));
  EXPECT_EQ("06-15-1997", clock.dateText());
  EXPECT_EQ("14:05:30", clock.timeText());
}

TEST(SystemClock, OtherValuesLeaveTheClockRunning) {
  for (const char* text : {"", "12x", "-5", "1e9"}) {
    SystemClock clock{std::string(text)};
    // A running clock has no fixed text, so only the lengths of MM-DD-YYYY and HH:MM:SS are
    // checked.
    EXPECT_EQ(10u, clock.dateText().size()) << text;
    EXPECT_EQ(8u, clock.timeText().size()) << text;
  }
}

}  // namespace
