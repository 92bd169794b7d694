#include "platform/disk_file_system.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <string>

namespace {

class DiskFileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/l9static-files-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    directory = pattern;
  }
  void TearDown() override {
    std::string command = "rm -rf '" + directory + "'";
    ASSERT_EQ(0, system(command.c_str()));
  }
  std::string directory;
};

TEST_F(DiskFileSystemTest, WritesAndReadsBack) {
  DiskFileSystem files(directory);
  std::string reason;
  std::unique_ptr<OutputFile> out = files.create("A.OUT", reason);
  ASSERT_TRUE(out);
  EXPECT_TRUE(out->write("AB\r\n"));
  EXPECT_TRUE(out->flush());
  EXPECT_TRUE(out->close());
  std::unique_ptr<InputFile> in = files.openForReading("A.OUT", reason);
  ASSERT_TRUE(in);
  std::string text;
  char buffer[3];
  for (size_t n; (n = in->read(buffer, sizeof buffer)) > 0;)
    text.append(buffer, n);
  EXPECT_EQ("AB\r\n", text);
}

TEST_F(DiskFileSystemTest, FailuresGiveTheSystemsReason) {
  DiskFileSystem files(directory);
  std::string reason;
  EXPECT_FALSE(files.openForReading("MISSING.PAR", reason));
  EXPECT_EQ("No such file or directory", reason);
  ASSERT_EQ(0, mkdir((directory + "/SUB.PAR").c_str(), 0755));
  EXPECT_FALSE(files.openForReading("SUB.PAR", reason));
  EXPECT_EQ("Is a directory", reason);
  EXPECT_FALSE(files.create("NO/SUCH/DIR.OUT", reason));
  EXPECT_EQ("No such file or directory", reason);
}

}  // namespace
