#include "analysis/sn_types.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "analysis/sn_ratios.h"
#include "analysis_fixture.h"

namespace {

// The user's numbers find the rows, and a number without a row finds none.
TEST(SnTypes, NumbersFindTheirRows) {
  int number = 0;
  for (const SnTypeRow& row : snTypeRows()) {
    ++number;
    EXPECT_EQ(number, snTypeNumber(row.type));
    EXPECT_EQ(row.type, snTypeNumbered(number));
    EXPECT_EQ(&row, &snTypeRow(row.type));
  }
  EXPECT_EQ(5, number);
  for (int none : {-1, 0, 6, 49}) EXPECT_FALSE(snTypeNumbered(none)) << none;
  EXPECT_EQ(SnType::kSmallerTheBetter, kDefaultSnType);
}

// Every row names itself in the reports, the summary and the results file;
// the results file's name is the report header's without its blanks. A
// type on the menu has a cell on both of its lines.
TEST(SnTypes, EveryRowIsNamed) {
  for (const SnTypeRow& row : snTypeRows()) {
    const int n = snTypeNumber(row.type);
    ASSERT_TRUE(row.reportName && row.summaryName && row.jsonName) << n;
    std::string trimmed = row.reportName;
    trimmed.erase(0, trimmed.find_first_not_of(' '));
    trimmed.erase(trimmed.find_last_not_of(' ') + 1);
    EXPECT_EQ(trimmed, row.jsonName) << n;
    EXPECT_EQ(row.menuName == nullptr, row.menuKey == nullptr) << n;
    if (row.menuName) {
      const std::string cell = "(" + std::to_string(n) + ") ";
      EXPECT_EQ(0, std::strncmp(cell.c_str(), row.menuName, cell.size()));
    }
  }
}

// The settings report's inverse takes a ratio back to what it was formed
// from: the root-mean-square distance from the ideal value, the value
// itself, the standard deviation over the mean, the mean.
TEST(SnTypes, InverseUndoesTheRatio) {
  const struct {
    SnType type;
    std::vector<float> values;
    float value;
  } cases[] = {
      {SnType::kSmallerTheBetter, {3, 4}, 3.5355339f},  // sqrt(12.5)
      {SnType::kLargerTheBetter, {2, 2}, 2.0f},
      {SnType::kNominalTheBest, {9, 10, 11}, 0.1f},
      {SnType::kMean, {9, 10, 11}, 10.0f},
  };
  for (const auto& c : cases) {
    const ExperimentSummary summary =
        summariseExperiment(dataOf({c.values}), c.type, 1);
    ASSERT_EQ(SnFault::kNone, summary.fault);
    const auto valueOf = snTypeRow(c.type).valueOf;
    ASSERT_NE(nullptr, valueOf);
    EXPECT_NEAR(c.value, valueOf(summary.SNTCVALUE), 2e-6f * c.value)
        << snTypeNumber(c.type);
  }
  EXPECT_EQ(nullptr, snTypeRow(SnType::kFifth).valueOf);
}

}  // namespace
