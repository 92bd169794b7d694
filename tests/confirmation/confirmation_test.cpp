// The judgement of confirmation runs: their S/N ratios, the effective
// number of replications of the settings, the confirmation interval with
// the F quantile, and the verdict.

#include "confirmation/confirmation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/analysis_fixture.h"
#include "analysis/sn_types.h"

namespace {

// An analysis whose factor effects are all 0 (so that every prediction is
// OVMEAN) with the example's error after pooling: fe = 2, Ve = 2.0229537,
// D pooled, the optimum A2 B1 C2 D0.
struct FlatAnalysis {
  ExperimentPlan plan = fourFactorPlan();
  MeasuredData data;
  FactorEffects effects;
  AnovaResult anova;
  FlatAnalysis() {
    data.NOBS = 4;
    data.YMAX = 3.03f;
    data.YMIN = 1.03f;
    anova.OVMEAN = -0.43166733f;
    for (auto& levels : effects.MEANFACT) levels.fill(anova.OVMEAN);
    anova.DOFERR = 2;
    anova.MEANSQERR = 2.0229537f;
    anova.POOLED[4] = true;
    anova.OPTLEVEL = {0, 2, 1, 2, 0};
  }
  Confirmation confirm(const std::vector<std::vector<float>>& runs,
                       FactorLevels levels = {0, 2, 1, 2, 0}) const {
    std::vector<ConfirmationLine> lines;
    for (size_t k = 0; k < runs.size(); ++k)
      lines.push_back({static_cast<int>(k + 1), runs[k]});
    return confirmSettings(plan, data, SnType::kSmallerTheBetter, effects,
                           anova, levels, lines);
  }
};

TEST(Confirmation, RatiosAsTheExperimentsRunsHaveThem) {
  struct Case {
    std::vector<float> values;
    float YIDEAL;
    SnType type;
    float sn;  // NaN: undefined
  };
  const float undefined = std::nanf("");
  const Case cases[] = {
      {{1, 2, 3}, 0, SnType::kSmallerTheBetter, -6.690068f},
      // Deviations from the ideal value for smaller-the-better.
      {{11, 12, 13}, 10, SnType::kSmallerTheBetter, -6.690068f},
      {{2, 4}, 0, SnType::kLargerTheBetter, 8.061800f},
      {{9, 10, 11}, 0, SnType::kNominalTheBest, 20},
      {{9, 10, 11}, 0, SnType::kMean, 20},
      {{10, 10}, 10, SnType::kSmallerTheBetter, undefined},
      {{2, 0}, 0, SnType::kLargerTheBetter, undefined},
      {{5}, 0, SnType::kNominalTheBest, undefined},
      {{4, 4}, 0, SnType::kNominalTheBest, undefined},
  };
  for (const Case& c : cases) {
    const ConfirmationRatio ratio = confirmationRatio(c.values, c.YIDEAL, c.type);
    if (std::isnan(c.sn)) {
      EXPECT_NE("", ratio.undefined) << snTypeNumber(c.type);
    } else {
      EXPECT_EQ("", ratio.undefined) << snTypeNumber(c.type);
      EXPECT_NEAR(c.sn, ratio.snRatio, 1e-5) << snTypeNumber(c.type);
    }
  }
}

TEST(Confirmation, EffectiveReplicationsOfTheSettings) {
  const FlatAnalysis a;
  struct Case {
    FactorLevels levels;
    float neff;
  };
  // 1/9 + 2/9 for every factor at a level and not pooled (D is pooled).
  const Case cases[] = {
      {{0, 2, 1, 2, 0}, 9.0f / 7},
      {{0, 2, 1, 2, 3}, 9.0f / 7},
      {{0, 1, 0, 0, 0}, 3},
      {{0, 0, 0, 0, 0}, 9},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(c.neff, effectiveReplications(4, c.levels, a.effects,
                                                  a.anova));
  AnovaResult nonePooled = a.anova;
  nonePooled.POOLED = {};
  EXPECT_FLOAT_EQ(1, effectiveReplications(4, {0, 1, 1, 1, 1}, a.effects,
                                           nonePooled));
}

TEST(Confirmation, TheIntervalOfFourRunsAndOfOne) {
  const FlatAnalysis a;
  // S/N near -0.43 dB four times: inside +-sqrt(18.5128 x Ve x (7/9 + 1/4)).
  const Confirmation four = a.confirm({{1.05f, 1.04f, 1.06f, 1.05f},
                                       {1.04f, 1.05f, 1.05f, 1.06f},
                                       {1.05f, 1.05f, 1.04f, 1.06f},
                                       {1.06f, 1.04f, 1.05f, 1.05f}});
  EXPECT_EQ("A2 B1 C2 D0", four.levelText);
  EXPECT_TRUE(four.atOptimum);
  EXPECT_NEAR(18.5128, four.fQuantile, 1e-4);
  EXPECT_FLOAT_EQ(9.0f / 7, four.NEFF);
  EXPECT_NEAR(6.204, four.halfWidth, 5e-4);
  EXPECT_NEAR(-0.42398, four.averageSnRatio, 1e-4);
  EXPECT_FLOAT_EQ(1.05f, four.runs[0].mean);
  // The reports' band: 2 sqrt(Ve (7/9 + 1/4)).
  EXPECT_NEAR(2.88385, four.band, 1e-4);
  EXPECT_EQ(ConfirmationVerdict::kConfirmed, four.verdict);
  EXPECT_STREQ("confirmed", verdictName(four.verdict));

  // Run 3 of the example once: S/N -9.38, below -0.43 - 8.160.
  const Confirmation one = a.confirm({{3.03f, 2.91f, 2.93f, 2.90f}});
  EXPECT_NEAR(8.160, one.halfWidth, 5e-4);
  EXPECT_NEAR(-9.3757, one.averageSnRatio, 1e-3);
  EXPECT_EQ(ConfirmationVerdict::kNotConfirmed, one.verdict);
  EXPECT_STREQ("not confirmed", verdictName(one.verdict));
}

TEST(Confirmation, OtherSettingsAndNoErrorDegreesOfFreedom) {
  FlatAnalysis a;
  const Confirmation other =
      a.confirm({{1.05f, 1.04f, 1.06f, 1.05f}}, {0, 1, 0, 0, 0});
  EXPECT_FALSE(other.atOptimum);
  EXPECT_EQ("A1 B0 C0 D0", other.levelText);
  EXPECT_FLOAT_EQ(3, other.NEFF);
  // sqrt(18.5128 x Ve x (1/3 + 1)).
  EXPECT_NEAR(std::sqrt(18.5128 * 2.0229537 * (1.0 / 3 + 1)), other.halfWidth,
              1e-3);

  a.anova.DOFERR = 0;
  a.anova.MEANSQERR = 1e-9f;
  const Confirmation none = a.confirm({{1.05f, 1.04f, 1.06f, 1.05f}});
  EXPECT_EQ(ConfirmationVerdict::kCannotBeJudged, none.verdict);
  EXPECT_STREQ("cannot be judged", verdictName(none.verdict));
  EXPECT_NE(std::string::npos, none.reason.find("no degrees of freedom"));
  EXPECT_TRUE(std::isnan(none.halfWidth));
  EXPECT_TRUE(std::isnan(none.band));
  EXPECT_TRUE(std::isnan(none.fQuantile));
}

}  // namespace
