#include "analysis/variance.h"

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/level_averages.h"
#include "analysis_fixture.h"
#include "plan/orthogonal_arrays.h"

namespace {

const std::vector<std::string> kFrame = {"", " +++++++", ""};

std::vector<std::string> framed(std::vector<std::string> verdict) {
  std::vector<std::string> lines = kFrame;
  lines.insert(lines.end(), verdict.begin(), verdict.end());
  lines.insert(lines.end(), kFrame.begin(), kFrame.end());
  return lines;
}

// The last `count` lines.
std::vector<std::string> tail(const std::vector<std::string>& lines,
                              size_t count) {
  if (lines.size() < count) return lines;
  return std::vector<std::string>(lines.end() - static_cast<long>(count),
                                  lines.end());
}

// The factor averages, given by factor; slot 0 of each row is unused.
FactorEffects effectsOf(std::array<std::array<float, 4>, 5> MEANFACT) {
  FactorEffects effects = startingEffects();
  effects.MEANFACT = MEANFACT;
  return effects;
}

class VarianceTest : public AnalysisTest {
 protected:
  AnovaResult analyse(const ExperimentPlan& plan, const SnRatios& ratios,
                      FactorEffects& effects) {
    return runVariance(plan, ratios, effects, screen, reports);
  }
};

// Additive ratios 10 + a + b with a = -2, 0, 2 on column 1 and b = 1, 0, -1
// on column 2: the level averages are whole numbers, OVMEAN is 10, the
// total sum of squares 3 x 8 + 3 x 2 = 30 is all factor effect.
SnRatios additiveRatios() {
  const float a[] = {0, -2, 0, 2};
  const float b[] = {0, 1, 0, -1};
  SnRatios ratios{};
  for (int e = 1; e <= 9; ++e) ratios[e] = 10 + a[L9[e][1]] + b[L9[e][2]];
  return ratios;
}

TEST_F(VarianceTest, WorkSheetSumsAndVerdict) {
  const SnRatios ratios = additiveRatios();
  FactorEffects effects = startingEffects();
  computeLevelAverages(ratios, effects);
  const AnovaResult anova = analyse(fourFactorPlan(), ratios, effects);

  EXPECT_EQ(12.0f, anova.MAXFACT);
  EXPECT_EQ(8.0f, anova.MINFACT);
  EXPECT_EQ(10.0f, anova.OVMEAN);
  EXPECT_EQ(30.0f, anova.TOTSUMSQ);
  EXPECT_EQ((std::array<float, 5>{0, 24, 6, 0, 0}), anova.SUMSQ);
  EXPECT_EQ((std::array<float, 5>{0, 12, 3, 0, 0}), anova.MEANSQ);
  EXPECT_EQ(30.0f, anova.TOTFACTSQ);
  EXPECT_EQ(0.0f, anova.ERRSQ);
  EXPECT_EQ(9, anova.DOFUSED);
  EXPECT_EQ(0, anova.DOFERR);
  EXPECT_EQ(0.0f, anova.MEANSQERR);
  EXPECT_EQ((std::array<int16_t, 5>{0, 80, 20, 0, 0}), anova.PCTEFFECT);
  for (int f = 1; f <= 4; ++f) EXPECT_EQ(10.0f, effects.MEANFACT[f][0]);

  std::vector<std::string> averages;
  const float M[5][4] = {{}, {0, 8, 10, 12}, {0, 11, 10, 9}};
  for (int f = 1; f <= 4; ++f) {
    for (int l = 1; l <= 3; ++l) {
      const int value = f <= 2 ? static_cast<int>(M[f][l]) : 10;
      averages.push_back(" MEANFACT( " + std::to_string(f) + " , " +
                         std::to_string(l) + " )= " + std::to_string(value) +
                         " ");
    }
  }
  std::vector<std::string> file7 = {"", "  MAXFACT = 12    MINFACT = 8 ", "",
                                    " "};
  file7.insert(file7.end(), averages.begin(), averages.end());
  file7.push_back(" ");
  file7.push_back(" OVERALL AVERAGE =  10 ");
  EXPECT_EQ(file7, reportFile(7));

  std::vector<std::string> console = {"  MAXFACT = 12    MINFACT = 8 ", " "};
  console.insert(console.end(), averages.begin(), averages.end());
  for (const char* line :
       {" ", " OVERALL AVERAGE =  10 ",
        " ERRSQ = 0  TOTSUMSQ = 30  TOTFACTSQ = 30 ",
        " DEGREES OF FREEDOM USED BY THE EXPT = 9  DEGREES OF FREEDOM FOR "
        "ERROR = 0 "})
    console.push_back(line);
  for (const std::string& line :
       framed({" ANOVA ERROR IS very low  0 % INDICATING excellent "
               "ADDITIVITY"}))
    console.push_back(line);
  console.push_back(" TYPE <SPACEBAR> TO PROCEED");
  EXPECT_EQ(console, consoleLines());
  EXPECT_EQ(1, fake.console.waits());
}

// DOFUSED is 1 for the mean plus DOF of every control factor; the
// MEANSQERR line shows only with error degrees of freedom.
TEST_F(VarianceTest, DegreesOfFreedom) {
  const struct {
    int factors;
    int dummyFactor;  // 0: none
    int16_t DOFUSED;
    int16_t DOFERR;
  } cases[] = {{4, 0, 9, 0}, {4, 2, 8, 1}, {3, 0, 7, 2}, {3, 1, 6, 3}};
  for (const auto& c : cases) {
    FakePlatform platform;
    ConsoleChannel console(platform.console);
    ReportFiles files;
    files.open(platform.files, "D");
    const SnRatios ratios = additiveRatios();
    FactorEffects effects = startingEffects();
    computeLevelAverages(ratios, effects);
    if (c.dummyFactor) effects.DOF[c.dummyFactor] = 1;
    const AnovaResult anova = runVariance(
        c.factors == 4 ? fourFactorPlan() : threeFactorPlan(), ratios,
        effects, console, files);
    EXPECT_EQ(c.DOFUSED, anova.DOFUSED) << c.factors << " " << c.dummyFactor;
    EXPECT_EQ(c.DOFERR, anova.DOFERR) << c.factors << " " << c.dummyFactor;

    const std::vector<std::string> lines =
        splitLines(platform.console.transcript());
    const std::string dofLine = " DEGREES OF FREEDOM USED BY THE EXPT = " +
                                std::to_string(c.DOFUSED) +
                                "  DEGREES OF FREEDOM FOR ERROR = " +
                                std::to_string(c.DOFERR) + " ";
    auto at = std::find(lines.begin(), lines.end(), dofLine);
    ASSERT_NE(lines.end(), at) << dofLine;
    if (c.DOFERR > 0)
      EXPECT_EQ(" MEANSQERR (PER DEGREE OF FREEDOM) = 0 ", *(at + 1));
    else
      EXPECT_EQ("", *(at + 1));
  }
}

// Averages that leave OVMEAN at 0 and TOTFACTSQ at 3 x (1 + 1) + 3 x (4 +
// 4) = 30; with four factors MEANSQERR is |ERRSQ|, so the ratios below set
// ERRRATIO through TOTSUMSQ alone.
FactorEffects thirtyEffects() {
  return effectsOf({{{}, {0, 1, -1, 0}, {0, 2, -2, 0}, {}, {}}});
}

TEST_F(VarianceTest, VerdictBoundsAndCutPercentages) {
  const struct {
    SnRatios ratios;
    const char* verdict;
  } cases[] = {
      // TOTSUMSQ 27: ERRSQ -3 is taken as 3, ERRRATIO exactly 0.1.
      {ratiosOf({3, 3, 3}),
       " ANOVA ERROR IS very low  10 % INDICATING excellent ADDITIVITY"},
      // 0.0999 shows 9.9: the percentage is cut, not rounded.
      {ratiosOf({3, 3, 3, std::sqrt(0.003f)}),
       " ANOVA ERROR IS very low  9.9 % INDICATING excellent ADDITIVITY"},
      // 0.1001: above the bound, the same cut percentage.
      {ratiosOf({3, 3, 3, std::sqrt(6.003f)}),
       " ANOVA ERROR IS rather high  10 % INDICATING poor ADDITIVITY"},
      // TOTSUMSQ 37.5 and 22.5: ERRRATIO exactly 0.25 from either side.
      {ratiosOf({5, 3, 1.5f, 1, 0.5f}),
       " ANOVA ERROR IS rather high  25 % INDICATING poor ADDITIVITY"},
      {ratiosOf({4, 2.5f, 0.5f}),
       " ANOVA ERROR IS rather high  25 % INDICATING poor ADDITIVITY"},
      // 0.24999 shows 24.9.
      {ratiosOf({5, 3, 1.5f, 1, std::sqrt(0.2497f)}),
       " ANOVA ERROR IS rather high  24.9 % INDICATING poor ADDITIVITY"},
  };
  for (const auto& c : cases) {
    FakePlatform platform;
    ConsoleChannel console(platform.console);
    ReportFiles files;
    files.open(platform.files, "V");
    FactorEffects effects = thirtyEffects();
    runVariance(fourFactorPlan(), c.ratios, effects, console, files);
    const std::vector<std::string> lines =
        splitLines(platform.console.transcript());
    std::vector<std::string> want = framed({c.verdict});
    want.push_back(" TYPE <SPACEBAR> TO PROCEED");
    EXPECT_EQ(want, tail(lines, want.size())) << c.verdict;
    EXPECT_EQ(1, platform.console.waits());
  }
}

TEST_F(VarianceTest, NegativeErrorIsUsedAsItsAbsoluteValue) {
  FactorEffects effects = thirtyEffects();
  const AnovaResult anova =
      analyse(fourFactorPlan(), ratiosOf({3, 3, 3}), effects);
  EXPECT_EQ(-3.0f, anova.ERRSQ);
  EXPECT_EQ(3.0f, anova.MEANSQERR);
  EXPECT_EQ(0.1f, anova.ERRRATIO);
  const std::vector<std::string> lines = consoleLines();
  EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(),
                                   " ERRSQ = 3  TOTSUMSQ = 27  TOTFACTSQ = "
                                   "30 "));
}

// A failure of additivity shows its verdict and the abort lines, waits for
// a key and ends the run with nothing more written.
TEST_F(VarianceTest, FailureOfAdditivityEndsTheRun) {
  FactorEffects effects = thirtyEffects();
  const SnRatios ratios = ratiosOf({5, 3, 1.5f, 1, 0.5f, std::sqrt(0.003f)});
  const VariancePhase phase = analyseVariance(fourFactorPlan(), ratios, effects);
  EXPECT_EQ(VarianceCheck::kAdditivityFailure, phase.stoppedBy);
  EXPECT_EQ(Additivity::kFailure, phase.verdict);
  EXPECT_EQ(25.0f, phase.percent);
  ASSERT_TRUE(phase.stop);
  EXPECT_EQ(kExitStopped, phase.stop->status);
  EXPECT_EQ((std::vector<std::string>{
                " ANOVA ERROR IS very very high  25 % INDICATING failure OF "
                "ADDITIVITY",
                " SOME FACTORS ARE INTERACTING strongly  OR SOME IMPORTANT "
                "FACTOR IS not included",
                " program is going to be aborted as error is TOO HIGH"}),
            phase.stop->shownLines);
  EXPECT_EQ(std::vector<std::string>{},
            stopLines([&] { analyse(fourFactorPlan(), ratios, effects); }));
  std::vector<std::string> want = framed(
      {" ANOVA ERROR IS very very high  25 % INDICATING failure OF "
       "ADDITIVITY",
       " SOME FACTORS ARE INTERACTING strongly  OR SOME IMPORTANT FACTOR IS "
       "not included"});
  want.push_back(" program is going to be aborted as error is TOO HIGH");
  want.push_back(" TYPE <CR> OR <ENTER> ");
  EXPECT_EQ(want, tail(consoleLines(), want.size()));
  EXPECT_EQ(1, fake.console.waits());
  EXPECT_EQ(" OVERALL AVERAGE =  0 ", reportFile(7).back());
}

// TOTFACTSQ so small that ERRRATIO is about 1.7E+31: the cut percentage is
// printed in the plain form of its single-precision value.
TEST_F(VarianceTest, HugeErrorRatioPrintsItsPlainForm) {
  FactorEffects effects = effectsOf({{{}, {0, 1e-15f, -1e-15f, 0}}});
  EXPECT_EQ(std::vector<std::string>{},
            stopLines([&] {
              analyse(fourFactorPlan(), ratiosOf({10}), effects);
            }));
  const std::vector<std::string> lines = consoleLines();
  EXPECT_NE(lines.end(),
            std::find(lines.begin(), lines.end(),
                      " ANOVA ERROR IS very very high  1.666667E+33 % "
                      "INDICATING failure OF ADDITIVITY"));
}

// A main effect halfway between two whole numbers goes to the even one:
// 6 x 100 / 16 = 37.5 gives 38 and 1.5 x 100 / 12 = 12.5 gives 12. Three
// factors keep both cases within the second verdict.
TEST_F(VarianceTest, MainEffectsRoundHalfToEven) {
  const struct {
    std::array<std::array<float, 4>, 5> MEANFACT;
    SnRatios ratios;
    std::array<int16_t, 5> percent;
  } cases[] = {
      {{{{}, {0, 1, -1, 0}, {0, 2, -2, 0}, {}, {}}},
       ratiosOf({2, 2, 2, 2}),
       {0, 38, 150, 0, 0}},
      {{{{}, {0, 0.5f, -0.5f, 0}, {0, 1, -1, 0}, {0, 0.5f, -0.5f, 0}, {}}},
       ratiosOf({2, 2, 2}),
       {0, 12, 50, 12, 0}},
  };
  for (const auto& c : cases) {
    const VariancePhase variance =
        analyseVariance(threeFactorPlan(), c.ratios, effectsOf(c.MEANFACT));
    ASSERT_FALSE(variance.stop);
    const MainEffectsPhase effects =
        computeMainEffects(threeFactorPlan(), variance.anova);
    EXPECT_FALSE(effects.stop);
    EXPECT_EQ(c.percent, effects.anova.PCTEFFECT) << variance.anova.TOTSUMSQ;
  }
}

// Perfectly additive ratios near 70 dB with the third decimal 0.006: each
// cut average drops 0.006, so OVMEAN is 70 while the ratios average
// 70.006. About OVMEAN the total is 3 x (0.994^2 + 0.006^2 + 1.006^2) =
// 6.000324 against the factor sum 6; the shortcut "sum of squares minus 9
// OVMEAN squared" would add 18 x 70 x 0.006 = 7.56 and fail the additivity.
TEST_F(VarianceTest, TotalSumOfSquaresIsTakenAboutOvmean) {
  SnRatios ratios{};
  for (int e = 1; e <= 9; ++e)
    ratios[e] = 70.006f + static_cast<float>(L9[e][1] - 2);
  FactorEffects effects = startingEffects();
  computeLevelAverages(ratios, effects);
  const AnovaResult anova = analyse(fourFactorPlan(), ratios, effects);
  EXPECT_EQ(70.0f, anova.OVMEAN);
  EXPECT_EQ(6.0f, anova.TOTFACTSQ);
  EXPECT_NEAR(6.000324f, anova.TOTSUMSQ, 2e-5);
  EXPECT_NEAR(0.000324f, anova.ERRSQ, 2e-5);
  EXPECT_EQ((std::array<int16_t, 5>{0, 100, 0, 0, 0}), anova.PCTEFFECT);
  const std::vector<std::string> lines = consoleLines();
  EXPECT_NE(lines.end(),
            std::find(lines.begin(), lines.end(),
                      " ANOVA ERROR IS very low  0 % INDICATING excellent "
                      "ADDITIVITY"));
}

// Slot 4 of a three-factor plan holds OVMEAN at every level and stays out
// of the extremes, the work sheet and the sums.
TEST_F(VarianceTest, ThreeFactorsLeaveSlotFourOut) {
  FactorEffects effects =
      effectsOf({{{}, {0, 1, -1, 0}, {0, 2, -2, 0}, {}, {0, 50, -60, 70}}});
  const AnovaResult anova =
      analyse(threeFactorPlan(), ratiosOf({3, 3, 3, 1}), effects);
  EXPECT_EQ(2.0f, anova.MAXFACT);
  EXPECT_EQ(-2.0f, anova.MINFACT);
  EXPECT_EQ(0.0f, anova.OVMEAN);
  EXPECT_EQ(30.0f, anova.TOTFACTSQ);
  EXPECT_EQ(0.0f, anova.SUMSQ[4]);
  EXPECT_EQ((std::array<float, 4>{0, 0, 0, 0}), effects.MEANFACT[4]);
  for (const std::string& line : reportFile(7))
    EXPECT_EQ(std::string::npos, line.find("MEANFACT( 4")) << line;
  // TOTSUMSQ 28, ERRSQ -2 over 2 degrees of freedom.
  EXPECT_EQ(1.0f, anova.MEANSQERR);
  EXPECT_EQ(28.0f, anova.TOTSUMSQ);
}

// A two-level first factor adds two terms to OVMEAN and its sum of squares;
// its level-3 average (column 1, experiments 7 to 9) takes no part.
TEST_F(VarianceTest, TwoLevelFirstFactor) {
  ExperimentPlan plan = fourFactorPlan();
  plan.factors[1] = controlFactor("A", "  CATALYST  ", {"NONE  ", "ADDED "});
  FactorEffects effects =
      effectsOf({{{}, {0, 4, 0, 100}, {0, 2, 2, 2}, {0, 2, 2, 2},
                  {0, 2, 2, 2}}});
  const AnovaResult anova =
      analyse(plan, ratiosOf({4, 4, 4, 0, 0, 0, 2, 2, 2}), effects);
  EXPECT_EQ(4.0f, anova.MAXFACT);
  EXPECT_EQ(0.0f, anova.MINFACT);
  EXPECT_EQ(2.0f, anova.OVMEAN);  // 22 / 11
  EXPECT_EQ(24.0f, anova.SUMSQ[1]);
  EXPECT_EQ(24.0f, anova.TOTSUMSQ);
  EXPECT_EQ(0.0f, anova.ERRSQ);
  const std::vector<std::string> lines = reportFile(7);
  EXPECT_EQ(" MEANFACT( 1 , 2 )= 0 ", lines[5]);
  EXPECT_EQ(" MEANFACT( 2 , 1 )= 2 ", lines[6]);
}

TEST(VariancePhase, UndefinedSumsStopBeforeTheVerdict) {
  const std::vector<std::string> noEffect = {
      " ANALYSIS OF VARIANCE IS UNDEFINED: TOTFACTSQ = 0",
      " (ALL FACTOR-LEVEL AVERAGES ARE EQUAL: DIVISION BY ZERO)"};
  // Flat ratios: every average equals OVMEAN, TOTFACTSQ is 0. Equal
  // averages whose mean in single precision misses them in the last bit (36
  // values of 2 give -6.03 dB everywhere) are flat data too: the residue is
  // no effect, and the run stops here, not at the verdict.
  for (const float value : {5.0f, -6.03f, -6.02f, -9.38f, -12.34f, 13.97f}) {
    const FactorEffects equal = effectsOf({{{}, {0, value, value, value},
                                            {0, value, value, value},
                                            {0, value, value, value},
                                            {0, value, value, value}}});
    const SnRatios ratios = ratiosOf(
        {value, value, value, value, value, value, value, value, value});
    const VariancePhase phase = analyseVariance(fourFactorPlan(), ratios, equal);
    EXPECT_EQ(VarianceCheck::kNoFactorEffect, phase.stoppedBy) << value;
    ASSERT_TRUE(phase.stop) << value;
    EXPECT_EQ(noEffect, phase.stop->lines) << value;
    EXPECT_EQ(0.0f, phase.anova.TOTFACTSQ) << value;
  }

  // A TOTFACTSQ of 6E-40 puts ERRRATIO beyond the single-precision range.
  const VariancePhase tiny = analyseVariance(
      fourFactorPlan(), ratiosOf({10}),
      effectsOf({{{}, {0, 1e-20f, -1e-20f, 0}}}));
  EXPECT_EQ(VarianceCheck::kRatioNotFinite, tiny.stoppedBy);
  ASSERT_TRUE(tiny.stop);
  EXPECT_EQ((std::vector<std::string>{
                " ANALYSIS OF VARIANCE IS UNDEFINED:",
                " THE ERROR RATIO MEANSQERR / TOTFACTSQ IS NOT A FINITE "
                "NUMBER"}),
            tiny.stop->lines);
}

// The stop comes after the overall average and before the lines of the
// sums, without a wait.
TEST_F(VarianceTest, UndefinedSumsStopAfterTheOverallAverage) {
  FactorEffects flat = effectsOf({{{}, {0, 5, 5, 5}, {0, 5, 5, 5},
                                   {0, 5, 5, 5}, {0, 5, 5, 5}}});
  const SnRatios five = ratiosOf({5, 5, 5, 5, 5, 5, 5, 5, 5});
  EXPECT_EQ((std::vector<std::string>{
                " ANALYSIS OF VARIANCE IS UNDEFINED: TOTFACTSQ = 0",
                " (ALL FACTOR-LEVEL AVERAGES ARE EQUAL: DIVISION BY ZERO)"}),
            stopLines([&] { analyse(fourFactorPlan(), five, flat); }));
  EXPECT_EQ(" OVERALL AVERAGE =  5 ", consoleLines().back());
  EXPECT_EQ(0, fake.console.waits());
}

// Three factors with dummy levels leave 5 error degrees of freedom, so an
// ERRSQ as large as TOTFACTSQ passes the verdict (ERRRATIO 0.2); the main
// effects then divide by a TOTSUMSQ of 0, or do not fit a 16-bit integer.
TEST(MainEffectsPhase, UndefinedMainEffectsStopAfterTheVerdict) {
  const struct {
    SnRatios ratios;
    int16_t factor;
    std::vector<std::string> message;
  } cases[] = {
      {ratiosOf({1, 1, 1, 1, 1, 1, 1, 1, 1}),
       0,
       {" MAIN EFFECTS ARE UNDEFINED: TOTSUMSQ = 0 (DIVISION BY ZERO)"}},
      {ratiosOf({1, 1, 1, 1, 1, 1, 1, 1, 1.01f}),
       1,
       {" MAIN EFFECT OF FACTOR A IS UNDEFINED:",
        " SUMSQ x 100 / TOTSUMSQ DOES NOT FIT A PERCENTAGE"}},
  };
  for (const auto& c : cases) {
    FactorEffects effects =
        effectsOf({{{}, {0, 0, 1, 2}, {0, 1, 1, 1}, {0, 1, 1, 1}}});
    for (int f = 1; f <= 3; ++f) effects.DOF[f] = 1;
    const VariancePhase variance =
        analyseVariance(threeFactorPlan(), c.ratios, effects);
    EXPECT_FALSE(variance.stop);
    EXPECT_EQ(Additivity::kPoor, variance.verdict);
    const MainEffectsPhase mainEffects =
        computeMainEffects(threeFactorPlan(), variance.anova);
    ASSERT_TRUE(mainEffects.stop);
    EXPECT_EQ(c.message, mainEffects.stop->lines);
    EXPECT_EQ(c.factor, mainEffects.undefinedFactor);
  }
}

// The run waits after the verdict before the main effects stop it.
TEST_F(VarianceTest, UndefinedMainEffectsStopAfterTheWait) {
  FactorEffects effects =
      effectsOf({{{}, {0, 0, 1, 2}, {0, 1, 1, 1}, {0, 1, 1, 1}}});
  for (int f = 1; f <= 3; ++f) effects.DOF[f] = 1;
  EXPECT_EQ((std::vector<std::string>{
                " MAIN EFFECTS ARE UNDEFINED: TOTSUMSQ = 0 (DIVISION BY "
                "ZERO)"}),
            stopLines([&] {
              analyse(threeFactorPlan(), ratiosOf({1, 1, 1, 1, 1, 1, 1, 1, 1}),
                      effects);
            }));
  EXPECT_EQ(" TYPE <SPACEBAR> TO PROCEED", consoleLines().back());
  EXPECT_EQ(1, fake.console.waits());
}

class Table46Test : public AnalysisTest {};

TEST_F(Table46Test, Header) {
  MeasuredData data = dataOf({{1}});
  writeTable46Header(data, reports.file(6));
  const std::vector<std::string> want = {
      " ",
      ".                  TABLE 4.6 ANALYSIS OF    STRENGTH    DATA          "
      "             ",
      "|----------------------------------------------------------------------"
      "------|",
      "|                        Average n by                                 "
      "       |",
      "|                        Factor Level     Degrees   Sum             Ma"
      "in-    |",
      "|                           (dB)            of       of     Mean   Eff"
      "ect    |",
      "|   Factor            1       2       3   Freedom  Squares  Square   % "
      "    F |",
      "|----------------------------------------------------------------------"
      "------|",
  };
  EXPECT_EQ(want, reportFile(6));
  EXPECT_EQ(83u, want[1].size());
  for (size_t k = 2; k < want.size(); ++k) EXPECT_EQ(78u, want[k].size());
}

// Results after pooling, given by hand: factor A strong, B weak and
// pooled, C a dummy-level factor with one degree of freedom.
AnovaResult pooledResult() {
  AnovaResult anova;
  anova.SUMSQ = {0, 40.9f, 0.2503f, 1.716f, 0};
  anova.MEANSQ = {0, 20.45f, 0.1251f, 1.716f, 0};
  anova.PCTEFFECT = {0, 66, 0, 3, 0};
  anova.POOLED = {false, false, true, false, false};
  anova.FRATIO = {0, 41, 0, 3, 0};
  anova.OVMEAN = 1.3275f;
  anova.TOTSUMSQ = 62.17514f;
  anova.TOTFACTSQ = 62.22128f;
  anova.ERRSQ = -0.04613876f;
  anova.DOFERR = 2;
  anova.POOLDONE = true;
  anova.POOLERRSQ = 0.2964f;
  anova.MEANSQERR = 0.1482f;
  return anova;
}

FactorEffects pooledEffects() {
  FactorEffects effects = effectsOf(
      {{{}, {0, 3.83f, 1.53f, -1.38f}, {0, 1.3275f, 1.3275f, 1.3275f},
        {0, 2.5f, 2.5f, -0.63f}, {}}});
  effects.DOF[3] = 1;
  return effects;
}

TEST_F(Table46Test, RowsWithFValuesAndThePooledError) {
  writeTable46Body(threeFactorPlan(), pooledEffects(), pooledResult(),
                   reports.file(6));
  const char* const rule =
      "|----------------------------------------------------------------------"
      "------|";
  const std::vector<std::string> want = {
      "|  A.  TEMPERATUR   3.83    1.53   -1.38      2     40.9    20.45   66 "
      " 41   |",
      rule,
      "|  B.  PRESSURE     1.327   1.327   1.327     2     .2503   .1251   0  "
      " 0 @  |",
      rule,
      "|  C.  TIME         2.5     2.5    -.63       1     1.716   1.716   3  "
      " 3    |",
      rule,
      "",
      " OVMEAN = 1.3275 ",
      " ERRSQ = 4.613876E-02  TOTSUMSQ = 62.17514  TOTFACTSQ = 62.22128 ",
      "",
      " DEG-FREE FOR ERROR = 2  POOLED ERRSQ = .2964    MEAN (POOLED) SQ ERR "
      "= .1482",
      "",
      "",
  };
  EXPECT_EQ(want, reportFile(6));
}

TEST_F(Table46Test, UnpooledErrorLine) {
  AnovaResult anova = pooledResult();
  anova.POOLED = {};
  anova.POOLDONE = false;
  writeTable46Body(threeFactorPlan(), pooledEffects(), anova,
                   reports.file(6));
  EXPECT_EQ(
      " DEG-FREE FOR ERROR = 2  UNPOOLED ERRSQ = .2964  MEAN (UNPOOLED) SQ "
      "ERR = .1482",
      reportFile(6)[10]);
}

// Without error degrees of freedom a row ends with the main effect, the
// "|" stays at column 78, and no error line follows the sums.
TEST_F(Table46Test, NoErrorDegreesOfFreedom) {
  AnovaResult anova = pooledResult();
  anova.DOFERR = 0;
  anova.POOLED = {};
  anova.POOLDONE = false;
  writeTable46Body(threeFactorPlan(), pooledEffects(), anova,
                   reports.file(6));
  const std::vector<std::string> lines = reportFile(6);
  ASSERT_EQ(12u, lines.size());
  EXPECT_EQ(
      "|  A.  TEMPERATUR   3.83    1.53   -1.38      2     40.9    20.45   66 "
      "      |",
      lines[0]);
  EXPECT_EQ(
      " ERRSQ = 4.613876E-02  TOTSUMSQ = 62.17514  TOTFACTSQ = 62.22128 ",
      lines[8]);
  EXPECT_EQ("", lines[9]);
  EXPECT_EQ("", lines[10]);
  EXPECT_EQ("", lines[11]);
}

// A main effect of 100 fills columns 68 to 72 and a two-digit F value of a
// pooled factor columns 72 to 75: the next tab lies behind the writer, so
// the line ends there and the rest of the row goes on a line of its own at
// its column.
TEST_F(Table46Test, WideItemsFollowTheTabRule) {
  AnovaResult anova = pooledResult();
  anova.PCTEFFECT[1] = 100;
  anova.FRATIO[2] = 12;
  writeTable46Body(threeFactorPlan(), pooledEffects(), anova,
                   reports.file(6));
  const std::vector<std::string> lines = reportFile(6);
  ASSERT_LE(6u, lines.size());
  EXPECT_EQ(
      "|  A.  TEMPERATUR   3.83    1.53   -1.38      2     40.9    20.45   "
      "100 ",
      lines[0]);
  EXPECT_EQ(std::string(71, ' ') + " 41   |", lines[1]);
  EXPECT_EQ(
      "|  B.  PRESSURE     1.327   1.327   1.327     2     .2503   .1251   0  "
      " 12 ",
      lines[3]);
  EXPECT_EQ(std::string(74, ' ') + "@  |", lines[4]);
}

}  // namespace
