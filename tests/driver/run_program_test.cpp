/*
 * Runs the whole program against a fake platform with files, console and locks in memory. Each
 * test lays out the files, queues every answer in the order in which the program asks, runs it
 * once and then looks at the exit status, the screen, the error stream and the files left behind.
 * The tests cover complete runs as well as runs that stop at a certain point, where the files that
 * exist show how far the program had come.
 */
#include "driver/run_program.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "run/run_stopped.h"
#include "support/fake_platform.h"
#include "support/sample_files.h"

namespace {

// The file holds the title, the number of factors and then two lines for each factor: letter, name
// and level count, followed by the level names. Its lines end in CR LF, as those of the reports
// do.
const char kParameterFile[] =
    "SHRINKAGE STUDY\r\n4\r\n"
    "A, MOULD TEMPERATURE, 3\r\n40 C, 55 C, 70 C\r\n"
    "B, INJ PRESSURE, 3\r\n600, 800, 1000\r\n"
    "C, HOLD TIME, 3\r\n2 S, 4 S, 6 S\r\n"
    "D, COOLING TIME, 3\r\n10 S, 15 S, 20 S\r\n0\r\n";

class RunProgramTest : public ::testing::Test {
 protected:
  // Both files are in place before each test, so a test about a missing or rejected file has to
  // name a different one.
  void SetUp() override {
    fake.files.put("MOULD.PAR", kParameterFile);
    fake.files.put("MOULD.DAT", kShrinkageDataFile);
  }
  // Answers are queued before the start because the program takes them while it runs. If there are
  // too few, the run ends at the question that finds none.
  int run(std::vector<std::string> answers) {
    for (const std::string& line : answers) fake.console.addAnswer(line);
    Platform platform = fake.platform();
    return runProgram(platform);
  }
  // Counts how often a text was shown; the search moves on by one character, so overlapping finds
  // count too.
  size_t count(const std::string& text) const {
    const std::string& screen = fake.console.transcript();
    size_t found = 0;
    for (size_t at = screen.find(text); at != std::string::npos;
         at = screen.find(text, at + 1))
      ++found;
    return found;
  }
  // Reports end their lines with CR LF, whereas the screen transcript uses a plain line feed, so
  // the separator has to be given here.
  std::vector<std::string> reportLines(int n) const {
    return splitLines(fake.files.contents("MOULD" + std::to_string(n) + ".OUT"),
                      "\r\n");
  }
  FakePlatform fake;
};

TEST_F(RunProgramTest, WholeRunWritesTheReportSet) {
  // The answers are, in order: no echo of the files, no plot, the parameter file, the proposed
  // data file, smaller-the-better, zeros for both settings questions, and the key at the closing
  // screen. An answer added or left out shifts all that follow.
  EXPECT_EQ(kExitDone, run({"no", "", "MOULD.PAR", "", "1", "0,0,0,0", "0,0,0,0", ""}));
  EXPECT_EQ("MOULD\r\n", fake.files.contents("USERNAME.OUT"));
  // Report 8 does not have this common heading and is checked separately below.
  for (int n : {1, 2, 3, 4, 5, 6, 7, 9}) {
    std::vector<std::string> lines = reportLines(n);
    ASSERT_GE(lines.size(), 5u) << n;
    EXPECT_EQ("", lines[0]);
    EXPECT_EQ(
        "TAGUCHI METHOD. L9 EXPT.. SMALLER-THE-BETTER ..VOSK..06-15-97 "
        "14:05//MOULD//",
        lines[1]);
    EXPECT_EQ("", lines[2]);
    EXPECT_EQ("SHRINKAGE STUDY", lines[3]);
    EXPECT_EQ("", lines[4]);
  }
  ASSERT_TRUE(fake.files.has("MOULD8.OUT"));
  EXPECT_NE(0u, fake.files.contents("MOULD8.OUT").find("TAGUCHI"));
  const std::string& screen = fake.console.transcript();
  EXPECT_NE(std::string::npos, screen.find("  STATIC PROBLEMS using L9 "));
  EXPECT_NE(std::string::npos, screen.find(" YOUR OUTPUT FILES ARE :- \n"));
  // The notice about the saved results goes to the error stream, so the screen dialogue stays free
  // of it.
  EXPECT_EQ("l9static: results saved as MOULD.JSON and MOULD.HTML\n",
            fake.console.errors());
}

// The results files are written before the closing screen's wait, with
// every settings pass: the nominal settings, then each pass judged.
TEST_F(RunProgramTest, ResultsWithTheSettingsPasses) {
  // The first settings answer gives the nominal levels, the second the optimum and the third a new
  // combination. The zeros end the questions.
  EXPECT_EQ(kExitDone, run({"no", "", "MOULD.PAR", "", "1", "2,2,2,2",
                            "1,1,1,1", "3,3,3,3", "0,0,0,0", ""}));
  const nlohmann::json doc =
      nlohmann::json::parse(fake.files.contents("MOULD.JSON"));
  EXPECT_EQ("completed", doc["status"]);
  EXPECT_EQ(nlohmann::json::array({"USERNAME.OUT", "MOULD1.OUT", "MOULD2.OUT",
                                   "MOULD3.OUT", "MOULD4.OUT", "MOULD5.OUT",
                                   "MOULD6.OUT", "MOULD7.OUT", "MOULD8.OUT",
                                   "MOULD9.OUT"}),
            doc["run"]["reportFiles"]);
  const nlohmann::json& passes = doc["settings"];
  // Four settings answers give three passes, because the zeros that end the questions are not
  // recorded as one.
  ASSERT_EQ(3u, passes.size());
  EXPECT_EQ("nominal", passes[0]["kind"]);
  EXPECT_EQ(nlohmann::json::array({2, 2, 2, 2}), passes[0]["levels"]);
  // The nominal pass is recorded with its levels but has no prediction; the passes after it have
  // one.
  EXPECT_EQ(nullptr, passes[0]["prediction"]);
  EXPECT_EQ("optimum", passes[1]["kind"]);
  EXPECT_EQ(8u, passes[1]["prediction"]["verificationReadings"].size());
  EXPECT_EQ("new", passes[2]["kind"]);
  EXPECT_EQ(nlohmann::json::array({3, 3, 3, 3}), passes[2]["levels"]);
  const std::string page = fake.files.contents("MOULD.HTML");
  EXPECT_EQ(0u, page.find("<!DOCTYPE html>"));
  EXPECT_NE(std::string::npos, page.find("<th scope=\"row\">new 1</th>"));
}

// Input that ends at a settings question ends the run after the analysis:
// the results say so, with the passes judged until then.
TEST_F(RunProgramTest, ResultsOfARunThatEndsAtASettingsQuestion) {
  // The answers stop after the optimum, so the next settings question finds no input. The two
  // passes before it are kept.
  EXPECT_EQ(kExitFailed, run({"no", "", "MOULD.PAR", "", "1", "2,2,2,2",
                              "1,1,1,1"}));
  const nlohmann::json doc =
      nlohmann::json::parse(fake.files.contents("MOULD.JSON"));
  EXPECT_EQ("ended", doc["status"]);
  EXPECT_EQ(2, doc["exitStatus"]);
  EXPECT_EQ(nlohmann::json::array({" NO MORE INPUT: THE QUESTION WAS NOT "
                                   "ANSWERED"}),
            doc["stop"]["lines"]);
  EXPECT_EQ(2u, doc["settings"].size());
  EXPECT_FALSE(doc["optimum"].is_null());
  EXPECT_NE(std::string::npos,
            fake.files.contents("MOULD.HTML").find("id=\"stop\""));
}

// A results file that cannot be written is one line on the error stream;
// the run, its reports and the other file are as without it.
TEST_F(RunProgramTest, AResultsFileThatCannotBeWritten) {
  fake.files.forbid("MOULD.HTML");
  EXPECT_EQ(kExitDone, run({"no", "", "MOULD.PAR", "", "1", "0,0,0,0",
                            "0,0,0,0", ""}));
  EXPECT_EQ(
      "l9static: the results were not saved as MOULD.HTML: Permission "
      "denied\n",
      fake.console.errors());
  EXPECT_TRUE(fake.files.has("MOULD.JSON"));
  EXPECT_FALSE(fake.files.has("MOULD.HTML"));
  EXPECT_NE(std::string::npos,
            fake.console.transcript().find(" YOUR OUTPUT FILES ARE :- \n"));
}

// A run that ends before its data file is open leaves no results files.
TEST_F(RunProgramTest, NoResultsBeforeTheDataFile) {
  // The data file OTHER.DAT does not exist, so the run stops after the parameter file has been
  // read.
  EXPECT_EQ(kExitFailed, run({"", "", "MOULD", "OTHER"}));
  EXPECT_FALSE(fake.files.has("MOULD.JSON"));
  EXPECT_FALSE(fake.files.has("MOULD.HTML"));
}

TEST_F(RunProgramTest, MissingParameterFile) {
  EXPECT_EQ(kExitFailed, run({"", "", "NOSUCH"}));
  // The user name file is written before the parameter file is opened, so it exists even though
  // the run failed.
  EXPECT_EQ("NOSUCH\r\n", fake.files.contents("USERNAME.OUT"));
  std::vector<std::string> lines = splitLines(fake.console.transcript());
  EXPECT_EQ("File not found", lines.back());
  EXPECT_EQ(
      "l9static: cannot open NOSUCH.PAR: No such file or directory\n",
      fake.console.errors());
}

TEST_F(RunProgramTest, MissingDataFile) {
  EXPECT_EQ(kExitFailed, run({"", "", "MOULD", "OTHER"}));
  EXPECT_EQ("File not found", splitLines(fake.console.transcript()).back());
  EXPECT_EQ("l9static: cannot open OTHER.DAT: No such file or directory\n",
            fake.console.errors());
  // The reports are not created until the data file has been found, so a mistyped name leaves none
  // behind.
  EXPECT_FALSE(fake.files.has("MOULD1.OUT"));
}

TEST_F(RunProgramTest, InputThatEndsWhileAQuestionWaits) {
  // The x is refused by the plot question, which then asks again and finds no input. That leaves
  // the refusal, the bare prompt and the final message as the last three lines.
  EXPECT_EQ(kExitFailed, run({"no", "x"}));
  std::vector<std::string> lines = splitLines(fake.console.transcript());
  EXPECT_EQ("Redo from start", lines[lines.size() - 3]);
  EXPECT_EQ("? ", lines[lines.size() - 2]);
  EXPECT_EQ(" NO MORE INPUT: THE QUESTION WAS NOT ANSWERED", lines.back());
}

TEST_F(RunProgramTest, UnwritableUserNameFile) {
  fake.files.forbid("USERNAME.OUT");
  EXPECT_EQ(kExitFailed, run({"", "", "MOULD"}));
  EXPECT_EQ(" CANNOT WRITE THE FILE USERNAME.OUT",
            splitLines(fake.console.transcript()).back());
}

TEST_F(RunProgramTest, ADataFileNameWithAControlCharacterNamesNoFile) {
  // The length is given because a string made from the literal alone would end at the NUL. The
  // file exists under exactly the name the answer leads to, so the failure comes from the control
  // character and not from a missing file.
  fake.files.put(std::string("MOULD.DAT\0.DAT", 14), kShrinkageDataFile);
  EXPECT_EQ(kExitFailed, run({"", "", "MOULD", std::string("MOULD.DAT\0", 10)}));
  EXPECT_EQ("File not found", splitLines(fake.console.transcript()).back());
  EXPECT_EQ(
      "l9static: cannot open MOULD.DAT\\x00.DAT: the name holds a control "
      "character\n",
      fake.console.errors());
  EXPECT_FALSE(fake.files.has("MOULD1.OUT"));
}

// Rejected, and the parameter file question asked again: a second factor
// with two levels.
const char kRejectedParameterFile[] =
    "BAD\r\n4\r\nA, ONE, 2\r\n1, 2\r\nB, TWO, 2\r\n1, 2\r\n";

// The lock is taken before anything is written, and it moves with the base
// name when the parameter file is rejected and another one named.
TEST_F(RunProgramTest, TheReportsAreLockedFromTheParameterFileAnswer) {
  fake.files.put("BAD.PAR", kRejectedParameterFile);
  EXPECT_EQ(kExitDone, run({"", "", "BAD", "MOULD", "", "1", "0,0,0,0",
                            "0,0,0,0", ""}));
  // The lock for MOULD is taken before the one for BAD is released, so the run holds a lock
  // throughout the change. The last one is released when the run ends.
  EXPECT_EQ((std::vector<std::string>{"lock .BAD.lock", "lock .MOULD.lock",
                                      "unlock .BAD.lock", "unlock .MOULD.lock"}),
            fake.files.lockEvents());
}

TEST_F(RunProgramTest, TheSameNameAgainKeepsItsLock) {
  fake.files.put("BAD.PAR", kRejectedParameterFile);
  // BAD and BAD.PAR have the same base name. The message counted below appears twice, so the file
  // was read again, but the lock was neither released nor taken anew.
  EXPECT_EQ(kExitFailed, run({"", "", "BAD", "BAD.PAR"}));
  EXPECT_EQ(2u, count(" SHOULD BE A 3-LEVEL FACTOR"));
  EXPECT_EQ((std::vector<std::string>{"lock .BAD.lock", "unlock .BAD.lock"}),
            fake.files.lockEvents());
}

TEST_F(RunProgramTest, AnotherRunWritingTheReportsStopsThisOne) {
  fake.files.lockElsewhere(".MOULD.lock");
  EXPECT_EQ(kExitFailed, run({"", "", "MOULD"}));
  EXPECT_EQ(" ANOTHER RUN IS WRITING THE REPORTS OF MOULD IN THIS FOLDER",
            splitLines(fake.console.transcript()).back());
  EXPECT_EQ("l9static: .MOULD.lock is locked by another run\n",
            fake.console.errors());
  // The lock is tried before the first write, so the run that is refused leaves the folder as it
  // was.
  EXPECT_FALSE(fake.files.has("USERNAME.OUT"));
}

TEST_F(RunProgramTest, AnAnswerLongerThanTheLimitEndsTheRun) {
  // One character above the limit is enough. The answer is not cut to fit but treated as the end
  // of input, and the error stream gives the reason.
  EXPECT_EQ(kExitFailed,
            run({"no", std::string(Console::kMaxAnswerLength + 1, '1')}));
  EXPECT_EQ(" NO MORE INPUT: THE QUESTION WAS NOT ANSWERED",
            splitLines(fake.console.transcript()).back());
  EXPECT_EQ("l9static: an answer longer than 65536 characters was not read\n",
            fake.console.errors());
}

// Console output that was lost fails the run, whatever its end.
TEST_F(RunProgramTest, LostConsoleOutputGivesExitStatusTwo) {
  fake.console.loseOutput();
  // With these answers the run would otherwise end with kExitDone; the lost output alone changes
  // the status.
  EXPECT_EQ(kExitFailed, run({"no", "", "MOULD.PAR", "", "1", "0,0,0,0",
                              "0,0,0,0", ""}));
  // The second run needs a platform of its own, so that nothing is left over from the first. It
  // has no data file and no further answers, so it can only end early, and the status is the same.
  FakePlatform stopped;
  stopped.console.loseOutput();
  stopped.files.put("BAD.PAR", "BAD\r\n5\r\n");
  stopped.console.addAnswer("");
  stopped.console.addAnswer("");
  stopped.console.addAnswer("BAD");
  Platform platform = stopped.platform();
  EXPECT_EQ(kExitFailed, runProgram(platform));
}

}  // namespace
