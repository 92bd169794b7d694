#include "report/report_files.h"

#include <gtest/gtest.h>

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
  EXPECT_EQ("SPLD41.OUT", ReportFiles::fileName("SPLD4", 1));
  EXPECT_EQ("9.OUT", ReportFiles::fileName("", 9));
  RecordingFileSystem files;
  ReportFiles reports;
  reports.open(files, "RUN");
  EXPECT_EQ((std::vector<std::string>{"RUN1.OUT", "RUN2.OUT", "RUN3.OUT",
                                      "RUN4.OUT", "RUN5.OUT", "RUN6.OUT",
                                      "RUN8.OUT", "RUN9.OUT", "RUN7.OUT"}),
            files.created);
}

TEST(ReportFiles, LinesReachTheFileAsTheyEnd) {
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

TEST(ReportFiles, OneLineFileEndsWithCrLf) {
  MemoryFileSystem files;
  writeOneLineFile(files, "USERNAME.OUT", "SPLD4");
  EXPECT_EQ("SPLD4\r\n", files.contents("USERNAME.OUT"));
}

TEST(ReportHeader, HeaderAndTitleBlock) {
  FixedClock clock("06-15-1997", "14:05:30");
  std::string header = buildReportHeader(1, "06-15-97", "SPLD4", clock);
  EXPECT_EQ(
      "TAGUCHI METHOD. L9 EXPT.. SMALLER-THE-BETTER ..VOSK..06-15-97 "
      "14:05//SPLD4//",
      header);
  EXPECT_EQ(76u, header.size());
  EXPECT_EQ(
      "TAGUCHI METHOD. L9 EXPT.. MEAN (FOR ADJ FACTOR)..VOSK..06-15-97 "
      "14:05////",
      buildReportHeader(4, "06-15-97", "", clock));

  MemoryFileSystem files;
  ScriptedConsole console;
  ConsoleChannel screen(console);
  ReportFiles reports;
  reports.open(files, "RUN");
  writeTitleBlock(reports, screen, "HEADER", "TITLE");
  for (int n : {1, 2, 3, 4, 5, 6, 7, 9})
    EXPECT_EQ("\r\nHEADER\r\n\r\nTITLE\r\n\r\n",
              files.contents(ReportFiles::fileName("RUN", n)))
        << n;
  EXPECT_EQ("", files.contents("RUN8.OUT"));
  EXPECT_EQ("HEADER\n" + std::string(47, '=') + "\nTITLE\n\n",
            console.transcript());
}

}  // namespace
