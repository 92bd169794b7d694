// DiskFileSystem as both systems have it: the POSIX implementation here and
// the Windows one in l9tests.exe under Wine. The behaviours that only POSIX
// has (permissions, symbolic links, devices) are in disk_file_system_test.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/disk_file_system.h"
#include "platform/paths.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder of the system's temporary files, removed with everything
// in it. Names are UTF-8, as the program keeps them.
class DiskFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device seed;
    for (int attempt = 0; attempt < 100 && directory.empty(); ++attempt) {
      fs::path path = fs::temp_directory_path() /
                      ("l9static-files-" + std::to_string(seed()));
      if (fs::create_directory(path)) directory = path.u8string();
    }
    ASSERT_FALSE(directory.empty());
  }
  void TearDown() override { fs::remove_all(fs::u8path(directory)); }

  fs::path path(const std::string& name) const {
    return fs::u8path(directory + "/" + name);
  }
  std::string contents(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const fs::directory_entry& entry :
         fs::directory_iterator(fs::u8path(directory)))
      found.push_back(entry.path().filename().u8string());
    std::sort(found.begin(), found.end());
    return found;
  }

  std::string directory;
};

TEST_F(DiskFiles, WriteAndReadBackByteForByte) {
  DiskFileSystem files(directory);
  std::string reason;
  std::unique_ptr<OutputFile> out = files.create("A.OUT", reason);
  ASSERT_TRUE(out) << reason;
  // CR LF stays CR LF, LF stays LF, and Ctrl-Z is a byte like any other.
  EXPECT_TRUE(out->write("AB\r\nC\n\x1a" "D"));
  EXPECT_TRUE(out->flush());
  EXPECT_TRUE(out->close());
  std::unique_ptr<InputFile> in = files.openForReading("A.OUT", reason);
  ASSERT_TRUE(in) << reason;
  std::string text;
  char buffer[3];
  for (size_t n; (n = in->read(buffer, sizeof buffer)) > 0;)
    text.append(buffer, n);
  EXPECT_EQ("AB\r\nC\n\x1a" "D", text);
}

TEST_F(DiskFiles, FailuresGiveTheReasonsLinuxGives) {
  DiskFileSystem files(directory);
  std::string reason;
  EXPECT_FALSE(files.openForReading("MISSING.PAR", reason));
  EXPECT_EQ("No such file or directory", reason);
  ASSERT_TRUE(fs::create_directory(path("SUB.PAR")));
  EXPECT_FALSE(files.openForReading("SUB.PAR", reason));
  EXPECT_EQ("Is a directory", reason);
  EXPECT_FALSE(files.create("SUB.PAR", reason));
  EXPECT_EQ("Is a directory", reason);
  EXPECT_FALSE(files.writeWholeFile("SUB.PAR", "x", reason));
  EXPECT_EQ("Is a directory", reason);
  EXPECT_FALSE(files.create("NO/SUCH/DIR.OUT", reason));
  EXPECT_EQ("No such file or directory", reason);
  EXPECT_FALSE(files.writeWholeFile("NO/SUCH.SVG", "x", reason));
  EXPECT_EQ("No such file or directory", reason);
  EXPECT_EQ(std::vector<std::string>{"SUB.PAR"}, names());
}

// A name with a NUL byte would reach the system cut short: it names no file.
TEST_F(DiskFiles, ANameWithANulByteOpensNothing) {
  std::ofstream(path("X"), std::ios::binary) << "parameters";
  DiskFileSystem files(directory);
  const std::string name("X\0" "1.OUT", 6);
  std::string reason;
  EXPECT_FALSE(files.openForReading(name, reason));
  EXPECT_EQ("the name holds a control character", reason);
  EXPECT_FALSE(files.create(name, reason));
  EXPECT_FALSE(files.writeWholeFile(name, "report", reason));
  EXPECT_FALSE(files.tryLock(name).lock);
  EXPECT_EQ("parameters", contents("X"));
  EXPECT_EQ(std::vector<std::string>{"X"}, names());
}

// On disk a name carries the same letters (on Windows as UTF-16, which the
// wide file calls take).
TEST_F(DiskFiles, NamesWithAccentsAreTheNamesOnDisk) {
  DiskFileSystem files(directory);
  std::string reason;
  const std::string name = "PR\xC3\x9C" "F\xC3\xA9.PAR";  // PRÜFé.PAR
  std::unique_ptr<OutputFile> out = files.create(name, reason);
  ASSERT_TRUE(out) << reason;
  EXPECT_TRUE(out->write("x\n"));
  EXPECT_TRUE(out->close());
  EXPECT_TRUE(files.openForReading(name, reason)) << reason;
  ASSERT_TRUE(files.writeWholeFile(name + ".SVG", "y", reason)) << reason;
  EXPECT_TRUE(files.tryLock("." + name + ".lock").lock);
  EXPECT_EQ((std::vector<std::string>{"." + name + ".lock", name,
                                      name + ".SVG"}),
            names());
}

TEST_F(DiskFiles, AWholeFileReplacesTheOldOneAndLeavesNoTemporary) {
  DiskFileSystem files(directory);
  std::string reason;
  ASSERT_TRUE(files.writeWholeFile("P.SVG", "first", reason)) << reason;
  EXPECT_EQ("first", contents("P.SVG"));
  ASSERT_TRUE(files.writeWholeFile("P.SVG", "second", reason)) << reason;
  EXPECT_EQ("second", contents("P.SVG"));
  EXPECT_EQ(std::vector<std::string>{"P.SVG"}, names());
}

TEST_F(DiskFiles, ALockIsExclusiveAndItsFileStays) {
  DiskFileSystem files(directory);
  LockAttempt first = files.tryLock(".R.lock");
  ASSERT_TRUE(first.lock) << first.reason;
  // Another open file, as another run has: the lock is held.
  LockAttempt second = files.tryLock(".R.lock");
  EXPECT_FALSE(second.lock);
  EXPECT_TRUE(second.heldElsewhere);
  first.lock.reset();
  LockAttempt third = files.tryLock(".R.lock");
  EXPECT_TRUE(third.lock) << third.reason;
  third.lock.reset();
  EXPECT_EQ(std::vector<std::string>{".R.lock"}, names());

  LockAttempt nowhere = files.tryLock("NO/SUCH/.R.lock");
  EXPECT_FALSE(nowhere.lock);
  EXPECT_FALSE(nowhere.heldElsewhere);
  EXPECT_EQ("No such file or directory", nowhere.reason);
}

// A folder under the lock file's name is refused as no file, and an empty
// lock file that an earlier run left takes the lock.
TEST_F(DiskFiles, ALockFileIsARegularFile) {
  DiskFileSystem files(directory);
  fs::create_directory(path(".F.lock"));
  LockAttempt folder = files.tryLock(".F.lock");
  EXPECT_FALSE(folder.lock);
  EXPECT_TRUE(folder.notAFile);
  EXPECT_FALSE(folder.heldElsewhere);
  EXPECT_EQ("it is a folder", folder.reason);
  EXPECT_TRUE(fs::is_empty(path(".F.lock")));

  std::ofstream(path(".E.lock"), std::ios::binary).close();
  LockAttempt left = files.tryLock(".E.lock");
  EXPECT_TRUE(left.lock) << left.reason;
  EXPECT_FALSE(left.notAFile);
  EXPECT_EQ((std::vector<std::string>{".E.lock", ".F.lock"}), names());
}

// Names as the system tells files apart: Windows folds case, letters beyond
// ASCII too, one letter for one; elsewhere bytes count. An existing file
// is itself under every name that reaches it.
TEST_F(DiskFiles, FileKeysTellFilesApartAsTheSystemDoes) {
#ifdef _WIN32
  const bool foldsCase = true;
#else
  const bool foldsCase = false;
#endif
  const struct {
    const char* a;
    const char* b;
    bool sameWhereCaseFolds;
  } names[] = {
      {"SPLD4", "spld4", true},
      {"PR\xC3\x9C" "F4", "pr\xC3\xBC" "f4", true},  // PRÜF4, prüf4
      {"\xC3\x9F", "SS", false},                      // ß is no SS
      {"SPLD4", "SPLD5", false},
  };
  for (const auto& c : names) {
    SCOPED_TRACE(c.a);
    EXPECT_EQ(foldsCase && c.sameWhereCaseFolds,
              compareFileNames(c.a, c.b) == 0);
    EXPECT_EQ(0, compareFileNames(c.a, c.a));
    // An order: the two directions agree.
    EXPECT_EQ(compareFileNames(c.a, c.b) < 0, compareFileNames(c.b, c.a) > 0);
  }

  std::ofstream(path("A.DAT")) << "x";
  fs::create_directory(path("sub"));
  const auto same = [](const FileKey& a, const FileKey& b) {
    return !(a < b) && !(b < a);
  };
  const std::string in = directory + "/";
  EXPECT_TRUE(same(fileKeyOf(in + "A.DAT"), fileKeyOf(in + "sub/../A.DAT")));
  EXPECT_EQ(foldsCase, same(fileKeyOf(in + "A.DAT"), fileKeyOf(in + "a.dat")));
  EXPECT_FALSE(same(fileKeyOf(in + "A.DAT"), fileKeyOf(in + "B.DAT")));
  // Names that do not exist yet, in a folder that does and one that does
  // not.
  EXPECT_TRUE(same(fileKeyIn(keyFolderOf(in + "sub"), "X1.OUT"),
                   fileKeyOf(in + "./sub/X1.OUT")));
  EXPECT_EQ(foldsCase, same(fileKeyOf(in + "sub/X1.OUT"),
                            fileKeyOf(in + "sub/x1.out")));
  EXPECT_TRUE(same(fileKeyIn(keyFolderOf(in + "new"), "X1.OUT"),
                   fileKeyOf(in + "new/../new/X1.OUT")));
  EXPECT_FALSE(same(fileKeyOf(in + "new/X1.OUT"), fileKeyOf(in + "X1.OUT")));
}

}  // namespace
