/*
 * Checks the pooling of weak factors into the error, the choice of the optimum levels and the
 * printing of Table 4.9. The phases share FactorEffects and AnovaResult: runPooling updates both
 * in place, selectOptimum then reads the averages and the pooled flags to set OPTLEVEL and
 * STARMARK, and writeTable49Body prints the outcome, so they must run in that order. The
 * PoolingPhase tests call poolError directly and look at the values it returns, while the tests on
 * the fixture also compare the console and report texts.
 */
#include "analysis/pooling.h"

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/level_averages.h"
#include "analysis_fixture.h"

namespace {

// An analysis of variance as analyseVariance leaves it, given by hand:
// OVMEAN 1.5, ERRSQ -0.5 and the main effects `percent`; every MEANSQ is
// half its SUMSQ.
AnovaResult anovaWith(std::array<int16_t, 5> percent, int16_t DOFERR) {
  AnovaResult anova;
  anova.OVMEAN = 1.5f;
  // The error counts by its magnitude: with two degrees of freedom, -0.5 gives a MEANSQERR of
  // 0.25, not -0.25.
  anova.ERRSQ = -0.5f;
  anova.DOFERR = DOFERR;
  anova.PCTEFFECT = percent;
  anova.SUMSQ = {0, 40, 20, 1.5f, 30};
  anova.MEANSQ = {0, 20, 10, 0.75f, 15};
  return anova;
}

// Index 0 of each row holds the overall mean 1.5, the same as OVMEAN in anovaWith, and the three
// level averages of a row also average to 1.5. A pooled factor has its whole row set to that
// value, so the two helpers must be changed together.
FactorEffects effectsForPooling() {
  FactorEffects effects = startingEffects();
  effects.MEANFACT = {{{},
                       {1.5f, 3, 1, 0.5f},
                       {1.5f, 1, 2, 1.5f},
                       {1.5f, 1.75f, 1.25f, 1.5f},
                       {1.5f, 0, 2, 2.5f}}};
  return effects;
}

// For tests that need the notes as well: runPooling writes to the screen and the reports, which
// poolError is not given.
class PoolingTest : public AnalysisTest {};

// A factor is a candidate when its whole-number main effect lies below
// 30 / n (10 with three factors, 7.5 with four).
TEST(PoolingPhase, CandidatesByTheBoundOfTheFactorCount) {
  // The bound is strict: 10 with three factors stays unpooled, as does 8 with four, while 9 and 7
  // are pooled. In the three-factor cases slot 4 holds 0, below the bound, yet must not be flagged
  // because no factor stands there.
  const struct {
    int factors;
    std::array<int16_t, 5> percent;
    std::array<bool, 5> pooled;
  } cases[] = {
      {3, {0, 60, 31, 9, 0}, {false, false, false, true, false}},
      {3, {0, 60, 30, 10, 0}, {}},
      {4, {0, 50, 35, 8, 7}, {false, false, false, false, true}},
      {4, {0, 1, 96, 2, 1}, {false, true, false, true, true}},
  };
  for (const auto& c : cases) {
    const ExperimentPlan plan =
        c.factors == 4 ? fourFactorPlan() : threeFactorPlan();
    // Nine experiments have eight degrees of freedom in all. Four factors of two each use them up,
    // and three leave two for the error.
    const int16_t DOFERR = c.factors == 4 ? 0 : 2;
    const PoolingPhase phase =
        poolError(plan, effectsForPooling(), anovaWith(c.percent, DOFERR));
    const AnovaResult& anova = phase.anova;
    const FactorEffects& effects = phase.effects;

    EXPECT_EQ(c.pooled, anova.POOLED) << c.percent[3];
    int pooledCount = 0;
    std::vector<int16_t> pooledFactors;
    for (int f = 1; f <= c.factors; ++f) {
      if (!c.pooled[f]) continue;
      ++pooledCount;
      pooledFactors.push_back(static_cast<int16_t>(f));
      // Level 0 marks a pooled factor, and index 0 of its averages holds the overall mean.
      EXPECT_EQ(0, anova.OPTLEVEL[f]);
      EXPECT_EQ((std::array<float, 4>{1.5f, 1.5f, 1.5f, 1.5f}),
                effects.MEANFACT[f]);
    }
    EXPECT_EQ(pooledCount > 0, anova.POOLDONE);
    EXPECT_EQ(c.factors - pooledCount, anova.NUNPOOLED);
    // Each pooled factor hands its two degrees of freedom to the error: the last case pools three
    // of four factors and ends at 0 + 2 x 3 = 6.
    EXPECT_EQ(DOFERR + 2 * pooledCount, anova.DOFERR);
    // The pooled factors are listed in ascending order, as the loop above collects them.
    EXPECT_EQ(pooledFactors, phase.pooledFactors);
  }
}

// Four factors with one candidate of two degrees of freedom: the error
// takes its sum of squares and degrees of freedom, MEANSQERR (0.5 + 1.5) / 2.
TEST_F(PoolingTest, OnePooledFactor) {
  FactorEffects effects = effectsForPooling();
  // Only factor C, at 2 %, lies below the bound of 7.5.
  AnovaResult anova = anovaWith({0, 44, 22, 2, 32}, 0);
  runPooling(fourFactorPlan(), effects, anova, screen, reports);

  EXPECT_EQ(2.0f, anova.POOLERRSQ);
  EXPECT_EQ(2, anova.DOFERR);
  EXPECT_EQ(1.0f, anova.MEANSQERR);
  // The standard error of a level average divides by its three replications: sqrt(MEANSQERR / 3).
  EXPECT_EQ(std::sqrt(1.0f / 3), anova.SEMEAN[1]);
  // The pooled factor gets an F value too: 0.75 / 1 rounds to 1. Table 4.9 prints "-" in its
  // place.
  EXPECT_EQ((std::array<int16_t, 5>{0, 20, 10, 1, 15}), anova.FRATIO);

  const std::vector<std::string> notes = {
      " FACTOR C-  TIME              2 %  IS TAKEN AS POOLED ERROR",
      " DEG-FREE FOR ERROR = 2  POOLED ERRSQ = 2        MEAN (POOLED) SQ ERR "
      "= 1    ",
  };
  EXPECT_EQ(notes, consoleLines());
  std::vector<std::string> file8 = notes;
  // The notes in file 8 close with an empty line that the console does not get.
  file8.push_back("");
  EXPECT_EQ(file8, reportFile(8));
  // One pause of 2 seconds before the pooled factor's note.
  EXPECT_EQ(std::vector<int>{2}, fake.console.pauses());
}

// Without pooling the notes say why; two of their lines differ between the
// console and the file by one blank.
TEST_F(PoolingTest, NotesWithoutPooling) {
  {
    FactorEffects effects = effectsForPooling();
    AnovaResult anova = anovaWith({0, 30, 30, 20, 20}, 0);
    runPooling(fourFactorPlan(), effects, anova, screen, reports);
    // With no degrees of freedom there is nothing to divide by, so MEANSQERR is the plain
    // magnitude of ERRSQ and the F values stay 0.
    EXPECT_EQ(0.5f, anova.MEANSQERR);
    EXPECT_EQ(0, anova.DOFERR);
    EXPECT_EQ((std::array<int16_t, 5>{}), anova.FRATIO);
    EXPECT_EQ(std::vector<std::string>{
                  " NO POOLING OF ERRORS ??????   DEG-FREE FOR ERR = 0"},
              consoleLines());
    EXPECT_EQ((std::vector<std::string>{
                  " NO POOLING OF ERRORS ??????    DEG-FREE FOR ERR = 0", ""}),
              reportFile(8));
  }
  {
    // The second run gets its own platform and files, since the fixture's console and file 8
    // already hold the notes of the first.
    FakePlatform platform;
    ConsoleChannel console(platform.console);
    ReportFiles files;
    files.open(platform.files, "P");
    FactorEffects effects = effectsForPooling();
    AnovaResult anova = anovaWith({0, 50, 25, 25, 0}, 2);
    runPooling(threeFactorPlan(), effects, anova, console, files);
    EXPECT_EQ(0.25f, anova.MEANSQERR);
    // 20, 10 and 0.75 divided by 0.25. Slot 4 stays 0 although its MEANSQ is 15, because the plan
    // has only three factors.
    EXPECT_EQ((std::array<int16_t, 5>{0, 80, 40, 3, 0}), anova.FRATIO);
    // Eighty characters: the console keeps it on one line.
    const std::string error =
        " DEG-FREE FOR ERROR = 2  UNPOOLED ERRSQ = .5      MEAN (UNPOOLED) SQ "
        "ERR = .25  ";
    EXPECT_EQ((std::vector<std::string>{
                  " POOLING OF ERRORS IS     N O T     RECOMMENDED !!!!!!  ",
                  error}),
              splitLines(platform.console.transcript()));
    EXPECT_EQ((std::vector<std::string>{
                  " POOLING OF ERRORS IS      N O T     RECOMMENDED !!!!!!  ",
                  error, ""}),
              splitLines(platform.files.contents("P8.OUT"), "\r\n"));
  }
}

// F values divide by the final MEANSQERR; a zero error, or an F value
// beyond a 16-bit integer, stops the run.
TEST(PoolingPhase, UndefinedFValuesStopTheRun) {
  // Factor 0 means that the error itself is at fault and no single factor. In the second case
  // MEANSQERR is 2e-4 / 2 = 1e-4, so factor A's F value would be 4 / 1e-4 = 40000, beyond 32767.
  const struct {
    float ERRSQ;
    float MEANSQ;
    int16_t factor;
    std::vector<std::string> message;
  } cases[] = {
      {0, 20, 0,
       {" F VALUES ARE UNDEFINED: MEANSQERR = 0 (DIVISION BY ZERO)",
        " (THE ERROR SUM OF SQUARES IS 0)"}},
      {2e-4f, 4, 1, {" F VALUE OF FACTOR A IS UNDEFINED:",
                     " MEANSQ / MEANSQERR DOES NOT FIT A 16-BIT INTEGER"}},
  };
  for (const auto& c : cases) {
    AnovaResult anova = anovaWith({0, 50, 25, 25, 0}, 2);
    anova.ERRSQ = c.ERRSQ;
    anova.MEANSQ[1] = c.MEANSQ;
    const PoolingPhase phase =
        poolError(threeFactorPlan(), effectsForPooling(), anova);
    // An ASSERT, because the next check dereferences the stop.
    ASSERT_TRUE(phase.stop);
    EXPECT_EQ(c.message, phase.stop->lines);
    EXPECT_EQ(c.factor, phase.undefinedFactor);
    // The error after pooling is known all the same.
    EXPECT_EQ(std::fabs(c.ERRSQ) / 2, phase.anova.MEANSQERR);
  }
}

// The notes of a pooling that stops are written whole: the stop comes
// after them.
TEST_F(PoolingTest, AStopComesAfterTheNotes) {
  AnovaResult anova = anovaWith({0, 50, 25, 25, 0}, 2);
  anova.ERRSQ = 0;
  FactorEffects effects = effectsForPooling();
  // The two lines are those of the message for a zero error.
  EXPECT_EQ(2u, stopLines([&] {
                  runPooling(threeFactorPlan(), effects, anova, screen,
                             reports);
                }).size());
  const std::vector<std::string> file8 = reportFile(8);
  // Two lines of notes and the closing empty line, as in a run without pooling that does not stop.
  ASSERT_EQ(3u, file8.size());
  EXPECT_EQ("", file8[2]);
}

// F values halfway between two whole numbers go to the even one; the
// largest that fits a 16-bit integer stays.
TEST(PoolingPhase, FValuesRoundHalfToEven) {
  AnovaResult anova = anovaWith({0, 50, 25, 25, 0}, 2);
  anova.ERRSQ = 2;  // MEANSQERR 1
  // With MEANSQERR 1 the F values equal these mean squares. Rounding halves up would give 3, 4 and
  // 11 instead of 2, 4 and 10.
  anova.MEANSQ = {0, 2.5f, 3.5f, 10.5f, 0};
  EXPECT_EQ((std::array<int16_t, 5>{0, 2, 4, 10, 0}),
            poolError(threeFactorPlan(), effectsForPooling(), anova)
                .anova.FRATIO);
  // The range limit applies to the rounded value: 32767.4 lies above the largest 16-bit integer
  // but rounds down to it.
  anova.MEANSQ[1] = 32767.4f;
  const PoolingPhase largest =
      poolError(threeFactorPlan(), effectsForPooling(), anova);
  EXPECT_FALSE(largest.stop);
  EXPECT_EQ(32767, largest.anova.FRATIO[1]);
}

TEST(SelectOptimum, LargestAverageWithTheLowestLevelAmongEqualOnes) {
  ExperimentPlan plan = fourFactorPlan();
  plan.factors[1] = controlFactor("A", "  CATALYST  ", {"NONE  ", "ADDED "});
  FactorEffects effects = startingEffects();
  // Factor B has only negative averages, so a search that started from zero, or counted index 0 as
  // a level, would miss its level 2 at -1.
  effects.MEANFACT = {{{},
                       {0, 1, 2, 5},  // two levels: level 3 takes no part
                       {0, -3, -1, -2},
                       {0, 4, 2, 4},  // equal largest: level 1
                       {0, 7, 7, 7}}};
  AnovaResult anova;
  // A pooled factor gets level 0 and no star, whatever its averages are.
  anova.POOLED[4] = true;
  selectOptimum(plan, effects, anova);
  EXPECT_EQ((std::array<int16_t, 5>{0, 2, 2, 1, 0}), anova.OPTLEVEL);
  const std::array<std::string, 4> none = {" ", " ", " ", " "};
  EXPECT_EQ((std::array<std::string, 4>{" ", " ", "*", " "}),
            anova.STARMARK[1]);
  EXPECT_EQ((std::array<std::string, 4>{" ", " ", "*", " "}),
            anova.STARMARK[2]);
  EXPECT_EQ((std::array<std::string, 4>{" ", "*", " ", " "}),
            anova.STARMARK[3]);
  EXPECT_EQ(none, anova.STARMARK[4]);
}

class Table49Test : public AnalysisTest {};

TEST_F(Table49Test, Header) {
  writeTable49Header(dataOf({{1}}), reports.file(9));
  const std::vector<std::string> want = {
      " ",
      " .                     TABLE 4.9 SUMMARY OF FACTOR EFFECTS           "
      "             ",
      "    |------------------------------------------------------------------"
      "-----------|",
      "    |                                                         STRENGTH "
      "           |",
      "    |                                                                  "
      "           |",
      "    |                                 POOLING          n      Mean     "
      "Main       |",
      "    |        Factor      Level        OF ERROR       (dB)    Squares  E"
      "ffect%  F  |",
      "    |------------------------------------------------------------------"
      "-----------|",
  };
  EXPECT_EQ(want, reportFile(9));
  // The first two lines, a blank and the title, stand outside the frame; the framed lines must be
  // equally wide for their right-hand "|" to line up in column 83.
  for (size_t k = 2; k < want.size(); ++k) EXPECT_EQ(83u, want[k].size());
}

// The level-2 line in its three variants: an F value, "POOLED" with "-",
// and two blanks without error degrees of freedom.
TEST_F(Table49Test, RowsOfUnpooledAndPooledFactors) {
  ExperimentPlan plan = fourFactorPlan();
  FactorEffects effects = effectsForPooling();
  AnovaResult anova = anovaWith({0, 44, 22, 2, 32}, 0);
  // Pooling comes first: it sets all of factor C's averages to 1.5 and fills the F values, which
  // the calls below then use.
  runPooling(plan, effects, anova, screen, reports);
  selectOptimum(plan, effects, anova);
  writeTable49Body(plan, effects, anova, reports.file(9));
  // The mean square, main effect and F value stand on the level-2 line only. The star marks the
  // optimum level, and pooled factor C has none, though it keeps its mean square and percentage.
  const std::vector<std::string> want = {
      "    |  A.  TEMPERATUR   *LOW                         3                  "
      "          |",
      "    |                    MID                         1        20       "
      " 44 %  20  |",
      "    |                    HIGH                        .5                 "
      "          |",
      "    |  B.  PRESSURE      1                           1                  "
      "          |",
      "    |                   *2                           2        10       "
      " 22 %  10  |",
      "    |                    3                           1.5                "
      "          |",
      "    |  C.  TIME          SHORT                       1.5                "
      "          |",
      "    |                    MEDIUM        POOLED        1.5      .75      "
      " 2 %  -    |",
      "    |                    LONG                        1.5                "
      "          |",
      "    |  D.  SPEED         SLOW                        0                  "
      "          |",
      "    |                    NORMAL                      2        15       "
      " 32 %  15  |",
      "    |                   *FAST                        2.5                "
      "          |",
      "    |------------------------------------------------------------------"
      "-----------|",
      " ",
  };
  EXPECT_EQ(want, reportFile(9));
}

TEST_F(Table49Test, NoErrorDegreesOfFreedomLeaveTheFColumnBlank) {
  const ExperimentPlan plan = threeFactorPlan();
  const FactorEffects effects = effectsForPooling();
  // Pooling is not run here, so no factor is flagged as pooled and DOFERR stays 0, which is what
  // leaves the F column empty.
  AnovaResult anova = anovaWith({0, 44, 22, 20, 0}, 0);
  selectOptimum(plan, effects, anova);
  writeTable49Body(plan, effects, anova, reports.file(9));
  const std::vector<std::string> lines = reportFile(9);
  // Three lines for each of three factors, then the closing rule and a blank line.
  ASSERT_EQ(11u, lines.size());
  EXPECT_EQ(
      "    |                    MID                         1        20       "
      " 44 %      |",
      lines[1]);
}

// A two-level first factor: its third line has no mark and no level name,
// and a three-digit F value after a main effect of 100 still ends at the
// "|" of column 83.
TEST_F(Table49Test, TwoLevelFactorAndWideNumbers) {
  ExperimentPlan plan = threeFactorPlan();
  plan.factors[1] = controlFactor("A", "  CATALYST  ", {"NONE  ", "ADDED "});
  FactorEffects effects = effectsForPooling();
  // The largest average stands at level 3, which this factor does not have: the star must go to
  // ADDED at level 2, while the third line still prints the 5.
  effects.MEANFACT[1] = {1.5f, 1, 2, 5};
  AnovaResult anova = anovaWith({0, 100, 22, 20, 0}, 2);
  anova.MEANSQ[1] = 0.5f;
  // Set by hand, since runPooling is not called in this test.
  anova.FRATIO[1] = 123;
  selectOptimum(plan, effects, anova);
  writeTable49Body(plan, effects, anova, reports.file(9));
  const std::vector<std::string> lines = reportFile(9);
  // Guards the indexing of the first three lines below.
  ASSERT_LE(3u, lines.size());
  EXPECT_EQ(
      "    |  A.  CATALYST      NONE                        1                  "
      "          |",
      lines[0]);
  EXPECT_EQ(
      "    |                   *ADDED                       2        .5       "
      " 100 % 123 |",
      lines[1]);
  EXPECT_EQ(
      "    |                                                5                  "
      "          |",
      lines[2]);
}

}  // namespace
