#include "analysis/sn_ratios.h"

#include <gtest/gtest.h>

#include "analysis/single_math.h"
#include "analysis_fixture.h"

namespace {

// The logarithm is the single-precision rounding of ln(x) divided by the
// double ln 10: for 0.15625 ln is -1.8562979903656263, rounded to single
// -1.85629797, and the quotient -0.80617994; a plain single-precision
// log10 ends one unit of the last place higher (-0.80618000). The same for
// 50: 1.69897008 against 1.69896996.
TEST(SingleMath, Log10RoundsTheNaturalLogarithmFirst) {
  const struct {
    float x;
    float log;
  } cases[] = {
      {0.15625f, -0.806179940700531f}, {50.0f, 1.698970079421997f},
      {1000.0f, 3.0f},                 {0.1f, -1.0f},
      {1.0f, 0.0f},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.log, single::log10(c.x)) << "x = " << c.x;
}

TEST(SingleMath, TenToThePower) {
  EXPECT_EQ(100.0f, single::tenToThe(2.0f));
  EXPECT_EQ(0.1f, single::tenToThe(-1.0f));
  EXPECT_EQ(1.0f, single::tenToThe(0.0f));
}

// The worked values of every S/N type.
TEST(SnRatios, WorkedValuesOfEveryType) {
  const struct {
    SnType type;
    std::vector<float> values;
    float ratio;
  } cases[] = {
      {SnType::kSmallerTheBetter, {1, 2, 3}, -6.690f},  // -10 log10 (14/3)
      {SnType::kLargerTheBetter, {2, 4}, 8.062f},     // mean of 1/y^2 = 0.15625
      {SnType::kNominalTheBest, {9, 10, 11}, 20.0f},  // mean 10, variance 1
      {SnType::kMean, {9, 10, 11}, 20.0f},            // 10 log10 100
      {SnType::kFifth, {2, 4}, 4.260f},               // mean of 1/y = 0.375
      {SnType::kSmallerTheBetter,
       {2},
       -6.021f},  // one observation: -10 log10 4
      {SnType::kLargerTheBetter, {2}, 6.021f},
      {SnType::kMean, {2}, 6.021f},
      {SnType::kFifth, {2}, 3.010f},
  };
  for (const auto& c : cases) {
    const MeasuredData data = dataOf({c.values});
    for (int i : {1, 9}) {
      const ExperimentSummary summary = summariseExperiment(data, c.type, i);
      EXPECT_EQ(SnFault::kNone, summary.fault)
          << "type " << snTypeNumber(c.type);
      EXPECT_NEAR(c.ratio, summary.SNTCVALUE, 6e-4)
          << "type " << snTypeNumber(c.type);
    }
  }
}

TEST(SnRatios, NominalTheBestUsesTheSampleVariance) {
  const ExperimentSummary summary =
      summariseExperiment(dataOf({{9, 10, 11}}), SnType::kNominalTheBest, 1);
  EXPECT_EQ(10.0f, summary.EXPTMEAN);
  EXPECT_EQ(1.0f, summary.EXPTVAR);
  EXPECT_EQ(20.0f, summary.SNTCVALUE);
}

class SnRatiosRunTest : public AnalysisTest {};

// Experiments 1 to 9 with the same values: the rows show the L9 levels, the
// mean at column 45 and the ratio at column 58, as formatRatio8 gives them.
TEST_F(SnRatiosRunTest, WritesTable45WorkSheetAndConsole) {
  ExperimentPlan plan = fourFactorPlan();
  MeasuredData data = dataOf({{9, 10, 11}});
  writeTable45Header(plan, data, reports.file(5));
  const SnRatios SNTCVALUE = runSnRatios(data, SnType::kMean, screen, reports);
  for (int i = 1; i <= 9; ++i) EXPECT_EQ(20.0f, SNTCVALUE[i]);

  const std::vector<std::string> want = {
      " ",
      "    .          TABLE 4.5 DATA SUMMARY BY EXPERIMENTS             ",
      "    |-------------------------------------------------------------|",
      "    |            Experiment Conditions             STRENGTH       |",
      "    |                    Matrix                                   |",
      "    | Expt       ---------------------       Mean           S/N   |",
      "    |  No.         A   B   C   D        (  MPA         )    (dB)  |",
      "    |-------------------------------------------------------------|",
      "    |                                                             |",
      "    |  1           1   1   1   1             10           20      |",
      "    |  2           1   2   2   2             10           20      |",
      "    |  3           1   3   3   3             10           20      |",
      "    |  4           2   1   2   3             10           20      |",
      "    |  5           2   2   3   1             10           20      |",
      "    |  6           2   3   1   2             10           20      |",
      "    |  7           3   1   3   2             10           20      |",
      "    |  8           3   2   1   3             10           20      |",
      "    |  9           3   3   2   1             10           20      |",
      "    |                                                             |",
      "    |-------------------------------------------------------------|",
      " ",
  };
  EXPECT_EQ(want, reportFile(5));

  std::vector<std::string> console;
  std::vector<std::string> workSheet;
  for (int i = 1; i <= 9; ++i) {
    console.push_back("SNTCVALUE( " + std::to_string(i) + " )= 20   ");
    workSheet.push_back(" SNTCVALUE( " + std::to_string(i) + " )= 20   ");
  }
  EXPECT_EQ(console, consoleLines());
  EXPECT_EQ(workSheet, reportFile(7));
}

// With three control factors the fourth letter is the blank factor's, or
// the digit of a noise factor's own column 4.
TEST_F(SnRatiosRunTest, HeaderOfThreeFactors) {
  ExperimentPlan plan = threeFactorPlan();
  writeTable45Header(plan, dataOf({{1}}), reports.file(5));
  plan.columnLabels[4].letter = "4";
  writeTable45Header(plan, dataOf({{1}}), reports.file(5));
  const std::vector<std::string> lines = reportFile(5);
  ASSERT_EQ(18u, lines.size());
  EXPECT_EQ(
      "    |  No.         A   B   C            (  MPA         )    (dB)  |",
      lines[6]);
  EXPECT_EQ(
      "    |  No.         A   B   C   4        (  MPA         )    (dB)  |",
      lines[15]);
}

// The mean of Table 4.5 is the mean of the measured values, recovered from
// the stored deviations: YIDEAL - mean when every value lies below the
// ideal, mean + YIDEAL when every value lies above it.
TEST(SnRatioPhase, ShownMeanUndoesTheDeviationFromTheIdeal) {
  const struct {
    float YIDEAL;
    float YMAX;
    float mean;
  } cases[] = {
      {10, 8, 8.5f},   // measured 8 and 9 below the ideal 10
      {10, 10, 8.5f},  // YIDEAL = YMAX counts as below
      {5, 8, 6.5f},    // measured 6 and 7 above the ideal 5
  };
  for (const auto& c : cases) {
    MeasuredData data = dataOf({{1, 2}});  // deviations 1 and 2
    data.YIDEAL = c.YIDEAL;
    data.YMAX = c.YMAX;
    const SnRatioPhase phase = computeSnRatios(data, SnType::kSmallerTheBetter);
    EXPECT_FALSE(phase.stop);
    EXPECT_EQ(9, phase.summaries.computed);
    for (int i = 1; i <= 9; ++i) {
      EXPECT_EQ(c.mean, phase.summaries.EXPTMEAN[i]) << "YIDEAL " << c.YIDEAL;
      EXPECT_NEAR(-3.979f, phase.summaries.SNTCVALUE[i], 5e-4);  // -10 log10 2.5
    }
  }
}

// An experiment without a defined ratio stops the run with its number and
// the reason; the ratios and means of the experiments before it stay.
TEST(SnRatioPhase, UndefinedRatioStopsAtItsExperiment) {
  const struct {
    SnType type;
    std::vector<float> bad;
    int experiment;
    SnFault fault;
    std::vector<std::string> message;
  } cases[] = {
      {SnType::kSmallerTheBetter,
       {0, 0},
       3,
       SnFault::kZeroMeanSquare,
       {" S/N RATIO OF EXPERIMENT 3 IS UNDEFINED",
        " ITS MEAN SQUARE IS 0: LOGARITHM OF ZERO",
        " (EVERY OBSERVATION EQUALS THE IDEAL VALUE)"}},
      {SnType::kLargerTheBetter,
       {4, 0},
       5,
       SnFault::kZeroValue,
       {" S/N RATIO OF EXPERIMENT 5 IS UNDEFINED",
        " A MEASURED VALUE IS 0: DIVISION BY ZERO"}},
      {SnType::kFifth,
       {0, 4},
       1,
       SnFault::kZeroValue,
       {" S/N RATIO OF EXPERIMENT 1 IS UNDEFINED",
        " A MEASURED VALUE IS 0: DIVISION BY ZERO"}},
      {SnType::kNominalTheBest,
       {7, 7},
       2,
       SnFault::kZeroVariance,
       {" S/N RATIO OF EXPERIMENT 2 IS UNDEFINED",
        " ITS VARIANCE IS 0: DIVISION BY ZERO",
        " (ALL ITS OBSERVATIONS ARE EQUAL)"}},
      {SnType::kMean,
       {0, 0},
       9,
       SnFault::kZeroMean,
       {" S/N RATIO OF EXPERIMENT 9 IS UNDEFINED",
        " ITS MEAN IS 0: LOGARITHM OF ZERO"}},
      // Squares beyond the single-precision range, and a reciprocal square
      // of a reading near 1E-20.
      {SnType::kSmallerTheBetter,
       {3e19f, 3e19f},
       4,
       SnFault::kNotFinite,
       {" S/N RATIO OF EXPERIMENT 4 IS UNDEFINED",
        " ITS VALUES ARE TOO LARGE OR TOO SMALL FOR SINGLE PRECISION"}},
      {SnType::kLargerTheBetter,
       {1e-20f, 1},
       6,
       SnFault::kNotFinite,
       {" S/N RATIO OF EXPERIMENT 6 IS UNDEFINED",
        " ITS VALUES ARE TOO LARGE OR TOO SMALL FOR SINGLE PRECISION"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("type " + std::to_string(snTypeNumber(c.type)));
    std::vector<std::vector<float>> rows(9, {2, 3});
    rows[c.experiment - 1] = c.bad;
    const SnRatioPhase phase = computeSnRatios(dataOf(rows), c.type);
    ASSERT_TRUE(phase.stop);
    EXPECT_EQ(kExitStopped, phase.stop->status);
    EXPECT_EQ(c.message, phase.stop->lines);
    EXPECT_EQ("", phase.stop->detail);
    EXPECT_EQ(c.experiment, phase.undefinedExperiment);
    EXPECT_EQ(c.fault, phase.fault);
    EXPECT_EQ(c.experiment - 1, phase.summaries.computed);
    const SnRatioPhase whole = computeSnRatios(dataOf({{2, 3}}), c.type);
    for (int i = 1; i < c.experiment; ++i)
      EXPECT_EQ(whole.summaries.SNTCVALUE[i], phase.summaries.SNTCVALUE[i]);
    EXPECT_EQ(0.0f, phase.summaries.SNTCVALUE[c.experiment]);
  }
}

TEST(SnRatioPhase, NominalTheBestNeedsTwoObservations) {
  const SnRatioPhase phase =
      computeSnRatios(dataOf({{5}}), SnType::kNominalTheBest);
  ASSERT_TRUE(phase.stop);
  EXPECT_EQ((std::vector<std::string>{
                " S/N RATIO OF EXPERIMENT 1 IS UNDEFINED",
                " ONE OBSERVATION ONLY: THE VARIANCE IS 0",
                " NOMINAL-THE-BEST NEEDS AT LEAST 2 OBSERVATIONS"}),
            phase.stop->lines);
  EXPECT_EQ(SnFault::kOneObservation, phase.fault);
  EXPECT_EQ(0, phase.summaries.computed);
}

// A stop leaves the console lines, work-sheet lines and rows of the
// experiments before it, and no closing lines of the table.
TEST_F(SnRatiosRunTest, AStopWritesTheExperimentsBeforeIt) {
  std::vector<std::vector<float>> rows(9, {2, 3});
  rows[3] = {0, 0};
  const SnRatioPhase phase = computeSnRatios(dataOf(rows), SnType::kMean);
  writeSnRatios(phase, screen, reports);
  EXPECT_EQ(3u, reportFile(5).size());
  EXPECT_EQ(3u, reportFile(7).size());
  EXPECT_EQ(3u, consoleLines().size());
  EXPECT_EQ("    |  3           1   3   3   3             2.5          7.958   |",
            reportFile(5).back());
}

}  // namespace
