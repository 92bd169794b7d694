#include "analysis/prediction.h"

#include <gtest/gtest.h>

#include "analysis/level_averages.h"
#include "analysis_fixture.h"

namespace {

const std::string kAsterisks = " " + std::string(87, '*');

class PredictionTest : public AnalysisTest {
 protected:
  // OVMEAN -20; the averages at the optimum levels 2, 1 and 3 are -18.5,
  // -19 and -21, and factor D is pooled (level 0, which holds OVMEAN).
  void SetUp() override {
    effects.MEANFACT = {{{},
                         {-20, -22, -18.5f, -20},
                         {-20, -19, -20.5f, -20.5f},
                         {-20, -21.5f, -22, -21},
                         {-20, -20, -20, -20}}};
    anova.OVMEAN = -20;
    anova.OPTLEVEL = {0, 2, 1, 3, 0};
    anova.POOLED[4] = true;
    anova.POOLDONE = true;
    anova.NUNPOOLED = 3;
    anova.MEANSQERR = 0.5f;
  }
  FactorEffects effects = startingEffects();
  AnovaResult anova;
};

TEST_F(PredictionTest, OptimumLevelsAndPredictedRatio) {
  runPrediction(fourFactorPlan(), effects, anova, screen, reports);
  EXPECT_EQ("A2 B1 C3 D0", anova.OPTLEVELTEXT);
  EXPECT_EQ(-18.5f, anova.OPTSN);  // -20 + 1.5 + 1 - 1 + 0
  // Three unpooled factors: NEFF 9/7, and 2 x sqrt((7/9 + 1/4) x 0.5) =
  // 1.4337.
  EXPECT_FLOAT_EQ(9.0f / 7, anova.NEFF);
  EXPECT_NEAR(1.4337f, anova.PREDERR, 5e-5);

  // 28 characters of lead text and four per factor put the note's blank at
  // column 46.
  const std::vector<std::string> file9 = {
      "     OPTIMUM  LEVELS  --->  A 2 B 1 C 3 D 0   ===> 0 LEVEL INDICATES "
      "POOLED FACTOR",
      "     OPTIMUM S/N RATIO =-18.5  (dB)^2",
      " STANDARD DEVIATION OF PREDICTION ERROR = + -  1.433 (dB)",
      " ",
  };
  EXPECT_EQ(file9, reportFile(9));
  const std::vector<std::string> file7 = {
      "",
      "",
      "",
      kAsterisks,
      "     OPTIMUM  LEVELS  --->   A 2 B 1 C 3 D 0 ",
      std::string(49, ' ') + " 0 LEVEL INDICATES POOLED FACTOR",
      kAsterisks,
      "",
      "",
      " STANDARD DEVIATION OF PREDICTION ERROR = + -  1.433 (dB)",
      std::string(42, ' ') + "***************",
      " ",
  };
  EXPECT_EQ(file7, reportFile(7));
  EXPECT_EQ(std::vector<std::string>{" STANDARD DEVIATION OF PREDICTION "
                                     "ERROR = + -  1.433 (dB)"},
            consoleLines());
}

// OVMEAN 29.4 and the optimum averages 32.9, 32.4 and 30.1 (D pooled): by
// hand 29.4 + 3.5 + 3 + .7 + 0 = 36.6. In single precision each difference
// keeps the representation error of its average (3.500002, 3.000002,
// .7000008). Added to OVMEAN one at a time, the sum is the single nearest
// 32.9, then 35.9, then 36.6, printed 36.6; summing the differences first
// (7.200005) and adding OVMEAN last gives 36.600006, printed 36.60001.
TEST_F(PredictionTest, OptimumSummedFromTheOverallMean) {
  effects.MEANFACT = {{{},
                       {29.4f, 26.1f, 29.2f, 32.9f},
                       {29.4f, 32.4f, 27.0f, 28.8f},
                       {29.4f, 29.0f, 29.1f, 30.1f},
                       {29.4f, 29.4f, 29.4f, 29.4f}}};
  anova.OVMEAN = 29.4f;
  anova.OPTLEVEL = {0, 3, 1, 3, 0};
  runPrediction(fourFactorPlan(), effects, anova, screen, reports);
  EXPECT_EQ("     OPTIMUM S/N RATIO = 36.6  (dB)^2", reportFile(9)[1]);
  // A settings pass at the optimum levels predicts the same value.
  EXPECT_EQ(anova.OPTSN, predictedSnRatio(effects, anova.OVMEAN, 4,
                                          {0, 3, 1, 3, 0}));
}

TEST(PredictedSnRatio, AddsEachFactorsDifference) {
  // Level averages around an overall mean of 20 dB; level 0 holds the mean.
  FactorEffects effects;
  effects.MEANFACT[1] = {20, 40, 0, 30};
  effects.MEANFACT[2] = {20, 26, 14, 20};
  effects.MEANFACT[3] = {20, 21, 19, 20};
  effects.MEANFACT[4] = {20, 25, 15, 20};
  const struct {
    int factorCount;
    FactorLevels levels;
    float sn;
  } cases[] = {
      {4, {0, 0, 0, 0, 0}, 20},   // every factor at the overall mean
      {4, {0, 1, 1, 1, 1}, 52},   // 20 + 20 + 6 + 1 + 5
      {4, {0, 2, 2, 2, 2}, -12},  // 20 - 20 - 6 - 1 - 5
      {4, {0, 3, 0, 0, 0}, 30},
      {3, {0, 1, 1, 1, 1}, 47},  // a fourth slot without a factor adds nothing
  };
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(c.sn, predictedSnRatio(effects, 20, c.factorCount,
                                           c.levels));
}

// Three factors with one pooled: the optimum line is padded with blanks
// from column 41 to 45 before the note.
TEST_F(PredictionTest, ThreeFactorsOnePooled) {
  anova.OPTLEVEL = {0, 2, 1, 0, 0};
  anova.NUNPOOLED = 2;
  runPrediction(threeFactorPlan(), effects, anova, screen, reports);
  EXPECT_EQ("A2 B1 C0", anova.OPTLEVELTEXT);
  EXPECT_EQ(-17.5f, anova.OPTSN);
  EXPECT_EQ(
      "     OPTIMUM  LEVELS  --->  A 2 B 1 C 0       ===> 0 LEVEL INDICATES "
      "POOLED FACTOR",
      reportFile(9)[0]);
  // NEFF 1.8 and MEANSQERR 0.5: 2 x sqrt(0.40278) = 1.2693, as a ratio
  // 10^(1.2693 / 20) = 1.1574.
  EXPECT_FLOAT_EQ(1.8f, anova.NEFF);
  EXPECT_NEAR(1.2693f, anova.PREDERR, 5e-5);
  EXPECT_NEAR(1.1574f, anova.PREDERRRATIO, 5e-5);
  EXPECT_EQ(std::vector<std::string>{" STANDARD DEVIATION OF PREDICTION "
                                     "ERROR = + -  1.269 (dB)"},
            consoleLines());
}

// Without pooling the file-9 line ends after the last level; file 7 keeps
// its note on level 0 all the same.
TEST_F(PredictionTest, NoFactorPooled) {
  anova.OPTLEVEL = {0, 2, 1, 3, 1};
  anova.POOLED = {};
  anova.POOLDONE = false;
  anova.NUNPOOLED = 4;
  runPrediction(fourFactorPlan(), effects, anova, screen, reports);
  EXPECT_EQ("A2 B1 C3 D1", anova.OPTLEVELTEXT);
  EXPECT_EQ(1.0f, anova.NEFF);
  EXPECT_EQ("     OPTIMUM  LEVELS  --->  A 2 B 1 C 3 D 1 ", reportFile(9)[0]);
  EXPECT_EQ(std::string(49, ' ') + " 0 LEVEL INDICATES POOLED FACTOR",
            reportFile(7)[5]);
}

// NEFF = 9 / (1 + 2 x NUNPOOLED) with three experiments per level.
TEST_F(PredictionTest, EffectiveReplications) {
  const struct {
    int16_t NUNPOOLED;
    float NEFF;
  } cases[] = {{4, 1}, {3, 9.0f / 7}, {2, 1.8f}, {1, 3}};
  for (const auto& c : cases) {
    anova.NUNPOOLED = c.NUNPOOLED;
    EXPECT_FLOAT_EQ(c.NEFF,
                    predictOptimum(fourFactorPlan(), effects, anova).NEFF)
        << c.NUNPOOLED;
  }
}

TEST_F(PredictionTest, NoErrorNoSpread) {
  anova.MEANSQERR = 0;
  runPrediction(fourFactorPlan(), effects, anova, screen, reports);
  EXPECT_EQ(0.0f, anova.PREDERR);
  EXPECT_EQ(1.0f, anova.PREDERRRATIO);
  EXPECT_EQ(std::vector<std::string>{" STANDARD DEVIATION OF PREDICTION "
                                     "ERROR = + -  0     (dB)"},
            consoleLines());
}

}  // namespace
