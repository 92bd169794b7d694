#ifndef L9STATIC_TESTS_SUPPORT_TEST_FILES_H_
#define L9STATIC_TESTS_SUPPORT_TEST_FILES_H_

// Files and folders on the real file system for the tests that run the
// built program or use the disk directly. POSIX only: these tests stay out
// of the Windows build.

#include <dirent.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The shipped examples, found from this file's place in the tree.
inline std::string examplesFolder() {
  const std::string here = __FILE__;
  return here.substr(0, here.rfind("/tests/")) + "/examples";
}

// The whole file; empty when it cannot be read.
inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Whether something (through links) stands at the path.
inline bool exists(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0;
}

// Every name in the folder, hidden ones too, sorted.
inline std::vector<std::string> entries(const std::string& directory) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(directory.c_str())) {
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The experiments' inputs among the shipped examples: the names of their
// parameter and data files, not what a run there left beside them.
inline std::vector<std::string> exampleInputs() {
  std::vector<std::string> names;
  for (const std::string& name : entries(examplesFolder())) {
    const size_t dot = name.rfind('.');
    const std::string kind = dot == std::string::npos ? "" : name.substr(dot);
    if (name[0] != '.' && (kind == ".PAR" || kind == ".DAT"))
      names.push_back(name);
  }
  return names;
}

// The variable's value, or `otherwise` where it is unset or empty.
inline std::string fromEnvironment(const char* name, const char* otherwise) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : otherwise;
}

// A folder of its own under /tmp, named after `kind`, removed with all it
// holds at the end.
class TempFolder {
 public:
  explicit TempFolder(const std::string& kind) {
    std::string pattern = "/tmp/l9static-" + kind + "-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr)
      path_ = pattern;
    else
      ADD_FAILURE() << "no folder for the test";
  }
  ~TempFolder() {
    if (path_.empty()) return;
    const std::string command = "rm -rf '" + path_ + "'";
    EXPECT_EQ(0, system(command.c_str())) << path_ << " not removed";
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string at(const std::string& name) const { return path_ + "/" + name; }
  void put(const std::string& name, const std::string& contents) const {
    std::ofstream(at(name), std::ios::binary) << contents;
  }
  std::string contents(const std::string& name) const {
    return readFile(at(name));
  }
  // Every name in the folder, hidden ones too, sorted.
  std::vector<std::string> names() const { return entries(path_); }

 private:
  std::string path_;
};

#endif  // L9STATIC_TESTS_SUPPORT_TEST_FILES_H_
