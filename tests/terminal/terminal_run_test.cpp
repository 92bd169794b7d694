// The program on a pseudo-terminal: a key ends a pause at once and is used
// up, a wait takes one key and does not echo it, the terminal is left in the
// mode it had before the run however the run ends, text from the input
// files cannot drive the terminal, and the plot follows the locale.

#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <string>
#include <vector>

#include "terminal/terminal_session.h"

namespace {

// The die-casting example through every phase with the plot: echo no, the
// plot, the default files, smaller-the-better, nominal settings, zeros.
TEST_F(TerminalRun, KeysEndPausesAndAWaitTakesOneKeyWithoutEcho) {
  TerminalSession run;
  ASSERT_EQ("", run.problem());
  run.start({"no", "1", "", "", "", "2,2,2,2", "0,0,0,0"});

  // The 5-second pause after report 6 on the screen, the last before the
  // nominal settings: "x" ends it, and it is not in front of "2,2,2,2".
  ASSERT_TRUE(run.keyWaitAfter("TABLE 4.6")) << run.screen();
  run.type("x");
  const SteadyClock::time_point pressed = SteadyClock::now();
  ASSERT_TRUE(run.prompted(6)) << run.screen();
  EXPECT_LT(secondsSince(pressed), 2.5) << "the pause went on after the key";
  run.releaseKeys();

  // The closing wait ends at one key, without Enter, and shows nothing.
  ASSERT_TRUE(run.keyWaitAfter("TABLE-DISPLAY-MODE")) << run.screen();
  run.type("~");
  ASSERT_TRUE(run.ends()) << run.screen();
  EXPECT_TRUE(run.exitedWith(0)) << run.screen();
  EXPECT_EQ("\r\n", run.screenAfter("TABLE-DISPLAY-MODE"));
  EXPECT_FALSE(run.shown("Redo from start")) << run.screen();
  // The run holds 38 seconds of pauses, and waits.
  EXPECT_LT(run.seconds(), 15.0);
  EXPECT_EQ("", run.modeChange());
}

// Typed at once in the last pause before the nominal settings: a key, then
// the answer to the question that follows. The pause takes the key, however
// many bytes the terminal sends for it, and nothing more.
TEST_F(TerminalRun, APauseTakesOneKeyAndLeavesWhatIsTypedAfterIt) {
  const struct {
    const char* name;
    const char* key;
  } cases[] = {
      {"a letter", "x"},
      {"the cursor-up key", "\x1b[A"},
      {"a UTF-8 letter", "\xc3\xa4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalSession run;
    ASSERT_EQ("", run.problem());
    run.start({"no", "", "", "", "", kTypedAhead, "1,1,1,1", "0,0,0,0"});
    ASSERT_TRUE(run.keyWaitAfter("TABLE 4.6")) << run.screen();
    run.type(std::string(c.key) + "2,2,2,2\r");
    run.releaseKeys();
    ASSERT_TRUE(run.ends()) << run.screen();
    EXPECT_TRUE(run.exitedWith(0)) << run.screen();
    EXPECT_FALSE(run.shown("Redo from start")) << run.screen();
    EXPECT_TRUE(run.shown("\r\n NOMINAL = (A2 B2 C2 D2 )\r\n"))
        << run.screen();
    EXPECT_EQ("", run.modeChange());
  }
}

// Stops after the program has waited for a key: the mode is the user's.
TEST_F(TerminalRun, AStopLeavesTheModeAsItWas) {
  const struct {
    const char* name;
    const char* parameters;
    const char* data;
    std::vector<Answer> answers;
    const char* message;
  } cases[] = {
      // With the echo on, the reader pauses before the title it shows.
      {"BAD", "FIVE FACTORS\n5\n", nullptr, {"yes", "", "BAD"},
       "\r\n  NUMBER OF FACTORS =  3 AND 4  ARE  ALLOWED WITH THIS PROGRAM"
       "\r\n"},
      // The ideal value 2 lies inside the measured range 1 to 3: a key is
      // waited for after the warning.
      {"INSIDE", nullptr,
       "POROSITY\r\nPERCENT\r\n1, 2\r\n1\r\n2\r\n3\r\n1\r\n2\r\n3\r\n1\r\n2"
       "\r\n3\r\n",
       {"no", "", "", "INSIDE", ""},
       "\r\n  WARNING -- DATA INCONSISTENT -- ABORTING \r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalSession run;
    ASSERT_EQ("", run.problem());
    if (c.parameters) run.put(std::string(c.name) + ".PAR", c.parameters);
    if (c.data) run.put(std::string(c.name) + ".DAT", c.data);
    run.start(c.answers);
    ASSERT_TRUE(run.ends()) << run.screen();
    EXPECT_TRUE(run.exitedWith(1)) << run.screen();
    EXPECT_TRUE(run.shown(c.message)) << run.screen();
    EXPECT_GE(run.keyWaits(), 1) << "no wait for a key before the stop";
    EXPECT_EQ("", run.modeChange());
  }
}

// Ctrl-C and SIGTERM while the program waits for a key end it by that
// signal, with the mode put back.
TEST_F(TerminalRun, ASignalInAWaitLeavesTheModeAsItWas) {
  const struct {
    const char* name;
    std::vector<Answer> answers;
    const char* marker;
    int sig;
  } cases[] = {
      {"Ctrl-C in the wait after the verdict", {"no", "", "", "", ""},
       " TYPE <SPACEBAR> TO PROCEED", SIGINT},
      // The plot's alternate screen is left as well.
      {"Ctrl-C in the wait on the plot", {"no", "1", "", "", ""},
       "\x1b[?1049h", SIGINT},
      {"SIGTERM in a 5-second pause", {"no", "", "", "", ""}, "TABLE 4.6",
       SIGTERM},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalSession run;
    ASSERT_EQ("", run.problem());
    run.start(c.answers);
    ASSERT_TRUE(run.keyWaitAfter(c.marker)) << run.screen();
    if (c.sig == SIGINT)
      run.type("\x03");
    else
      run.sendSignal(c.sig);
    ASSERT_TRUE(run.ends()) << run.screen();
    EXPECT_TRUE(run.killedBy(c.sig)) << run.screen();
    EXPECT_EQ("", run.modeChange());
    if (c.marker[0] == '\x1b') {
      EXPECT_NE(std::string::npos,
                run.screenAfter(c.marker).find("\x1b[?25h\x1b[?1049l"));
    }
  }
}

// A title that would drive the terminal (ESC ] 0 ; ... BEL sets the window
// title; CSI alone, as 0x9B or as U+009B, starts any other sequence) shows
// one "?" for each control character, and only the program's own escape
// sequences reach the terminal. The report files keep the title as read.
TEST_F(TerminalRun, ControlCharactersFromTheInputShowAsQuestionMarks) {
  const std::string title =
      "POROSITY \x1b]0;owned\x07 \x9b" "2J \xc2\x9b" "31m \xc2\xb0" "C END";
  TerminalSession run;
  ASSERT_EQ("", run.problem());
  const std::string example = readFile(examplesFolder() + "/SPLD4.PAR");
  run.put("CTRL.PAR", title + example.substr(example.find("\r\n")));
  run.put("CTRL.DAT", readFile(examplesFolder() + "/SPLD4.DAT"));
  run.start({"no", "", "CTRL", "", "", "2,2,2,2", "0,0,0,0"});
  ASSERT_TRUE(run.ends()) << run.screen();
  EXPECT_TRUE(run.exitedWith(0)) << run.screen();
  EXPECT_TRUE(run.shown("POROSITY ?]0;owned? ?2J ?31m \xc2\xb0" "C END"))
      << run.screen();

  std::string rest = run.screen();
  for (const std::string own : {"\x1b[H\x1b[2J"}) {
    for (size_t at; (at = rest.find(own)) != std::string::npos;)
      rest.erase(at, own.size());
  }
  for (size_t at = 0; at < rest.size(); ++at) {
    const unsigned char byte = static_cast<unsigned char>(rest[at]);
    const bool lineEnd = byte == '\r' || byte == '\n';
    const bool c1 = (byte >= 0x80 && byte <= 0x9f && at > 0 &&
                     static_cast<unsigned char>(rest[at - 1]) == 0xc2) ||
                    byte == 0x9b;
    if ((byte < 0x20 && !lineEnd && byte != '\t') || byte == 0x7f || c1) {
      ADD_FAILURE() << "control byte " << int{byte} << " on the screen at "
                    << at << ": " << rest.substr(at > 40 ? at - 40 : 0, 80);
      break;
    }
  }
  const std::string report = readFile(run.path("CTRL1.OUT"));
  EXPECT_NE(std::string::npos, report.find("\r\n" + title + "\r\n"));
  EXPECT_EQ("", run.modeChange());
}

// SIGTERM at the nominal-settings question, the first question after the
// analysis: every line written before the question is on disk. Reports 1 to
// 6, 8 and 9 are finished by then and report 7 holds all but the settings
// passes: the reports of the example case of the whole runs (the same
// answers and the same frozen clock, taken on to the end) up to there.
TEST_F(TerminalRun, ASignalAtAQuestionLosesNoReportLine) {
  TerminalSession run;
  ASSERT_EQ("", run.problem());
  run.start({"no", "1", "", "", ""});
  ASSERT_TRUE(run.prompted(6)) << run.screen();
  ASSERT_TRUE(run.shown(" NOMA?, NOMB?, NOMC?, NOMD?; \r\n? "))
      << run.screen();
  run.sendSignal(SIGTERM);
  ASSERT_TRUE(run.ends()) << run.screen();
  EXPECT_TRUE(run.killedBy(SIGTERM)) << run.screen();
  EXPECT_EQ("", run.modeChange());

  const std::string expected = caseExpectations("run_example_two_passes");
  for (int n : {1, 2, 3, 4, 5, 6, 8, 9}) {
    const std::string name = "SPLD4" + std::to_string(n) + ".OUT";
    EXPECT_TRUE(readFile(expected + name) == readFile(run.path(name))) << name;
  }
  const std::string whole7 = readFile(expected + "SPLD47.OUT");
  const size_t passes = whole7.find("\r\n *******\r\n");
  ASSERT_NE(std::string::npos, passes);
  EXPECT_EQ(whole7.substr(0, passes), readFile(run.path("SPLD47.OUT")));
  EXPECT_EQ("SPLD4\r\n", readFile(run.path("USERNAME.OUT")));
}

// Ctrl-C or SIGTERM once the data file is open, at a question (the nominal
// settings) or at a wait for a key (the one after the additivity verdict):
// the results files are written, saying that the signal ended the run, and
// then the program ends by that signal with the mode put back. Before the
// data file is open the signal only ends the program.
TEST_F(TerminalRun, ASignalAfterTheDataFileLeavesTheResultsFiles) {
  const struct {
    const char* name;
    const char* marker;  // the question's last line, or the text before
                         // the wait
    size_t prompt;       // the question's number; 0 for a wait for a key
    int sig;
    bool results;
    std::vector<std::string> locale;
  } cases[] = {
      {"SIGTERM at the nominal question", " NOMA?, NOMB?, NOMC?, NOMD?; \r\n? ",
       6, SIGTERM, true, {"LANG=C"}},
      {"Ctrl-C at the nominal question", " NOMA?, NOMB?, NOMC?, NOMD?; \r\n? ",
       6, SIGINT, true, {"LANG=C"}},
      {"Ctrl-C at the nominal question, in the line editor",
       " NOMA?, NOMB?, NOMC?, NOMD?; \r\n", 6, SIGINT, true, kUtf8},
      {"Ctrl-C in the wait after the verdict", " TYPE <SPACEBAR> TO PROCEED",
       0, SIGINT, true, {"LANG=C"}},
      {"SIGTERM in the wait after the verdict", " TYPE <SPACEBAR> TO PROCEED",
       0, SIGTERM, true, {"LANG=C"}},
      {"Ctrl-C at the data file question",
       "DEFAULT FILE 'SPLD4.DAT'\r\n? ", 4, SIGINT, false, {"LANG=C"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalSession run;
    ASSERT_EQ("", run.problem());
    run.start(c.results ? std::vector<Answer>{"no", "", "", "", ""}
                        : std::vector<Answer>{"no", "", ""},
              c.locale);
    if (c.prompt == 0) {
      ASSERT_TRUE(run.keyWaitAfter(c.marker)) << run.screen();
    } else {
      ASSERT_TRUE(run.prompted(c.prompt)) << run.screen();
      ASSERT_TRUE(run.shown(c.marker)) << run.screen();
    }
    if (c.sig == SIGINT)
      run.type("\x03");
    else
      run.sendSignal(c.sig);
    ASSERT_TRUE(run.ends()) << run.screen();
    EXPECT_TRUE(run.killedBy(c.sig)) << run.screen();
    EXPECT_EQ("", run.modeChange());
    const std::string name = c.sig == SIGINT ? "SIGINT" : "SIGTERM";
    EXPECT_NE(std::string::npos,
              run.screen().find("l9static: ended by " + name + "\r\n"))
        << run.screen();
    if (!c.results) {
      EXPECT_FALSE(std::ifstream(run.path("SPLD4.JSON")).good());
      continue;
    }
    EXPECT_NE(std::string::npos,
              run.screen().find(
                  "l9static: results saved as SPLD4.JSON and SPLD4.HTML\r\n"))
        << run.screen();
    const std::string json = readFile(run.path("SPLD4.JSON"));
    EXPECT_NE(std::string::npos, json.find("\"status\": \"ended\",")) << json;
    EXPECT_NE(std::string::npos,
              json.find("\"exitStatus\": " + std::to_string(128 + c.sig) +
                        ","))
        << json;
    EXPECT_NE(std::string::npos,
              json.find("\"detail\": \"l9static: ended by " + name +
                        "\",\n    \"signal\": \"" + name +
                        "\",\n    \"kind\": null\n"))
        << json;
    EXPECT_NE(std::string::npos, readFile(run.path("SPLD4.HTML"))
                                     .find("The run was ended by " + name));
  }
}

// The plot in braille cells when the locale's character set is UTF-8, as the
// environment names it, and in ASCII otherwise.
TEST_F(TerminalRun, ThePlotFollowsTheLocale) {
  const struct {
    std::vector<std::string> locale;
    bool braille;
  } cases[] = {
      {{"LANG=C"}, false},
      {{"LANG=C.UTF-8"}, true},
      {{"LC_CTYPE=C.utf8"}, true},
      {{"LANG=C.UTF-8", "LC_ALL=C"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale.back());
    TerminalSession run;
    ASSERT_EQ("", run.problem());
    run.start({"no", "1", "", "", "", "2,2,2,2", "0,0,0,0"}, c.locale);
    ASSERT_TRUE(run.ends()) << run.screen();
    EXPECT_TRUE(run.exitedWith(0)) << run.screen();
    const std::string plot = run.screenAfter("\x1b[?1049h");
    ASSERT_NE("<not shown>", plot);
    const std::string drawn = plot.substr(0, plot.find("\x1b[?1049l"));
    // Braille patterns are U+2800 to U+28FF: E2 A0 80 to E2 A3 BF in UTF-8.
    bool braille = false, nonAscii = false;
    for (size_t i = 0; i < drawn.size(); ++i) {
      const unsigned char byte = static_cast<unsigned char>(drawn[i]);
      if (byte >= 0x80) nonAscii = true;
      if (byte == 0xE2 && i + 1 < drawn.size() &&
          (static_cast<unsigned char>(drawn[i + 1]) & 0xFC) == 0xA0)
        braille = true;
    }
    EXPECT_EQ(c.braille, braille);
    if (!c.braille) {
      EXPECT_FALSE(nonAscii);
    }
  }
}

// A run from the command line on a terminal never touches it: the test
// types nothing and presses no key, the run ends by itself, the terminal's
// mode never leaves line input and is as it was, and no escape sequence
// reaches the screen; a stop that waits for a key in the dialogue does not
// wait here.
TEST_F(TerminalRun, ABatchRunLeavesTheTerminalAlone) {
  const struct {
    std::vector<std::string> arguments;
    int status;
    const char* shown;
  } cases[] = {
      {{"--plot", "--echo", "--nominal", "2,2,2,2", "--evaluate", "optimum",
        "SPLD4"},
       0, "  Files       SPLD41.OUT to SPLD49.OUT"},
      {{"PAINT"}, 1, "WARNING -- DATA INCONSISTENT -- ABORTING"},
      // A title that would set the window title: one "?" for each control
      // character, in the summary and in the echo.
      {{"--echo", "CTRL"}, 0, "CTRL.PAR: POROSITY ?]0;owned? END\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    TerminalSession run;
    ASSERT_EQ("", run.problem());
    const std::string example = readFile(examplesFolder() + "/SPLD4.PAR");
    run.put("CTRL.PAR", "POROSITY \x1b]0;owned\x07 END" +
                            example.substr(example.find("\r\n")));
    run.put("CTRL.DAT", readFile(examplesFolder() + "/SPLD4.DAT"));
    run.start({}, {"LANG=C"}, c.arguments);
    ASSERT_TRUE(run.ends()) << run.screen();
    EXPECT_TRUE(run.exitedWith(c.status)) << run.screen();
    EXPECT_TRUE(run.shown(c.shown)) << run.screen();
    EXPECT_EQ(0, run.keyWaits());
    EXPECT_EQ("", run.modeChange());
    EXPECT_FALSE(run.shown("\x1b")) << run.screen();
    EXPECT_FALSE(run.shown("\x07")) << run.screen();
    EXPECT_FALSE(run.shown("\n? ")) << run.screen();
  }
}

}  // namespace
