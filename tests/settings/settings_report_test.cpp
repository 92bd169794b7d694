#include "settings/settings_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "analysis/sn_types.h"
#include "driver/settings_dialogue.h"
#include "report/channel.h"
#include "report/console_channel.h"
#include "settings/scripted_random.h"
#include "support/fake_platform.h"

namespace {

using Lines = std::vector<std::string>;

const std::string kFrame = " " + std::string(77, '*');
const std::string kBelow =
    "  8  (RANDOM) VERIFICATION READINGS ARE GIVEN BELOW ";

// The readings block of eight equal readings.
Lines readingsBlock(const std::string& heading, const std::string& reading) {
  std::string line;
  for (int i = 0; i < 8; ++i) line += reading + "  ";
  return {kFrame, heading, "", line, kFrame};
}

Lines joined(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The S/N ratios 0, 20 and 40 dB stand for the powers of ten 1, 10 and 100
// (or their inverses), so that every value below is exact. A prediction
// error ratio of 2 halves and doubles the judged value for the range; the
// prediction error itself is 0, so that all eight readings are the judged
// value.
// The values of a pass from the prediction and the draws alone. The S/N
// ratios 0, 20 and 40 dB stand for the powers of ten 1, 10 and 100 (or
// their inverses); a prediction error ratio of 2 halves and doubles the
// judged value for the range; a prediction error of 0 makes every reading
// the judged value (nominal-the-best: the ideal value plus or minus its
// fractional variation, on the side of the draw).
TEST(SettingsOutcome, ValuesOfEveryTypeByHand) {
  const struct {
    SnType type;
    float snNominal, snSettings, OVMEAN;
    SettingsOutcome want;
  } cases[] = {
      // Below the ideal 10: deviations 10 and 1 from it.
      {SnType::kSmallerTheBetter,
       -20,
       0,
       -20,
       {true, 0, 9, 8, 9.5f, 9, 0, {9, 9}}},
      {SnType::kLargerTheBetter,
       20,
       40,
       0,
       {true, 10, 100, 50, 200, 90, 1, {100, 100}}},
      {SnType::kNominalTheBest,
       0,
       20,
       20,
       {true, 1, 0.1f, 0.05f, 0.2f, 10, 0.1f, {55, 45}}},
      {SnType::kMean, 0, 20, 40, {true, 1, 10, 5, 20, 9, 100, {10, 10}}},
      {SnType::kFifth, 0, 20, 40, {false, 0, 0, 0, 0, 0, 0, {}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("type " + std::to_string(snTypeNumber(c.type)));
    SettingsPrediction p;
    p.snType = c.type;
    p.YIDEAL = 10;
    p.YMAX = 8;
    p.YIDEALFILE = 50;
    p.snNominal = c.snNominal;
    p.snSettings = c.snSettings;
    p.OVMEAN = c.OVMEAN;
    p.PREDERRRATIO = 2;
    p.PREDERR = 0;
    const SettingsOutcome o = settingsOutcome(p, {0.75f, 0.25f});
    EXPECT_EQ(c.want.reported, o.reported);
    EXPECT_FLOAT_EQ(c.want.nominalValue, o.nominalValue);
    EXPECT_FLOAT_EQ(c.want.settingsValue, o.settingsValue);
    EXPECT_FLOAT_EQ(c.want.rangeLow, o.rangeLow);
    EXPECT_FLOAT_EQ(c.want.rangeHigh, o.rangeHigh);
    EXPECT_FLOAT_EQ(c.want.improvement, o.improvement);
    EXPECT_FLOAT_EQ(c.want.overallMeanValue, o.overallMeanValue);
    ASSERT_EQ(c.want.readings.size(), o.readings.size());
    for (size_t i = 0; i < o.readings.size(); ++i)
      EXPECT_FLOAT_EQ(c.want.readings[i], o.readings[i]);
  }
}

// Smaller-the-better draws its readings on the side of the measured
// values; nominal-the-best about the file's ideal value, in its units.
TEST(SettingsOutcome, ReadingsInputsFollowTheType) {
  SettingsPrediction p;
  p.YIDEAL = 10;
  p.YIDEALFILE = 50;
  p.QCUNITS = " MM";
  p.snType = SnType::kSmallerTheBetter;
  p.YMAX = 12;
  EXPECT_EQ(1.0f, readingsInputs(p).sign);
  EXPECT_EQ(10.0f, readingsInputs(p).ideal);
  p.YMAX = 10;
  EXPECT_EQ(-1.0f, readingsInputs(p).sign);
  p.snType = SnType::kNominalTheBest;
  EXPECT_EQ(-1.0f, readingsInputs(p).sign);
  EXPECT_EQ(50.0f, readingsInputs(p).ideal);
  EXPECT_EQ(" MM", readingsInputs(p).units);
  p.snType = SnType::kLargerTheBetter;
  EXPECT_EQ(0.0f, readingsInputs(p).ideal);
  EXPECT_EQ("", readingsInputs(p).units);
}

class SettingsReportTest : public ::testing::Test {
 protected:
  SettingsPrediction prediction(SnType type, const std::string& Q,
                                const std::string& U) {
    SettingsPrediction p;
    p.snType = type;
    p.QCNAME = Q;
    p.QCUNITS = U;
    p.PREDERRRATIO = 2;
    p.PREDERR = 0;
    return p;
  }
  void report(const SettingsPrediction& p) {
    predictForSettings(p, screen, file7, clock, random);
  }
  Lines screenLines() const { return splitLines(console.transcript()); }
  Lines fileLines() const { return splitLines(file7.text(), "\r\n"); }

  ScriptedConsole console;
  ConsoleChannel screen{console};
  StringChannel file7{"\r\n"};
  FixedClock clock;
  ScriptedRandom random{{0.75f}};
};

TEST_F(SettingsReportTest, SmallerTheBetterBelowTheIdealValue) {
  const std::string Q = "  SHRINKAGE ";
  const std::string U = " PERCENT    ";
  SettingsPrediction p = prediction(SnType::kSmallerTheBetter, Q, U);
  p.YIDEAL = 10;  // all values at or below it
  p.YMAX = 9;
  p.YMIN = 1;
  p.snNominal = 0;    // deviation 1: the value 9
  p.snSettings = 20;  // deviation 0.1: the value 9.9
  p.OVMEAN = 0;       // mean value 10 - 1
  report(p);
  const std::string range = "        RANGE ==> ( " + std::string(" 9.8    ") +
                            " -TO-" + " 9.95   " + " ) ";
  const std::string improvement =
      " IMPROVEMENT = OPTIMUM-NOMINAL = " + std::string("    0.90");
  const std::string mean = " MEAN " + Q + " =" + "    9.00" + U;
  EXPECT_EQ(joined({{Q + " FOR NOMINAL = " + " 9      " + U,
                     Q + " FOR OPTIMUM = " + " 9.9    " + U, range, ""},
                    readingsBlock(kBelow, " 9.9    "),
                    {improvement + U, "", mean}}),
            screenLines());
  EXPECT_EQ(
      joined({{" " + Q + " FOR NOMINAL = " + " 9      " + " " + U,
               " " + Q + " PREDICTION FOR OPTIMUM = " + " 9.9    " + " " + U,
               range, ""},
              readingsBlock(kBelow, " 9.9    "),
              {improvement + " " + U, "", mean}}),
      fileLines());
}

TEST_F(SettingsReportTest, SmallerTheBetterAboveTheIdealValue) {
  const std::string Q = "  SHRINKAGE ";
  const std::string U = " PERCENT    ";
  SettingsPrediction p = prediction(SnType::kSmallerTheBetter, Q, U);
  p.YIDEAL = 0;  // all values at or above it
  p.YMAX = 2;
  p.YMIN = 0.5f;
  p.snNominal = 0;
  p.snSettings = 20;
  p.OVMEAN = 0;
  report(p);
  Lines lines = fileLines();
  ASSERT_EQ(12u, lines.size());
  EXPECT_EQ(" " + Q + " FOR NOMINAL = " + " 1      " + " " + U, lines[0]);
  EXPECT_EQ(" " + Q + " PREDICTION FOR OPTIMUM = " + " .1     " + " " + U,
            lines[1]);
  EXPECT_EQ("        RANGE ==> (  .05     -TO- .2      ) ", lines[2]);
  EXPECT_EQ(readingsBlock(kBelow, " .1     ")[3], lines[7]);
  EXPECT_EQ(" IMPROVEMENT = NOMINAL-OPTIMUM =     0.90  PERCENT    ", lines[9]);
  EXPECT_EQ(" MEAN   SHRINKAGE  =    1.00 PERCENT    ", lines[11]);
}

// Which side of the ideal value the measured values lay decides the
// improvement label; on the bound both hold and the lower side is taken.
TEST_F(SettingsReportTest, SmallerTheBetterSides) {
  const struct {
    float ideal, ymax, ymin, snNominal, snSettings;
    const char* improvement;
  } cases[] = {
      {10, 9, 1, 0, 20, " IMPROVEMENT = OPTIMUM-NOMINAL =     0.90"},
      {0, 2, 0.5f, 0, 20, " IMPROVEMENT = NOMINAL-OPTIMUM =     0.90"},
      {5, 5, 5, 0, 20, " IMPROVEMENT = OPTIMUM-NOMINAL =     0.90"},
      {5, 5, 3, 0, 20, " IMPROVEMENT = OPTIMUM-NOMINAL =     0.90"},
      {3, 5, 3, 0, 20, " IMPROVEMENT = NOMINAL-OPTIMUM =     0.90"},
      // The same S/N ratio for both settings: no improvement.
      {10, 9, 1, 12.5f, 12.5f, " IMPROVEMENT = OPTIMUM-NOMINAL =     0.00"},
  };
  for (const auto& c : cases) {
    SettingsPrediction p =
        prediction(SnType::kSmallerTheBetter, "  SHRINKAGE ", " PERCENT    ");
    p.YIDEAL = c.ideal;
    p.YMAX = c.ymax;
    p.YMIN = c.ymin;
    p.snNominal = c.snNominal;
    p.snSettings = c.snSettings;
    StringChannel out{"\r\n"};
    predictForSettings(p, screen, out, clock, random);
    EXPECT_EQ(std::string(c.improvement) + "  PERCENT    ",
              splitLines(out.text(), "\r\n")[9])
        << c.ideal << " " << c.ymax << " " << c.ymin;
  }
}

TEST_F(SettingsReportTest, LargerTheBetter) {
  const std::string Q = "  STRENGTH  ";
  const std::string U = " NEWTON     ";
  SettingsPrediction p = prediction(SnType::kLargerTheBetter, Q, U);
  p.snNominal = 20;   // 10
  p.snSettings = 40;  // 100
  p.OVMEAN = 0;       // 1
  report(p);
  const std::string improvement =
      " IMPROVEMENT = OPTIMUM-NOMINAL = " + std::string("   90.00");
  // The screen shows the nominal value through formatValue8 and the range
  // on a line of its own.
  EXPECT_EQ(
      joined({{Q + " FOR NOMINAL = " + " 10     " + U,
               Q + " FOR OPTIMUM = " + " 100    " + U,
               "            RANGE ==> (  50      -TO- 200     ) ", ""},
              readingsBlock(kBelow, " 100    "),
              {improvement + U, "", " MEAN " + Q + " =" + "    1.00" + U}}),
      screenLines());
  // The file puts the nominal value through "#####.##" and the range on the
  // optimum line.
  EXPECT_EQ(
      joined({{" " + Q + " FOR NOMINAL = " + "   10.00" + " " + U,
               " " + Q + " FOR OPTIMUM = " + " 100    " + U + " RANGE ==> ( " +
                   " 50     " + " -TO-" + " 200    " + " ) " + " " + U,
               ""},
              readingsBlock(kBelow, " 100    "),
              {improvement + " " + U, "",
               " MEAN " + Q + " =" + "    1.00" + " " + U}}),
      fileLines());
}

TEST_F(SettingsReportTest, NominalTheBest) {
  const std::string Q = "  DIAMETER  ";
  const std::string U = " MM         ";
  const std::string R = "  stdev/u RATIO";
  SettingsPrediction p = prediction(SnType::kNominalTheBest, Q, U);
  EXPECT_EQ(R, p.ratioLabel);
  p.YIDEALFILE = 50;
  p.snNominal = 20;   // fractional variation 0.1
  p.snSettings = 40;  // 0.01, ten times smaller
  p.OVMEAN = 20;      // the nominal levels all at the overall mean
  report(p);
  const std::string range = std::string(31, ' ') + "RANGE ==> ( " + " .005   " +
                            " -TO-" + " .02    " + " ) ";
  const std::string heading =
      "  8  (RANDOM) VERIFICATION READINGS ARE GIVEN FOR IDEAL-VALUE = 50" + U;
  const std::string improvement =
      " IMPROVEMENT IN RATIO = OPTIMUM / NOMINAL = " +
      std::string("     10.00");
  const std::string mean = " MEAN FRACTIONAL VARIATION IN " + Q + " =";
  // Draws above one half: readings 1 % above the ideal value.
  EXPECT_EQ(
      joined({{Q + " FRACTIONAL VARIATION FOR NOMINAL = " + " .1     " + R,
               Q + " FRACTIONAL VARIATION FOR OPTIMUM = " + " .01    " + R,
               range, ""},
              readingsBlock(heading, " 50.5   "),
              {improvement + " TIMES ", "", mean + " 0.1000000" + R}}),
      screenLines());
  EXPECT_EQ(
      joined(
          {{" " + Q + " FRACTIONAL VARIATION FOR NOMINAL = " + " 0.1000000" +
                " " + R,
            " " + Q + " FRACTIONAL VARIATION FOR OPTIMUM = " + " .01    " + R,
            range, ""},
           readingsBlock(heading, " 50.5   "),
           {" " + improvement + " " + " TIMES ", " ",
            " " + mean + " 0.1000000" + " " + R}}),
      fileLines());
}

TEST_F(SettingsReportTest, NominalTheBestImprovementThroughItsMask) {
  // Fractional variations 0.2 and 0.05: four times smaller.
  SettingsPrediction p =
      prediction(SnType::kNominalTheBest, "  DIAMETER  ", " MM         ");
  p.snNominal = 13.979400f;   // -20 log10(0.2)
  p.snSettings = 26.020600f;  // -20 log10(0.05)
  report(p);
  EXPECT_EQ(" IMPROVEMENT IN RATIO = OPTIMUM / NOMINAL =       4.00 TIMES ",
            screenLines()[9]);
}

TEST_F(SettingsReportTest, Mean) {
  const std::string Q = "  WEIGHT    ";
  const std::string U = " G/M2       ";
  SettingsPrediction p = prediction(SnType::kMean, Q, U);
  p.snNominal = 20;   // 10
  p.snSettings = 40;  // 100
  p.OVMEAN = 0;       // 1
  report(p);
  const std::string range = "        RANGE ==> (  50      -TO- 200     ) ";
  const std::string increase =
      " INCREASE = OPTIMUM-NOMINAL = " + std::string(" 90     ") + " " + U;
  EXPECT_EQ(joined({{Q + " FOR NOMINAL = " + "   10.00" + U,
                     Q + " FOR OPTIMUM = " + " 100    " + U, range, ""},
                    readingsBlock(kBelow, " 100    "),
                    {"", increase, "", " MEAN " + Q + " =" + " 1      " + U}}),
            screenLines());
  EXPECT_EQ(
      joined({{" " + Q + " FOR NOMINAL = " + "   10.00" + " " + U,
               " " + Q + " FOR OPTIMUM = " + " 100    " + U, range, " "},
              readingsBlock(kBelow, " 100    "),
              {" " + increase, " ",
               " " + std::string(" MEAN ") + Q + " =" + " 1      " + " " + U}}),
      fileLines());
}

TEST_F(SettingsReportTest, FifthTypeWritesNothing) {
  SettingsPrediction p =
      prediction(SnType::kFifth, "  THING     ", " UNIT       ");
  p.snNominal = 10;
  p.snSettings = 20;
  report(p);
  EXPECT_EQ("", console.transcript());
  EXPECT_EQ("", file7.text());
  EXPECT_TRUE(random.seeds.empty());
}

// S/N ratios far out of range overflow single precision: the fields fill
// with asterisks and the report is written to its end.
TEST_F(SettingsReportTest, OverflowShowsAsterisks) {
  const struct {
    SnType type;
    float snNominal, snSettings;
  } cases[] = {
      {SnType::kSmallerTheBetter, 0, -1000},  // a deviation of 10^50
      {SnType::kLargerTheBetter, 0, 1000},    // 1 / 0
      {SnType::kNominalTheBest, 0,
       1000},  // a variation of 0: an improvement without end
      {SnType::kNominalTheBest, -1000, -1000},  // infinity over infinity
      {SnType::kMean, 0, 1000},
  };
  for (const auto& c : cases) {
    SettingsPrediction p = prediction(c.type, "  THING     ", " UNIT       ");
    p.YIDEAL = 1;
    p.YMAX = 1;
    p.YMIN = 0;
    p.YIDEALFILE = 1;
    p.PREDERR = 3;
    p.snNominal = c.snNominal;
    p.snSettings = c.snSettings;
    ScriptedConsole quiet;
    ConsoleChannel shown{quiet};
    StringChannel out{"\r\n"};
    predictForSettings(p, shown, out, clock, random);
    for (std::string text : {quiet.transcript(), out.text()}) {
      EXPECT_NE(std::string::npos, text.find("********"))
          << snTypeNumber(c.type);
      std::transform(text.begin(), text.end(), text.begin(),
                     [](unsigned char ch) { return std::tolower(ch); });
      EXPECT_EQ(std::string::npos, text.find("inf")) << snTypeNumber(c.type);
      EXPECT_EQ(std::string::npos, text.find("nan")) << snTypeNumber(c.type);
    }
    EXPECT_NE(std::string::npos, out.text().find(" MEAN"))
        << snTypeNumber(c.type);
  }
}

}  // namespace
