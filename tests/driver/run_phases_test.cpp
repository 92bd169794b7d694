#include "driver/run_phases.h"

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/analysis_fixture.h"
#include "analysis/level_averages.h"
#include "plan/orthogonal_arrays.h"

namespace {

// Ratios 10 + a + b (a = -2, 0, 2 on column 1, b = 1, 0, -1 on column 2)
// as single observations of the mean type, 20 log10 y: factors A and B
// hold the effects, C and D none, and both are pooled, C first.
MeasuredData twoFactorEffects() {
  const float a[] = {0, -2, 0, 2};
  const float b[] = {0, 1, 0, -1};
  std::vector<std::vector<float>> rows;
  for (int e = 1; e <= 9; ++e)
    rows.push_back({std::pow(10.0f, (10 + a[L9[e][1]] + b[L9[e][2]]) / 20)});
  return dataOf(rows);
}

// A run ended in the pause before the second pooled factor's note records
// the first as pooled and the second not yet, as the notes showed them.
TEST(AnalyseData, ASignalInAPoolingPauseKeepsThePoolingShownSoFar) {
  FakePlatform fake;
  ConsoleChannel screen(fake.console);
  ReportFiles reports;
  reports.open(fake.files, "T");
  RunOptions options;
  options.snType = SnType::kMean;
  RunRecords records;
  records.plan = fourFactorPlan();
  records.data = twoFactorEffects();
  records.effects = startingEffects();
  fake.console.interruptAtPause(2);
  try {
    analyseData(screen, options, records, reports);
    ADD_FAILURE() << "the run went on past the pause";
  } catch (const RunStopped& stop) {
    EXPECT_EQ("SIGTERM", stop.signal);
  }
  EXPECT_EQ((std::vector<int>{2, 2}), fake.console.pauses());
  EXPECT_EQ(RunStage::kMainEffects, records.reached);
  EXPECT_EQ((std::array<bool, 5>{false, false, false, true, false}),
            records.anova.POOLED);
  EXPECT_NE(std::string::npos,
            fake.console.transcript().find(" FACTOR C-  TIME"));
  EXPECT_EQ(std::string::npos,
            fake.console.transcript().find(" FACTOR D-  SPEED"));
}

}  // namespace
