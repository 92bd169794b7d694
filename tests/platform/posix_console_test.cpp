#include "platform/posix_console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/time.h>

#include <fstream>
#include <thread>
#include <functional>
#include <sstream>
#include <string>

namespace {

// Runs `body` in a child process and returns how the child ended.
template <typename Body>
int inChild(Body body) {
  pid_t child = fork();
  if (child == 0) {
    body();
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

TEST(PosixConsole, ASignalIgnoredAtStartStaysIgnored) {
  int status = inChild([] {
    signal(SIGHUP, SIG_IGN);
    PosixConsole console;
    raise(SIGHUP);
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(0, WEXITSTATUS(status));
}

// Otherwise the signal ends the wait, which names it, and then the program
// by that signal; a second one ends the program at once.
TEST(PosixConsole, OtherwiseTheSignalEndsTheWaitThenTheProgram) {
  int status = inChild([] {
    signal(SIGTERM, SIG_DFL);
    PosixConsole console;
    raise(SIGTERM);
    if (console.readLine()) _exit(3);
    console.waitForKey();
    const std::optional<Console::Interruption> interruption =
        console.interruption();
    if (!interruption || interruption->name != "SIGTERM" ||
        interruption->exitStatus != 128 + SIGTERM)
      _exit(4);
    console.endIfInterrupted();
    _exit(5);
  });
  ASSERT_TRUE(WIFSIGNALED(status)) << WEXITSTATUS(status);
  EXPECT_EQ(SIGTERM, WTERMSIG(status));

  status = inChild([] {
    PosixConsole console;
    raise(SIGTERM);
    raise(SIGINT);
    _exit(3);
  });
  ASSERT_TRUE(WIFSIGNALED(status)) << WEXITSTATUS(status);
  EXPECT_EQ(SIGINT, WTERMSIG(status));
}

// A console in a child process whose standard streams are the files
// given (an empty name leaves the stream as it is; "-" closes it). `body`
// reports through the text it returns; the standard error of the child
// comes back too.
struct ChildConsole {
  std::string report;
  std::string errors;
};

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

ChildConsole withConsole(const std::string& input, const std::string& output,
                         const std::function<std::string(PosixConsole&)>& body) {
  char pattern[] = "/tmp/l9static-console-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return {"mkdtemp failed", ""};
  const std::string folder = pattern;
  const std::string reportPath = folder + "/report";
  const std::string errorPath = folder + "/errors";
  pid_t child = fork();
  if (child == 0) {
    int report = open(reportPath.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    int errors = open(errorPath.c_str(), O_WRONLY | O_CREAT, 0644);
    dup2(errors, STDERR_FILENO);
    close(errors);
    if (input == "-") close(STDIN_FILENO);
    if (!input.empty() && input != "-") {
      int in = open(input.c_str(), O_RDONLY);
      dup2(in, STDIN_FILENO);
      close(in);
    }
    if (output == "-") close(STDOUT_FILENO);
    if (!output.empty() && output != "-") {
      int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, STDOUT_FILENO);
      close(out);
    }
    std::string text;
    {
      PosixConsole console;
      text = body(console);
    }
    ssize_t ignored = write(report, text.data(), text.size());
    (void)ignored;
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ChildConsole outcome{readAll(reportPath), readAll(errorPath)};
  if (!WIFEXITED(status)) outcome.report += "<the child did not exit>";
  std::string command = "rm -rf '" + folder + "'";
  if (system(command.c_str()) != 0) outcome.report += "<not removed>";
  return outcome;
}

// The answers of the child's standard input, each line in brackets, then
// what ended them.
std::string answersOf(PosixConsole& console) {
  std::string seen;
  while (std::optional<std::string> line = console.readLine())
    seen += "[" + std::to_string(line->size()) + ":" +
            line->substr(0, 8) + "]";
  return seen + (console.answerWasTooLong() ? " too long" : " ended");
}

class PosixConsoleInput : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/l9static-input-XXXXXX";
    ASSERT_NE(-1, mkstemp(pattern));
    path = pattern;
  }
  void TearDown() override { unlink(path.c_str()); }
  void put(const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  std::string path;
};

TEST_F(PosixConsoleInput, AnAnswerLongerThanTheLimitEndsTheInput) {
  const std::string atLimit(Console::kMaxAnswerLength, 'a');
  const std::string full = std::to_string(Console::kMaxAnswerLength);
  const struct {
    std::string input;
    std::string seen;
  } cases[] = {
      {"no\r\nyes\n\nlast", "[2:no][3:yes][0:][4:last] ended"},
      {atLimit + "\r\n" + atLimit + "\nx\n",
       "[" + full + ":aaaaaaaa][" + full + ":aaaaaaaa][1:x] ended"},
      {atLimit, "[" + full + ":aaaaaaaa] ended"},
      {"1\n" + atLimit + "b\n2\n", "[1:1] too long"},
      {"1\n" + atLimit + "b", "[1:1] too long"},
      {atLimit + "bb\r\n", " too long"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seen);
    put(c.input);
    ChildConsole child = withConsole(path, "/dev/null", answersOf);
    EXPECT_EQ(c.seen, child.report);
  }
}

// Endless input without a line end is refused at the limit, not read.
TEST(PosixConsole, EndlessInputEndsAtTheLimit) {
  ChildConsole child = withConsole("/dev/zero", "/dev/null", answersOf);
  EXPECT_EQ(" too long", child.report);
}

// A wait for a key looks no further than the first character of the line.
TEST_F(PosixConsoleInput, AWaitUsesUpABlankLineOnly) {
  put(" \t\r\nnext\n" + std::string(100000, ' ') + "x\n");
  ChildConsole child = withConsole(path, "/dev/null", [](PosixConsole& c) {
    c.waitForKey();
    c.waitForKey();
    std::string first = c.readLine().value_or("<none>");
    c.waitForKey();
    return first + "|" + answersOf(c);
  });
  EXPECT_EQ("next| too long", child.report);
}

TEST(PosixConsole, OutputThatCannotBeWrittenIsReportedOnce) {
  const struct {
    const char* output;
    bool lost;
    const char* errors;
  } cases[] = {
      {"/dev/null", false, ""},
      {"/dev/full", true,
       "l9static: cannot write the console output: No space left on "
       "device\n"},
      {"-", true,
       "l9static: cannot write the console output: Bad file descriptor\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output);
    ChildConsole child = withConsole("", c.output, [](PosixConsole& console) {
      for (int n = 0; n < 3000; ++n) console.write("a line of the report\n");
      console.writeError("l9static: a note");
      std::string lost = console.finishOutput() ? "kept" : "lost";
      // A file opened now must not take the place of a closed output.
      int fd = open("/dev/null", O_RDONLY);
      close(fd);
      return lost + (fd > STDERR_FILENO ? "" : " <a standard stream>");
    });
    EXPECT_EQ(c.lost ? "lost" : "kept", child.report);
    EXPECT_EQ(std::string(c.errors) + "l9static: a note\n", child.errors);
  }
}

// The output is gathered in a buffer of 4096 bytes: pieces that fill it
// exactly, pass its end or are larger than all of it arrive whole and in
// their order, also around a line of the error stream.
TEST(PosixConsole, PiecesAroundTheBufferSizeArriveWhole) {
  char pattern[] = "/tmp/l9static-output-XXXXXX";
  const int fd = mkstemp(pattern);
  ASSERT_GE(fd, 0);
  close(fd);
  const size_t sizes[] = {1, 4094, 1, 1, 5000, 0, 3, 4096, 4095, 2, 9000, 7};
  std::string expected;
  char letter = 'a';
  for (size_t size : sizes) expected.append(size, letter++);
  ChildConsole child = withConsole("", pattern, [&](PosixConsole& console) {
    char piece = 'a';
    for (size_t size : sizes) {
      console.write(std::string(size, piece++));
      if (size == 3) console.writeError("l9static: a note");
    }
    return std::string(console.finishOutput() ? "kept" : "lost");
  });
  EXPECT_EQ("kept", child.report);
  EXPECT_EQ("l9static: a note\n", child.errors);
  EXPECT_EQ(expected, readAll(pattern));
  unlink(pattern);
}

// With SIGPIPE ignored a reader that went away is no failure.
TEST(PosixConsole, AClosedPipeIsNoFailure) {
  int ends[2];
  ASSERT_EQ(0, pipe(ends));
  close(ends[0]);
  const std::string output = "/dev/fd/" + std::to_string(ends[1]);
  ChildConsole child = withConsole("", "", [&](PosixConsole& console) {
    signal(SIGPIPE, SIG_IGN);
    dup2(ends[1], STDOUT_FILENO);
    console.write("text\n");
    return std::string(console.finishOutput() ? "kept" : "lost");
  });
  close(ends[1]);
  EXPECT_EQ("kept", child.report);
  EXPECT_EQ("", child.errors);
}

// Writes interrupted by a signal handler (one installed without
// SA_RESTART) lose nothing and are no failure.
TEST(PosixConsole, InterruptedWritesGoOn) {
  int ends[2];
  ASSERT_EQ(0, pipe(ends));
  std::string received;
  std::thread reader([&] {
    char chunk[512];
    for (ssize_t n; (n = read(ends[0], chunk, sizeof chunk)) > 0;) {
      received.append(chunk, static_cast<size_t>(n));
      usleep(200);
    }
  });
  const std::string line = "a line of the report, written again and again\n";
  ChildConsole child = withConsole("", "", [&](PosixConsole& console) {
    dup2(ends[1], STDOUT_FILENO);
    close(ends[1]);
    close(ends[0]);
    struct sigaction action {};
    action.sa_handler = [](int) {};
    sigemptyset(&action.sa_mask);
    sigaction(SIGALRM, &action, nullptr);
    struct itimerval every {{0, 500}, {0, 500}};
    setitimer(ITIMER_REAL, &every, nullptr);
    for (int n = 0; n < 4000; ++n) console.write(line);
    bool kept = console.finishOutput();
    struct itimerval off {};
    setitimer(ITIMER_REAL, &off, nullptr);
    return std::string(kept ? "kept" : "lost");
  });
  close(ends[1]);
  reader.join();
  close(ends[0]);
  EXPECT_EQ("kept", child.report);
  EXPECT_EQ("", child.errors);
  EXPECT_EQ(4000 * line.size(), received.size());
}

}  // namespace
