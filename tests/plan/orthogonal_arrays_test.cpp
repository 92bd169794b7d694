/*
 * Checks the L9 and L4 tables and the functions that work with them: the coded levels, the search
 * for a dummy level in a control factor, and the list of noise conditions for an experiment. Rows,
 * columns, levels and factors all count from 1. The noise tests build a plan with noisePlan(),
 * list its conditions and compare them as short texts, so that a mismatch shows the test point and
 * levels at a glance.
 */
#include "plan/orthogonal_arrays.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(OrthogonalArrays, EveryPairOfColumnsIsBalanced) {
  // Each pair of L9 columns holds each of the 9 level pairs once, each pair
  // of L4 columns each of the 4 once: the property the analysis rests on.
  for (size_t a = 1; a <= 4; ++a)
    for (size_t b = a + 1; b <= 4; ++b) {
      // Cleared for each pair of columns; index 0 stays unused because levels start at 1. Nine
      // rows fall into nine cells, so a count of 1 in each means that no level pair is missing or
      // repeated.
      int seen[4][4] = {};
      for (size_t e = 1; e <= 9; ++e) ++seen[L9[e][a]][L9[e][b]];
      for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y)
          EXPECT_EQ(1, seen[x][y]) << "L9 columns " << a << ", " << b;
    }
  for (size_t a = 1; a <= 3; ++a)
    for (size_t b = a + 1; b <= 3; ++b) {
      int seen[3][3] = {};
      for (size_t r = 1; r <= 4; ++r) ++seen[L4[r][a]][L4[r][b]];
      for (int x = 1; x <= 2; ++x)
        for (int y = 1; y <= 2; ++y)
          EXPECT_EQ(1, seen[x][y]) << "L4 columns " << a << ", " << b;
    }
}

// Exchanging two rows would leave the columns balanced, so the test above could not notice it. The
// 0 that starts each row fills the unused index 0.
TEST(OrthogonalArrays, RowOrderFixesTheExperimentNumbers) {
  // Rows 4 and 8 of the standard L9, and row 4 of the L4.
  EXPECT_EQ((std::array<int16_t, 5>{0, 2, 1, 2, 3}), L9[4]);
  EXPECT_EQ((std::array<int16_t, 5>{0, 3, 2, 1, 3}), L9[8]);
  EXPECT_EQ((std::array<int16_t, 4>{0, 2, 2, 1}), L4[4]);
}

TEST(OrthogonalArrays, CodedL9) {
  // The arguments are row and column, and levels 1, 2, 3 become -1, 0, 1. Row 4 has level 3 in
  // column 4, for example, so its coded value is 1.
  EXPECT_EQ(-1, codedL9(1, 1));
  EXPECT_EQ(0, codedL9(2, 2));
  EXPECT_EQ(1, codedL9(3, 3));
  EXPECT_EQ(1, codedL9(4, 4));
  EXPECT_EQ(-1, codedL9(9, 4));
}

TEST(OrthogonalArrays, DummyLevels) {
  const struct {
    const char* names[3];
    bool hasDummyLevel;
    // The two levels that share a name, lower one first, or 0, 0 if none do. With three equal
    // names the pair is 1, 2. Names must match exactly, in case and in trailing blanks.
    int16_t first, second;
  } cases[] = {
      {{"THIN  ", "THICK ", "THIN  "}, true, 1, 3},
      {{"A     ", "A     ", "A     "}, true, 1, 2},
      // Stored names are cut to 6 characters already.
      {{"MEDIUM", "MEDIUM", "LOW   "}, true, 1, 2},
      {{"LOW   ", "HIGH  ", "HIGH  "}, true, 2, 3},
      {{"low   ", "LOW   ", "HIGH  "}, false, 0, 0},
      {{"LOW   ", "LOW  ", "HIGH  "}, false, 0, 0},
      // A two-level factor: the empty third name matches nothing.
      {{"LOW   ", "HIGH  ", ""}, false, 0, 0},
      {{"ONE   ", "ONE   ", ""}, true, 1, 2},
  };
  for (const auto& c : cases) {
    ExperimentPlan plan;
    ControlFactor& factor = plan.factors[2];
    // A flag left from earlier must not survive.
    factor.hasDummyLevel = true;
    // Also left over from earlier: without a match both numbers must go back to 0.
    factor.dummyLevels = {2, 3};
    for (size_t j = 1; j <= 3; ++j) factor.levelNames[j] = c.names[j - 1];
    assignDummyLevel(plan, 2);
    EXPECT_EQ(c.hasDummyLevel, factor.hasDummyLevel) << c.names[0];
    EXPECT_EQ((std::array<int16_t, 2>{c.first, c.second}), factor.dummyLevels)
        << c.names[0] << c.names[1] << c.names[2];
    // The neighbouring factor must keep its own flag.
    EXPECT_FALSE(plan.factors[1].hasDummyLevel);
  }
}

// A plan with noise factors of the given level counts (1 for unused slots).
ExperimentPlan noisePlan(NoisePlan code, int16_t base,
                         std::vector<int16_t> levelCounts) {
  ExperimentPlan plan;
  plan.noisePlan = code;
  plan.testPointBase = base;
  plan.noiseFactorCount = static_cast<int16_t>(levelCounts.size());
  // Factors count from 1 and the vector from 0. Slots beyond the given counts keep the plan's
  // initial values.
  for (size_t k = 1; k <= levelCounts.size(); ++k)
    plan.noiseFactors[k].levelCount = levelCounts[k - 1];
  return plan;
}

// Test point and the three noise levels, e.g. "13:2,1,2".
std::string conditionText(const NoiseCondition& condition) {
  // The test point is experiment times base plus a running number: 13 is 1 * 10 + 3.
  return std::to_string(condition.testPoint) + ":" +
         std::to_string(condition.levels[1]) + "," +
         std::to_string(condition.levels[2]) + "," +
         std::to_string(condition.levels[3]);
}

std::vector<std::string> conditionsText(const ExperimentPlan& plan, int e) {
  std::vector<std::string> texts;
  // Keeps the order of the list, so the tests check the sequence of conditions as well as their
  // contents.
  for (const NoiseCondition& condition : listNoiseConditions(plan, e))
    texts.push_back(conditionText(condition));
  return texts;
}

TEST(NoiseConditions, NoiseArrayL4) {
  // All three slots follow the L4, defined by the file or not.
  EXPECT_EQ((std::vector<std::string>{"11:1,1,1", "12:1,2,2", "13:2,1,2",
                                      "14:2,2,1"}),
            conditionsText(noisePlan(4, 10, {2, 2}), 1));
  // One noise factor is defined, yet slots 2 and 3 still change level from row to row.
  EXPECT_EQ((std::vector<std::string>{"31:1,1,1", "32:1,2,2", "33:2,1,2",
                                      "34:2,2,1"}),
            conditionsText(noisePlan(4, 10, {2}), 3));
}

TEST(NoiseConditions, NoiseArrayL9) {
  // The levels are the first three columns of the L9: row 4 starts 2, 1, 2, which gives
  // "94:2,1,2".
  EXPECT_EQ((std::vector<std::string>{"91:1,1,1", "92:1,2,2", "93:1,3,3",
                                      "94:2,1,2", "95:2,2,3", "96:2,3,1",
                                      "97:3,1,3", "98:3,2,1", "99:3,3,2"}),
            conditionsText(noisePlan(9, 10, {3, 3, 3}), 9));
}

TEST(NoiseConditions, FactorialCombinations) {
  // Code 49 lists every combination, the last slot changing fastest: 2 * 2 * 2 = 8 conditions.
  EXPECT_EQ((std::vector<std::string>{"21:1,1,1", "22:1,1,2", "23:1,2,1",
                                      "24:1,2,2", "25:2,1,1", "26:2,1,2",
                                      "27:2,2,1", "28:2,2,2"}),
            conditionsText(noisePlan(49, 10, {2, 2, 2}), 2));
  // The unused slots stay at level 1, so a single three-level factor gives three conditions.
  EXPECT_EQ((std::vector<std::string>{"51:1,1,1", "52:2,1,1", "53:3,1,1"}),
            conditionsText(noisePlan(49, 10, {3}), 5));
  EXPECT_EQ((std::vector<std::string>{"71:1,1,1", "72:1,2,1", "73:1,3,1",
                                      "74:2,1,1", "75:2,2,1", "76:2,3,1",
                                      "77:3,1,1", "78:3,2,1", "79:3,3,1"}),
            conditionsText(noisePlan(49, 10, {3, 3}), 7));

  // Base 100 makes room for 27 conditions; with base 10 experiment 4 would run from 41 to 67, into
  // the numbers of experiments 5 and 6.
  std::vector<std::string> twentySeven =
      conditionsText(noisePlan(49, 100, {3, 3, 3}), 4);
  ASSERT_EQ(27u, twentySeven.size());
  EXPECT_EQ("401:1,1,1", twentySeven.front());
  EXPECT_EQ("402:1,1,2", twentySeven[1]);
  // Slot 2 moves on after the three levels of slot 3, at condition 4, and slot 1 after 3 * 3, at
  // condition 10.
  EXPECT_EQ("404:1,2,1", twentySeven[3]);
  EXPECT_EQ("410:2,1,1", twentySeven[9]);
  EXPECT_EQ("427:3,3,3", twentySeven.back());
}

TEST(NoiseConditions, NoNoisePlan) {
  EXPECT_TRUE(listNoiseConditions(noisePlan(0, 10, {}), 1).empty());
  // Code 0 gives no conditions even where noise factors are defined.
  EXPECT_TRUE(listNoiseConditions(noisePlan(0, 10, {2, 2}), 5).empty());
}

}  // namespace
