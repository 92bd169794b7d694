/*
 * Checks the step from nine signal-to-noise ratios to the average of each factor level, first
 * through levelAverage alone, then through computeLevelAverages, which fills the whole MEANFACT
 * table by the L9 layout. The second half covers dummy levels: two levels of a factor that share
 * one setting take a common average, the factor loses a degree of freedom, and a note goes to the
 * console and to report file 8. Experiments, factors and levels count from 1, so index 0 of the
 * arrays is never an experiment or a level.
 */
#include "analysis/level_averages.h"

#include <gtest/gtest.h>

#include "analysis_fixture.h"

namespace {

// The averages are cut to two decimals towards minus infinity, with the
// hundredfold mean rounded to single precision first.
TEST(LevelAverages, LevelAverageRoundsDownToTwoDecimals) {
  // The averages are compared exactly, so each expected literal must be the very float that
  // levelAverage returns. For {-0.001, 0, 0} the hundredfold mean is about -0.033, which goes down
  // to -1 and gives -0.01, where cutting towards zero would give 0.
  const struct {
    std::array<float, 3> values;
    float average;
  } cases[] = {
      {{-10.001f, -10.002f, -10.004f}, -10.01f},  // mean -10.00233
      {{1, 2, 4}, 2.33f},                         // mean 2.3333
      {{12.345f, 12.345f, 12.345f}, 12.34f},
      {{-12.345f, -12.345f, -12.345f}, -12.35f},
      // 0.29 x 100 is 28.9999992 exactly but 29 in single precision.
      {{0.29f, 0.29f, 0.29f}, 0.29f},
      {{-0.001f, 0, 0}, -0.01f},
      {{5, 5, 5}, 5.0f},
  };
  for (const auto& c : cases) {
    // The slots outside 2, 5 and 7 stay zero, so reading a wrong experiment would shift the mean.
    SnRatios values{};
    values[2] = c.values[0];
    values[5] = c.values[1];
    values[7] = c.values[2];
    EXPECT_EQ(c.average, levelAverage(values, {2, 5, 7}, 3))
        << c.values[0] << " " << c.values[1] << " " << c.values[2];
  }
}

TEST(LevelAverages, CountTakesTheFirstListedExperiments) {
  // With a count of 2 only experiments 2 and 3 enter, (2 + 3) / 2 = 2.5. Were the third listed one
  // taken too, its 100 would lift the mean to 35.
  const SnRatios values = ratiosOf({1, 2, 3, 4, 100, 0, 0, 0, 0});
  EXPECT_EQ(2.5f, levelAverage(values, {2, 3, 5}, 2));
}

// Every cell of the L9 averages its own three experiments: with ratios
// that are powers of two, each sum names the experiments it took.
TEST(LevelAverages, CellsFollowTheL9) {
  SnRatios SNTCVALUE{};
  // The factor 3 cancels the division by three: experiments 1, 2 and 3 hold 6, 12 and 24, whose
  // mean is 14 = 2 + 4 + 8. The means are whole numbers, so the cut to two decimals leaves them
  // alone.
  for (int e = 1; e <= 9; ++e) SNTCVALUE[e] = static_cast<float>(3 << e);
  FactorEffects effects = startingEffects();
  computeLevelAverages(SNTCVALUE, effects);
  const int want[5][4][3] = {
      {},
      {{}, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}},
      {{}, {1, 4, 7}, {2, 5, 8}, {3, 6, 9}},
      {{}, {1, 6, 8}, {2, 4, 9}, {3, 5, 7}},
      {{}, {1, 5, 9}, {2, 6, 7}, {3, 4, 8}},
  };
  for (int f = 1; f <= 4; ++f) {
    for (int l = 1; l <= 3; ++l) {
      const float sum = static_cast<float>((1 << want[f][l][0]) +
                                           (1 << want[f][l][1]) +
                                           (1 << want[f][l][2]));
      EXPECT_EQ(sum, effects.MEANFACT[f][l]) << "f " << f << " l " << l;
    }
  }
}

// Nine experiments over three levels give three replications per level, and three levels give two
// degrees of freedom.
TEST(LevelAverages, StartingValues) {
  const FactorEffects effects = startingEffects();
  for (int f = 1; f <= 4; ++f) {
    EXPECT_EQ(3.0f, effects.NREP[f]);
    EXPECT_EQ(2.0f, effects.DOF[f]);
  }
}

class MergeDummyLevelsTest : public AnalysisTest {};

TEST_F(MergeDummyLevelsTest, SharedLevelTakesTheMeanOfItsTwoAverages) {
  ExperimentPlan plan = fourFactorPlan();
  plan.factors[1] =
      controlFactor("A", "  COATING   ", {"THIN  ", "THICK ", "THIN  "});
  plan.factors[1].hasDummyLevel = true;
  plan.factors[1].dummyLevels = {1, 3};
  FactorEffects effects = startingEffects();
  // Levels 1 and 3 share the setting THIN: (-20.00 - 21.55) / 2 = -20.775.
  effects.MEANFACT[1] = {0, -20.00f, -19.50f, -21.55f};

  runDummyLevels(plan, effects, screen, reports);

  // Not cut again: -20.775 keeps its third decimal.
  EXPECT_EQ(-20.775f, effects.MEANFACT[1][1]);
  EXPECT_EQ(-19.50f, effects.MEANFACT[1][2]);
  EXPECT_EQ(-20.775f, effects.MEANFACT[1][3]);
  // Two distinct settings remain, which leaves one degree of freedom; the other factors keep their
  // two.
  EXPECT_EQ(1.0f, effects.DOF[1]);
  for (int f = 2; f <= 4; ++f) EXPECT_EQ(2.0f, effects.DOF[f]);

  EXPECT_EQ(std::vector<std::string>{
                " CONTROL FACTOR  1  HAS DUMMY LEVELS ( 1 , 3 )"},
            consoleLines());
  EXPECT_EQ(std::vector<std::string>{" CONTROL FACTOR  { A.  COATING   } "
                                     "HAS DUMMY LEVELS ( 1  AND  3 )  AS   "
                                     "{THIN  }"},
            reportFile(8));
  EXPECT_EQ(std::vector<int>{2}, fake.console.pauses());
}

// Each factor with dummy levels gets its note and its pause; the merge
// looks at the control factors only, never at the blank slot 4.
TEST_F(MergeDummyLevelsTest, EveryFactorWithDummyLevelsInTurn) {
  ExperimentPlan plan = threeFactorPlan();
  plan.factors[2].hasDummyLevel = true;
  plan.factors[2].dummyLevels = {2, 3};
  plan.factors[3].hasDummyLevel = true;
  plan.factors[3].dummyLevels = {1, 2};
  // The plan has three factors, so this flag must have no effect. If slot 4 were visited, its 7
  // and 8 would both become 7.5.
  plan.factors[4].hasDummyLevel = true;
  plan.factors[4].dummyLevels = {1, 2};
  FactorEffects effects = startingEffects();
  effects.MEANFACT[2] = {0, 1, 2, 3};
  effects.MEANFACT[3] = {0, 4, 5, 6};
  effects.MEANFACT[4] = {0, 7, 8, 9};

  runDummyLevels(plan, effects, screen, reports);

  EXPECT_EQ((std::array<float, 4>{0, 1, 2.5f, 2.5f}), effects.MEANFACT[2]);
  EXPECT_EQ((std::array<float, 4>{0, 4.5f, 4.5f, 6}), effects.MEANFACT[3]);
  EXPECT_EQ((std::array<float, 4>{0, 7, 8, 9}), effects.MEANFACT[4]);
  EXPECT_EQ(2.0f, effects.DOF[4]);
  EXPECT_EQ((std::vector<std::string>{
                " CONTROL FACTOR  2  HAS DUMMY LEVELS ( 2 , 3 )",
                " CONTROL FACTOR  3  HAS DUMMY LEVELS ( 1 , 2 )"}),
            consoleLines());
  // The name after AS is that of the first level of the pair.
  EXPECT_EQ((std::vector<std::string>{
                " CONTROL FACTOR  { B.  PRESSURE  } HAS DUMMY LEVELS ( 2  "
                "AND  3 )  AS   {2     }",
                " CONTROL FACTOR  { C.  TIME      } HAS DUMMY LEVELS ( 1  "
                "AND  2 )  AS   {SHORT }"}),
            reportFile(8));
  EXPECT_EQ((std::vector<int>{2, 2}), fake.console.pauses());
}

TEST_F(MergeDummyLevelsTest, NoDummyLevelsNoNotes) {
  FactorEffects effects = startingEffects();
  // Equal averages alone do not make dummy levels; only the plan's flag does.
  effects.MEANFACT[1] = {0, 1, 1, 1};
  const FactorEffects merged = mergeDummyLevels(fourFactorPlan(), effects);
  EXPECT_EQ(effects.MEANFACT, merged.MEANFACT);
  EXPECT_EQ(effects.DOF, merged.DOF);
  writeDummyLevelNotes(fourFactorPlan(), screen, reports);
  EXPECT_EQ("", fake.console.transcript());
  EXPECT_EQ("", fake.files.contents("T8.OUT"));
  EXPECT_TRUE(fake.console.pauses().empty());
}

}  // namespace
