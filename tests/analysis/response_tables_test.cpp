#include "analysis/response_tables.h"

#include <gtest/gtest.h>

#include "analysis_fixture.h"

namespace {

LevelAverages averagesOf(std::initializer_list<std::array<float, 3>> rows) {
  LevelAverages averages{};
  int f = 1;
  for (const auto& row : rows) {
    for (int l = 1; l <= 3; ++l) averages[f][l] = row[l - 1];
    ++f;
  }
  return averages;
}

// Rank 1 goes to the largest Delta; equal Deltas share the smaller rank and
// the next rank is skipped.
TEST(ResponseTables, DeltaAndRank) {
  const struct {
    const char* name;
    LevelAverages averages;
    std::array<float, 5> delta;
    std::array<int16_t, 5> rank;
  } cases[] = {
      {"distinct",
       averagesOf({{-6, -4, -5}, {-3, -5, -8}, {-7, -4, -5}, {-6, -4.5, -6}}),
       {0, 2, 5, 3, 1.5},
       {0, 3, 1, 2, 4}},
      {"two share the first rank",
       averagesOf({{1, 4, 2}, {0, 0, 1}, {5, 2, 3}, {2, 2, 0}}),
       {0, 3, 1, 3, 2},
       {0, 1, 4, 1, 3}},
      {"all equal",
       averagesOf({{1, 2, 3}, {3, 2, 1}, {2, 1, 3}, {0, 2, 1}}),
       {0, 2, 2, 2, 2},
       {0, 1, 1, 1, 1}},
  };
  for (const auto& c : cases) {
    const ResponseTable table = rankedResponses(fourFactorPlan(), c.averages);
    for (int f = 1; f <= 4; ++f) {
      EXPECT_FLOAT_EQ(c.delta[f], table.DELTA[f]) << c.name << " factor " << f;
      EXPECT_EQ(c.rank[f], table.RANK[f]) << c.name << " factor " << f;
    }
  }
}

// Ranked as shown: Deltas of 1.5999999 and 1.6 both show as 1.60 and
// share rank 1 at two decimals; as they are, float noise tells them apart.
// 1.594 and 1.596 show as 1.59 and 1.60 and stay apart.
TEST(ResponseTables, EqualAtTheShownDecimalsShareTheRank) {
  const LevelAverages averages = averagesOf(
      {{0, 1.5999999f, 0}, {-1.6f, 0, 0}, {0, 0, 1.594f}, {1.596f, 0, 0}});
  const ResponseTable shown =
      rankedResponses(fourFactorPlan(), averages, kSnRatioDecimals);
  EXPECT_EQ((std::array<int16_t, 5>{0, 1, 1, 4, 1}), shown.RANK);
  const ResponseTable exact = rankedResponses(fourFactorPlan(), averages);
  EXPECT_EQ((std::array<int16_t, 5>{0, 2, 1, 4, 3}), exact.RANK);
}

// A two-level first factor has no third level: whatever stands in its slot
// counts neither for Delta nor for the overall average; a three-factor plan
// ranks three factors and leaves slot 4 empty.
TEST(ResponseTables, OnlyTheLevelsAFactorHas) {
  ExperimentPlan plan = threeFactorPlan();
  plan.factors[1].levelCount = 2;
  const ResponseTable table = rankedResponses(
      plan, averagesOf({{1, 2, 99}, {0, 6, 3}, {1, 1, 4}, {50, 60, 70}}));
  EXPECT_FLOAT_EQ(1, table.DELTA[1]);
  EXPECT_EQ(3, table.RANK[1]);
  EXPECT_EQ(1, table.RANK[2]);
  EXPECT_EQ(2, table.RANK[3]);
  EXPECT_FLOAT_EQ(0, table.average[1][3]);
  EXPECT_FLOAT_EQ(0, table.DELTA[4]);
  EXPECT_EQ(0, table.RANK[4]);
  // (1 + 2 + 0 + 6 + 3 + 1 + 1 + 4) / 8
  EXPECT_FLOAT_EQ(18.0f / 8, table.overall);
}

// Run means 1 to 9: each level's average is the mean of its three L9 rows,
// not cut to two decimals; the dummy levels of A share the mean of theirs.
TEST(ResponseTables, RunMeanAveragesWithADummyLevel) {
  ExperimentPlan plan = fourFactorPlan();
  plan.factors[1].hasDummyLevel = true;
  plan.factors[1].dummyLevels = {1, 3};
  RunMeans means{};
  for (int i = 1; i <= 9; ++i) means[i] = static_cast<float>(i) / 3;
  const LevelAverages averages = runMeanLevelAverages(plan, means);
  // A: rows 1-3, 4-6, 7-9 give 2/3, 5/3, 8/3; levels 1 and 3 share 5/3.
  EXPECT_FLOAT_EQ(5.0f / 3, averages[1][1]);
  EXPECT_FLOAT_EQ(5.0f / 3, averages[1][2]);
  EXPECT_FLOAT_EQ(5.0f / 3, averages[1][3]);
  // B: rows 1, 4, 7 / 2, 5, 8 / 3, 6, 9.
  EXPECT_FLOAT_EQ(4.0f / 3, averages[2][1]);
  EXPECT_FLOAT_EQ(6.0f / 3, averages[2][3]);
  // D: rows 1, 5, 9 / 2, 6, 7 / 3, 4, 8.
  EXPECT_FLOAT_EQ(15.0f / 9, averages[4][1]);
  EXPECT_FLOAT_EQ(15.0f / 9, averages[4][3]);
  // 0.29 stays 0.29: no cut to two decimals downwards.
  RunMeans small{};
  for (int i = 1; i <= 9; ++i) small[i] = 0.29f;
  EXPECT_FLOAT_EQ(0.29f, runMeanLevelAverages(plan, small)[2][2]);
  // Only B's averages differ (C and D are balanced as well).
  const ResponseTable table = rankedResponses(plan, averages);
  EXPECT_NEAR(0, table.DELTA[1], 1e-6);
  EXPECT_FLOAT_EQ(2.0f / 3, table.DELTA[2]);
  EXPECT_EQ(1, table.RANK[2]);
}

}  // namespace
