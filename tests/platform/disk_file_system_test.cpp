/*
 * Runs writeWholeFile against a real temporary folder, with permission bits, symbolic links, a
 * device and a directory as the targets. Each test gets a fresh fixture, writes through a
 * DiskFileSystem on that folder, then checks the outcome with stat or lstat and the folder's
 * helpers. The closing lists of names show that no extra entry stays behind, even after refused
 * writes.
 */
#include "platform/disk_file_system.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_files.h"

namespace {

class DiskFileSystemTest : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return folder.at(name); }
  std::string contents(const std::string& name) const {
    return folder.contents(name);
  }
  void put(const std::string& name, const std::string& text) const {
    folder.put(name, text);
  }
  std::vector<std::string> names() const { return folder.names(); }
  // Must stay above directory, whose initialiser calls folder.path(): members are built in the
  // order they are declared.
  TempFolder folder{"files"};
  const std::string directory = folder.path();
};

// The tests that both systems pass are in disk_files_everywhere_test.cpp;
// these need POSIX permissions, symbolic links and devices.

TEST_F(DiskFileSystemTest, AWholeFileReplacesTheOldOneAndKeepsItsPermissions) {
  DiskFileSystem files(directory);
  std::string reason;
  ASSERT_TRUE(files.writeWholeFile("P.SVG", "first", reason)) << reason;
  EXPECT_EQ("first", contents("P.SVG"));
  ASSERT_EQ(0, chmod(path("P.SVG").c_str(), 0640));
  ASSERT_TRUE(files.writeWholeFile("P.SVG", "second", reason)) << reason;
  EXPECT_EQ("second", contents("P.SVG"));
  struct stat status {};
  ASSERT_EQ(0, stat(path("P.SVG").c_str(), &status));
  // The mask drops the file type bits, so a regular file's 0100640 compares as 0640.
  EXPECT_EQ(0640u, status.st_mode & 07777) << "the permissions were lost";
  EXPECT_EQ(std::vector<std::string>{"P.SVG"}, names());
}

// A link keeps pointing where it did; only a file is ever replaced.
TEST_F(DiskFileSystemTest, AWholeFileGoesThroughLinksToFilesOnly) {
  DiskFileSystem files(directory);
  std::string reason;
  ASSERT_EQ(0, mkdir(path("pictures").c_str(), 0755));
  put("pictures/latest.svg", "old");
  ASSERT_EQ(0, symlink("pictures/latest.svg", path("P.SVG").c_str()));
  ASSERT_TRUE(files.writeWholeFile("P.SVG", "new", reason)) << reason;
  EXPECT_EQ("new", contents("pictures/latest.svg"));
  struct stat status {};
  // lstat looks at the link itself; stat would follow it and report the regular file behind it.
  ASSERT_EQ(0, lstat(path("P.SVG").c_str(), &status));
  EXPECT_TRUE(S_ISLNK(status.st_mode));

  // Writing to /dev/full fails with "No space left on device", so the reason expected below shows
  // the target was refused before that.
  ASSERT_EQ(0, symlink("/dev/full", path("FULL.SVG").c_str()));
  EXPECT_FALSE(files.writeWholeFile("FULL.SVG", "new", reason));
  EXPECT_EQ("it is not a regular file", reason);
  ASSERT_EQ(0, mkdir(path("DIR.SVG").c_str(), 0755));
  EXPECT_FALSE(files.writeWholeFile("DIR.SVG", "new", reason));
  EXPECT_EQ("Is a directory", reason);
  EXPECT_FALSE(files.writeWholeFile("NO/SUCH.SVG", "new", reason));
  EXPECT_EQ("No such file or directory", reason);
  EXPECT_EQ((std::vector<std::string>{"DIR.SVG", "FULL.SVG", "P.SVG",
                                      "pictures"}),
            names());
}

}  // namespace
