// The Windows program at a console: l9static.exe run by Wine on a
// pseudo-terminal, which Wine turns into a Windows console (key events,
// line mode, control events, virtual-terminal output). scripts/test-windows
// runs these with L9STATIC_WINDOWS_PROGRAM naming l9static.exe; elsewhere
// they are skipped.
//
// Wine draws its console on the terminal itself, with its own cursor moves
// and line ends, so the test looks for texts on the screen and judges the
// program by what comes, and what does not come, after a key.

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_files.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

std::string windowsProgram() {
  const char* program = std::getenv("L9STATIC_WINDOWS_PROGRAM");
  return program != nullptr ? program : "";
}

double secondsSince(SteadyClock::time_point start) {
  return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

// One run of l9static.exe under Wine on an 80 x 25 pseudo-terminal, in a
// folder of its own holding the examples.
class WineSession {
 public:
  WineSession() {
    char pattern[] = "/tmp/l9static-wine-XXXXXX";
    if (mkdtemp(pattern) != nullptr) work_ = pattern;
    for (const std::string& name : exampleInputs())
      put(name, readFile(examplesFolder() + "/" + name));
  }

  ~WineSession() {
    if (child_ > 0 && !status_) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    std::string command = "rm -rf '" + work_ + "'";
    if (!work_.empty() && system(command.c_str()) != 0)
      ADD_FAILURE() << "cannot remove " << work_;
  }

  WineSession(const WineSession&) = delete;
  WineSession& operator=(const WineSession&) = delete;

  void put(const std::string& name, const std::string& contents) {
    std::ofstream(work_ + "/" + name, std::ios::binary) << contents;
  }

  bool start(unsigned short columns = 80, unsigned short rows = 25,
             std::vector<std::string> arguments = {}) {
    struct winsize size {};
    size.ws_row = rows;
    size.ws_col = columns;
    int slave = -1;
    if (work_.empty() || openpty(&master_, &slave, nullptr, nullptr, &size))
      return false;
    fcntl(master_, F_SETFL, O_NONBLOCK);
    // The terminal in raw mode from the start, as Wine's console sets it:
    // Wine reads it byte by byte and echoes itself, and a key typed before
    // Wine has set the terminal up must neither wait for a line end nor turn
    // CR into LF. Ctrl-C stays a signal, which Wine hands to the program as
    // the console's Ctrl-C event.
    termios mode {};
    if (tcgetattr(slave, &mode) == 0) {
      cfmakeraw(&mode);
      mode.c_lflag |= ISIG;
      tcsetattr(slave, TCSANOW, &mode);
    }
    std::vector<std::string> words = {"wine", windowsProgram()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    child_ = fork();
    if (child_ == 0) {
      setsid();
      ioctl(slave, TIOCSCTTY, 0);
      dup2(slave, 0);
      dup2(slave, 1);
      dup2(slave, 2);
      close(slave);
      close(master_);
      if (chdir(work_.c_str()) != 0) _exit(127);
      setenv("WINEDEBUG", "-all", 1);
      setenv("TERM", "xterm-256color", 1);
      setenv("LANG", "C.UTF-8", 1);
      unsetenv("LC_ALL");
      unsetenv("LC_CTYPE");
      setenv("SOURCE_DATE_EPOCH", "866383530", 1);
      setenv("TZ", "UTC", 1);
      execvp(argv[0], argv.data());
      _exit(127);
    }
    close(slave);
    return child_ > 0;
  }

  void type(const std::string& keys) {
    size_t done = 0;
    while (done < keys.size()) {
      ssize_t n = write(master_, keys.data() + done, keys.size() - done);
      if (n > 0)
        done += static_cast<size_t>(n);
      else if (n < 0 && errno != EAGAIN && errno != EINTR)
        return;
      else
        read(0.01);
    }
  }

  // Reads the screen until `text` shows after the place `from` or the time
  // is up; true when it showed.
  bool waitFor(const std::string& text, double seconds, size_t from = 0) {
    const SteadyClock::time_point start = SteadyClock::now();
    while (screen_.find(text, from) == std::string::npos) {
      if (secondsSince(start) > seconds || ended()) {
        read(0.2);
        return screen_.find(text, from) != std::string::npos;
      }
      read(0.05);
    }
    return true;
  }

  // Reads the screen for a while, whatever comes.
  void watch(double seconds) {
    const SteadyClock::time_point start = SteadyClock::now();
    while (secondsSince(start) < seconds) read(0.05);
  }

  // The program's exit code once it has ended, within the time given.
  std::optional<int> exitCode(double seconds) {
    const SteadyClock::time_point start = SteadyClock::now();
    while (!ended() && secondsSince(start) < seconds) read(0.05);
    if (!status_ || !WIFEXITED(*status_)) return std::nullopt;
    return WEXITSTATUS(*status_);
  }

  const std::string& screen() const { return screen_; }
  size_t shownSoFar() const { return screen_.size(); }
  const std::string& folder() const { return work_; }

 private:
  void read(double seconds) {
    struct pollfd output {};
    output.fd = master_;
    output.events = POLLIN;
    if (poll(&output, 1, static_cast<int>(seconds * 1000)) <= 0) return;
    char chunk[4096];
    for (;;) {
      ssize_t n = ::read(master_, chunk, sizeof chunk);
      if (n <= 0) return;
      screen_.append(chunk, static_cast<size_t>(n));
    }
  }

  bool ended() {
    int status = 0;
    if (!status_ && waitpid(child_, &status, WNOHANG) == child_)
      status_ = status;
    return status_.has_value();
  }

  std::string work_;
  int master_ = -1;
  pid_t child_ = -1;
  std::optional<int> status_;
  std::string screen_;
};

class WineConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    if (windowsProgram().empty())
      GTEST_SKIP() << "L9STATIC_WINDOWS_PROGRAM is not set "
                      "(scripts/test-windows sets it)";
  }

  // The results files of a run that Ctrl-C ended once the data file was
  // open.
  static void expectResultsOfCtrlC(const WineSession& run) {
    const std::string json = readFile(run.folder() + "/SPLD4.JSON");
    EXPECT_NE(std::string::npos, json.find("\"status\": \"ended\",")) << json;
    EXPECT_NE(std::string::npos, json.find("\"exitStatus\": -1073741510,"))
        << json;
    EXPECT_NE(std::string::npos,
              json.find("\"detail\": \"l9static: ended by CTRL_C_EVENT\",\n"
                        "    \"signal\": \"CTRL_C_EVENT\","))
        << json;
    EXPECT_NE(std::string::npos, readFile(run.folder() + "/SPLD4.HTML")
                                     .find("The run was ended by CTRL_C_EVENT"));
  }

  // The answers up to the S/N type (or the first `count` of them), each
  // typed when its question shows.
  static void answerOpening(WineSession& run, const std::string& plot,
                            const std::string& parameterFile,
                            size_t count = 5) {
    const struct {
      const char* question;
      std::string answer;
    } steps[] = {{"DEFAULT ='NO'", "no"},
                 {"(DEFAULT) 0", plot},
                 {"CONTAINS PARAMETER DATA", parameterFile},
                 {"CONTAINS MEASURED", ""},
                 {"TYPE --> 4", ""}};
    for (const auto& step : steps) {
      if (count-- == 0) return;
      ASSERT_TRUE(run.waitFor(step.question, 20, run.shownSoFar()))
          << step.question << "\n" << run.screen();
      run.watch(0.2);
      run.type(step.answer + "\r");
    }
  }
};

// The dialogue through the plot: answers in the console's line mode, the
// wait after the verdict ending at one key without Enter, a pause ending
// early at a key, the plot on the alternate screen in braille cells, and
// the way back from it at a key.
TEST_F(WineConsole, AnswersKeysAndThePlot) {
  WineSession run;
  // 80 x 24, the size most windows open with: the plot fits.
  ASSERT_TRUE(run.start(80, 24));
  answerOpening(run, "1", "");

  ASSERT_TRUE(run.waitFor(" TYPE <SPACEBAR> TO PROCEED", 15)) << run.screen();
  run.watch(1.0);
  EXPECT_EQ(std::string::npos, run.screen().find("POOLED ERROR"))
      << "the wait did not wait";
  run.type(" ");
  ASSERT_TRUE(run.waitFor("STANDARD DEVIATION OF PREDICTION ERROR", 5))
      << run.screen();

  // The plot follows a 5-second pause, which a key ends.
  const SteadyClock::time_point pressed = SteadyClock::now();
  run.type("x");
  ASSERT_TRUE(run.waitFor("\x1b[?1049h", 10)) << run.screen();
  EXPECT_LT(secondsSince(pressed), 3.0) << "the pause went on after the key";
  const size_t plot = run.screen().find("\x1b[?1049h");
  ASSERT_TRUE(run.waitFor("TYPE <SPACEBAR> TO CONTINUE", 5, plot))
      << run.screen();
  EXPECT_NE(std::string::npos, run.screen().find("\xE2\xA0", plot))
      << "no braille cells";
  EXPECT_NE(std::string::npos, run.screen().find("A1A2A3", plot));
  EXPECT_EQ(std::string::npos, run.screen().find("THE PLOT NEEDS", plot));
  run.watch(1.0);
  EXPECT_EQ(std::string::npos, run.screen().find("\x1b[?1049l", plot))
      << "the plot did not wait for a key";
  run.type(" ");
  EXPECT_TRUE(run.waitFor("\x1b[?1049l", 5, plot)) << run.screen();
  EXPECT_TRUE(run.waitFor("plot saved as SPLD4PLOT.SVG", 5, plot))
      << run.screen();
}

// Ctrl-C on the plot: the control handler leaves the alternate screen and
// the program ends with the status of a program that Ctrl-C ended
// (STATUS_CONTROL_C_EXIT, of which Wine passes on the low byte).
TEST_F(WineConsole, CtrlCOnThePlotLeavesTheAlternateScreen) {
  WineSession run;
  ASSERT_TRUE(run.start());
  answerOpening(run, "1", "");
  ASSERT_TRUE(run.waitFor(" TYPE <SPACEBAR> TO PROCEED", 15)) << run.screen();
  run.type(" ");
  ASSERT_TRUE(run.waitFor("\x1b[?1049h", 15)) << run.screen();
  const size_t plot = run.screen().find("\x1b[?1049h");
  ASSERT_TRUE(run.waitFor("TYPE <SPACEBAR> TO CONTINUE", 5, plot));
  run.type("\x03");
  EXPECT_EQ(std::optional<int>(0xC000013A & 0xff), run.exitCode(10))
      << run.screen();
  EXPECT_NE(std::string::npos, run.screen().find("\x1b[?1049l", plot))
      << run.screen();
  expectResultsOfCtrlC(run);
}

// Ctrl-C at a question once the data file is open (the S/N type, read in
// the console's line mode) and in the wait for a key after the additivity
// verdict: the results files are written, saying so, and the program ends
// with the status of a program that Ctrl-C ended.
TEST_F(WineConsole, CtrlCAtAQuestionOrAWaitKeepsTheResults) {
  for (const char* wait : {"TYPE --> 4", " TYPE <SPACEBAR> TO PROCEED"}) {
    SCOPED_TRACE(wait);
    WineSession run;
    ASSERT_TRUE(run.start());
    answerOpening(run, "", "", std::string(wait) == "TYPE --> 4" ? 4 : 5);
    ASSERT_TRUE(run.waitFor(wait, 15)) << run.screen();
    run.watch(0.3);
    run.type("\x03");
    EXPECT_EQ(std::optional<int>(0xC000013A & 0xff), run.exitCode(10))
        << run.screen();
    expectResultsOfCtrlC(run);
  }
}

// In a window smaller than the plot a notice takes its place, and a key
// ends the wait. (Wine's console keeps the size the terminal had when it
// started, so the drawing again at a new size is not seen here.)
TEST_F(WineConsole, ASmallWindowShowsANoticeInPlaceOfThePlot) {
  WineSession run;
  ASSERT_TRUE(run.start(60, 20));
  answerOpening(run, "1", "");
  ASSERT_TRUE(run.waitFor(" TYPE <SPACEBAR> TO PROCEED", 15)) << run.screen();
  run.type(" ");
  ASSERT_TRUE(run.waitFor("\x1b[?1049h", 15)) << run.screen();
  const size_t plot = run.screen().find("\x1b[?1049h");
  ASSERT_TRUE(run.waitFor("THIS WINDOW IS 60 x 20", 5, plot)) << run.screen();
  EXPECT_NE(std::string::npos, run.screen().find("THE PLOT NEEDS 80 x 24", plot));
  EXPECT_NE(std::string::npos, run.screen().find("PRESS A KEY TO GO ON", plot));
  EXPECT_EQ(std::string::npos, run.screen().find("A1A2A3", plot));
  run.type(" ");
  EXPECT_TRUE(run.waitFor("\x1b[?1049l", 5, plot)) << run.screen();
  EXPECT_TRUE(run.waitFor("plot saved as SPLD4PLOT.SVG", 5, plot));
}

// The example as PRÜF4.PAR and PRÜF4.DAT, with a title of accented
// letters and a dash, which it gives back.
std::string putAccentedExperiment(WineSession& run) {
  const std::string title =
      "DRUCKGUSSVERSUCH \xE2\x80\x93 GEH\xC3\x84USEDECKEL POR\xC3\x96SIT\xC3\x84T";
  std::string parameters = readFile(examplesFolder() + "/SPLD4.PAR");
  parameters = title + parameters.substr(parameters.find('\r'));
  run.put("PR\xC3\x9C" "F4.PAR", parameters);
  run.put("PR\xC3\x9C" "F4.DAT", readFile(examplesFolder() + "/SPLD4.DAT"));
  return title;
}

// A file name with a non-ASCII letter typed at the console opens that file,
// and its accented title comes back on the screen.
TEST_F(WineConsole, AnAccentedNameTypedAtTheConsole) {
  WineSession run;
  const std::string title = putAccentedExperiment(run);
  ASSERT_TRUE(run.start());
  answerOpening(run, "", "PR\xC3\x9C" "F4");
  EXPECT_TRUE(run.waitFor("DEFAULT FILE 'PR\xC3\x9C" "F4.DAT'", 10))
      << run.screen();
  EXPECT_TRUE(run.waitFor(title, 10)) << run.screen();
  EXPECT_TRUE(run.waitFor(" TYPE <SPACEBAR> TO PROCEED", 15)) << run.screen();
  std::ifstream report(run.folder() + "/PR\xC3\x9C" "F41.OUT");
  EXPECT_TRUE(report.good()) << "no report file under the accented name";
}

// A batch run at the console: the operand with its accented letter comes
// through the wide command line, the summary's accented title reaches the
// console whole, and the run ends without waiting for anything.
TEST_F(WineConsole, ABatchRunWithAnAccentedOperand) {
  WineSession run;
  const std::string title = putAccentedExperiment(run);
  ASSERT_TRUE(run.start(80, 25, {"--nominal", "2,2,2,2", "PR\xC3\x9C" "F4"}));
  EXPECT_EQ(std::optional<int>(0), run.exitCode(20)) << run.screen();
  EXPECT_NE(std::string::npos, run.screen().find(title)) << run.screen();
  std::ifstream report(run.folder() + "/PR\xC3\x9C" "F47.OUT");
  EXPECT_TRUE(report.good()) << "no report file under the accented name";
}

}  // namespace
