/*
 * Checks the report tables 4.1 to 4.4 character by character as they come out for small hand-built
 * plans. A test gives its plan to prepare, which sets up the working tables, then writes the
 * headings, then the rows it needs in experiment order, and last the closings, which add the final
 * lines below the rows. The reports are kept in memory and read back by number, 1 to 4 for tables
 * 4.1 to 4.4. Most tests compare the complete list of lines, so a change in line count, order or
 * trailing blanks fails as well as a wrong name.
 */
#include "data/layout_tables.h"

#include <gtest/gtest.h>

#include "data/data_fixture.h"
#include "plan/orthogonal_arrays.h"
#include "tables/layout_tables.h"

namespace {

// The frame of the log for four control factors has 54 characters between its bars: 8 for the
// experiment number, three columns of 12 and a last one of 10.
const std::string kRule4 =
    "    |------------------------------------------------------|";
const std::string kBlank4 =
    "    |                                                      |";
// With three control factors one column of 12 falls away, which leaves 42 characters between the
// bars.
const std::string kRule3 = "    |------------------------------------------|";
const std::string kBlank3 = "    |                                          |";
// Noise cells are 15 characters wide with a bar between them, so this rule is longer than kRule4.
// The noise log of a three-factor plan is still framed by kRule4.
const std::string kNoiseRule4 =
    "    |----------------------------------------------------------------"
    "------|";
// The bar lines of the noise lines: four, five or six bars after "    |".
const std::string kBars4 =
    "    |      |               |               |               |";
// Each further cell is 15 blanks and a bar, 16 characters together: the last bar is at column 60
// in kBars4, at 76 here and at 92 in kBars6.
const std::string kBars5 = kBars4 + "               |";
const std::string kBars6 = kBars5 + "               |";

// Holds one plan with its tables, its readings and the reports in memory. The row and closing
// functions take these as arguments, so a test must call prepare before it writes anything;
// otherwise they would work on an empty plan.
class LayoutTablesTest : public ::testing::Test {
 protected:
  // The two calls depend on their order: codedToLevels works on the tables that setUpLayoutTables
  // has just made from the plan. The plan is kept as a copy because the writers need it again
  // later, so changes to a test's own plan after this call have no effect.
  void prepare(const ExperimentPlan& thePlan) {
    plan = thePlan;
    tables = setUpLayoutTables(plan);
    codedToLevels(tables);
    // The name is centred in twelve characters, and those blanks reappear in the heading of table
    // 4.4, both before the parenthesis and inside it.
    data.QCNAME = "  POROSITY  ";
  }
  // One call writes the headings of the four reports. Table 4.1 is complete after it, while the
  // other three still wait for their rows and closings.
  void writeHeaders() { writeLayoutHeaders(plan, data, tables, out.reports); }
  ExperimentPlan plan;
  LayoutTables tables;
  MeasuredData data;
  ReportFilesInMemory out;
};

// Both arrays count from 1 but with their indexes swapped: L9 takes the experiment first,
// columnLevels takes the column first.
TEST_F(LayoutTablesTest, WorkingTablesFollowTheL9AndTheFactorLevels) {
  prepare(handPlan(3));
  for (int e = 1; e <= 9; ++e) {
    for (int c = 1; c <= 4; ++c)
      EXPECT_EQ(L9[e][c], tables.columnLevels[c][e]) << e << "," << c;
    // Columns 5 to 7 lie beyond the four columns of the L9 array and are filled only for noise
    // factors, so they stay 0 in a plan without noise.
    for (int c = 5; c <= 7; ++c) EXPECT_EQ(0, tables.columnLevels[c][e]);
  }
  // The name table is indexed by column and then level: column 3 is SPEED, whose second level is
  // MEDIUM.
  EXPECT_EQ("MEDIUM", tables.columnLevelNames[3][2]);
  // Experiment 6 runs B at level 3 and C at level 1.
  EXPECT_EQ("P3    ", controlLevelText(tables, 2, 6));
  EXPECT_EQ("SLOW  ", controlLevelText(tables, 3, 6));
  // The blank factor of a three-factor plan has names of six blanks;
  // columns beyond the control factors have none at all.
  EXPECT_EQ("      ", controlLevelText(tables, 4, 6));
  EXPECT_EQ("", controlLevelText(tables, 5, 6));
}

TEST_F(LayoutTablesTest, Table41WithTwoLevelFactorAndNoiseFactors) {
  ExperimentPlan p = handPlan(4);
  // Factor A becomes a two-level factor by hand. Its count and its names have to change together,
  // since the table prints the names as they stand, and HIGH is padded to six characters to keep
  // the columns aligned.
  p.factors[1].levelCount = 2;
  p.factors[1].levelNames[2] = "HIGH  ";
  p.factors[1].levelNames[3] = "";
  // The number after the name is the column. Column 2 already belongs to control factor B, so the
  // line begins NZ-B; column 5 belongs to no control factor, so the line begins NZ-5.
  addNoise(p, 1, "AMBIENT     ", 2, "COOL  ", "WARM  ");
  addNoise(p, 2, "HUMIDITY    ", 5, "DRY   ", "WET   ");
  prepare(p);
  writeHeaders();
  // Table 4.1 has a frame of its own, 52 characters between the bars, and cannot share kRule4 or
  // kBlank4.
  const std::string rule =
      "    |----------------------------------------------------|";
  const std::string blank =
      "    |                                                    |";
  const std::vector<std::string> want = {
      "           TABLE 4.1 CONTROL FACTORS AND THEIR LEVELS          ",
      rule,
      "    |                                LEVEL               |",
      blank,
      "    | CONTROL FACTOR        1          2          3      |",
      blank,
      rule,
      blank,
      // The empty third level name leaves the bar six columns early.
      "    | A.   TEMPERATUR      LOW        HIGH         |",
      "    | B.   PRESSURE        P1         P2         P3      |",
      "    | C.   SPEED           SLOW       MEDIUM     FAST    |",
      "    | D.   COATING         THIN       THICK      THIN    |",
      blank,
      rule,
      blank,
      "    |  NOISE  FACTOR                 LEVEL               |",
      "    |                       1          2          3      |",
      blank,
      // A shared column shows the control factor's letter, an own column
      // its digit.
      "    | NZ-B AMBIENT        COOL       WARM                |",
      "    | NZ-5 HUMIDITY       DRY        WET                 |",
      blank,
      rule,
      "",
  };
  EXPECT_EQ(want, out.lines(1));
}

TEST_F(LayoutTablesTest, Table41WithoutNoiseEndsAfterTheControlFactors) {
  prepare(handPlan(3));
  writeHeaders();
  std::vector<std::string> lines = out.lines(1);
  ASSERT_EQ(14u, lines.size());
  EXPECT_EQ("    | C.   SPEED           SLOW       MEDIUM     FAST    |",
            lines[10]);
  EXPECT_EQ("    |----------------------------------------------------|",
            lines[12]);
  EXPECT_EQ("", lines[13]);
}

TEST_F(LayoutTablesTest, Table42ForThreeFactors) {
  prepare(handPlan(3));
  writeHeaders();
  // Each call adds one row, so the loop has to run upwards for the table to be in order. Column 4
  // is printed from the array although no factor is assigned to it in this plan.
  for (int i = 1; i <= 9; ++i) writeTable42Row(tables, i, out.reports);
  // The closings end the table with a blank line, a rule and a line of one blank. They cannot tell
  // whether rows are still to come, so they have to follow the last row.
  writeLayoutClosings(plan, out.reports);
  const std::vector<std::string> want = {
      "                 TABLE 4.2 L9 ORTHOGONAL ARRAY AND FACTOR ASSIGNMENT"
      "              ",
      "    |----------------------------------------------|",
      "    |                  Column Numbers and          |",
      "    |                  Factor Assignment*          |",
      "    |             ----------------------------     |",
      "    | Expt         1       2       3       4       |",
      // The fourth column is headed by the blank factor's blank letter.
      "    |  No.         A       B       C               |",
      "    |----------------------------------------------|",
      "    |                                              |",
      "    |  1           1       1       1       1       |",
      "    |  2           1       2       2       2       |",
      "    |  3           1       3       3       3       |",
      "    |  4           2       1       2       3       |",
      "    |  5           2       2       3       1       |",
      "    |  6           2       3       1       2       |",
      "    |  7           3       1       3       2       |",
      "    |  8           3       2       1       3       |",
      "    |  9           3       3       2       1       |",
      "    |                                              |",
      "    |----------------------------------------------|",
      " ",
  };
  EXPECT_EQ(want, out.lines(2));
}

TEST_F(LayoutTablesTest, Table43FourFactorsWithoutNoise) {
  prepare(handPlan(4));
  writeHeaders();
  // Four experiments show the grouping by threes: a blank line follows experiment 3, whereas the
  // blank line after experiment 4 comes from the closings.
  for (int i = 1; i <= 4; ++i) writeTable43Rows(plan, tables, i, out.reports);
  writeLayoutClosings(plan, out.reports);
  const std::vector<std::string> want = {
      "    .              TABLE 4.3 EXPERIMENTER'S LOG",
      kRule4,
      "    |Expt                                                  |",
      "    | No.    TEMPERATUR  PRESSURE    SPEED       COATING   |",
      kBlank4,
      kRule4,
      kBlank4,
      "    |  1     LOW         P1          SLOW        THIN      |",
      "    |  2     LOW         P2          MEDIUM      THICK     |",
      "    |  3     LOW         P3          FAST        THIN      |",
      kBlank4,
      "    |  4     MID         P1          MEDIUM      THIN      |",
      kBlank4,
      kRule4,
      " ",
  };
  EXPECT_EQ(want, out.lines(3));
}

TEST_F(LayoutTablesTest, Table43ThreeFactorsWithoutNoise) {
  prepare(handPlan(3));
  writeHeaders();
  // Stopping at experiment 3 brings two blank lines together, one that ends the group of three and
  // one from the closings.
  for (int i = 1; i <= 3; ++i) writeTable43Rows(plan, tables, i, out.reports);
  writeLayoutClosings(plan, out.reports);
  const std::vector<std::string> want = {
      "    .        TABLE 4.3 EXPERIMENTER'S LOG",
      kRule3,
      "    |Expt                                      |",
      "    | No.    TEMPERATUR  PRESSURE    SPEED     |",
      kBlank3,
      kRule3,
      kBlank3,
      "    |  1     LOW         P1          SLOW      |",
      "    |  2     LOW         P2          MEDIUM    |",
      "    |  3     LOW         P3          FAST      |",
      kBlank3,
      kBlank3,
      kRule3,
      " ",
  };
  EXPECT_EQ(want, out.lines(3));
}

// Two noise factors sharing columns 1 and 2 of a four-factor plan, L4 plan:
// the log shows all four control columns and five bars.
TEST_F(LayoutTablesTest, Table43NoiseSharingControlColumns) {
  ExperimentPlan p = handPlan(4);
  addNoise(p, 1, "AMBIENT     ", 1, "COOL  ", "WARM  ");
  addNoise(p, 2, "HUMIDITY    ", 2, "DRY   ", "WET   ");
  prepare(p);
  writeHeaders();
  // With four noise runs for each experiment a test point is the experiment times 10 plus the run,
  // so experiment 2 gives 21 to 24 and experiment 3 gives 31 to 34. Experiment 3 is included
  // because it also ends a group of three.
  writeTable43Rows(plan, tables, 2, out.reports);
  writeTable43Rows(plan, tables, 3, out.reports);
  writeLayoutClosings(plan, out.reports);
  // The heading always has room for columns 5 to 7 in this log. With no noise factor there, each
  // name is twelve blanks.
  const std::string blank12(12, ' ');
  const std::vector<std::string> want = {
      "    .              TABLE 4.3 EXPERIMENTER'S LOG"
      "                                        ( NOISE CAPTURING )  "
      "MEASUREMENTS",
      kNoiseRule4,
      "    |Expt                                                          "
      "        |",
      "    | No.  |   TEMPERATUR  |   PRESSURE    |   SPEED       |    "
      "COATING    |  " +
          blank12 + " |  " + blank12 + " |  " + blank12 + " |",
      "    |                                                              "
      "        |",
      kNoiseRule4,
      "    |                                                              "
      "        |",
      // Experiment 2 runs A1 B2 C2 D2; the L4 rows give the noise levels
      // (1,1), (1,2), (2,1), (2,2).
      "    |  21  |  LOW   COOL   |   P2    DRY   |   MEDIUM      |   THICK"
      "       | ",
      "    |  22  |  LOW   COOL   |   P2    WET   |   MEDIUM      |   THICK"
      "       | ",
      "    |  23  |  LOW   WARM   |   P2    DRY   |   MEDIUM      |   THICK"
      "       | ",
      "    |  24  |  LOW   WARM   |   P2    WET   |   MEDIUM      |   THICK"
      "       | ",
      kBars5,
      kNoiseRule4,
      "    |  31  |  LOW   COOL   |   P3    DRY   |   FAST        |   THIN "
      "       | ",
      "    |  32  |  LOW   COOL   |   P3    WET   |   FAST        |   THIN "
      "       | ",
      "    |  33  |  LOW   WARM   |   P3    DRY   |   FAST        |   THIN "
      "       | ",
      "    |  34  |  LOW   WARM   |   P3    WET   |   FAST        |   THIN "
      "       | ",
      kBars5,
      kNoiseRule4,
      // Every third experiment adds a bar line under the control columns.
      kBars5,
      " ",
  };
  EXPECT_EQ(want, out.lines(3));
}

// A noise factor in a column of its own: its cells hold only its noise
// level names, since that column has no control levels.
TEST_F(LayoutTablesTest, Table43NoiseFactorInItsOwnColumn) {
  ExperimentPlan p = handPlan(4);
  // One noise factor shares column 2 with PRESSURE and the other stands alone in column 5, so both
  // kinds of cell appear in the same row.
  addNoise(p, 1, "AMBIENT     ", 2, "COOL  ", "WARM  ");
  addNoise(p, 2, "HUMIDITY    ", 5, "DRY   ", "WET   ");
  prepare(p);
  writeHeaders();
  writeTable43Rows(plan, tables, 1, out.reports);
  std::vector<std::string> lines = out.lines(3);
  // Seven heading lines, four test points, a bar line and a rule make 13.
  ASSERT_EQ(13u, lines.size());
  EXPECT_EQ(
      "    | No.  |   TEMPERATUR  |   PRESSURE    |   SPEED       |    "
      "COATING    |  HUMIDITY     |               |               |",
      lines[3]);
  // The first and the last test point are enough to see both levels of both noise factors: 11 has
  // noise levels (1,1) and 14 has (2,2).
  EXPECT_EQ(
      "    |  11  |  LOW          |   P1    COOL  |   SLOW        |   THIN "
      "       |   DRY         | ",
      lines[7]);
  EXPECT_EQ(
      "    |  14  |  LOW          |   P1    WARM  |   SLOW        |   THIN "
      "       |   WET         | ",
      lines[10]);
  // Column 5 is in use, so the bar line reaches one cell further than in the log with shared
  // columns. The rule after it keeps the width of the four control columns.
  EXPECT_EQ(kBars6, lines[11]);
  EXPECT_EQ(kNoiseRule4, lines[12]);
}

// Three control factors and a noise factor in column 4, where the blank
// factor's six blanks come before the noise level name.
TEST_F(LayoutTablesTest, Table43ThreeFactorsWithNoise) {
  ExperimentPlan p = handPlan(3);
  addNoise(p, 1, "SHEET COAT  ", 1, "BARE  ", "GALV  ");
  // Column 4 has no control factor in this plan, so the noise factor gives the column its heading,
  // TIP WEAR.
  addNoise(p, 2, "TIP WEAR    ", 4, "NEW   ", "WORN  ");
  prepare(p);
  writeHeaders();
  // Experiment 3 ends a group of three and so adds a bar line after the rule. That line is kBars4,
  // one cell shorter than the kBars5 below the test points, because it spans just the three
  // control columns.
  writeTable43Rows(plan, tables, 3, out.reports);
  writeLayoutClosings(plan, out.reports);
  const std::vector<std::string> want = {
      "    .        TABLE 4.3 EXPERIMENTER'S LOG"
      "                                  MEASUREMENTS",
      kRule4,
      "    |Expt                                                  |",
      "    | No.  |   TEMPERATUR  |   PRESSURE    |   SPEED       |  "
      "TIP WEAR     |               |               |",
      kBlank4,
      kRule4,
      kBlank4,
      "    |  31  |  LOW   BARE   |   P3          |   FAST        |     "
      "    NEW   | ",
      "    |  32  |  LOW   BARE   |   P3          |   FAST        |     "
      "    WORN  | ",
      "    |  33  |  LOW   GALV   |   P3          |   FAST        |     "
      "    NEW   | ",
      "    |  34  |  LOW   GALV   |   P3          |   FAST        |     "
      "    WORN  | ",
      kBars5,
      kRule4,
      kBars4,
      " ",
  };
  EXPECT_EQ(want, out.lines(3));
}

TEST_F(LayoutTablesTest, Table43FactorialTestPointsFromBase100) {
  ExperimentPlan p = handPlan(4);
  addNoise(p, 1, "AMBIENT     ", 5, "COOL  ", "WARM  ");
  // addNoise fills in the first noise factor only. The counts, columns and plan fields for the
  // other two are set directly and have to agree with each other: three factors in columns 5, 6
  // and 7, hence a log that is seven columns wide.
  for (int k = 1; k <= 3; ++k) p.noiseFactors[k].levelCount = 3;
  p.noiseFactorCount = 3;
  p.noiseFactors[2].column = 6;
  p.noiseFactors[3].column = 7;
  p.logColumnCount = 7;
  p.noisePlan = 49;
  // Three noise factors at three levels give 3 x 3 x 3 = 27 test points for each experiment. A
  // base of 10 would let the numbers of neighbouring experiments overlap; with 100, experiment 4
  // runs from 401 to 427.
  p.testPointBase = 100;
  prepare(p);
  printLayoutTables(plan, tables, 4, out.reports.file(3));
  std::vector<std::string> lines = out.lines(3);
  ASSERT_EQ(28u, lines.size());
  // A three-digit test point still ends before the bar at column 12;
  // the widest line has its last bar at column 124.
  EXPECT_EQ("    |  401 |", lines[0].substr(0, 12));
  EXPECT_EQ("    |  427 |", lines[26].substr(0, 12));
  // The row ends in a blank after its last bar, hence 125 characters for a bar at column 124.
  EXPECT_EQ(125u, lines[0].size());
  // Two more cells of 16 after column 92 bring the last bar to column 124, in line with the rows.
  EXPECT_EQ(kBars6 + "               |               |", lines[27]);
}

TEST_F(LayoutTablesTest, Table44HeadAndRows) {
  prepare(handPlan(4));
  writeHeaders();
  data.NOBS = 10;
  // Readings count from 1 in both indexes, experiment first. Ten of them exceed the eight columns
  // of the heading by two, which forces the second line.
  for (int j = 1; j <= 10; ++j) data.measured[1][j] = static_cast<float>(j);
  // A zero is seven characters wide and a negative reading shows as its
  // magnitude.
  data.NOBS = 10;
  writeTable44Row(data, 1, out.reports);
  // The count of readings is taken afresh for each row, so it has to be set before the call and
  // may differ between experiments.
  data.NOBS = 3;
  data.measured[2][1] = 0;
  data.measured[2][2] = -3.25f;
  // A value below 1 is printed without its leading zero, as .94.
  data.measured[2][3] = 0.94f;
  writeTable44Row(data, 2, out.reports);
  writeLayoutClosings(plan, out.reports);
  const std::string rule =
      "  |-------------------------------------------------------------------"
      "-----------|";
  const std::vector<std::string> want = {
      " ",
      " .               TABLE 4.4      POROSITY    (   POROSITY   AT TEST "
      "POINTS)",
      rule,
      "  |  Expt                                                             "
      "           |",
      "  |  No.    1        2        3        4        5        6        7   "
      "     8     |",
      rule,
      // Observations 9 and 10 start a second line by the tab rule; only the
      // second line is closed by a bar.
      "  |  1     1        2        3        4        5        6        7    "
      "    8      ",
      "           9        10                                                "
      "           |",
      "  |  2    0         3.25     .94                                      "
      "           |",
      rule,
      " ",
  };
  EXPECT_EQ(want, out.lines(4));
}

}  // namespace
