#include "settings/verification_readings.h"

#include <gtest/gtest.h>

#include "analysis/sn_types.h"
#include "driver/settings_dialogue.h"
#include "report/channel.h"
#include "report/console_channel.h"
#include "settings/scripted_random.h"
#include "support/fake_platform.h"
#include "tables/settings_readings.h"

namespace {

const std::string kFrame = " " + std::string(77, '*');

VerificationInputs inputs(SnType type, float s, float d, float ideal = 0,
                          float sign = 1, std::string units = "") {
  VerificationInputs in;
  in.snType = type;
  in.s = s;
  in.d = d;
  in.ideal = ideal;
  in.sign = sign;
  in.units = std::move(units);
  return in;
}

class VerificationReadingsTest : public ::testing::Test {
 protected:
  void write(const VerificationInputs& in, Random& random) {
    verificationReadings(in, screen, file7, clock, random);
  }
  std::vector<std::string> screenLines() const {
    return splitLines(console.transcript());
  }
  std::vector<std::string> fileLines() const {
    return splitLines(file7.text(), "\r\n");
  }

  ScriptedConsole console;
  ConsoleChannel screen{console};
  StringChannel file7{"\r\n"};
  FixedClock clock{"06-15-1997", "14:05:30"};
};

TEST(VerificationReadings, SecondsSeed) {
  const struct {
    const char* time;
    int seed;
  } cases[] = {
      {"14:05:30", 30}, {"00:00:00", 0}, {"23:59:59", 59},
      {"12:34:07", 7},  {"12:34:5x", 0}, {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.seed, secondsSeed(c.time)) << c.time;
}

// Draws r of -1, -0.5, 0 and 0.5 put whole powers of ten into the formulas.
TEST(VerificationReadings, OneReadingPerType) {
  const struct {
    VerificationInputs in;
    float r;
    float reading;
  } cases[] = {
      // Smaller-the-better: the deviation from the ideal value, taken away
      // below the ideal (sign -1) and added above it (sign +1).
      {inputs(SnType::kSmallerTheBetter, -20, 20, 50, -1), -1, 49},
      {inputs(SnType::kSmallerTheBetter, -40, 40, 2, 1), 0.5f, 1002},
      {inputs(SnType::kSmallerTheBetter, 0, 0, 0.5f, -1), 0.25f,
       0.5f},  // |0.5 - 1|
      // Larger-the-better: the value itself.
      {inputs(SnType::kLargerTheBetter, 20, 20), -1, 100},
      {inputs(SnType::kLargerTheBetter, 20, 20), 0.5f, 3.1622777f},
      // Nominal-the-best: the fractional variation above or below the
      // ideal value by the sign of r, and the ideal value itself at r = 0.
      {inputs(SnType::kNominalTheBest, 20, 0, 50, -1), 0.5f, 55},
      {inputs(SnType::kNominalTheBest, 20, 0, 50, -1), -0.5f, 45},
      {inputs(SnType::kNominalTheBest, 20, 20, 50, -1), 0, 50},
      {inputs(SnType::kNominalTheBest, 20, 20, 50, -1), 0.5f,
       51.581139f},  // 50 (1 + 10^-1.5)
      // Mean.
      {inputs(SnType::kMean, 20, 20), -0.5f, 3.1622777f},
      {inputs(SnType::kMean, 40, 0), 0.75f, 100},
  };
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(c.reading, verificationReading(c.in, c.r))
        << "type " << snTypeNumber(c.in.snType) << " r " << c.r;
}

TEST_F(VerificationReadingsTest, BlockOnBothChannels) {
  // u = 0.75, 0.25, 0.5 give r = 0.5, -0.5, 0: 10^3, 10^1, 10^2 for the
  // mean 40 dB disturbed by up to 40 dB.
  ScriptedRandom random({0.75f, 0.25f, 0.5f});
  write(inputs(SnType::kMean, 40, 40), random);
  EXPECT_EQ(std::vector<double>{30}, random.seeds);
  // formatValue8 of each, and two blanks.
  const std::string thousand =
      " 1000   "
      "  ";
  const std::string ten =
      " 10     "
      "  ";
  const std::string hundred =
      " 100    "
      "  ";
  const std::string readings =
      thousand + ten + hundred + thousand + ten + hundred + thousand + ten;
  const std::vector<std::string> expected = {
      kFrame, "  8  (RANDOM) VERIFICATION READINGS ARE GIVEN BELOW ", "",
      readings, kFrame};
  EXPECT_EQ(expected, fileLines());
  // Eight readings of ten characters fill the screen line without a wrap.
  EXPECT_EQ(80u, readings.size());
  EXPECT_EQ(expected, screenLines());
}

TEST_F(VerificationReadingsTest, Headings) {
  ScriptedRandom random({0.5f});
  const struct {
    VerificationInputs in;
    const char* heading;
  } cases[] = {
      {inputs(SnType::kSmallerTheBetter, 20, 0, 0, 1),
       "  8  (RANDOM) VERIFICATION READINGS ARE GIVEN BELOW "},
      {inputs(SnType::kLargerTheBetter, 20, 0),
       "  8  (RANDOM) VERIFICATION READINGS ARE GIVEN BELOW "},
      {inputs(SnType::kMean, 20, 0),
       "  8  (RANDOM) VERIFICATION READINGS ARE GIVEN BELOW "},
      {inputs(SnType::kNominalTheBest, 20, 0, 50, -1, " MM         "),
       "  8  (RANDOM) VERIFICATION READINGS ARE GIVEN FOR IDEAL-VALUE = 50"
       " MM         "},
      {inputs(SnType::kNominalTheBest, 20, 0, 0.25f, -1, " INCH       "),
       "  8  (RANDOM) VERIFICATION READINGS ARE GIVEN FOR IDEAL-VALUE = .25"
       " INCH       "},
  };
  for (const auto& c : cases) {
    StringChannel out{"\r\n"};
    verificationReadings(c.in, screen, out, clock, random);
    std::vector<std::string> lines = splitLines(out.text(), "\r\n");
    ASSERT_EQ(5u, lines.size());
    EXPECT_EQ(c.heading, lines[1]);
  }
}

// With no prediction error every reading is the predicted value, whatever
// the draws; nominal-the-best then lies a fraction f above or below the
// ideal value.
TEST_F(VerificationReadingsTest, NoPredictionErrorGivesThePredictedValue) {
  const struct {
    VerificationInputs in;
    const char* reading;
  } cases[] = {
      {inputs(SnType::kSmallerTheBetter, 20, 0, 10, -1),
       " 9.9      "},  // 10 - 0.1
      {inputs(SnType::kSmallerTheBetter, 20, 0, 10, 1), " 10.1     "},
      {inputs(SnType::kLargerTheBetter, 40, 0), " 100      "},
      {inputs(SnType::kMean, 40, 0), " 100      "},
  };
  for (const auto& c : cases) {
    SplitMix64 random;
    StringChannel out{"\r\n"};
    verificationReadings(c.in, screen, out, clock, random);
    std::string line;
    for (int i = 0; i < 8; ++i) line += c.reading;
    EXPECT_EQ(line, splitLines(out.text(), "\r\n")[3])
        << snTypeNumber(c.in.snType);
  }
  // Seeded with 30, the first four draws are 0.659887, 0.720329, 0.717297
  // and 0.316848: three readings above the ideal value 50, then one below.
  SplitMix64 random;
  write(inputs(SnType::kNominalTheBest, 20, 0, 50, -1), random);
  const std::string above =
      " 55     "
      "  ";
  const std::string below =
      " 45     "
      "  ";
  EXPECT_EQ(0u, fileLines()[3].find(above + above + above + below))
      << fileLines()[3];
}

TEST_F(VerificationReadingsTest, ReseededOnEveryCall) {
  SplitMix64 random;
  write(inputs(SnType::kMean, 40, 20), random);
  write(inputs(SnType::kMean, 40, 20), random);
  std::vector<std::string> lines = fileLines();
  ASSERT_EQ(10u, lines.size());
  EXPECT_EQ(lines[3], lines[8]);

  // Another second, another seed.
  clock.set("06-15-1997", "14:05:31");
  StringChannel later{"\r\n"};
  verificationReadings(inputs(SnType::kMean, 40, 20), screen, later, clock,
                       random);
  EXPECT_NE(lines[3], splitLines(later.text(), "\r\n")[3]);
}

TEST_F(VerificationReadingsTest, FifthTypeHasNoReadings) {
  ScriptedRandom random({0.5f});
  write(inputs(SnType::kFifth, 20, 1), random);
  EXPECT_EQ("", file7.text());
  EXPECT_EQ("", console.transcript());
  EXPECT_TRUE(random.seeds.empty());
}

}  // namespace
