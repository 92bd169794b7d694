// Answers typed at a pseudo-terminal with the line editor: its keys, Tab at
// the file questions, Ctrl-D, Ctrl-C, a long paste, a letter outside ASCII,
// and the line shown again after a stop or a new window size.

#include <gtest/gtest.h>
#include <signal.h>

#include <cctype>
#include <string>
#include <vector>

#include "terminal/terminal_session.h"

namespace {

// The keys of the line editor, typed at the parameter-file question in a
// UTF-8 locale after the answers "no" and Enter. Each gives the answer
// "AB.PAR", which names no file: the run ends there and names it.
TEST_F(TerminalRun, LineEditingKeysGiveTheAnswer) {
  const struct {
    const char* name;
    std::vector<Answer> atTheQuestion;
  } cases[] = {
      {"Left Left, then a letter", {"AB.AR\x1b[D\x1b[DP"}},
      {"Backspace as DEL", {"AB.PAX\x7fR"}},
      {"Backspace as Ctrl-H, the erase key of this terminal", {"AB.PAX\bR"}},
      {"Home and End", {"B.PA\x1b[HA\x1b[FR"}},
      {"Home and End in the keypad's form", {"B.PA\x1bOHA\x1bOFR"}},
      {"Ctrl-A and Ctrl-E", {"B.PA\x01" "A\x05R"}},
      {"Delete", {"AB.PXAR\x1b[D\x1b[D\x1b[D\x1b[3~"}},
      {"Ctrl-K", {"AB.PARXYZ\x1b[D\x1b[D\x1b[D\x0b"}},
      // On a line with text Ctrl-D deletes under the cursor; at its end it
      // changes nothing.
      {"Ctrl-D", {"AB.PXAR\x1b[D\x1b[D\x1b[D\x04\x05\x04"}},
      // A refused answer, then Up for it, mended: Ctrl-A, Delete.
      {"Up for the previous answer", {"/AB.PAR", "\x1b[A\x01\x1b[3~"}},
      // Up and Down again: the line being typed, still empty.
      {"Down after Up", {"/AB.PAR", "\x1b[A\x1b[BAB.PAR"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalSession run;
    ASSERT_EQ("", run.problem());
    std::vector<Answer> answers = {"no", ""};
    answers.insert(answers.end(), c.atTheQuestion.begin(),
                   c.atTheQuestion.end());
    run.start(answers, kUtf8);
    ASSERT_TRUE(run.ends()) << run.screen();
    EXPECT_TRUE(run.exitedWith(2)) << run.screen();
    EXPECT_TRUE(run.shown("\r\nFile not found\r\n"
                          "l9static: cannot open AB.PAR: No such file or "
                          "directory\r\n"))
        << ::testing::PrintToString(run.screenAfter("'SPLD4.PAR'"));
    EXPECT_EQ("", run.modeChange());
  }
}

// Tab at the file questions completes the names of the files in the
// folder that end in .PAR at the first and in .DAT at the second.
TEST_F(TerminalRun, TabCompletesTheFileNames) {
  TerminalSession run;
  ASSERT_EQ("", run.problem());
  // ZETA.DAT begins like ZETA.PAR: were it offered at the first question,
  // Tab could complete no further than "ZETA.".
  run.put("ZETA.PAR", readFile(examplesFolder() + "/SPLD4.PAR"));
  run.put("ZETA.DAT", "POROSITY\r\n");
  run.start({"no", "", "Z\t", "Z\t", ""}, kUtf8);
  ASSERT_TRUE(run.ends()) << run.screen();
  EXPECT_TRUE(run.shown("<CR> TO READ FROM THE DEFAULT FILE 'ZETA.DAT'"))
      << run.screen();
  // The data file ends after its first item.
  EXPECT_TRUE(run.shown("l9static: ZETA.DAT")) << run.screen();
  EXPECT_TRUE(run.exitedWith(2)) << run.screen();
  EXPECT_EQ("", run.modeChange());
}

// Tab offers only what the question opens as typed: where only trial.par,
// or only trial.dat, begins with "tr", it completes nothing and says what
// that name would be read as; the answer "tr" is then read as typed. A
// spreadsheet's table opens as typed, and Tab completes its name.
TEST_F(TerminalRun, TabOffersOnlyNamesThatOpen) {
  const struct {
    const char* name;
    std::vector<std::string> files;
    std::vector<Answer> answers;
    const char* note;
    const char* opened;
  } cases[] = {
      // A name that would set the window title is refused, and shown with
      // "?" for its control characters.
      {"the parameter file",
       {"trial.par", "tr\x1b]0;owned\x07.par"},
       {"no", "", "tr\t"},
       "\r\ntr?]0;owned?.par would be refused: the program opens NAME.PAR "
       "(NAME of at most 7 characters)\r\n"
       "trial.par would be read as trial.p.PAR: the program opens "
       "NAME.PAR (NAME of at most 7 characters)\r\n",
       "l9static: cannot open tr.PAR"},
      {"the data file",
       {"TRIAL.PAR", "trial.dat"},
       {"no", "", "TR\t", "tr\t"},
       "\r\ntrial.dat would be read as trial.dat.DAT: the program opens "
       "NAME.DAT, or NAME.CSV in any case\r\n",
       "l9static: cannot open tr.DAT"},
      // A spreadsheet's table, in any case, opens as typed: Tab completes
      // it, and it is read as a table (this one is the data file's text).
      {"a spreadsheet file",
       {"TRIAL.PAR", "trial.Csv"},
       {"no", "", "TR\t", "tr\t"},
       "? trial.Csv\r\n",
       "trial.Csv: no header row beginning with Run"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalSession run;
    ASSERT_EQ("", run.problem());
    for (const std::string& file : c.files)
      run.put(file, readFile(examplesFolder() + "/SPLD4" +
                             (std::tolower(file.back()) == 'r' ? ".PAR"
                                                               : ".DAT")));
    run.start(c.answers, kUtf8);
    ASSERT_TRUE(run.ends()) << run.screen();
    EXPECT_TRUE(run.exitedWith(2)) << run.screen();
    EXPECT_TRUE(run.shown(c.note))
        << ::testing::PrintToString(run.screenAfter("'SPLD4.PAR'"));
    EXPECT_TRUE(run.shown(c.opened)) << run.screen();
    EXPECT_FALSE(run.shown("\x1b]0;")) << run.screen();
    EXPECT_EQ("", run.modeChange());
  }
}

// Ctrl-D on an empty line ends the input, Ctrl-C the program, and an
// over-long paste the run, as without the editor; the mode is the user's
// in every case.
TEST_F(TerminalRun, CtrlDCtrlCAndALongPasteWithTheEditor) {
  {
    TerminalSession run;
    ASSERT_EQ("", run.problem());
    run.start({"no", "", "\x04"}, kUtf8);
    ASSERT_TRUE(run.ends()) << run.screen();
    EXPECT_TRUE(run.exitedWith(2)) << run.screen();
    EXPECT_TRUE(run.shown(" NO MORE INPUT: THE QUESTION WAS NOT ANSWERED"))
        << run.screen();
    // Nothing shows the key, as without the editor.
    EXPECT_EQ(std::string::npos, run.screenAfter("'SPLD4.PAR'").find("^D"))
        << ::testing::PrintToString(run.screenAfter("'SPLD4.PAR'"));
    EXPECT_EQ("", run.modeChange());
  }
  {
    TerminalSession run;
    ASSERT_EQ("", run.problem());
    run.start({"no", "", "AB\x03"}, kUtf8);
    ASSERT_TRUE(run.ends()) << run.screen();
    EXPECT_TRUE(run.killedBy(SIGINT)) << run.screen();
    EXPECT_EQ("", run.modeChange());
  }
  {
    // A paste longer than an answer may be is not read to its end.
    TerminalSession run;
    ASSERT_EQ("", run.problem());
    run.start({"no", "", std::string(70000, 'A')}, kUtf8);
    ASSERT_TRUE(run.ends()) << run.screenAfter("'SPLD4.PAR'").substr(0, 200);
    EXPECT_TRUE(run.exitedWith(2));
    EXPECT_TRUE(
        run.shown("\r\n NO MORE INPUT: THE QUESTION WAS NOT ANSWERED\r\n"
                  "l9static: an answer longer than 65536 characters was not "
                  "read\r\n"));
    EXPECT_EQ("", run.modeChange());
  }
}

// A name with a letter outside ASCII: the editor takes it as one character
// in a UTF-8 locale (Left six times stands before the X, Backspace takes
// the X); in the C locale the plain reader passes the bytes through.
TEST_F(TerminalRun, ANonAsciiAnswer) {
  const struct {
    const char* locale;
    const char* keys;
  } cases[] = {
      {"C.UTF-8",
       "PRX\xc3\x9c" "F.PAR\x1b[D\x1b[D\x1b[D\x1b[D\x1b[D\x1b[D\x7f"},
      {"C.UTF-8", "PR\xc3\x9c" "F.PAR"},
      {"C", "PR\xc3\x9c" "F.PAR"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.keys);
    TerminalSession run;
    ASSERT_EQ("", run.problem());
    run.start({"no", "", c.keys}, {std::string("LANG=") + c.locale});
    ASSERT_TRUE(run.ends()) << run.screen();
    EXPECT_TRUE(run.exitedWith(2)) << run.screen();
    EXPECT_TRUE(run.shown("l9static: cannot open PR\xc3\x9c"
                          "F.PAR: No such file or directory\r\n"))
        << run.screen();
    EXPECT_EQ("", run.modeChange());
  }
}

// The line being typed is shown again after a new window size and after
// Ctrl-Z and fg, and the editor goes on with it.
TEST_F(TerminalRun, TheEditedLineIsShownAgain) {
  for (bool stop : {false, true}) {
    SCOPED_TRACE(stop ? "Ctrl-Z and fg" : "a new window size");
    TerminalSession run;
    ASSERT_EQ("", run.problem());
    if (stop)
      run.startInShell({"no", "", kTypedAhead}, kUtf8);
    else
      run.start({"no", "", kTypedAhead}, kUtf8);
    ASSERT_TRUE(run.prompted(3)) << run.screen();
    ASSERT_TRUE(run.editorReads()) << run.screen();
    run.type("AB");
    ASSERT_TRUE(run.shownAfterMark("? AB")) << run.screen();
    if (stop) {
      run.mark();
      run.type("\x1a");
      ASSERT_TRUE(run.shownAfterMark("Stopped")) << run.screenAfterMark();
      EXPECT_EQ("", run.modeChange());
      run.mark();
      run.type("fg\r");
      ASSERT_TRUE(run.editorReads()) << run.screenAfterMark();
    } else {
      run.mark();
      run.resize(25, 100);
    }
    ASSERT_TRUE(run.shownAfterMark("? AB")) << run.screenAfterMark();
    run.type(".PAR\r");
    ASSERT_TRUE(run.shownAfterMark("l9static: cannot open AB.PAR"))
        << run.screenAfterMark();
    if (stop) {
      ASSERT_TRUE(run.shownAfterMark(TerminalSession::kShellPrompt))
          << run.screenAfterMark();
      EXPECT_EQ("", run.modeChange());
      run.type("exit\r");
    }
    ASSERT_TRUE(run.ends()) << run.screen();
    EXPECT_EQ("", run.modeChange());
  }
}

}  // namespace
