#include "report/report_files.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "outputs/output_files.h"
#include "platform/disk_file_system.h"
#include "run/run_stopped.h"
#include "report/console_channel.h"
#include "report/report_header.h"
#include "support/fake_platform.h"

namespace {

// Records the order in which files are created.
class RecordingFileSystem : public MemoryFileSystem {
 public:
  std::unique_ptr<OutputFile> create(const std::string& name,
                                     std::string& reason) override {
    created.push_back(name);
    return MemoryFileSystem::create(name, reason);
  }
  std::vector<std::string> created;
};

TEST(ReportFiles, NamesAndCreationOrder) {
  EXPECT_EQ("SPLD41.OUT", reportFileName("SPLD4", 1));
  EXPECT_EQ("9.OUT", reportFileName("", 9));
  RecordingFileSystem files;
  ReportFiles reports;
  reports.open(files, "RUN");
  EXPECT_EQ((std::vector<std::string>{"RUN1.OUT", "RUN2.OUT", "RUN3.OUT",
                                      "RUN4.OUT", "RUN5.OUT", "RUN6.OUT",
                                      "RUN8.OUT", "RUN9.OUT", "RUN7.OUT"}),
            files.created);
}

TEST(ReportFiles, EndedLinesGoToTheFile) {
  MemoryFileSystem files;
  files.put("RUN3.OUT", "left over from an earlier run");
  ReportFiles reports;
  reports.open(files, "RUN");
  EXPECT_EQ("", files.contents("RUN3.OUT"));
  reports.file(3).writeText("ONE");
  reports.file(3).endLine();
  reports.file(3).writeText("TWO");
  EXPECT_EQ("ONE\r\n", files.contents("RUN3.OUT"));
  reports.close(3);
  EXPECT_EQ("ONE\r\nTWO", files.contents("RUN3.OUT"));
  EXPECT_FALSE(reports.isOpen(3));
  EXPECT_TRUE(reports.isOpen(7));
}

// A line is gathered in memory until it ends, however long it grows and
// in however many pieces it comes.
TEST(ReportFiles, LongLinesReachTheFileWhole) {
  MemoryFileSystem files;
  ReportFiles reports;
  reports.open(files, "RUN");
  ReportChannel& file = reports.file(2);
  std::string expected;
  for (int n = 0; n < 300; ++n) {
    file.writeText("0123456789");
    expected += "0123456789";
  }
  file.writeText(std::string(5000, 'x'));
  file.tabTo(8500);  // 499 blanks after the 8000 characters
  expected += std::string(5000, 'x') + std::string(499, ' ');
  file.endLine();
  file.writeText("END");
  reports.close(2);
  EXPECT_EQ(expected + "\r\nEND", files.contents("RUN2.OUT"));
}

TEST(ReportFiles, AFileThatCannotBeCreatedEndsTheRun) {
  MemoryFileSystem files;
  files.forbid("RUN5.OUT");
  ReportFiles reports;
  try {
    reports.open(files, "RUN");
    FAIL() << "no stop";
  } catch (const RunStopped& stop) {
    EXPECT_EQ(kExitFailed, stop.status);
    EXPECT_EQ(std::vector<std::string>{" CANNOT WRITE THE FILE RUN5.OUT"},
              stop.lines);
    EXPECT_EQ("l9static: cannot write RUN5.OUT: Permission denied",
              stop.detail);
  }
}

TEST(ReportFiles, AFailedWriteEndsTheRun) {
  MemoryFileSystem files;
  files.fillDiskAfter("RUN1.OUT", 10);
  ReportFiles reports;
  reports.open(files, "RUN");
  reports.file(1).writeText("12345678");
  reports.file(1).endLine();
  reports.file(1).writeText("more");
  EXPECT_THROW(reports.file(1).endLine(), RunStopped);
}

#ifndef _WIN32
// The report files on the real file system, in a folder of their own. The
// failures come from links to /dev/full, which Windows does not have.
class ReportFilesOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/l9static-reports-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    directory = pattern;
  }
  void TearDown() override {
    std::string command = "rm -rf '" + directory + "'";
    ASSERT_EQ(0, system(command.c_str()));
  }
  std::string onDisk(const std::string& name) const {
    std::ifstream in(directory + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Runs `step` and gives the stop it ends with; a failure when none.
  static RunStopped stopOf(const std::function<void()>& step) {
    try {
      step();
    } catch (const RunStopped& stop) {
      return stop;
    }
    ADD_FAILURE() << "no stop";
    return {};
  }
  std::string directory;
};

// Ended lines wait in the file's buffer until the run flushes: a run of a
// few hundred lines then costs a few writes, not one per line.
TEST_F(ReportFilesOnDisk, EndedLinesReachTheDiskAtAFlush) {
  DiskFileSystem disk(directory);
  ReportFiles reports;
  reports.open(disk, "RUN");
  reports.file(7).writeLine("ONE");
  reports.file(3).writeLine("THREE");
  reports.file(3).writeText("BEGUN");
  EXPECT_EQ("", onDisk("RUN7.OUT"));
  reports.flush();
  EXPECT_EQ("ONE\r\n", onDisk("RUN7.OUT"));
  EXPECT_EQ("THREE\r\n", onDisk("RUN3.OUT"));  // the line begun waits
  reports.closeAll();
  EXPECT_EQ("THREE\r\nBEGUN", onDisk("RUN3.OUT"));
  EXPECT_FALSE(reports.isOpen(7));
}

// A file on a full disk takes the line into its buffer; the flush finds the
// failure and ends the run, once for that file.
TEST_F(ReportFilesOnDisk, AFullDiskIsFoundAtTheFlush) {
  ASSERT_EQ(0, symlink("/dev/full", (directory + "/RUN5.OUT").c_str()));
  DiskFileSystem disk(directory);
  ReportFiles reports;
  reports.open(disk, "RUN");
  for (int n : {4, 5, 6}) reports.file(n).writeLine("LINE");
  const RunStopped stop = stopOf([&] { reports.flush(); });
  EXPECT_EQ(kExitFailed, stop.status);
  EXPECT_EQ(std::vector<std::string>{" CANNOT WRITE THE FILE RUN5.OUT"},
            stop.lines);
  EXPECT_EQ(
      "l9static: cannot write RUN5.OUT: the write failed (is the disk full?)",
      stop.detail);
  // The files before it are on disk; closing puts out the others and passes
  // over the failed one.
  EXPECT_EQ("LINE\r\n", onDisk("RUN4.OUT"));
  reports.closeAll();
  EXPECT_EQ("LINE\r\n", onDisk("RUN6.OUT"));
}

// Closing every file closes each of them, then names the first that failed.
TEST_F(ReportFilesOnDisk, CloseAllClosesEveryFileThenFails) {
  for (const char* name : {"RUN2.OUT", "RUN8.OUT"})
    ASSERT_EQ(0, symlink("/dev/full", (directory + "/" + name).c_str()));
  DiskFileSystem disk(directory);
  ReportFiles reports;
  reports.open(disk, "RUN");
  for (int n = 1; n <= 9; ++n) reports.file(n).writeLine("LINE");
  const RunStopped stop = stopOf([&] { reports.closeAll(); });
  EXPECT_EQ(std::vector<std::string>{" CANNOT WRITE THE FILE RUN2.OUT"},
            stop.lines);
  for (int n = 1; n <= 9; ++n) EXPECT_FALSE(reports.isOpen(n)) << n;
  EXPECT_EQ("LINE\r\n", onDisk("RUN9.OUT"));
}
#endif  // _WIN32

TEST(ReportFiles, OneLineFileEndsWithCrLf) {
  MemoryFileSystem files;
  writeOneLineFile(files, "USERNAME.OUT", "SPLD4");
  EXPECT_EQ("SPLD4\r\n", files.contents("USERNAME.OUT"));
}

TEST(ReportHeader, HeaderAndTitleBlock) {
  FixedClock clock("06-15-1997", "14:05:30");
  std::string header =
      buildReportHeader(SnType::kSmallerTheBetter, "06-15-97", "SPLD4", clock);
  EXPECT_EQ(
      "TAGUCHI METHOD. L9 EXPT.. SMALLER-THE-BETTER ..VOSK..06-15-97 "
      "14:05//SPLD4//",
      header);
  EXPECT_EQ(76u, header.size());
  EXPECT_EQ(
      "TAGUCHI METHOD. L9 EXPT.. MEAN (FOR ADJ FACTOR)..VOSK..06-15-97 "
      "14:05////",
      buildReportHeader(SnType::kMean, "06-15-97", "", clock));

  MemoryFileSystem files;
  ScriptedConsole console;
  ConsoleChannel screen(console);
  ReportFiles reports;
  reports.open(files, "RUN");
  writeTitleBlock(reports, screen, "HEADER", "TITLE");
  for (int n : {1, 2, 3, 4, 5, 6, 7, 9})
    EXPECT_EQ("\r\nHEADER\r\n\r\nTITLE\r\n\r\n",
              files.contents(reportFileName("RUN", n)))
        << n;
  EXPECT_EQ("", files.contents("RUN8.OUT"));
  EXPECT_EQ("HEADER\n" + std::string(47, '=') + "\nTITLE\n\n",
            console.transcript());
}

}  // namespace
