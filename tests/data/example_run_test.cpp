// The shipped examples run from the dialogue to the closing screen, and
// report files 1 to 4 come out complete.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "driver/run_program.h"
#include "run/run_stopped.h"
#include "support/fake_platform.h"

namespace {

// The examples folder, found from this source file's place in the tree.
std::string readExample(const std::string& name) {
  std::string here = __FILE__;
  // The last match is taken, so a checkout that itself lies below another tests directory still
  // resolves to the right root.
  std::string root = here.substr(0, here.rfind("/tests/"));
  // Binary mode keeps the line endings exactly as shipped. If the file can't be opened, nothing is
  // copied and the result is an empty string, which run() reports as a failed expectation.
  std::ifstream in(root + "/examples/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class ExampleRunTest : public ::testing::Test {
 protected:
  // Puts both input files and all the answers in place first, because runProgram goes through the
  // whole dialogue in one call. The check inside is an EXPECT because the fatal ASSERT macros only
  // work in functions returning void.
  int run(const std::string& base, std::vector<std::string> answers) {
    for (const char* extension : {".PAR", ".DAT"}) {
      const std::string contents = readExample(base + extension);
      EXPECT_FALSE(contents.empty()) << base << extension;
      fake.files.put(base + extension, contents);
    }
    for (const std::string& line : answers) fake.console.addAnswer(line);
    Platform platform = fake.platform();
    return runProgram(platform);
  }
  // A report file without its five-line title block.
  std::vector<std::string> table(const std::string& base, int n) const {
    std::vector<std::string> lines = splitLines(
        fake.files.contents(base + std::to_string(n) + ".OUT"), "\r\n");
    EXPECT_GE(lines.size(), 5u);
    // EXPECT_GE records the failure but carries on, and begin() + 5 on a shorter vector would be
    // undefined. The empty result then fails the caller's size or content comparison.
    if (lines.size() < 5) return {};
    return std::vector<std::string>(lines.begin() + 5, lines.end());
  }
  // GoogleTest builds a new fixture object for each test, so files, answers and console output
  // from one example never reach the other.
  FakePlatform fake;
};

const std::string kRule =
    "    |----------------------------------------------------|";
const std::string kBlank =
    "    |                                                    |";
const std::string kRule44 =
    "  |------------------------------------------------------------------"
    "------------|";

TEST_F(ExampleRunTest, DieCastingPorosity) {
  // Echo no, no plot, the default files, smaller-the-better; nominal
  // settings, then zeros for the optimum.
  EXPECT_EQ(kExitDone,
            run("SPLD4", {"no", "", "", "", "", "2,2,2,2", "0,0,0,0"}));
  // An exact match, so any further message on the error console fails the test too.
  EXPECT_EQ("l9static: results saved as SPLD4.JSON and SPLD4.HTML\n",
            fake.console.errors());

  // ALLOY has only two different levels: A380 is both level 1 and level 3. Comparing the whole
  // vector also fixes the number of lines and the empty last one.
  const std::vector<std::string> table41 = {
      "           TABLE 4.1 CONTROL FACTORS AND THEIR LEVELS          ",
      kRule,
      "    |                                LEVEL               |",
      kBlank,
      "    | CONTROL FACTOR        1          2          3      |",
      kBlank,
      kRule,
      kBlank,
      "    | A.   MELT TEMPE      660 C      680 C      700 C   |",
      "    | B.   INJECTION       2 M/S      3 M/S      4 M/S   |",
      "    | C.   DIE TEMPER      180 C      220 C      260 C   |",
      "    | D.   ALLOY           A380       ADC12      A380    |",
      kBlank,
      kRule,
      "",
  };
  EXPECT_EQ(table41, table("SPLD4", 1));

  std::vector<std::string> table42 = table("SPLD4", 2);
  // Nine heading lines, nine experiments and three closing lines. Experiment n is at index 8 + n,
  // so experiment 9 is at 17.
  ASSERT_EQ(9u + 9u + 3u, table42.size());
  EXPECT_EQ("    |  No.         A       B       C       D       |", table42[6]);
  EXPECT_EQ("    |  9           3       3       2       1       |",
            table42[17]);
  EXPECT_EQ("    |----------------------------------------------|",
            table42[19]);
  EXPECT_EQ(" ", table42[20]);

  std::vector<std::string> table43 = table("SPLD4", 3);
  // Seven heading lines, nine experiments, one extra line after every third experiment, and three
  // closing lines. Experiment 6 is at 7 + 5 + 1 = 13, the 1 being the extra line after experiment
  // 3.
  ASSERT_EQ(7u + 9u + 3u + 3u, table43.size());
  EXPECT_EQ("    | No.    MELT TEMPE  INJECTION   DIE TEMPER  ALLOY     |",
            table43[3]);
  // Experiment 6: A2 B3 C1 D2.
  EXPECT_EQ("    |  6     680 C       4 M/S       180 C       ADC12     |",
            table43[13]);
  EXPECT_EQ("    |------------------------------------------------------|",
            table43[20]);
  EXPECT_EQ(" ", table43[21]);

  // Four of the eight test point columns are filled, and the rest is padding. Values print without
  // trailing zeros, so a row ending in 2.9 or 1.4 is one character shorter and takes 40 spaces
  // instead of 39 to keep the right border in place.
  const std::vector<std::string> table44 = {
      " ",
      " .               TABLE 4.4      POROSITY    (   POROSITY   AT TEST "
      "POINTS)",
      kRule44,
      "  |  Expt                                                            "
      "            |",
      "  |  No.    1        2        3        4        5        6        7  "
      "      8     |",
      kRule44,
      "  |  1     2.09     2.17     2.09     2.08" + std::string(39, ' ') + "|",
      "  |  2     1.42     1.47     1.57     1.52" + std::string(39, ' ') + "|",
      "  |  3     3.03     2.91     2.93     2.9" + std::string(40, ' ') + "|",
      "  |  4     1.03     1.17     1.15     1.15" + std::string(39, ' ') + "|",
      "  |  5     1.45     1.44     1.51     1.54" + std::string(39, ' ') + "|",
      "  |  6     2.37     2.33     2.39     2.26" + std::string(39, ' ') + "|",
      "  |  7     1.3      1.31     1.24     1.4" + std::string(40, ' ') + "|",
      "  |  8     2.41     2.48     2.27     2.25" + std::string(39, ' ') + "|",
      "  |  9     2.21     2.24     2.32     2.28" + std::string(39, ' ') + "|",
      kRule44,
      " ",
  };
  EXPECT_EQ(table44, table("SPLD4", 4));

  // The data are consistent and additive: the run went past the verdict.
  EXPECT_NE(std::string::npos,
            fake.console.transcript().find(
                " ANOVA ERROR IS very low  .2 % INDICATING excellent "
                "ADDITIVITY"));
}

TEST_F(ExampleRunTest, PaintFilmWithNoiseConditions) {
  // All factorial combinations of the two noise factors: the same four
  // conditions as the noise array, in the same order.
  EXPECT_EQ(kExitDone, run("PAINT", {"no", "", "PAINT.PAR", "YES", "", "3",
                                     "2,2,2,2", "0,0,0,0"}));
  EXPECT_EQ("l9static: results saved as PAINT.JSON and PAINT.HTML\n",
            fake.console.errors());

  std::vector<std::string> table41 = table("PAINT", 1);
  // Eight lines more than the same table without noise factors. Their rows carry the column
  // numbers 5 and 6, which follow the four control columns.
  ASSERT_EQ(23u, table41.size());
  EXPECT_EQ("    | NZ-5 HUMIDITY       DRY        HUMID               |",
            table41[18]);
  EXPECT_EQ("    | NZ-6 PANEL HEIGHT   TOP        BOTTOM              |",
            table41[19]);
  EXPECT_EQ(kRule, table41[21]);
  EXPECT_EQ("", table41[22]);

  // Per experiment four condition lines, a bar line and a rule; a bar
  // line under the control columns after every third.
  std::vector<std::string> table43 = table("PAINT", 3);
  // Each experiment takes six lines, plus one after every third. Experiment 9 therefore starts at
  // 7 + 8 * 6 + 2 = 57, its fourth condition is at 60 and its bar line at 61. Test point 94 is
  // experiment 9, condition 4, with both noise factors at their second level.
  ASSERT_EQ(7u + 9u * 6u + 3u + 1u, table43.size());
  // Experiment 9 runs A3 B3 C2 D1; test point 94 is humid and bottom.
  EXPECT_EQ(
      "    |  94  |  300 MM       |   HIGH        |   4 BAR       |   2 MPM  "
      "     |   HUMID       |   BOTTOM      | ",
      table43[60]);
  EXPECT_EQ(
      "    |      |               |               |               |         "
      "      |               |               |",
      table43[61]);
  EXPECT_EQ(" ", table43.back());

  std::vector<std::string> table44 = table("PAINT", 4);
  // Unlike table 4.3, this one has no separators between experiments: experiment n is at index 5 +
  // n, so experiment 4 is at 9 and the closing rule at 15.
  ASSERT_EQ(6u + 9u + 2u, table44.size());
  EXPECT_EQ(
      " .               TABLE 4.4      THICKNESS   (   THICKNESS  AT TEST "
      "POINTS)",
      table44[1]);
  EXPECT_EQ(
      "  |  4     30       31.9     30.3     32.8" + std::string(39, ' ') + "|",
      table44[9]);
  EXPECT_EQ(kRule44, table44[15]);
}

}  // namespace
