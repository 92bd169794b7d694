// The program's screen on a pseudo-terminal when the window is too small or
// changes size, and when the program is stopped with Ctrl-Z and continued
// from an interactive shell.

#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "terminal/terminal_session.h"

namespace {

// A window smaller than the plot: a notice of two centred lines on the
// alternate screen, with the size needed and the size there is, and no
// broken plot; the plot as soon as the window is large enough, the wait
// going on meanwhile; a key ends it as usual.
TEST_F(TerminalRun, ASmallWindowShowsANoticeUntilThePlotFits) {
  const struct {
    unsigned short rows, columns;
    const char* notice;
  } cases[] = {
      // Row (rows - 1) / 2, column (columns - 22) / 2 + 1.
      {20, 60,
       "\x1b[9;20HTHE PLOT NEEDS 80 x 25\x1b[10;20HTHIS WINDOW IS 60 x 20"},
      {20, 80,
       "\x1b[9;30HTHE PLOT NEEDS 80 x 25\x1b[10;30HTHIS WINDOW IS 80 x 20"},
      {25, 79,
       "\x1b[12;29HTHE PLOT NEEDS 80 x 25\x1b[13;29HTHIS WINDOW IS 79 x 25"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.notice + 2);
    TerminalSession run(c.rows, c.columns);
    ASSERT_EQ("", run.problem());
    run.start({"no", "1", "", "", "", "2,2,2,2", "0,0,0,0"});
    ASSERT_TRUE(run.keyWaitAfter("\x1b[?1049h")) << run.screen();
    const std::string onTheScreen = run.screenAfter("\x1b[?1049h");
    EXPECT_NE(std::string::npos, onTheScreen.find(c.notice)) << onTheScreen;
    EXPECT_EQ(std::string::npos, onTheScreen.find("A1A2A3")) << onTheScreen;

    run.mark();
    run.resize(25, 80);
    ASSERT_TRUE(run.shownAfterMark("FACTOR EFFECT PLOT FOR  'SPLD4'"))
        << run.screenAfterMark();
    // Drawn afresh from the top, the level labels on row 17.
    const std::string plot = run.screenAfterMark();
    EXPECT_EQ(0u, plot.find("\x1b[H\x1b[2J")) << plot;
    EXPECT_NE(std::string::npos, plot.find("\x1b[17;1H")) << plot;
    EXPECT_NE(std::string::npos, plot.find("A1A2A3")) << plot;
    EXPECT_EQ(std::string::npos, plot.find("THE PLOT NEEDS")) << plot;

    run.type("x");
    run.releaseKeys();
    ASSERT_TRUE(run.ends()) << run.screen();
    EXPECT_TRUE(run.exitedWith(0)) << run.screen();
    EXPECT_EQ("", run.modeChange());
  }
}

// The window resized while the plot is shown and large enough: drawn again.
TEST_F(TerminalRun, APlotIsDrawnAgainWhenTheWindowChanges) {
  TerminalSession run;
  ASSERT_EQ("", run.problem());
  run.start({"no", "1", "", "", "", "2,2,2,2", "0,0,0,0"});
  ASSERT_TRUE(run.keyWaitAfter("FACTOR EFFECT PLOT FOR")) << run.screen();
  run.mark();
  run.resize(30, 100);
  ASSERT_TRUE(run.shownAfterMark("FACTOR EFFECT PLOT FOR")) << run.screen();
  EXPECT_EQ(0u, run.screenAfterMark().find("\x1b[H\x1b[2J"));
  run.type(" ");
  run.releaseKeys();
  ASSERT_TRUE(run.ends()) << run.screen();
  EXPECT_TRUE(run.exitedWith(0)) << run.screen();
  EXPECT_EQ("", run.modeChange());
}

// Ctrl-Z from an interactive shell, in the wait on the plot and in the wait
// after the verdict: the program stops with the terminal as it was before
// the run (its mode, the text screen, the cursor shown); after `fg` it
// takes the terminal again, the plot is on the screen again, and one key,
// without Enter, ends the wait. At the end the mode is the starting one.
TEST_F(TerminalRun, CtrlZGivesTheTerminalBackAndFgTakesItAgain) {
  const struct {
    const char* name;
    const char* marker;
    bool plot;
  } cases[] = {
      {"the plot", "FACTOR EFFECT PLOT FOR", true},
      {"the wait after the verdict", " TYPE <SPACEBAR> TO PROCEED", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalSession run;
    ASSERT_EQ("", run.problem());
    run.startInShell(
        {"no", c.plot ? "1" : "", "", "", "", "2,2,2,2", "0,0,0,0"});
    ASSERT_TRUE(run.keyWaitAfter(c.marker)) << run.screen();
    const pid_t program = run.foregroundGroup();
    ASSERT_GT(program, 0);

    run.mark();
    run.type("\x1a");
    ASSERT_TRUE(run.shownAfterMark("Stopped")) << run.screenAfterMark();
    EXPECT_EQ('T', processState(program));
    EXPECT_EQ("", run.modeChange());
    if (c.plot) {
      const std::string stop = run.screenAfterMark();
      const size_t left = stop.find("\x1b[?25h\x1b[?1049l");
      EXPECT_NE(std::string::npos, left) << stop;
      EXPECT_LT(left, stop.find("Stopped")) << stop;
    }

    run.mark();
    run.type("fg\r");
    ASSERT_TRUE(run.inKeyMode()) << run.screenAfterMark();
    if (c.plot) {
      ASSERT_TRUE(run.shownAfterMark("FACTOR EFFECT PLOT FOR"))
          << run.screenAfterMark();
      const std::string back = run.screenAfterMark();
      EXPECT_LT(back.find("\x1b[?1049h"), back.find("FACTOR EFFECT PLOT FOR"))
          << back;
      EXPECT_NE(std::string::npos, back.find("A1A2A3")) << back;
    }
    EXPECT_NE('T', processState(program));

    run.mark();
    run.type("x");
    run.releaseKeys();
    ASSERT_TRUE(run.shownAfterMark(c.plot ? "\x1b[?1049l" : "TABLE 4.6"))
        << run.screenAfterMark();
    ASSERT_TRUE(run.shownAfterMark(TerminalSession::kShellPrompt))
        << run.screenAfterMark();
    EXPECT_FALSE(run.shown("Redo from start")) << run.screen();
    EXPECT_EQ("", run.modeChange());
    run.mark();
    run.type("echo status=$?\r");
    EXPECT_TRUE(run.shownAfterMark("status=0\r\n")) << run.screenAfterMark();
    run.type("exit\r");
    ASSERT_TRUE(run.ends()) << run.screen();
  }
}

}  // namespace
