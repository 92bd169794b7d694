/*
 * Runs showReports over files kept in memory and a scripted console, then checks what the screen
 * received, in which order, and which reports stay open. The fixture opens the reports under the
 * name "RUN", a test writes lines into them by number, and one call of show() puts them on the
 * screen. The tests then read the console's transcript, in which pauses are marked. One test makes
 * a report unreadable to see how the run stops.
 */
#include "driver/show_reports.h"

#include <gtest/gtest.h>

#include "run/run_stopped.h"
#include "report/console_channel.h"
#include "report/report_files.h"
#include "support/fake_platform.h"

namespace {

// Marks each pause in the transcript, so that a test sees where it fell.
class PauseMarkingConsole : public ScriptedConsole {
 public:
  void pause(int seconds) override {
    ScriptedConsole::pause(seconds);
    write("[pause " + std::to_string(seconds) + "]\n");
  }
};

// Files that can be written but, for the names in `lost`, not read again,
// as when a report is deleted while the run goes on.
class LosingFileSystem : public MemoryFileSystem {
 public:
  std::unique_ptr<InputFile> openForReading(const std::string& name,
                                            std::string& reason) override {
    // The reason goes back through the out parameter and turns up at the end of the stop's detail,
    // "cannot open RUN4.OUT: No such file or directory".
    if (name == lost) {
      reason = "No such file or directory";
      return nullptr;
    }
    return MemoryFileSystem::openForReading(name, reason);
  }
  std::string lost;
};

class ShowReportsTest : public ::testing::Test {
 protected:
  // Opened before each test's lines are written; report n is then the file RUNn.OUT, such as
  // RUN7.OUT.
  void SetUp() override { reports.open(files, "RUN"); }
  void line(int n, const std::string& text) {
    reports.file(n).writeText(text);
    reports.file(n).endLine();
  }
  void show() { showReports("RUN", reports, files, screen); }

  // The order of these members matters: `screen` is built from `console`, and `files` is destroyed
  // after the reports opened on it.
  LosingFileSystem files;
  ReportFiles reports;
  PauseMarkingConsole console;
  ConsoleChannel screen{console};
};

TEST_F(ShowReportsTest, OrderPausesAndFileSevenLeftOpen) {
  for (int n = 1; n <= 9; ++n) line(n, "FILE " + std::to_string(n));
  // A last line begun and not ended reaches the file when it is closed.
  reports.file(9).writeText("LAST OF 9");
  show();
  EXPECT_EQ(
      " TYPE <SPACEBAR> TO CONTINUE\n"
      "FILE 1\n[pause 5]\n"
      "FILE 2\n[pause 5]\n"
      "FILE 3\n[pause 5]\n"
      "FILE 4\n[pause 5]\n"
      "FILE 5\n[pause 5]\n"
      "FILE 6\n[pause 5]\n"
      "FILE 9\nLAST OF 9\n"
      "FILE 8\n",
      console.transcript());
  for (int n : {1, 2, 3, 4, 5, 6, 8, 9}) EXPECT_FALSE(reports.isOpen(n)) << n;
  ASSERT_TRUE(reports.isOpen(7));
  // Report 7 must still take text after the show, and the new line must follow the old one, so the
  // file was neither closed nor started afresh.
  line(7, "SETTINGS");
  EXPECT_EQ("FILE 7\r\nSETTINGS\r\n", files.contents("RUN7.OUT"));
}

TEST_F(ShowReportsTest, LinesAreShownAsItems) {
  // The comma splits this into "| A" and "B |", and the blanks at the ends of each piece go.
  line(1, "    | A, B |");  // one line per comma-separated piece
  line(1, "");              // an empty line stays one
  line(1, "   INDENTED   ");
  // The comma at the end opens one more item, which the line end closes empty, hence the "" after
  // this text in the expected lines.
  line(1, "ENDS IN A COMMA,");
  show();
  const std::vector<std::string> lines = splitLines(console.transcript());
  const std::vector<std::string> expected = {" TYPE <SPACEBAR> TO CONTINUE",
                                             "| A",
                                             "B |",
                                             "",
                                             "INDENTED",
                                             "ENDS IN A COMMA",
                                             "",
                                             "[pause 5]"};
  // Stops the test here if the screen has too few lines, since the range built below would run
  // past their end. Only the beginning is compared, because the pauses of the other files follow.
  ASSERT_GE(lines.size(), expected.size());
  EXPECT_EQ(expected, std::vector<std::string>(
                          lines.begin(), lines.begin() + expected.size()));
}

TEST_F(ShowReportsTest, AtMostAThousandItemsOfAFile) {
  // One item more than is shown: the pause must come straight after ITEM 1000, and the next file
  // must still be shown.
  for (int i = 1; i <= 1001; ++i) line(2, "ITEM " + std::to_string(i));
  line(3, "NEXT FILE");
  show();
  const std::string& shown = console.transcript();
  EXPECT_NE(std::string::npos,
            shown.find("\nITEM 999\nITEM 1000\n[pause 5]\nNEXT FILE\n"));
  EXPECT_EQ(std::string::npos, shown.find("ITEM 1001"));
}

TEST_F(ShowReportsTest, EmptyFilesStillPause) {
  show();
  std::string expected = " TYPE <SPACEBAR> TO CONTINUE\n";
  for (int n = 1; n <= 6; ++n) expected += "[pause 5]\n";
  EXPECT_EQ(expected, console.transcript());
}

TEST_F(ShowReportsTest, AReportThatCannotBeReadAgainEndsTheRun) {
  for (int n = 1; n <= 9; ++n) line(n, "FILE " + std::to_string(n));
  // Set after the reports were opened and written, so that only opening RUN4.OUT for reading
  // fails.
  files.lost = "RUN4.OUT";
  try {
    show();
    FAIL() << "no stop";
  } catch (const RunStopped& stop) {
    EXPECT_EQ(kExitFailed, stop.status);
    EXPECT_EQ(std::vector<std::string>{"File not found"}, stop.lines);
    EXPECT_EQ("l9static: cannot open RUN4.OUT: No such file or directory",
              stop.detail);
  }
  // Reports before the lost one were already on the screen and stay there.
  EXPECT_EQ(std::string::npos, console.transcript().find("FILE 4"));
  EXPECT_NE(std::string::npos, console.transcript().find("FILE 3\n"));
}

}  // namespace
