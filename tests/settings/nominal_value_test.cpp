#include "settings/nominal_value.h"

#include <gtest/gtest.h>

#include "analysis/sn_types.h"
#include "driver/settings_dialogue.h"
#include "report/channel.h"
#include "report/console_channel.h"
#include "settings/scripted_random.h"
#include "support/fake_platform.h"

namespace {

// The nominal value needs no judged pass, and it is the one each pass's
// report gives: for every type and both sides of the ideal value. The S/N
// ratios 0, 20 and -20 dB stand for the powers of ten 1, 10 and 0.1, so the
// values by hand are exact; -1.93 dB is the example's nominal settings.
TEST(NominalValue, TheValueEveryPassReportsForTheNominalSettings) {
  const struct {
    SnType type;
    float YIDEAL, YMAX, YMIN, sn;
    float byHand;
  } cases[] = {
      {SnType::kSmallerTheBetter, 10, 9, 1, 0,
       9},  // values below the ideal: 10 - 1
      {SnType::kSmallerTheBetter, 0, 3.03f, 1.03f, -20,
       10},  // above it: 0 + 10
      {SnType::kSmallerTheBetter, 0, 3.03f, 1.03f, -1.9316676f, 1.2491f},
      {SnType::kLargerTheBetter, 0, 90, 40, 20, 10},
      {SnType::kNominalTheBest, 0, 49.8f, 29.3f, 20, 0.1f},
      {SnType::kMean, 0, 90, 40, 20, 10},
  };
  for (const auto& c : cases) {
    SettingsPrediction p;
    p.snType = c.type;
    p.YIDEAL = c.YIDEAL;
    p.YMAX = c.YMAX;
    p.YMIN = c.YMIN;
    p.snNominal = c.sn;
    p.snSettings = 3;
    const std::optional<float> value = nominalValue(p);
    ASSERT_TRUE(value) << snTypeNumber(c.type);
    EXPECT_NEAR(c.byHand, *value, 5e-5f * c.byHand) << snTypeNumber(c.type);

    ScriptedConsole console;
    ConsoleChannel screen{console};
    StringChannel file7{"\r\n"};
    FixedClock clock;
    ScriptedRandom random{{0.75f}};
    EXPECT_EQ(predictForSettings(p, screen, file7, clock, random).nominalValue,
              *value)
        << snTypeNumber(c.type) << " " << c.sn;
  }
  SettingsPrediction fifth;
  fifth.snType = SnType::kFifth;
  EXPECT_FALSE(nominalValue(fifth));
}

}  // namespace
