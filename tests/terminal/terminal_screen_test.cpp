// The program's screen on a pseudo-terminal when the window is too small or
// changes size, and when the program is stopped with Ctrl-Z and continued
// from an interactive shell.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <thread>
#include <vector>

#include "terminal/terminal_session.h"

namespace {

// The lines of a transcript, a line end of the terminal ("\r\n") read as
// a line feed.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines(1);
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n')
      continue;
    if (text[at] == '\n')
      lines.emplace_back();
    else
      lines.back() += text[at];
  }
  return lines;
}

// The 25 rows of the plot among the lines of a transcript: row 1 stands
// above the top axis label, two blanks, a number and " dB". Empty when
// there is no plot.
std::vector<std::string> plotRowsIn(const std::vector<std::string>& lines) {
  for (size_t n = 1; n + 24 < lines.size() + 1; ++n) {
    const std::string& line = lines[n];
    if (line.size() > 6 && line.compare(0, 2, "  ") == 0 &&
        line.compare(line.size() - 4, 4, "  dB") == 0)
      return std::vector<std::string>(lines.begin() + static_cast<long>(n - 1),
                                      lines.begin() + static_cast<long>(n + 24));
  }
  return {};
}

// The rows of the graphics screen as last drawn on the alternate screen:
// the screen is cleared, then each row's text follows the move to its
// first column.
std::vector<std::string> drawnRows(const std::string& screen) {
  const size_t enter = screen.rfind("\x1b[?1049h");
  if (enter == std::string::npos) return {};
  const size_t leave = screen.find("\x1b[?1049l", enter);
  const std::string shown = screen.substr(enter, leave - enter);
  std::vector<std::string> rows;
  size_t at = shown.rfind("\x1b[H\x1b[2J");
  while ((at = shown.find("\x1b[", at + 1)) != std::string::npos) {
    const size_t semicolon = shown.find(';', at);
    if (semicolon == std::string::npos ||
        shown.compare(semicolon, 3, ";1H") != 0)
      continue;
    const size_t row = std::stoul(shown.substr(at + 2, semicolon - at - 2));
    const size_t text = semicolon + 3;
    const size_t end = shown.find('\x1b', text);
    if (rows.size() < row) rows.resize(row);
    rows[row - 1] = shown.substr(text, end - text);
  }
  return rows;
}

// A window smaller than the plot: a notice of two centred lines on the
// alternate screen, with the size needed and the size there is, and no
// broken plot; the plot as soon as the window is large enough, the wait
// going on meanwhile; a key ends it as usual.
TEST_F(TerminalRun, ASmallWindowShowsANoticeUntilThePlotFits) {
  const struct {
    unsigned short rows, columns;
    const char* notice;
  } cases[] = {
      // From row (rows - 3) / 2 + 1, each line centred: column
      // (columns - 22) / 2 + 1 for the first two, (columns - 20) / 2 + 1
      // for the third.
      {20, 60,
       "\x1b[9;20HTHE PLOT NEEDS 80 x 24\x1b[10;20HTHIS WINDOW IS 60 x 20"
       "\x1b[11;21HPRESS A KEY TO GO ON"},
      {23, 80,
       "\x1b[11;30HTHE PLOT NEEDS 80 x 24\x1b[12;30HTHIS WINDOW IS 80 x 23"
       "\x1b[13;31HPRESS A KEY TO GO ON"},
      {24, 79,
       "\x1b[11;29HTHE PLOT NEEDS 80 x 24\x1b[12;29HTHIS WINDOW IS 79 x 24"
       "\x1b[13;30HPRESS A KEY TO GO ON"},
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
    run.resize(24, 80);
    ASSERT_TRUE(run.shownAfterMark("FACTOR EFFECT PLOT FOR  'SPLD4'"))
        << run.screenAfterMark();
    // Drawn afresh from the top, the level labels on row 17, no row 25.
    const std::string plot = run.screenAfterMark();
    EXPECT_EQ(0u, plot.find("\x1b[H\x1b[2J")) << plot;
    EXPECT_NE(std::string::npos, plot.find("\x1b[17;1H")) << plot;
    EXPECT_EQ(std::string::npos, plot.find("\x1b[25;1H")) << plot;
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

// A window of 80 x 24, the size most terminals open with: the plot is
// drawn whole, its 25 rows as a pipe gets them less the last, which is
// blank in every plot. The example, and the paint film with its noise
// factors and a pooled factor of its own.
TEST_F(TerminalRun, ThePlotFitsA24RowWindow) {
  const struct {
    const char* name;
    std::vector<std::string> answers;
  } cases[] = {
      {"SPLD4", {"no", "1", "", "", "", "2,2,2,2", "0,0,0,0"}},
      {"PAINT",
       {"no", "1", "PAINT.PAR", "YES", "", "3", "2,2,2,2", "0,0,0,0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalSession run(24, 80);
    ASSERT_EQ("", run.problem());
    run.start(std::vector<Answer>(c.answers.begin(), c.answers.end()));
    ASSERT_TRUE(run.keyWaitAfter("FACTOR EFFECT PLOT FOR")) << run.screen();
    const std::vector<std::string> drawn = drawnRows(run.screen());
    run.type(" ");
    run.releaseKeys();
    ASSERT_TRUE(run.ends()) << run.screen();
    EXPECT_TRUE(run.exitedWith(0)) << run.screen();
    EXPECT_FALSE(run.shown("THE PLOT NEEDS")) << run.screen();

    std::vector<std::string> piped = plotRowsIn(linesOf(run.pipedRun(c.answers)));
    ASSERT_EQ(25u, piped.size());
    EXPECT_EQ("", piped.back());
    piped.pop_back();
    EXPECT_EQ(piped, drawn);
  }
}

// A terminal without cursor control (TERM "dumb", unset or "unknown") gets
// what a pipe gets: not one escape sequence in the whole run, the plot as
// its 25 text rows, no line editor even in a UTF-8 locale. Keys still end
// the waits, and control characters of a title still show as "?".
TEST_F(TerminalRun, ATerminalWithoutCursorControlGetsPlainLines) {
  const struct {
    const char* term;
    std::vector<std::string> locale;
  } cases[] = {
      {"dumb", kUtf8},
      {"", {"LANG=C"}},
      {"unknown", {"LANG=C"}},
  };
  const std::vector<std::string> answers = {"no",      "1",      "CTRL.PAR", "",
                                            "",        "2,2,2,2", "0,0,0,0"};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("TERM=") + c.term);
    TerminalSession run;
    ASSERT_EQ("", run.problem());
    const std::string example = readFile(examplesFolder() + "/SPLD4.PAR");
    run.put("CTRL.PAR", "POROSITY \x1b]0;owned\x07 END" +
                            example.substr(example.find("\r\n")));
    run.put("CTRL.DAT", readFile(examplesFolder() + "/SPLD4.DAT"));
    run.setTerminalType(c.term);
    run.start(std::vector<Answer>(answers.begin(), answers.end()), c.locale);
    ASSERT_TRUE(run.ends()) << run.screen();
    EXPECT_TRUE(run.exitedWith(0)) << run.screen();
    EXPECT_EQ(std::string::npos, run.screen().find('\x1b'))
        << ::testing::PrintToString(run.screen());
    EXPECT_TRUE(run.shown("POROSITY ?]0;owned? END")) << run.screen();
    EXPECT_GT(run.keyWaits(), 0);
    EXPECT_EQ("", run.modeChange());

    const std::vector<std::string> shown = plotRowsIn(linesOf(run.screen()));
    ASSERT_EQ(25u, shown.size()) << run.screen();
    EXPECT_EQ(plotRowsIn(linesOf(run.pipedRun(answers))), shown);
  }
}

// In tmux at 80 x 24 (no status line) with a UTF-8 locale the plot shows:
// its curves in braille cells, all of its text on the screen. Skipped
// where tmux is not installed.
TEST_F(TerminalRun, TmuxAt80x24ShowsThePlotInBraille) {
  if (std::system("command -v tmux >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "tmux is not installed";
  TerminalSession folder;
  ASSERT_EQ("", folder.problem());
  folder.put("tmux.conf", "set -g status off\n");
  const std::string tmux = "LC_ALL=C.UTF-8 tmux -u -S " +
                           folder.path("tmux.socket") + " -f " +
                           folder.path("tmux.conf");
  const std::string program = "cd " + folder.path("") +
                              " && env LANG=C.UTF-8 SOURCE_DATE_EPOCH=866383530 " +
                              kProgram;
  ASSERT_EQ(0, std::system((tmux + " new-session -d -x 80 -y 24 '" + program +
                            "'").c_str()));
  auto pane = [&tmux] {
    std::string text;
    FILE* capture = popen((tmux + " capture-pane -p 2>/dev/null").c_str(), "r");
    if (capture == nullptr) return text;
    char chunk[4096];
    for (size_t n; (n = fread(chunk, 1, sizeof chunk, capture)) > 0;)
      text.append(chunk, n);
    pclose(capture);
    return text;
  };
  // Polls the pane until it shows the text, within the tests' bound.
  auto shows = [&pane](const std::string& text) {
    const SteadyClock::time_point start = SteadyClock::now();
    while (secondsSince(start) < kBound) {
      if (pane().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  };
  auto keys = [&tmux](const std::string& keys) {
    return std::system((tmux + " send-keys " + keys).c_str()) == 0;
  };
  const struct {
    const char* question;
    const char* keys;
  } steps[] = {
      {"TYPE 'YES' OR 'NO'", "no Enter"},
      {"GRAPHICAL OUTPUT", "1 Enter"},
      {"PARAMETER DATA", "Enter"},
      {"MEASURED  DATA", "Enter"},
      {"CHOICE OF SNRATIO", "Enter"},
      {"TYPE <SPACEBAR> TO PROCEED", "Space"},
  };
  bool plotShown = true;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.question);
    plotShown = plotShown && shows(step.question) && keys(step.keys);
  }
  plotShown = plotShown && shows("FACTOR EFFECT PLOT FOR  'SPLD4'");
  const std::vector<std::string> rows = linesOf(pane());
  std::system((tmux + " kill-server >/dev/null 2>&1").c_str());
  ASSERT_TRUE(plotShown) << ::testing::PrintToString(rows);

  ASSERT_LE(22u, rows.size());
  EXPECT_EQ("  -2  dB", rows[1]);
  EXPECT_NE(std::string::npos, rows[16].find("A1A2A3"));
  EXPECT_EQ(" TYPE <SPACEBAR> TO CONTINUE", rows[21]);
  // Braille cells, U+2801 to U+28FF: E2 A0 81 to E2 A3 BF in UTF-8.
  int brailleCells = 0;
  for (const std::string& row : rows)
    for (size_t at = 0; at + 2 < row.size(); ++at)
      if (row.compare(at, 1, "\xE2") == 0 &&
          (static_cast<unsigned char>(row[at + 1]) & 0xFC) == 0xA0)
        ++brailleCells;
  // The example's curves, bars and dots fill some hundred cells.
  EXPECT_LE(50, brailleCells) << ::testing::PrintToString(rows);
  for (const std::string& row : rows)
    EXPECT_EQ(std::string::npos, row.find("THE PLOT NEEDS")) << row;
}

}  // namespace
