// A whole run in which rejected parameter files send the user back to the
// file name question before a good file is read.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "driver/run_program.h"
#include "support/fake_platform.h"
#include "support/sample_files.h"

namespace {

// More factors than the count says: the fourth factor's letter stands where
// the noise marker belongs.
const char kTooManyFactors[] =
    "GEAR HOBBING TRIAL\r\n3\r\n"
    "A, HOB SPEED, 3, 80, 100, 120\r\n"
    "B, AXIAL FEED, 3, 1.0, 1.5, 2.0\r\n"
    "C, COOLANT, 3, OIL A, OIL B, OIL C\r\n"
    "D, CLAMPING, 3, LOW, MEDIUM, HIGH\r\n0\r\n";

const char kTwoLevelSecondFactor[] =
    "GEAR HOBBING TRIAL\r\n4\r\n"
    "A, HOB SPEED, 3, 80, 100, 120\r\n"
    "B, AXIAL FEED, 2, 1.0, 2.0\r\n"
    "C, COOLANT, 3, OIL A, OIL B, OIL C\r\n"
    "D, CLAMPING, 3, LOW, MEDIUM, HIGH\r\n0\r\n";

const char kGoodFile[] =
    "SHRINKAGE STUDY\r\n3\r\n"
    "A, MOULD TEMPERATURE, 3, 40 C, 55 C, 70 C\r\n"
    "B, INJ PRESSURE, 3, 600, 800, 1000\r\n"
    "C, HOLD TIME, 3, 2 S, 4 S, 6 S\r\n0\r\n";

class AskNameAgainRun : public ::testing::Test {
 protected:
  void SetUp() override {
    fake.files.put("HOB1.PAR", kTooManyFactors);
    fake.files.put("HOB2.PAR", kTwoLevelSecondFactor);
    fake.files.put("GOOD.PAR", kGoodFile);
    fake.files.put("GOOD.DAT", kShrinkageDataFile);
  }
  void run(const std::string& seeAnswer) {
    for (const std::string& line :
         {seeAnswer, std::string(""), std::string("HOB1"),
          std::string("HOB2.PAR"), std::string("GOOD.PAR"), std::string(""),
          std::string("1"), std::string("0,0,0")})
      fake.console.addAnswer(line);
    Platform platform = fake.platform();
    runProgram(platform);
  }
  // The screen lines from the first parameter file question on, up to the
  // S/N request; later phases are not looked at here.
  std::vector<std::string> dialogueLines() const {
    std::vector<std::string> lines = splitLines(fake.console.transcript());
    auto first = std::find(
        lines.begin(), lines.end(),
        "  TYPE THE FILENAME.EXT  WHICH CONTAINS PARAMETER DATA");
    auto last = std::find(first, lines.end(),
                          " REQUEST FROM USER HIS CHOICE OF SNRATIO");
    if (last != lines.end()) ++last;
    return std::vector<std::string>(first, last);
  }
  FakePlatform fake;
};

TEST_F(AskNameAgainRun, RejectedFilesSendTheUserBack) {
  run("no");
  const std::string askName =
      "  TYPE THE FILENAME.EXT  WHICH CONTAINS PARAMETER DATA";
  const std::string defaultName =
      "  <CR> TO READ FROM THE DEFAULT FILE 'SPLD4.PAR' ";
  EXPECT_EQ((std::vector<std::string>{
                askName, defaultName, "? HOB1",
                " CHAR1$  =D    PROCESS$ =",
                " PARAMETER FILE HAVING MORE DATA ???",
                askName, defaultName, "? HOB2.PAR",
                " ERROR IN PARAMETER FILE!  PARAMETER    AXIAL FEED SHOULD "
                "BE A 3-LEVEL FACTOR",
                " ONLY ONE 2-LEVEL FACTOR ALLOWED AND THAT TOO AS THE FIRST "
                "FACTOR",
                askName, defaultName, "? GOOD.PAR",
                "  TYPE THE FILENAME.EXT  WHICH CONTAINS MEASURED  DATA",
                "  <CR> TO READ FROM THE DEFAULT FILE 'GOOD.DAT'", "? ",
                // The title of the file that was read, not of a rejected one.
                "SHRINKAGE STUDY", "",
                " REQUEST FROM USER HIS CHOICE OF SNRATIO"}),
            dialogueLines());
  // Rewritten at every answer: the last one counts.
  EXPECT_EQ("GOOD\r\n", fake.files.contents("USERNAME.OUT"));
}

TEST_F(AskNameAgainRun, TheEchoAnswerHoldsForTheNextFile) {
  run("YES");
  std::vector<std::string> lines = dialogueLines();
  auto good = std::find(lines.begin(), lines.end(), "? GOOD.PAR");
  ASSERT_GE(lines.end() - good, 3);
  EXPECT_EQ("SHRINKAGE STUDY", good[1]);
  EXPECT_EQ(" 3                 !NUMBER OF CONTROL FACTORS", good[2]);
  // The rejected files were echoed up to their fault.
  auto feed = std::find(lines.begin(), good,
                        " 2                 ! NUMBER OF LEVELS OF CONTROL "
                        "FACTOR  2");
  ASSERT_NE(good, feed);
  EXPECT_EQ(" ERROR IN PARAMETER FILE!  PARAMETER    AXIAL FEED SHOULD BE A "
            "3-LEVEL FACTOR",
            feed[1]);
}

}  // namespace
