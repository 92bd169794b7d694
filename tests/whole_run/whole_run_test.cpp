// Runs the built program as a user runs it: in a directory of its own, with
// the clock frozen and the answers piped in, and compares what it leaves
// behind with the expected files of each case.
//
// A case is a folder under tests/whole_run/cases holding the input files,
// `answers` (one console answer per line) and `expected/`: the files the
// run must leave (report files, USERNAME.OUT, ...), `exit_status`, and
// optionally `stdout` and `stderr` with the console output (or
// `stdout_lines`, lines that follow one another in it), and `absent`,
// one name a line, with the files the run must not leave. A case may also
// hold `directories`, one name a line: empty folders made in the run's
// directory before the start, where the program expects a file (a folder
// given as the data file, or standing where a report file is to be written),
// and `links`, a name and a target a line: symbolic links made there (a
// report file that is /dev/full, a disk that is full).
//
// The program run is the one built beside the tests, unless
// L9STATIC_WHOLE_RUN_PROGRAM names another; L9STATIC_WHOLE_RUN_LAUNCHER, when
// set, is the program that starts it (scripts/test-windows runs every case
// with "wine" and l9static.exe).
//
// Every results file a run leaves (NAME.JSON, NAME.HTML) is checked beyond
// the expected files: its status agrees with the exit status, the JSON is
// valid against docs/results.schema.json and the page is well-formed XML.

#include <dirent.h>
#include <elf.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/sn_types.h"
#include "support/test_files.h"

namespace {

const std::string kCases = L9STATIC_WHOLE_RUN_CASES;
const std::string kProgram =
    fromEnvironment("L9STATIC_WHOLE_RUN_PROGRAM", L9STATIC_PROGRAM);
const std::string kLauncher =
    fromEnvironment("L9STATIC_WHOLE_RUN_LAUNCHER", "");
const std::string kSchema = L9STATIC_RESULTS_SCHEMA;
const std::string kValidator = L9STATIC_RESULTS_VALIDATOR;

bool isDirectory(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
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

// The clock a run sees: frozen by SOURCE_DATE_EPOCH unless `epoch` is
// nullptr, and the zone of TZ.
struct ClockSetting {
  const char* epoch = "866383530";
  const char* tz = "UTC";
};

Outcome runIn(const std::string& directory, const std::string& answers,
              const ClockSetting& clock = {}) {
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
    if (clock.epoch)
      setenv("SOURCE_DATE_EPOCH", clock.epoch, 1);
    else
      unsetenv("SOURCE_DATE_EPOCH");
    setenv("TZ", clock.tz, 1);
    if (kLauncher.empty())
      execl(kProgram.c_str(), kProgram.c_str(), static_cast<char*>(nullptr));
    else
      execlp(kLauncher.c_str(), kLauncher.c_str(), kProgram.c_str(),
             static_cast<char*>(nullptr));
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

bool endsWith(const std::string& name, const std::string& tail) {
  return name.size() >= tail.size() &&
         name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
}

// The results files a run left in `work`, by their extension.
std::vector<std::string> resultsFiles(const std::string& work,
                                      const std::string& extension) {
  std::vector<std::string> names;
  for (const std::string& name : entries(work))
    if (endsWith(name, extension)) names.push_back(name);
  return names;
}

std::string shellQuoted(const std::string& path) { return "'" + path + "'"; }

// The skip of a results check in a run that ended before the data file was
// open; whether such a run must leave no results file is the case's
// `absent` list to say.
const char kNoResults[] = "the run wrote no results file";

class WholeRun : public ::testing::TestWithParam<std::string> {
 protected:
  // Copies the case's input files into a fresh folder and runs the
  // program there.
  void SetUp() override {
    source_ = kCases + "/" + GetParam();
    char pattern[] = "/tmp/l9static-run-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    work_ = pattern;
    for (const std::string& name : entries(source_))
      if (name != "answers" && name != "expected" && name != "directories" &&
          name != "links" && !isDirectory(source_ + "/" + name))
        copyFile(source_ + "/" + name, work_ + "/" + name);
    std::istringstream folders(readFile(source_ + "/directories"));
    for (std::string name; std::getline(folders, name);) {
      if (!name.empty()) {
        ASSERT_EQ(0, mkdir((work_ + "/" + name).c_str(), 0755)) << name;
      }
    }
    std::istringstream links(readFile(source_ + "/links"));
    for (std::string name, target; links >> name >> target;) {
      ASSERT_EQ(0, symlink(target.c_str(), (work_ + "/" + name).c_str()))
          << name;
    }
    outcome_ = runIn(work_, source_ + "/answers");
  }
  void TearDown() override {
    if (work_.empty()) return;
    std::string command = "rm -rf " + shellQuoted(work_);
    ASSERT_EQ(0, system(command.c_str()));
  }

  std::string source_;
  std::string work_;
  Outcome outcome_;
};

TEST_P(WholeRun, LeavesTheExpectedFiles) {
  const std::string& work = work_;
  const Outcome& outcome = outcome_;
  const std::string expected = source_ + "/expected";
  for (const std::string& name : entries(expected)) {
    const std::string want = readFile(expected + "/" + name);
    if (name == "exit_status") {
      EXPECT_EQ(std::stoi(want), outcome.status);
    } else if (name == "stdout") {
      EXPECT_TRUE(want == outcome.out)
          << "console output: " << firstDifference(want, outcome.out);
    } else if (name == "stderr") {
      EXPECT_EQ(want, outcome.err);
    } else if (name == "stdout_lines") {
      // Lines that stand one after the other somewhere in the console
      // output, for a case whose whole output says nothing more.
      EXPECT_NE(std::string::npos, ("\n" + outcome.out).find("\n" + want))
          << "console output without the lines\n"
          << want;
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
}

// The JSON says how the run ended as the exit status does, and the page
// comes with it.
TEST_P(WholeRun, ResultsAgreeWithTheExitStatus) {
  const std::vector<std::string> files = resultsFiles(work_, ".JSON");
  if (files.empty()) GTEST_SKIP() << kNoResults;
  const char* const statuses[] = {"completed", "stopped", "ended"};
  for (const std::string& name : files) {
    const nlohmann::json doc =
        nlohmann::json::parse(readFile(work_ + "/" + name));
    EXPECT_EQ(outcome_.status, doc["exitStatus"]) << name;
    ASSERT_GE(outcome_.status, 0);
    ASSERT_LE(outcome_.status, 2);
    EXPECT_EQ(statuses[outcome_.status], doc["status"]) << name;
    const std::string page = name.substr(0, name.size() - 5) + ".HTML";
    struct stat status {};
    EXPECT_EQ(0, stat((work_ + "/" + page).c_str(), &status)) << page;
  }
}

TEST_P(WholeRun, ResultsMatchTheSchema) {
  const std::vector<std::string> files = resultsFiles(work_, ".JSON");
  if (files.empty()) GTEST_SKIP() << kNoResults;
  std::string command =
      "python3 " + shellQuoted(kValidator) + " " + shellQuoted(kSchema);
  for (const std::string& name : files)
    command += " " + shellQuoted(work_ + "/" + name);
  const int status = system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 3 || WEXITSTATUS(status) == 127)
    GTEST_SKIP() << "python3-jsonschema is not installed";
  EXPECT_EQ(0, WEXITSTATUS(status)) << "see the lines above";
}

// The schema is the reference of the format: every field says what it holds.
TEST(ResultsSchema, DescribesEveryField) {
  const std::string command = "python3 " + shellQuoted(kValidator) +
                              " --undocumented " + shellQuoted(kSchema);
  const int status = system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 3 || WEXITSTATUS(status) == 127)
    GTEST_SKIP() << "python3-jsonschema is not installed";
  EXPECT_EQ(0, WEXITSTATUS(status)) << "see the lines above";
}

// The schema numbers the S/N types as the program does, from 1 to the last
// row of the table of types.
TEST(ResultsSchema, NumbersEverySnType) {
  const nlohmann::json flat =
      nlohmann::json::parse(readFile(kSchema)).flatten();
  const std::string number = "/snType/properties/number/";
  int bounds = 0;
  for (auto at = flat.begin(); at != flat.end(); ++at) {
    const size_t place = at.key().rfind(number);
    if (place == std::string::npos) continue;
    const std::string bound = at.key().substr(place + number.size());
    if (bound == "minimum") {
      EXPECT_EQ(1, at.value().get<int>());
      ++bounds;
    } else if (bound == "maximum") {
      EXPECT_EQ(snTypeRows().size(), at.value().get<size_t>());
      ++bounds;
    }
  }
  EXPECT_EQ(2, bounds);
}

// The status, the exit status and the stop belong together: a completed
// run exits 0 (3 only when its confirmation runs did not confirm) and has
// no stop, a stopped run exits 1, an ended run 2 or by its signal, which
// the stop then names. The example's results file, changed field by field.
TEST(ResultsSchema, TiesTheStatusToTheExitStatusAndTheStop) {
  const nlohmann::json completed = nlohmann::json::parse(
      readFile(kCases + "/run_example_two_passes/expected/SPLD4.JSON"));
  const nlohmann::json stop = {
      {"lines", nlohmann::json::array()}, {"detail", "l9static: ended"},
      {"signal", nullptr}, {"kind", nullptr}};
  nlohmann::json bySignal = stop;
  bySignal["signal"] = "SIGTERM";
  const struct {
    const char* status;
    int exitStatus;
    nlohmann::json stop;
    bool valid;
  } cases[] = {
      {"completed", 0, nullptr, true},
      {"completed", 3, nullptr, false},  // no confirmation runs
      {"completed", 143, nullptr, false},
      {"completed", 0, stop, false},
      {"stopped", 1, stop, true},
      {"stopped", 0, stop, false},
      {"stopped", 1, nullptr, false},
      {"ended", 2, stop, true},
      {"ended", 143, bySignal, true},
      {"ended", 143, stop, false},
      {"ended", 1, stop, false},
  };
  const TempFolder folder("schema");
  for (const auto& c : cases) {
    nlohmann::json doc = completed;
    doc["status"] = c.status;
    doc["exitStatus"] = c.exitStatus;
    doc["stop"] = c.stop;
    folder.put("R.JSON", doc.dump());
    const std::string command = "python3 " + shellQuoted(kValidator) + " " +
                                shellQuoted(kSchema) + " " +
                                shellQuoted(folder.at("R.JSON")) +
                                " >/dev/null";
    const int status = system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 3 || WEXITSTATUS(status) == 127)
      GTEST_SKIP() << "python3-jsonschema is not installed";
    EXPECT_EQ(c.valid ? 0 : 1, WEXITSTATUS(status))
        << c.status << " " << c.exitStatus << " " << c.stop.dump();
  }
}

// xmllint parses the page as XML, strictly: polyglot XHTML must pass.
TEST_P(WholeRun, PageIsWellFormed) {
  const std::vector<std::string> files = resultsFiles(work_, ".HTML");
  if (files.empty()) GTEST_SKIP() << kNoResults;
  if (system("command -v xmllint >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xmllint is not installed";
  for (const std::string& name : files) {
    const std::string output = work_ + "/.xmllint";
    const std::string command = "xmllint --noout " +
                                shellQuoted(work_ + "/" + name) + " >" +
                                shellQuoted(output) + " 2>&1";
    EXPECT_EQ(0, system(command.c_str())) << name;
    EXPECT_EQ("", readFile(output)) << name;
  }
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

// The date and time in the header of report file 1 ("...VOSK..mm-dd-yy
// hh:mm//..."), in minutes counted as if they were UTC; -1 when missing.
long headerMinutes(const std::string& report) {
  const size_t at = report.find("VOSK..");
  int month = 0, day = 0, year = 0, hour = 0, minute = 0;
  if (at == std::string::npos ||
      sscanf(report.c_str() + at, "VOSK..%d-%d-%d %d:%d", &month, &day, &year,
             &hour, &minute) != 5)
    return -1;
  struct tm parts {};
  parts.tm_year = 100 + year;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = hour;
  parts.tm_min = minute;
  return static_cast<long>(timegm(&parts) / 60);
}

// Without SOURCE_DATE_EPOCH the reports carry the local time of TZ, a zone
// rule or a zone of the system's zone files alike: the header runs ahead of
// UTC by the zone's offset (or a minute more, when the minute turned between
// the two runs).
TEST(WholeRunClock, TheRunningClockFollowsTz) {
  const std::string source = kCases + "/run_example_two_passes";
  char pattern[] = "/tmp/l9static-clock-XXXXXX";
  ASSERT_NE(nullptr, mkdtemp(pattern));
  const std::string work = pattern;
  for (const char* name : {"SPLD4.PAR", "SPLD4.DAT"})
    copyFile(source + "/" + name, work + "/" + name);
  auto minutesIn = [&](const char* tz) {
    const Outcome outcome =
        runIn(work, source + "/answers", ClockSetting{nullptr, tz});
    EXPECT_EQ(0, outcome.status) << tz;
    return headerMinutes(readFile(work + "/SPLD41.OUT"));
  };
  const struct {
    const char* tz;
    long offset;  // minutes ahead of UTC
  } cases[] = {
      {"XXX-14", 14 * 60},
      {"<-0930>9:30", -(9 * 60 + 30)},
      {"Asia/Kathmandu", 5 * 60 + 45},
  };
  const bool zoneFiles = isDirectory("/usr/share/zoneinfo/Asia");
  for (const auto& c : cases) {
    if (std::string(c.tz).find('/') != std::string::npos && !zoneFiles)
      continue;
    const long utc = minutesIn("UTC");
    const long local = minutesIn(c.tz);
    ASSERT_NE(-1, utc);
    EXPECT_TRUE(local - utc == c.offset || local - utc == c.offset + 1)
        << c.tz << ": " << local - utc << " minutes ahead of UTC";
  }
  std::string command = "rm -rf '" + work + "'";
  ASSERT_EQ(0, system(command.c_str()));
  if (!zoneFiles) GTEST_SKIP() << "no zone files: only the zone rules tried";
}

// The program these tests run is linked as the build says: fully static
// (no program interpreter, so no shared library is loaded) in the default
// and Release builds, dynamic in the sanitizer builds and where the static
// libraries are missing.
TEST(WholeRunProgram, IsLinkedAsConfigured) {
  const std::string program = readFile(kProgram);
  ASSERT_GE(program.size(), sizeof(Elf64_Ehdr));
  Elf64_Ehdr header;
  memcpy(&header, program.data(), sizeof header);
  ASSERT_EQ(0, memcmp(header.e_ident, ELFMAG, SELFMAG));
  ASSERT_EQ(ELFCLASS64, header.e_ident[EI_CLASS]);
  bool interpreter = false;
  for (int i = 0; i < header.e_phnum; ++i) {
    const size_t at = header.e_phoff + i * size_t{header.e_phentsize};
    ASSERT_LE(at + sizeof(Elf64_Phdr), program.size());
    Elf64_Phdr segment;
    memcpy(&segment, program.data() + at, sizeof segment);
    if (segment.p_type == PT_INTERP) interpreter = true;
  }
  EXPECT_EQ(L9STATIC_PROGRAM_IS_STATIC == 1, !interpreter);
}

}  // namespace
