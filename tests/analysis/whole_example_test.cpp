// Two whole examples through phases 8 to 12, checked number by number
// against values worked out by hand in single precision, step by step as
// the analysis prescribes.

#include <gtest/gtest.h>

#include "analysis/level_averages.h"
#include "analysis/pooling.h"
#include "analysis/prediction.h"
#include "analysis/sn_ratios.h"
#include "analysis/variance.h"
#include "analysis_fixture.h"

namespace {

// Separator row of the file 6 table, expected after each factor row. The two literals are joined
// into one string by the compiler, and the expected tables below split their long rows the same
// way. A comma put between two such halves would turn one expected row into two.
const char kRule6[] =
    "|----------------------------------------------------------------------"
    "------|";
// Closes the factor rows of the file 9 table. The four leading blanks are part of the line,
// because the comparisons are exact.
const char kRule9[] =
    "    |------------------------------------------------------------------"
    "-----------|";

// Drops the first lines of a report, so that a test compares only what follows the head. The index
// is zero-based and must not exceed the number of lines; when it equals that number the result is
// empty.
std::vector<std::string> from(const std::vector<std::string>& lines,
                              size_t first) {
  return std::vector<std::string>(lines.begin() + static_cast<long>(first),
                                  lines.end());
}

// Looks for a whole line, so leading and trailing blanks count. Neither the position nor the
// number of occurrences is checked.
bool contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Runs the analysis on a plan and data that the test has filled in beforehand, and leaves the
// results in members for direct checks after the report files and console have been compared.
// Googletest builds a new fixture object for each test, so effects and anova do not carry over
// from one example to the next.
class WholeExampleTest : public AnalysisTest {
 protected:
  // The heads of phase 4, then phases 8 to 12 in the driver's order.
  void analyse(SnType snType) {
    // The heads go out before any phase runs, since the bodies of tables 46 and 49 follow them in
    // the same files. The tests skip these heads with from().
    writeTable45Header(plan, data, reports.file(5));
    writeTable46Header(data, reports.file(6));
    writeTable49Header(data, reports.file(9));
    const SnRatios SNTCVALUE = runSnRatios(data, snType, screen, reports);
    // Effects start afresh here, are filled from the ratios, and then have their dummy levels
    // merged. The merge must come before runVariance, whose sums of squares are built on the
    // merged averages.
    effects = startingEffects();
    computeLevelAverages(SNTCVALUE, effects);
    runDummyLevels(plan, effects, screen, reports);
    anova = runVariance(plan, SNTCVALUE, effects, screen, reports);
    runPooling(plan, effects, anova, screen, reports);
    // The body waits for pooling because its rows show the pooled state: a pooled factor appears
    // with the overall mean at all three levels and an @ mark.
    writeTable46Body(plan, effects, anova, reports.file(6));
    // The optimum has to be chosen before table 49 is written, as the asterisks in its rows mark
    // the chosen levels.
    selectOptimum(plan, effects, anova);
    writeTable49Body(plan, effects, anova, reports.file(9));
    runPrediction(plan, effects, anova, screen, reports);
  }

  // Both inputs must be set before analyse() is called; effects and anova are its results.
  ExperimentPlan plan;
  MeasuredData data;
  FactorEffects effects;
  AnovaResult anova;
};

// Shrinkage of a moulded housing, smaller-the-better, four observations per
// experiment and four three-level factors. The ratios come out at 5.0259,
// 2.3513, -2.6900, 3.4397, -1.6659, 2.0161, 0.2405, 4.4669 and -1.1973 dB;
// OVMEAN 1.3275, TOTSUMSQ 62.17514 against TOTFACTSQ 62.22128, so ERRSQ is
// negative; A (0 %) and D (3 %) are pooled, leaving 4 error degrees of
// freedom and MEANSQERR 2.012 / 4.
TEST_F(WholeExampleTest, SmallerTheBetterWithTwoFactorsPooled) {
  // Factor names are padded to 12 characters and level names to 6. The padding is printed as it
  // stands, so changing a width would shift the columns of the expected rows.
  plan = planOf(
      {controlFactor("A", "  MOULD TEMP", {"40 C  ", "55 C  ", "70 C  "}),
       controlFactor("B", "  INJ PRESSU", {"600   ", "800   ", "1000  "}),
       controlFactor("C", "  HOLD TIME ", {"2 S   ", "4 S   ", "6 S   "}),
       controlFactor("D", "  COOLING TI", {"10 S  ", "15 S  ", "20 S  "})});
  // One row per experiment, in the order of the level combinations shown in table 45: the third
  // row was measured at levels 1 3 3 3.
  data = dataOf({{0.58f, 0.59f, 0.55f, 0.52f},
                 {0.75f, 0.80f, 0.76f, 0.74f},
                 {1.38f, 1.37f, 1.40f, 1.30f},
                 {0.68f, 0.68f, 0.63f, 0.70f},
                 {1.19f, 1.31f, 1.18f, 1.16f},
                 {0.82f, 0.78f, 0.81f, 0.76f},
                 {0.96f, 1.00f, 0.98f, 0.95f},
                 {0.56f, 0.61f, 0.60f, 0.62f},
                 {1.14f, 1.19f, 1.12f, 1.14f}});
  // Set after the assignment from dataOf, which would otherwise replace both texts.
  data.QCNAME = "  SHRINKAGE ";
  data.QCUNITS = " PERCENT    ";
  analyse(SnType::kSmallerTheBetter);

  // Experiment 1 has mean 2.24 / 4 = .56 and mean square 1.2574 / 4 = .31435, so its ratio is -10
  // log10(.31435) = 5.0259. The table cuts this to 5.025 instead of rounding it to 5.026.
  EXPECT_EQ(from(reportFile(5), 6), (std::vector<std::string>{
      "    |  No.         A   B   C   D        (  PERCENT     )    (dB)  |",
      "    |-------------------------------------------------------------|",
      "    |                                                             |",
      "    |  1           1   1   1   1             .56          5.025   |",
      "    |  2           1   2   2   2             .7625        2.351   |",
      "    |  3           1   3   3   3             1.362       -2.69    |",
      "    |  4           2   1   2   3             .6725        3.439   |",
      "    |  5           2   2   3   1             1.21        -1.665   |",
      "    |  6           2   3   1   2             .7925        2.016   |",
      "    |  7           3   1   3   2             .9725        .2405   |",
      "    |  8           3   2   1   3             .5975        4.466   |",
      "    |  9           3   3   2   1             1.147       -1.197   |",
      "    |                                                             |",
      "    |-------------------------------------------------------------|",
      " "}));

  // After the averages come degrees of freedom, sum of squares, mean square, percentage and F
  // ratio. For B the sum is 3 * (1.5725^2 + .3825^2 + 1.9575^2) = 19.35, its share 19.35 / 62.175
  // is 31 %, and F is 9.676 / .5032 = 19. OVMEAN is the mean of the twelve averages after their
  // cut to two decimals, 15.93 / 12. ERRSQ is printed without its sign, and that magnitude enters
  // the pooled sum: .2503 + 1.716 + .0461 = 2.012.
  EXPECT_EQ(from(reportFile(6), 8), (std::vector<std::string>{
      "|  A.  MOULD TEMP   1.327   1.327   1.327     2     .2503   .1251   0 "
      "  0 @  |",
      kRule6,
      "|  B.  INJ PRESSU   2.9     1.71   -.63       2     19.35   9.676   31"
      "  19   |",
      kRule6,
      "|  C.  HOLD TIME    3.83    1.53   -1.38      2     40.90   20.45   66"
      "  41   |",
      kRule6,
      "|  D.  COOLING TI   1.327   1.327   1.327     2     1.716   .8581   3 "
      "  2 @  |",
      kRule6,
      "",
      " OVMEAN = 1.3275 ",
      " ERRSQ = 4.613876E-02  TOTSUMSQ = 62.17514  TOTFACTSQ = 62.22128 ",
      "",
      " DEG-FREE FOR ERROR = 4  POOLED ERRSQ = 2.012    MEAN (POOLED) SQ ERR "
      "= .5032",
      "",
      ""}));

  // Kept in a variable because its first three lines are expected on the console as well.
  const std::vector<std::string> file8 = {
      " FACTOR A-  MOULD TEMP        0 %  IS TAKEN AS POOLED ERROR",
      " FACTOR D-  COOLING TI        3 %  IS TAKEN AS POOLED ERROR",
      " DEG-FREE FOR ERROR = 4  POOLED ERRSQ = 2.012    MEAN (POOLED) SQ ERR "
      "= .5032",
      ""};
  EXPECT_EQ(file8, reportFile(8));

  // Only unpooled factors add to the optimum ratio: 1.3275 + (2.9 - 1.3275) + (3.83 - 1.3275) =
  // 5.4025. Pooled factors get level 0, no asterisk and a dash in place of the F ratio.
  EXPECT_EQ(from(reportFile(9), 8), (std::vector<std::string>{
      "    |  A.  MOULD TEMP    40 C                        1.327            "
      "            |",
      "    |                    55 C          POOLED        1.327    .1251   "
      "  0 %  -    |",
      "    |                    70 C                        1.327            "
      "            |",
      "    |  B.  INJ PRESSU   *600                         2.9              "
      "            |",
      "    |                    800                         1.71     9.676   "
      "  31 %  19  |",
      "    |                    1000                       -.63              "
      "            |",
      "    |  C.  HOLD TIME    *2 S                         3.83             "
      "            |",
      "    |                    4 S                         1.53     20.45   "
      "  66 %  41  |",
      "    |                    6 S                        -1.38             "
      "            |",
      "    |  D.  COOLING TI    10 S                        1.327            "
      "            |",
      "    |                    15 S          POOLED        1.327    .8581   "
      "  3 %  -    |",
      "    |                    20 S                        1.327            "
      "            |",
      kRule9,
      " ",
      "     OPTIMUM  LEVELS  --->  A 0 B 1 C 1 D 0   ===> 0 LEVEL INDICATES "
      "POOLED FACTOR",
      "     OPTIMUM S/N RATIO = 5.4025  (dB)^2",
      " STANDARD DEVIATION OF PREDICTION ERROR = + -  1.273 (dB)",
      " "}));

  // Level averages are cut downwards to two decimals, which matters below zero: B at level 3
  // averages -.6237 and becomes -.63, C at level 3 goes from -1.3718 to -1.38. The ratios lose
  // their last digits towards zero instead, so -1.6659 prints as -1.665. Unlike tables 46 and 49,
  // this sheet keeps the averages of A and D from before pooling.
  EXPECT_EQ(reportFile(7), (std::vector<std::string>{
      " SNTCVALUE( 1 )= 5.025",
      " SNTCVALUE( 2 )= 2.351",
      " SNTCVALUE( 3 )=-2.69 ",
      " SNTCVALUE( 4 )= 3.439",
      " SNTCVALUE( 5 )=-1.665",
      " SNTCVALUE( 6 )= 2.016",
      " SNTCVALUE( 7 )= .2405",
      " SNTCVALUE( 8 )= 4.466",
      " SNTCVALUE( 9 )=-1.197",
      "",
      "  MAXFACT = 3.83    MINFACT =-1.38 ",
      "",
      " ",
      " MEANFACT( 1 , 1 )= 1.56 ",
      " MEANFACT( 1 , 2 )= 1.26 ",
      " MEANFACT( 1 , 3 )= 1.17 ",
      " MEANFACT( 2 , 1 )= 2.9 ",
      " MEANFACT( 2 , 2 )= 1.71 ",
      " MEANFACT( 2 , 3 )=-.63 ",
      " MEANFACT( 3 , 1 )= 3.83 ",
      " MEANFACT( 3 , 2 )= 1.53 ",
      " MEANFACT( 3 , 3 )=-1.38 ",
      " MEANFACT( 4 , 1 )= .72 ",
      " MEANFACT( 4 , 2 )= 1.53 ",
      " MEANFACT( 4 , 3 )= 1.73 ",
      " ",
      " OVERALL AVERAGE =  1.3275 ",
      "",
      "",
      "",
      " " + std::string(87, '*'),
      "     OPTIMUM  LEVELS  --->   A 0 B 1 C 1 D 0 ",
      std::string(49, ' ') + " 0 LEVEL INDICATES POOLED FACTOR",
      " " + std::string(87, '*'),
      "",
      "",
      " STANDARD DEVIATION OF PREDICTION ERROR = + -  1.273 (dB)",
      std::string(42, ' ') + "***************",
      " "}));

  // ERRRATIO 0.00074: the percentage cuts to 0.
  const std::vector<std::string> console = consoleLines();
  EXPECT_TRUE(contains(console, " ANOVA ERROR IS very low  0 % INDICATING "
                                "excellent ADDITIVITY"));
  EXPECT_TRUE(contains(console, file8[0]));
  EXPECT_TRUE(contains(console, file8[1]));
  EXPECT_TRUE(contains(console, file8[2]));
  // Checks the last console line, so no phase may print anything after the prediction error.
  EXPECT_EQ(" STANDARD DEVIATION OF PREDICTION ERROR = + -  1.273 (dB)",
            console.back());
  EXPECT_EQ(1, fake.console.waits());
  EXPECT_EQ((std::vector<int>{2, 2}), fake.console.pauses());

  EXPECT_EQ("A0 B1 C1 D0", anova.OPTLEVELTEXT);
  // Nine experiments over one plus the two degrees of freedom each of B and C: 9 / 5 = 1.8.
  EXPECT_FLOAT_EQ(1.8f, anova.NEFF);
  // The value works out as 2 * sqrt(.5032 * (1 / 1.8 + 1 / 4)) = 1.2733. The tolerance allows for
  // the hand value having only four decimals.
  EXPECT_NEAR(1.2733f, anova.PREDERR, 5e-5);
}

// Coating weight, the mean as S/N type, eight observations per experiment
// and a supplier factor whose levels 1 and 3 share the name ACME: its
// averages 24.33 and 24.33 merge, it keeps one degree of freedom, and the
// analysis starts with one error degree of freedom before C (6 %) and D
// (5 %) are pooled.
TEST_F(WholeExampleTest, MeanWithADummyLevelFactor) {
  plan = planOf(
      {controlFactor("A", "  ROLL GAP  ", {"40 UM ", "50 UM ", "60 UM "}),
       controlFactor("B", "  LINE SPEED", {"20 MPM", "30 MPM", "40 MPM"}),
       controlFactor("C", "  VISCOSITY ", {"800 CP", "1000CP", "1200CP"}),
       controlFactor("D", "  SUPPLIER  ", {"ACME  ", "BOLTON", "ACME  "})});
  // Factors are indexed from 1, so this is D, and the level numbers count from 1 too. Levels 1 and
  // 3 average 24.31 and 24.35 on their own; merging gives both 24.33.
  plan.factors[4].hasDummyLevel = true;
  plan.factors[4].dummyLevels = {1, 3};
  data = dataOf({{14.4f, 14.2f, 14.7f, 14.4f, 14.4f, 14.3f, 14.8f, 14.6f},
                 {12.5f, 12.3f, 12.9f, 12.6f, 12.7f, 12.5f, 12.9f, 13.0f},
                 {12.6f, 12.7f, 13.0f, 12.7f, 13.0f, 12.6f, 13.3f, 13.0f},
                 {18.2f, 18.1f, 18.8f, 18.5f, 18.3f, 18.3f, 19.1f, 18.9f},
                 {17.4f, 17.3f, 17.9f, 17.6f, 17.8f, 17.2f, 18.1f, 17.9f},
                 {12.6f, 12.1f, 12.8f, 12.6f, 12.6f, 12.2f, 13.1f, 12.7f},
                 {21.4f, 20.6f, 21.8f, 21.8f, 21.9f, 21.0f, 22.0f, 22.0f},
                 {18.7f, 18.3f, 19.2f, 18.7f, 19.1f, 18.9f, 19.4f, 19.0f},
                 {17.0f, 17.0f, 17.4f, 17.4f, 17.3f, 17.2f, 18.0f, 17.8f}});
  analyse(SnType::kMean);

  const std::vector<std::string> file5 = reportFile(5);
  // An assertion rather than an expectation, since the loop below indexes into the lines and must
  // not run on a shorter report.
  ASSERT_EQ(21u, file5.size());
  const char* const ratios[] = {" 23.21", " 22.05", " 22.18",
                                " 25.35", " 24.93", " 21.99",
                                " 26.67", " 25.53", " 24.80"};
  const char* const means[] = {" 14.47", " 12.67", " 12.86",
                               " 18.52", " 17.65", " 12.58",
                               " 21.56", " 18.91", " 17.38"};
  // The nine rows stand at indexes 9 to 17. Each cell takes the sign column and five characters.
  // Values are cut, not rounded: experiment 9 has mean 139.1 / 8 = 17.3875, shown as 17.38, and
  // experiment 6 has 20 log10(12.5875) = 21.9988, shown as 21.99.
  for (int i = 1; i <= 9; ++i) {
    EXPECT_EQ(means[i - 1], cell(file5[8 + i], 45, 6)) << i;
    EXPECT_EQ(ratios[i - 1], cell(file5[8 + i], 58, 6)) << i;
  }

  // D has one degree of freedom, so its mean square equals its sum of squares, 1.155. Pooling C
  // and D raises the error degrees of freedom from 1 to 1 + 2 + 1 = 4, and the pooled sum is 1.530
  // + 1.155 + .057 = 2.742.
  EXPECT_EQ(from(reportFile(6), 8), (std::vector<std::string>{
      "|  A.  ROLL GAP     22.48   24.09   25.67     2     15.26   7.632   62"
      "  11   |",
      kRule6,
      "|  B.  LINE SPEED   25.08   24.17   22.99     2     6.588   3.294   27"
      "  5    |",
      kRule6,
      "|  C.  VISCOSITY    24.07   24.07   24.07     2     1.530   .7653   6 "
      "  1 @  |",
      kRule6,
      "|  D.  SUPPLIER     24.07   24.07   24.07     1     1.155   1.155   5 "
      "  2 @  |",
      kRule6,
      "",
      " OVMEAN = 24.07916 ",
      " ERRSQ = 5.702209E-02  TOTSUMSQ = 24.48206  TOTFACTSQ = 24.53908 ",
      "",
      " DEG-FREE FOR ERROR = 4  POOLED ERRSQ = 2.742    MEAN (POOLED) SQ ERR "
      "= .6857",
      "",
      ""}));

  // The dummy level notice comes first because runDummyLevels runs before the pooling phase.
  EXPECT_EQ(reportFile(8), (std::vector<std::string>{
      " CONTROL FACTOR  { D.  SUPPLIER  } HAS DUMMY LEVELS ( 1  AND  3 )  AS"
      "   {ACME  }",
      " FACTOR C-  VISCOSITY         6 %  IS TAKEN AS POOLED ERROR",
      " FACTOR D-  SUPPLIER          5 %  IS TAKEN AS POOLED ERROR",
      " DEG-FREE FOR ERROR = 4  POOLED ERRSQ = 2.742    MEAN (POOLED) SQ ERR "
      "= .6857",
      ""}));

  // The largest average wins for each unpooled factor, here 25.67 for A and 25.08 for B, giving
  // 24.07916 + 1.59084 + 1.00084 = 26.67084. Both ACME rows remain in the table although their
  // averages were merged.
  EXPECT_EQ(from(reportFile(9), 8), (std::vector<std::string>{
      "    |  A.  ROLL GAP      40 UM                       22.48            "
      "            |",
      "    |                    50 UM                       24.09    7.632   "
      "  62 %  11  |",
      "    |                   *60 UM                       25.67            "
      "            |",
      "    |  B.  LINE SPEED   *20 MPM                      25.08            "
      "            |",
      "    |                    30 MPM                      24.17    3.294   "
      "  27 %  5   |",
      "    |                    40 MPM                      22.99            "
      "            |",
      "    |  C.  VISCOSITY     800 CP                      24.07            "
      "            |",
      "    |                    1000CP        POOLED        24.07    .7653   "
      "  6 %  -    |",
      "    |                    1200CP                      24.07            "
      "            |",
      "    |  D.  SUPPLIER      ACME                        24.07            "
      "            |",
      "    |                    BOLTON        POOLED        24.07    1.155   "
      "  5 %  -    |",
      "    |                    ACME                        24.07            "
      "            |",
      kRule9,
      " ",
      "     OPTIMUM  LEVELS  --->  A 3 B 1 C 0 D 0   ===> 0 LEVEL INDICATES "
      "POOLED FACTOR",
      "     OPTIMUM S/N RATIO = 26.67084  (dB)^2",
      " STANDARD DEVIATION OF PREDICTION ERROR = + -  1.486 (dB)",
      " "}));

  // The merged supplier averages in the work sheet, and the verdict on an
  // ERRRATIO of 0.0023 with its one error degree of freedom.
  const std::vector<std::string> file7 = reportFile(7);
  // These values can only be seen in the work sheet, as tables 46 and 49 show the overall mean for
  // the pooled factor D.
  EXPECT_TRUE(contains(file7, " MEANFACT( 4 , 1 )= 24.33 "));
  EXPECT_TRUE(contains(file7, " MEANFACT( 4 , 2 )= 23.57 "));
  EXPECT_TRUE(contains(file7, " MEANFACT( 4 , 3 )= 24.33 "));
  const std::vector<std::string> console = consoleLines();
  EXPECT_TRUE(contains(console,
                       " CONTROL FACTOR  4  HAS DUMMY LEVELS ( 1 , 3 )"));
  // Nine experiments give 8 degrees of freedom; A, B and C take two each and D one, which leaves
  // 1.
  EXPECT_TRUE(contains(console, " DEGREES OF FREEDOM USED BY THE EXPT = 8  "
                                "DEGREES OF FREEDOM FOR ERROR = 1 "));
  // With a single error degree of freedom the mean square equals ERRSQ itself.
  EXPECT_TRUE(contains(console,
                       " MEANSQERR (PER DEGREE OF FREEDOM) = 5.702209E-02 "));
  EXPECT_TRUE(contains(console, " ANOVA ERROR IS very low  .2 % INDICATING "
                                "excellent ADDITIVITY"));
  EXPECT_EQ((std::vector<int>{2, 2, 2}), fake.console.pauses());
  EXPECT_EQ("A3 B1 C0 D0", anova.OPTLEVELTEXT);
}

}  // namespace
