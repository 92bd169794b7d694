// Bad input that only the real file system and real standard streams can
// give: endless files and input, output that cannot be written, a file-size
// limit, links to devices, two runs at once. The built program runs as a
// child process in a folder of its own that holds the shipped example.

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_files.h"

namespace {

const std::string kProgram = L9STATIC_PROGRAM;

// The last line of every run of the example that opened its data file.
const char kResultsSaved[] =
    "l9static: results saved as SPLD4.JSON and SPLD4.HTML\n";

// The example through every phase: echo no, no plot, the default files,
// smaller-the-better, nominal and optimum settings, zeros.
const char kAnswers[] = "no\n\n\n\n1\n2,2,2,2\n2,1,1,2\n0,0,0,0\n";
const char kAnswersWithPlot[] = "no\n1\n\n\n1\n2,2,2,2\n2,1,1,2\n0,0,0,0\n";

// Peak resident size a run must stay below, whatever its input.
constexpr long kMemoryBoundKilobytes = 64 * 1024;

// A child's peak counts the pages it shares with this process from the fork
// until it starts the program, so the bound a run is held to is the
// program's own above what this process holds when it starts the child (a
// build with the sanitizers keeps tens of megabytes of freed memory aside).
long residentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.compare(0, 6, "VmRSS:") == 0) return std::stol(line.substr(6));
  return 0;
}

std::string lastLine(const std::string& text) {
  std::string rest = text;
  while (!rest.empty() && rest.back() == '\n') rest.pop_back();
  return rest.substr(rest.rfind('\n') + 1);
}

// How a child ended, what it wrote and the most memory it held.
struct Outcome {
  int status = -1;  // the exit status; -1 when a signal ended it
  std::string out;
  std::string err;
  long peakKilobytes = 0;
  long inheritedKilobytes = 0;  // this process's resident size at the start
};

// What is special about one run.
struct Setting {
  std::string input = "answers";  // a file in the folder, or a path
  std::string output;             // a path; empty: captured; "-": closed
  std::vector<std::string> arguments;
  rlim_t fileSizeLimit = RLIM_INFINITY;
};

// A folder of its own with the example in it, removed afterwards.
class RunFolder : public TempFolder {
 public:
  RunFolder() : TempFolder("bad") {
    for (const char* name : {"SPLD4.PAR", "SPLD4.DAT"})
      put(name, readFile(examplesFolder() + "/" + name));
    put("answers", kAnswers);
  }
  bool has(const std::string& name) const {
    struct stat status {};
    return lstat(at(name).c_str(), &status) == 0;
  }
  void link(const std::string& name, const std::string& target) const {
    unlink(at(name).c_str());
    if (symlink(target.c_str(), at(name).c_str()) != 0)
      ADD_FAILURE() << "symlink " << name << ": " << std::strerror(errno);
  }

  // Starts the program in the folder with the clock frozen. The standard
  // streams not redirected by `setting` go to the pipes returned.
  pid_t start(const Setting& setting, int* inputPipe, int* outputPipe,
              int* errorPipe) const {
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return -1;
    std::vector<std::string> words = {kProgram};
    words.insert(words.end(), setting.arguments.begin(),
                 setting.arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string input = setting.input.empty() || setting.input[0] == '/'
                                  ? setting.input
                                  : at(setting.input);
    pid_t child = fork();
    if (child == 0) {
      if (chdir(path().c_str()) != 0) _exit(127);
      if (input.empty()) {
        dup2(in[0], STDIN_FILENO);
      } else {
        int fd = open(input.c_str(), O_RDONLY);
        if (fd < 0) _exit(127);
        dup2(fd, STDIN_FILENO);
      }
      if (setting.output == "-") {
        close(STDOUT_FILENO);
      } else if (!setting.output.empty()) {
        int fd = open(setting.output.c_str(), O_WRONLY);
        if (fd < 0) _exit(127);
        dup2(fd, STDOUT_FILENO);
      } else {
        dup2(out[1], STDOUT_FILENO);
      }
      dup2(err[1], STDERR_FILENO);
      for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
      if (setting.fileSizeLimit != RLIM_INFINITY) {
        struct rlimit limit {setting.fileSizeLimit, setting.fileSizeLimit};
        setrlimit(RLIMIT_FSIZE, &limit);
      }
      signal(SIGPIPE, SIG_DFL);
      setenv("SOURCE_DATE_EPOCH", "866383530", 1);
      setenv("TZ", "UTC", 1);
      execv(kProgram.c_str(), argv.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    *inputPipe = in[1];
    *outputPipe = out[0];
    *errorPipe = err[0];
    return child;
  }

  Outcome run(const Setting& setting) const {
    int in = -1, out = -1, err = -1;
    Outcome outcome;
    outcome.inheritedKilobytes = residentKilobytes();
    pid_t child = start(setting, &in, &out, &err);
    if (child < 0) return outcome;
    close(in);
    drain(out, err, outcome, child);
    return outcome;
  }

  // Reads both pipes until the child has ended.
  static void drain(int out, int err, Outcome& outcome, pid_t child) {
    const auto start = std::chrono::steady_clock::now();
    struct pollfd fds[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
    std::string* texts[2] = {&outcome.out, &outcome.err};
    int open = 2;
    while (open > 0 && std::chrono::steady_clock::now() - start <
                           std::chrono::seconds(30)) {
      if (poll(fds, 2, 1000) <= 0) continue;
      for (int k = 0; k < 2; ++k) {
        if (fds[k].fd < 0 || fds[k].revents == 0) continue;
        char chunk[65536];
        ssize_t n = read(fds[k].fd, chunk, sizeof chunk);
        if (n > 0) {
          texts[k]->append(chunk, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
          close(fds[k].fd);
          fds[k].fd = -1;
          --open;
        }
      }
    }
    if (open > 0) kill(child, SIGKILL);
    for (const auto& fd : fds)
      if (fd.fd >= 0) close(fd.fd);
    int status = 0;
    struct rusage usage {};
    wait4(child, &status, 0, &usage);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.peakKilobytes = usage.ru_maxrss;
  }
};

// Input without a line end, however long, is refused within a bounded
// amount of memory and ends the run at once.
TEST(BadInputRun, EndlessLinesEndTheRunInBoundedMemory) {
  const std::string dataLine =
      " LINE 1 OF SPLD4.DAT IS TOO LONG FOR THIS PROGRAM";
  // The data file was open: the results files say how the run ended.
  const std::string dataError =
      "l9static: SPLD4.DAT: line 1 is longer than 1048576 characters\n" +
      std::string(kResultsSaved);
  const struct {
    const char* name;
    const char* replaced;  // a file of the example, or "" for the answers
    const char* link;      // a link in its place, or nullptr
    std::string line;
    std::string error;
  } cases[] = {
      {"a data file of one 2 MB line", "SPLD4.DAT", nullptr, dataLine,
       dataError},
      {"/dev/zero as the data file", "SPLD4.DAT", "/dev/zero", dataLine,
       dataError},
      {"/dev/zero as the parameter file", "SPLD4.PAR", "/dev/zero",
       " LINE 1 OF SPLD4.PAR IS TOO LONG FOR THIS PROGRAM",
       "l9static: SPLD4.PAR: line 1 is longer than 1048576 characters\n"},
      {"/dev/zero as the answers", "", nullptr,
       " NO MORE INPUT: THE QUESTION WAS NOT ANSWERED",
       "l9static: an answer longer than 65536 characters was not read\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RunFolder folder;
    Setting setting;
    if (*c.replaced == '\0') {
      setting.input = "/dev/zero";
    } else if (c.link != nullptr) {
      folder.link(c.replaced, c.link);
    } else {
      folder.put(c.replaced, std::string(2 << 20, '7') + "\r\n");
    }
    Outcome outcome = folder.run(setting);
    EXPECT_EQ(2, outcome.status);
    EXPECT_EQ(c.line, lastLine(outcome.out));
    EXPECT_EQ(c.error, outcome.err);
    EXPECT_LT(outcome.peakKilobytes,
              kMemoryBoundKilobytes + outcome.inheritedKilobytes);
    EXPECT_FALSE(folder.has("SPLD41.OUT"));
  }
}

// Only the current line is held: a million lines after the last value
// read cost time, not memory, and change no report; they are named on the
// error stream and in a warning line on the console.
TEST(BadInputRun, ADataFilePaddedWithAMillionLinesRunsToTheEnd) {
  RunFolder plain;
  ASSERT_EQ(0, plain.run({}).status);
  RunFolder padded;
  std::string padding;
  for (int n = 0; n < 1000000; ++n) padding += "0\r\n";
  padded.put("SPLD4.DAT", padded.contents("SPLD4.DAT") + padding);
  Outcome outcome = padded.run({});
  EXPECT_EQ(0, outcome.status);
  EXPECT_EQ(
      "l9static: SPLD4.DAT line 13: 1000000 items after the last measured "
      "value were not used, from '0' on\n" +
          std::string(kResultsSaved),
      outcome.err);
  EXPECT_LT(outcome.peakKilobytes,
              kMemoryBoundKilobytes + outcome.inheritedKilobytes);
  for (int n = 1; n <= 9; ++n) {
    const std::string name = "SPLD4" + std::to_string(n) + ".OUT";
    EXPECT_EQ(plain.contents(name), padded.contents(name)) << name;
  }
}

// Console output that is lost is said once, and fails the run; the reports
// are still written.
TEST(BadInputRun, OutputThatCannotBeWrittenFailsTheRun) {
  const std::string full =
      "l9static: cannot write the console output: No space left on device\n";
  const struct {
    const char* name;
    const char* output;
    std::vector<std::string> arguments;
    std::string error;
    bool reports;
  } cases[] = {
      {"a dialogue to /dev/full", "/dev/full", {}, full + kResultsSaved, true},
      {"a dialogue with standard output closed", "-", {},
       "l9static: cannot write the console output: Bad file descriptor\n" +
           std::string(kResultsSaved),
       true},
      {"--help to /dev/full", "/dev/full", {"--help"}, full, false},
      {"--version to /dev/full", "/dev/full", {"--version"}, full, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RunFolder folder;
    Setting setting;
    setting.output = c.output;
    setting.arguments = c.arguments;
    Outcome outcome = folder.run(setting);
    EXPECT_EQ(2, outcome.status);
    EXPECT_EQ(c.error, outcome.err);
    EXPECT_EQ(c.reports, folder.has("SPLD49.OUT"));
    if (c.reports) {
      // Nothing meant for the console went into a file instead.
      EXPECT_EQ("SPLD4\r\n", folder.contents("USERNAME.OUT"));
      EXPECT_NE(std::string::npos,
                folder.contents("SPLD47.OUT").find("OPTIMUM"));
    }
  }
}

// A picture that cannot be written whole leaves the earlier one and no part
// of itself; the run ends as it would have.
TEST(BadInputRun, APictureIsSavedWholeOrNotAtAll) {
  const struct {
    const char* name;
    bool link;
    rlim_t limit;
    const char* reason;
  } cases[] = {
      // The reports stay below 4096 bytes, the picture does not.
      {"a file-size limit", false, 4096, "File too large"},
      {"a link to /dev/full", true, RLIM_INFINITY,
       "it is not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RunFolder folder;
    folder.put("answers", kAnswersWithPlot);
    if (c.link)
      folder.link("SPLD4PLOT.SVG", "/dev/full");
    else
      folder.put("SPLD4PLOT.SVG", "the earlier picture");
    const std::vector<std::string> before = folder.names();
    Setting setting;
    setting.fileSizeLimit = c.limit;
    Outcome outcome = folder.run(setting);
    EXPECT_EQ(0, outcome.status);
    EXPECT_NE(std::string::npos,
              outcome.err.find(
                  "l9static: the factor effect plot was not saved as "
                  "SPLD4PLOT.SVG: " +
                  std::string(c.reason) + "\n"))
        << outcome.err;
    EXPECT_EQ(std::string::npos, outcome.err.find("saved as SPLD4PLOT.SVG\n"));
    if (!c.link) {
      EXPECT_EQ("the earlier picture", folder.contents("SPLD4PLOT.SVG"));
    }
    struct stat status {};
    ASSERT_EQ(0, lstat(folder.at("SPLD4PLOT.SVG").c_str(), &status));
    EXPECT_EQ(c.link, S_ISLNK(status.st_mode));
    // No temporary file stayed behind: it is hidden beside the picture.
    std::vector<std::string> added;
    for (const std::string& name : folder.names())
      if (std::find(before.begin(), before.end(), name) == before.end() &&
          (name[0] == '.' || name.find("PLOT") != std::string::npos) &&
          name != ".SPLD4.lock")
        added.push_back(name);
    EXPECT_EQ(std::vector<std::string>{}, added);
    RunFolder plain;
    plain.put("answers", kAnswersWithPlot);
    ASSERT_EQ(0, plain.run({}).status);
    for (int n = 1; n <= 9; ++n) {
      const std::string name = "SPLD4" + std::to_string(n) + ".OUT";
      EXPECT_EQ(plain.contents(name), folder.contents(name)) << name;
    }
  }
}

// A run from the command line under a file-size limit: the picture asked
// for with --plot and the results files are not saved and leave no part of
// themselves; the reports, below the limit, are written, and the exit
// status says that the picture is missing.
TEST(BadInputRun, ABatchRunUnderAFileSizeLimitLeavesNoPartOfAFile) {
  RunFolder folder;
  Setting setting;
  setting.input = "/dev/null";
  setting.arguments = {"--quiet", "--plot", "SPLD4"};
  setting.fileSizeLimit = 4096;
  Outcome outcome = folder.run(setting);
  EXPECT_EQ(2, outcome.status);
  EXPECT_NE(std::string::npos,
            outcome.err.find("l9static: the factor effect plot was not saved "
                             "as SPLD4PLOT.SVG: File too large\n"))
      << outcome.err;
  EXPECT_FALSE(folder.has("SPLD4PLOT.SVG"));
  for (int n = 1; n <= 9; ++n)
    EXPECT_TRUE(folder.has("SPLD4" + std::to_string(n) + ".OUT")) << n;
  std::vector<std::string> hidden;
  for (const std::string& name : folder.names())
    if (name[0] == '.' && name != ".SPLD4.lock") hidden.push_back(name);
  EXPECT_EQ(std::vector<std::string>{}, hidden);
}

// A second run for the same base name in the same folder stops before it
// writes anything while the first is still at a question; once the first
// has finished, the lock file left behind blocks nobody.
TEST(BadInputRun, ASecondRunDoesNotWriteTheReportsOfARunningOne) {
  RunFolder folder;
  Setting held;
  held.input = "";
  int in = -1, out = -1, err = -1;
  pid_t first = folder.start(held, &in, &out, &err);
  ASSERT_GT(first, 0);
  // Echo no, no plot, the default parameter file: the first run waits at
  // the data file question, holding the lock.
  const std::string opening = "no\n\n\n";
  ASSERT_EQ(static_cast<ssize_t>(opening.size()),
            write(in, opening.data(), opening.size()));
  std::string shown;
  const auto start = std::chrono::steady_clock::now();
  while (shown.find("CONTAINS MEASURED") == std::string::npos &&
         std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
    struct pollfd ready {out, POLLIN, 0};
    if (poll(&ready, 1, 100) <= 0) continue;
    char chunk[4096];
    ssize_t n = read(out, chunk, sizeof chunk);
    if (n <= 0) break;
    shown.append(chunk, static_cast<size_t>(n));
  }
  ASSERT_NE(std::string::npos, shown.find("CONTAINS MEASURED")) << shown;
  ASSERT_EQ("SPLD4\r\n", folder.contents("USERNAME.OUT"));
  unlink(folder.at("USERNAME.OUT").c_str());

  Outcome second = folder.run({});
  EXPECT_EQ(2, second.status);
  EXPECT_EQ(" ANOTHER RUN IS WRITING THE REPORTS OF SPLD4 IN THIS FOLDER",
            lastLine(second.out));
  EXPECT_EQ("l9static: .SPLD4.lock is locked by another run\n", second.err);
  EXPECT_FALSE(folder.has("USERNAME.OUT"));
  EXPECT_FALSE(folder.has("SPLD41.OUT"));

  const std::string rest = "\n1\n2,2,2,2\n2,1,1,2\n0,0,0,0\n";
  ASSERT_EQ(static_cast<ssize_t>(rest.size()),
            write(in, rest.data(), rest.size()));
  close(in);
  Outcome firstOutcome;
  RunFolder::drain(out, err, firstOutcome, first);
  EXPECT_EQ(0, firstOutcome.status) << firstOutcome.out;
  EXPECT_EQ(kResultsSaved, firstOutcome.err);
  EXPECT_TRUE(folder.has(".SPLD4.lock"));

  Outcome third = folder.run({});
  EXPECT_EQ(0, third.status);
  EXPECT_EQ(kResultsSaved, third.err);
}

// Anything but a regular file under the lock file's name stops the run at
// once, before it writes anything: it neither waits on a FIFO, nor follows
// a link (dangling or not), nor takes a folder. An empty lock file left
// behind by an earlier run is a lock file like any other.
TEST(BadInputRun, ALockFileThatIsNoRegularFileStopsTheRun) {
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    std::function<void(const RunFolder&)> make;
    const char* reason;  // nullptr: the run goes on
  } cases[] = {
      {"a FIFO", {},
       [](const RunFolder& f) { mkfifo(f.at(".SPLD4.lock").c_str(), 0600); },
       "it is a FIFO"},
      {"a FIFO, in a batch run", {"--quiet", "SPLD4"},
       [](const RunFolder& f) { mkfifo(f.at(".SPLD4.lock").c_str(), 0600); },
       "it is a FIFO"},
      {"a folder", {},
       [](const RunFolder& f) { mkdir(f.at(".SPLD4.lock").c_str(), 0700); },
       "it is a folder"},
      {"a dangling link", {},
       [](const RunFolder& f) { f.link(".SPLD4.lock", f.at("target")); },
       "it is a symbolic link"},
      {"a link to a file", {},
       [](const RunFolder& f) {
         f.put("target", "kept");
         f.link(".SPLD4.lock", "target");
       },
       "it is a symbolic link"},
      {"an empty file an earlier run left", {},
       [](const RunFolder& f) { f.put(".SPLD4.lock", ""); }, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RunFolder folder;
    c.make(folder);
    const bool batch = !c.arguments.empty();
    Setting setting;
    setting.arguments = c.arguments;
    if (batch) setting.input = "/dev/null";
    const auto start = std::chrono::steady_clock::now();
    const Outcome outcome = folder.run(setting);
    if (c.reason == nullptr) {
      EXPECT_EQ(0, outcome.status);
      EXPECT_EQ(kResultsSaved, outcome.err);
      EXPECT_EQ("", folder.contents(".SPLD4.lock"));
      continue;
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start,
              std::chrono::seconds(5));
    EXPECT_EQ(2, outcome.status);
    EXPECT_EQ("l9static: cannot lock .SPLD4.lock: " + std::string(c.reason) +
                  ", not a regular file; remove it\n",
              outcome.err);
    if (!batch) {
      EXPECT_EQ(" THE LOCK FILE .SPLD4.lock IS NOT A REGULAR FILE",
                lastLine(outcome.out));
    }
    EXPECT_FALSE(folder.has("USERNAME.OUT"));
    EXPECT_FALSE(folder.has("SPLD41.OUT"));
    EXPECT_FALSE(folder.has("SPLD4.JSON"));
    if (std::string(c.name) == "a dangling link") {
      EXPECT_FALSE(folder.has("target"));
    }
    if (std::string(c.name) == "a link to a file") {
      EXPECT_EQ("kept", folder.contents("target"));
    }
  }
}

// A parameter file that does not open takes no lock: a mistyped name
// leaves no lock file behind, in the dialogue and in a batch run.
TEST(BadInputRun, AParameterFileThatDoesNotOpenLeavesNoLockFile) {
  RunFolder folder;
  folder.put("answers", "no\n\nSPLDX\n");
  Outcome outcome = folder.run({});
  EXPECT_EQ(2, outcome.status);
  EXPECT_EQ("File not found", lastLine(outcome.out));
  EXPECT_EQ("SPLDX\r\n", folder.contents("USERNAME.OUT"));
  Setting batch;
  batch.input = "/dev/null";
  batch.arguments = {"--quiet", "SPLDY"};
  outcome = folder.run(batch);
  EXPECT_EQ(2, outcome.status);
  std::vector<std::string> hidden;
  for (const std::string& name : folder.names())
    if (name[0] == '.') hidden.push_back(name);
  EXPECT_EQ(std::vector<std::string>{}, hidden);
}

}  // namespace
