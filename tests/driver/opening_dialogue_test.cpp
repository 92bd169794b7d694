/*
 * Tests the opening questions at two levels: the rules that turn an answer into a file name,
 * called directly with tables of cases, and the questions themselves, asked through a scripted
 * console. In the second kind the answers are queued first, the question takes them one by one
 * until it accepts one, and the transcript is then compared with the expected screen. The closing
 * screen is checked in the same way.
 */
#include "driver/opening_dialogue.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "driver/closing_screen.h"
#include "report/console_channel.h"
#include "support/fake_platform.h"

namespace {

// An answer of twelve characters or more that ends in .PAR is refused, while a long answer without
// that ending is cut to seven characters. The ending is removed only in capitals: spld4.par is
// therefore cut like any other name and becomes spld4.p.
TEST(OpeningDialogue, BaseNameFromTheParameterFileAnswer) {
  const struct {
    const char* answer;
    // No value means that the answer is refused. That differs from an empty base name, which the
    // answer .PAR gives and which is accepted.
    std::optional<std::string> baseName;
  } cases[] = {
      {"", std::string("SPLD4")},
      {"AB.PAR", std::string("AB")},
      {"ABCDEFG.PAR", std::string("ABCDEFG")},
      {"ABCDEFGH.PAR", std::nullopt},  // 12 characters: too long
      {"ABCDEFGHIJ", std::string("ABCDEFG")},
      {"RUN", std::string("RUN")},
      {"spld4.par", std::string("spld4.p")},  // not seen as the extension
      {".PAR", std::string("")},
  };
  for (const auto& c : cases) EXPECT_EQ(c.baseName, baseNameFor(c.answer)) << c.answer;
}

// An empty answer takes the proposed name unchanged. Otherwise a name keeps its ending if that is
// .DAT in capitals or .csv in any case, and gets .DAT added if not, so TEST.dat becomes
// TEST.dat.DAT.
TEST(OpeningDialogue, DataFileNameFromTheAnswer) {
  EXPECT_EQ("SPLD4.DAT", dataFileNameFor("", "SPLD4.DAT"));
  EXPECT_EQ("SPLD4.CSV", dataFileNameFor("", "SPLD4.CSV"));
  EXPECT_EQ(".DAT", dataFileNameFor("", ".DAT"));
  EXPECT_EQ("runs.Csv", dataFileNameFor("runs.Csv", "SPLD4.DAT"));
  EXPECT_EQ("runs.xcsv.DAT", dataFileNameFor("runs.xcsv", "SPLD4.DAT"));
  EXPECT_EQ("TEST.DAT", dataFileNameFor("TEST", "SPLD4"));
  EXPECT_EQ("TEST.DAT", dataFileNameFor("TEST.DAT", "SPLD4"));
  EXPECT_EQ("TEST.dat.DAT", dataFileNameFor("TEST.dat", "SPLD4"));
  // Unlike the parameter file, the data file may lie in another folder and its name is not cut.
  EXPECT_EQ("/data/RUNS/LONGER_THAN_SEVEN.DAT",
            dataFileNameFor("/data/RUNS/LONGER_THAN_SEVEN", "X"));
}

// What the file questions open for an answer, as Tab completion asks it:
// the name rules above, after the answer's items are taken, and nothing
// for an answer the question refuses.
TEST(OpeningDialogue, TheFileThatAnAnswerOpens) {
  // The same answer goes to both questions, which treat it differently: trial.par is cut to seven
  // characters and opens trial.p.PAR as a parameter file, but stays whole and opens trial.par.DAT
  // as a data file.
  const struct {
    const char* answer;
    std::optional<std::string> parameterFile;
    std::optional<std::string> dataFile;  // with the base name SPLD4
  } cases[] = {
      {"AB.PAR", std::string("AB.PAR"), std::string("AB.PAR.DAT")},
      {"trial.par", std::string("trial.p.PAR"), std::string("trial.par.DAT")},
      {"trial.dat", std::string("trial.d.PAR"), std::string("trial.dat.DAT")},
      {"RUNS.DAT", std::string("RUNS.DA.PAR"), std::string("RUNS.DAT")},
      {"runs.Csv", std::string("runs.Cs.PAR"), std::string("runs.Csv")},
      {"ABCDEFGH.PAR", std::nullopt, std::string("ABCDEFGH.PAR.DAT")},
      {"  AB.PAR ", std::string("AB.PAR"), std::string("AB.PAR.DAT")},
      {"", std::string("SPLD4.PAR"), std::string("SPLD4.DAT")},
      // Refused: two items, a folder, a control character.
      {"A,B.PAR", std::nullopt, std::nullopt},
      {"sub/AB.PAR", std::nullopt, std::string("sub/AB.PAR.DAT")},
      {"AB\x1b.PAR", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    EXPECT_EQ(c.parameterFile, parameterFileFor(c.answer));
    EXPECT_EQ(c.dataFile, dataFileFor(c.answer, "SPLD4"));
  }
}

// The channel refers to the console and is built from it, so the console has to be declared first.
class DialogueTest : public ::testing::Test {
 protected:
  void answers(std::vector<std::string> lines) {
    for (const std::string& line : lines) console.addAnswer(line);
  }
  // The transcript grows for as long as the test runs. A test that asks more than once has to
  // compare before it asks again or count from the end.
  std::vector<std::string> lines() const {
    return splitLines(console.transcript());
  }
  ScriptedConsole console;
  ConsoleChannel screen{console};
  MemoryFileSystem files;
};

TEST_F(DialogueTest, EchoQuestionAcceptsOnlyExactAnswers) {
  answers({"Yes", "y", "yes"});
  EXPECT_TRUE(askSeeMode(screen));
  const std::string again = " TYPE 'YES' OR 'NO'  { <ENTER> IS DEFAULT ='NO' }";
  EXPECT_EQ((std::vector<std::string>{
                " DO YOU WISH TO 'see' THE .PAR AND .DAT FILES?", again,
                "? Yes", again, "? y", again, "? yes"}),
            lines());
  // An empty answer means NO here, so just pressing the key leaves the files unshown.
  for (const char* no : {"", "NO", "no"}) {
    answers({no});
    EXPECT_FALSE(askSeeMode(screen)) << no;
  }
  answers({"YES"});
  EXPECT_TRUE(askSeeMode(screen));
}

// The answer 1 is stored as mode 2; the other numbers tried are passed on as they are, and an
// empty answer counts as 0.
TEST_F(DialogueTest, PlotQuestion) {
  const struct {
    const char* answer;
    int16_t plotMode;
  } cases[] = {{"1", 2}, {"", 0}, {"0", 0}, {"3", 3}};
  for (const auto& c : cases) {
    answers({c.answer});
    EXPECT_EQ(c.plotMode, askPlotMode(screen)) << c.answer;
  }
  answers({"x", "1"});
  EXPECT_EQ(2, askPlotMode(screen));
  EXPECT_NE(std::string::npos, console.transcript().find("? x\nRedo from start\n"));
}

TEST_F(DialogueTest, ParameterFileNameTooLongOrWithAPathIsAskedAgain) {
  // The first answer is too long and the second has a path. Each gets its own message, and then
  // both lines of the question are shown again.
  answers({"ABCDEFGH.PAR", "../ELSEWHERE", "AB.PAR"});
  EXPECT_EQ("AB", askParameterFileName(screen, files));
  const std::string q1 = "  TYPE THE FILENAME.EXT  WHICH CONTAINS PARAMETER DATA";
  const std::string q2 = "  <CR> TO READ FROM THE DEFAULT FILE 'SPLD4.PAR' ";
  EXPECT_EQ((std::vector<std::string>{
                q1, q2, "? ABCDEFGH.PAR",
                " FILENAME TOO LONG, ONLY ???????.PAR ALLOWED ", q1, q2,
                "? ../ELSEWHERE",
                " ONLY A FILE IN THE CURRENT DIRECTORY, WITHOUT '/', IS ALLOWED ",
                q1, q2, "? AB.PAR"}),
            lines());
}

// A name is cut where a NUL byte stands once it reaches the system, and the
// first seven characters of a long name would hide the byte altogether; a
// tab looks like blanks.
TEST_F(DialogueTest, AParameterFileNameWithAControlCharacterIsAskedAgain) {
  using namespace std::string_literals;
  // The s suffix keeps the length of each literal, so a NUL byte stays part of the answer instead
  // of ending it. The bytes C2 9B are one control character in UTF-8, which a test of single ASCII
  // characters would miss.
  for (const std::string& bad :
       {"X\0"s, "ABCDEFGH\0"s, "\x1b[2J.PAR"s, "A\x7f"s, "A\xc2\x9b"s,
        "A\tB"s}) {
    answers({bad, "X"});
    EXPECT_EQ("X", askParameterFileName(screen, files));
    const std::vector<std::string> shown = lines();
    ASSERT_GE(shown.size(), 6u);
    // The last four lines are the refusal, the two lines of the question and the accepted answer,
    // so the refusal is fourth from the end however many names came before.
    EXPECT_EQ(" A FILE NAME WITH CONTROL CHARACTERS IS NOT ALLOWED ",
              shown[shown.size() - 4]);
  }
}

TEST_F(DialogueTest, DataFileQuestionProposesTheBaseName) {
  answers({""});
  EXPECT_EQ("RUN.DAT", askDataFileName(screen, "RUN.DAT"));
  EXPECT_EQ((std::vector<std::string>{
                "  TYPE THE FILENAME.EXT  WHICH CONTAINS MEASURED  DATA",
                "  <CR> TO READ FROM THE DEFAULT FILE 'RUN.DAT'", "? "}),
            lines());
}

TEST_F(DialogueTest, SnChoiceRepeatsTheMenuOnly) {
  // The first three answers lie outside 1 to 5. The last one is accepted although the menu text
  // stops at 4.
  answers({"0", "6", "-1", "5"});
  EXPECT_EQ(SnType::kFifth, askSnType(screen, "TITLE"));
  std::vector<std::string> shown = lines();
  EXPECT_EQ("TITLE", shown[0]);
  EXPECT_EQ("", shown[1]);
  EXPECT_EQ(" REQUEST FROM USER HIS CHOICE OF SNRATIO", shown[2]);
  EXPECT_EQ(" (1) SMALLER-THE-BETTER  (2) LARGER-THE-BETTER (3) NOMINAL-THE-BEST ",
            shown[3]);
  EXPECT_EQ(
      "     TYPE --> 1 (DEFAULT)    TYPE --> 2            TYPE --> 3           ",
      shown[4]);
  EXPECT_EQ("", shown[5]);
  EXPECT_EQ(" (4) MEAN OR AVEARGE  ", shown[6]);
  EXPECT_EQ("     TYPE --> 4", shown[7]);
  EXPECT_EQ("? 0", shown[8]);
  // The title, the empty line and the request appear once. Each of the four answers then takes six
  // lines, five of menu and one of answer, which makes 27 in all.
  EXPECT_EQ(3 + 4 * 6, static_cast<int>(shown.size()));
  EXPECT_EQ(1, std::count(shown.begin(), shown.end(), "TITLE"));
  answers({""});
  EXPECT_EQ(SnType::kSmallerTheBetter, askSnType(screen, "TITLE"));
}

TEST_F(DialogueTest, Banner) {
  printBanner(screen, "06-15-97");
  EXPECT_EQ((std::vector<std::string>{
                "  STATIC PROBLEMS using L9 ORTHOGONAL ARRAY",
                "  =========================================", "",
                "  THIS IS VERSION /QM5TRP7/ - RELEASE  JUN 1997  TODAY "
                "(mm/day/year) 06-15-97",
                " ", ""}),
            lines());
}

TEST_F(DialogueTest, ClosingScreenColumns) {
  answers({""});
  showClosingScreen(screen, "RUN");
  std::vector<std::string> shown = lines();
  EXPECT_EQ(" ", shown[0]);
  EXPECT_EQ(" YOUR OUTPUT FILES ARE :- ", shown[1]);
  // Report 8 is missing from the list on the screen, so the digits go from 7 to 9.
  const char* numbers = "12345679";
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(std::string(29, ' ') + "RUN" + numbers[i] + ".OUT", shown[2 + i]);
  // The indent of 29 and the three letters of RUN put the file number after 32 characters, so the
  // bars stand right under the digits.
  EXPECT_EQ(std::string(32, ' ') + "|", shown[10]);
  EXPECT_EQ(std::string(32, ' ') + "|", shown[11]);
  EXPECT_EQ(std::string(32, ' ') + "APPENDED FILE NUMBERS", shown[12]);
  EXPECT_EQ(" ", shown[13]);
  EXPECT_EQ("", shown[19]);
  EXPECT_EQ(" TYPE <SPACEBAR> OR <ENTER> TO ENTER TABLE-DISPLAY-MODE", shown[20]);
  EXPECT_EQ(21u, shown.size());
  EXPECT_EQ(1, console.waits());
  EXPECT_EQ(0u, console.answersLeft());  // the blank line was the key
}

}  // namespace
