// Runs the built program as a user runs it: in a directory of its own, with
// the clock frozen and the answers piped in, and compares what it leaves
// behind with the expected files of each case.
//
// A case is a folder under tests/whole_run/cases holding the input files,
// `answers` (one console answer per line) and `expected/`: the files the
// run must leave (report files, USERNAME.OUT, ...), `exit_status`, and
// optionally `stdout` and `stderr` with the console output, and `absent`,
// one name a line, with the files the run must not leave. A case may also
// hold `directories`, one name a line: empty folders made in the run's
// directory before the start, where the program expects a file (a folder
// given as the data file, or standing where a report file is to be written).

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kCases = L9STATIC_WHOLE_RUN_CASES;
const std::string kProgram = L9STATIC_PROGRAM;

std::vector<std::string> entries(const std::string& directory) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(directory.c_str())) {
    while (dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool isDirectory(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void copyFile(const std::string& from, const std::string& to) {
  std::ofstream(to, std::ios::binary) << readFile(from);
}

// The first line where two texts differ, for a readable failure.
std::string firstDifference(const std::string& want, const std::string& got) {
  std::istringstream a(want), b(got);
  std::string x, y;
  for (int n = 1;; ++n) {
    bool moreA = static_cast<bool>(std::getline(a, x));
    bool moreB = static_cast<bool>(std::getline(b, y));
    if (!moreA && !moreB) return "they differ in their line ends";
    if (x != y || moreA != moreB)
      return "line " + std::to_string(n) + "\n  want: " +
             (moreA ? x : "<end>") + "\n  got:  " + (moreB ? y : "<end>");
  }
}

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

Outcome runIn(const std::string& directory, const std::string& answers) {
  Outcome outcome;
  int in = open(answers.c_str(), O_RDONLY);
  std::string outPath = directory + "/.stdout", errPath = directory + "/.stderr";
  pid_t child = fork();
  if (child == 0) {
    if (chdir(directory.c_str()) != 0) _exit(127);
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    setenv("SOURCE_DATE_EPOCH", "866383530", 1);
    setenv("TZ", "UTC", 1);
    execl(kProgram.c_str(), kProgram.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in);
  int status = 0;
  waitpid(child, &status, 0);
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  outcome.out = readFile(outPath);
  outcome.err = readFile(errPath);
  unlink(outPath.c_str());
  unlink(errPath.c_str());
  return outcome;
}

std::vector<std::string> caseNames() {
  std::vector<std::string> names;
  for (const std::string& name : entries(kCases))
    if (isDirectory(kCases + "/" + name + "/expected")) names.push_back(name);
  return names;
}

class WholeRun : public ::testing::TestWithParam<std::string> {};

TEST_P(WholeRun, LeavesTheExpectedFiles) {
  const std::string source = kCases + "/" + GetParam();
  char pattern[] = "/tmp/l9static-run-XXXXXX";
  ASSERT_NE(nullptr, mkdtemp(pattern));
  const std::string work = pattern;
  for (const std::string& name : entries(source))
    if (name != "answers" && name != "expected" && name != "directories" &&
        !isDirectory(source + "/" + name))
      copyFile(source + "/" + name, work + "/" + name);
  std::istringstream folders(readFile(source + "/directories"));
  for (std::string name; std::getline(folders, name);) {
    if (!name.empty()) {
      ASSERT_EQ(0, mkdir((work + "/" + name).c_str(), 0755)) << name;
    }
  }

  Outcome outcome = runIn(work, source + "/answers");
  const std::string expected = source + "/expected";
  for (const std::string& name : entries(expected)) {
    const std::string want = readFile(expected + "/" + name);
    if (name == "exit_status") {
      EXPECT_EQ(std::stoi(want), outcome.status);
    } else if (name == "stdout") {
      EXPECT_TRUE(want == outcome.out)
          << "console output: " << firstDifference(want, outcome.out);
    } else if (name == "stderr") {
      EXPECT_EQ(want, outcome.err);
    } else if (name == "absent") {
      std::istringstream names(want);
      for (std::string file; std::getline(names, file);) {
        struct stat status {};
        if (!file.empty()) {
          EXPECT_NE(0, stat((work + "/" + file).c_str(), &status))
              << file << " was written";
        }
      }
    } else {
      struct stat status {};
      if (stat((work + "/" + name).c_str(), &status) != 0) {
        ADD_FAILURE() << name << " was not written";
        continue;
      }
      const std::string got = readFile(work + "/" + name);
      EXPECT_TRUE(want == got) << name << ": " << firstDifference(want, got);
    }
  }
  std::string command = "rm -rf '" + work + "'";
  ASSERT_EQ(0, system(command.c_str()));
}

INSTANTIATE_TEST_SUITE_P(Cases, WholeRun, ::testing::ValuesIn(caseNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (!isalnum(static_cast<unsigned char>(c)))
                               c = '_';
                           return name;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(WholeRun);

}  // namespace
