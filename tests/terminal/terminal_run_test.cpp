// Runs the built program on a pseudo-terminal, as a user at a terminal runs
// it, and shows what only a terminal shows: a key ends a pause at once and is
// used up, a wait takes one key and does not echo it, and the terminal is
// left in the mode it had before the run, however the run ends.
//
// The test plays the user. It answers each prompt "? " from a list, and it
// presses the space bar whenever the program waits for a key, which it sees
// in the terminal's mode: the program turns line input off for a key. A
// blank that comes too late for its pause lands in the next answer line,
// where blanks do not count. Where a test presses a key of its own, it holds
// the space bar back for that wait.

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
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using SteadyClock = std::chrono::steady_clock;

const std::string kProgram = L9STATIC_PROGRAM;

// No step of a run takes more than a fraction of a second once its pause is
// ended; a wait of the test gives up after this, and the run is killed.
constexpr double kBound = 10.0;

// A whole run writes some 20 KB to the screen; far more is a fault.
constexpr size_t kScreenLimit = 8 << 20;

// The shipped examples, found from this source file's place in the tree.
std::string examplesFolder() {
  const std::string here = __FILE__;
  return here.substr(0, here.rfind("/tests/")) + "/examples";
}

// The expected files of a whole-run case.
std::string caseExpectations(const std::string& name) {
  const std::string here = __FILE__;
  return here.substr(0, here.rfind("/tests/")) + "/tests/whole_run/cases/" +
         name + "/expected/";
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> entries(const std::string& directory) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(directory.c_str())) {
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
  }
  return names;
}

double secondsSince(SteadyClock::time_point start) {
  return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

// The parts of a terminal mode that differ, named, so that a failure says
// what the run left behind.
std::string modeChanges(const termios& before, const termios& after) {
  std::ostringstream out;
  out << std::hex;
  const struct {
    const char* name;
    tcflag_t was, is;
  } flags[] = {{"c_iflag", before.c_iflag, after.c_iflag},
               {"c_oflag", before.c_oflag, after.c_oflag},
               {"c_cflag", before.c_cflag, after.c_cflag},
               {"c_lflag", before.c_lflag, after.c_lflag}};
  for (const auto& f : flags)
    if (f.was != f.is) out << " " << f.name << " " << f.was << " -> " << f.is;
  for (int i = 0; i < NCCS; ++i)
    if (before.c_cc[i] != after.c_cc[i])
      out << " c_cc[" << i << "] " << int{before.c_cc[i]} << " -> "
          << int{after.c_cc[i]};
  if (cfgetispeed(&before) != cfgetispeed(&after) ||
      cfgetospeed(&before) != cfgetospeed(&after))
    out << " speed";
  return out.str();
}

// An answer typed at a prompt; no answer where it was typed ahead.
using Answer = std::optional<std::string>;
const Answer kTypedAhead = std::nullopt;

// One run of the program on a pseudo-terminal of its own, in a folder of its
// own that holds the examples.
class TerminalSession {
 public:
  TerminalSession() {
    struct winsize size {};
    size.ws_row = 25;
    size.ws_col = 80;
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
      problem_ = std::string("openpty: ") + std::strerror(errno);
      return;
    }
    // A mode of the user's own, not the system's default, so that a program
    // that puts back a default mode rather than the one it found is seen.
    termios mode {};
    if (tcgetattr(slave_, &mode) != 0) {
      problem_ = std::string("tcgetattr: ") + std::strerror(errno);
      return;
    }
    mode.c_cc[VERASE] = 0x08;
    mode.c_iflag &= ~static_cast<tcflag_t>(IXON);
    if (tcsetattr(slave_, TCSANOW, &mode) != 0 ||
        tcgetattr(slave_, &before_) != 0 ||
        fcntl(master_, F_SETFL, O_NONBLOCK) != 0) {
      problem_ = std::string("terminal set-up: ") + std::strerror(errno);
      return;
    }
    char pattern[] = "/tmp/l9static-terminal-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
      problem_ = std::string("mkdtemp: ") + std::strerror(errno);
      return;
    }
    work_ = pattern;
    const std::string examples = examplesFolder();
    for (const std::string& name : entries(examples))
      put(name, readFile(examples + "/" + name));
    if (readFile(work_ + "/SPLD4.PAR").empty())
      problem_ = "no examples in " + examples;
  }

  ~TerminalSession() {
    // A sanitized build reports on the screen, with an exit status that a
    // stop has too.
    for (const char* report : {"Sanitizer", "runtime error:"})
      if (shown(report))
        ADD_FAILURE() << report << " on the screen:\n" << screen_;
    if (child_ > 0 && !ended_) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
    if (!work_.empty()) {
      for (const std::string& name : entries(work_))
        unlink((work_ + "/" + name).c_str());
      rmdir(work_.c_str());
    }
  }

  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Empty when the session is ready to start.
  const std::string& problem() const { return problem_; }

  std::string path(const std::string& name) const {
    return work_ + "/" + name;
  }

  void put(const std::string& name, const std::string& contents) {
    std::ofstream(work_ + "/" + name, std::ios::binary) << contents;
  }

  // Starts the program in the work folder with the terminal as its
  // controlling terminal and its standard input, output and error, in the
  // locale that `locale` sets (LANG, LC_CTYPE or LC_ALL entries).
  void start(std::vector<Answer> answers,
             const std::vector<std::string>& locale = {"LANG=C"}) {
    answers_ = std::move(answers);
    std::vector<std::string> settings;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string entry = *e;
      const std::string name = entry.substr(0, entry.find('='));
      if (name != "SOURCE_DATE_EPOCH" && name != "TZ" && name != "LANG" &&
          name != "LC_ALL" && name != "LC_CTYPE")
        settings.push_back(entry);
    }
    settings.push_back("SOURCE_DATE_EPOCH=866383530");
    settings.push_back("TZ=UTC");
    settings.insert(settings.end(), locale.begin(), locale.end());
    std::vector<char*> environment;
    for (std::string& entry : settings) environment.push_back(entry.data());
    environment.push_back(nullptr);
    char* const argv[] = {const_cast<char*>(kProgram.c_str()), nullptr};

    started_ = SteadyClock::now();
    child_ = fork();
    if (child_ < 0) {
      ADD_FAILURE() << "fork: " << std::strerror(errno);
      ended_ = true;
      return;
    }
    if (child_ == 0) {
      // Only calls that are safe between fork and exec from here on.
      setsid();
      ioctl(slave_, TIOCSCTTY, 0);
      dup2(slave_, STDIN_FILENO);
      dup2(slave_, STDOUT_FILENO);
      dup2(slave_, STDERR_FILENO);
      close(slave_);
      close(master_);
      // The program meets Ctrl-C as a user's shell hands it over, even
      // when the test runner ignores or blocks it.
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      signal(SIGINT, SIG_DFL);
      signal(SIGTERM, SIG_DFL);
      if (chdir(work_.c_str()) != 0) _exit(127);
      execve(kProgram.c_str(), argv, environment.data());
      _exit(127);
    }
  }

  void type(const std::string& keys) {
    size_t done = 0;
    const SteadyClock::time_point start = SteadyClock::now();
    while (done < keys.size() && secondsSince(start) < kBound) {
      const ssize_t n = write(master_, keys.data() + done, keys.size() - done);
      if (n > 0) {
        done += static_cast<size_t>(n);
      } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
        ADD_FAILURE() << "typing failed: " << std::strerror(errno);
        return;
      } else {
        drainOutput();
      }
    }
  }

  void sendSignal(int sig) {
    if (child_ > 0 && !ended_) kill(child_, sig);
  }

  // Serves the run (its answers, a blank for each wait for a key) until the
  // condition holds; false when the bound passes or the program ends first.
  bool runUntil(const std::function<bool()>& done) {
    const SteadyClock::time_point start = SteadyClock::now();
    for (;;) {
      step();
      if (done()) return true;
      if (ended_ || secondsSince(start) > kBound) return false;
    }
  }

  bool ends() {
    return runUntil([this] { return ended_; });
  }

  // Until the program has shown its n-th prompt.
  bool prompted(size_t n) {
    return runUntil([this, n] { return prompts_ >= n; });
  }

  // Until the first wait for a key that begins after `marker` is on the
  // screen; the space bar is held back for that wait from the moment the
  // marker shows: the test presses the keys.
  bool keyWaitAfter(const std::string& marker) {
    holdAfter_ = marker;
    keysHeld_ = false;
    heldWait_ = false;
    return runUntil([this] { return heldWait_ && pendingInput() == 0; });
  }

  void releaseKeys() {
    holdAfter_.clear();
    keysHeld_ = false;
    heldWait_ = false;
  }

  // What the run changed in the terminal's mode; empty when nothing.
  std::string modeChange() const {
    termios after {};
    if (tcgetattr(slave_, &after) != 0) return "tcgetattr failed";
    return modeChanges(before_, after);
  }

  bool exitedWith(int code) const {
    return ended_ && WIFEXITED(status_) && WEXITSTATUS(status_) == code;
  }

  bool killedBy(int sig) const {
    return ended_ && WIFSIGNALED(status_) && WTERMSIG(status_) == sig;
  }

  // All the program wrote, as the terminal got it.
  const std::string& screen() const { return screen_; }

  bool shown(const std::string& text) const {
    return screen_.find(text) != std::string::npos;
  }

  // Everything after the first `marker` on the screen.
  std::string screenAfter(const std::string& marker) const {
    const size_t at = screen_.find(marker);
    return at == std::string::npos ? "<not shown>"
                                   : screen_.substr(at + marker.size());
  }

  int keyWaits() const { return keyWaits_; }
  double seconds() const { return secondsSince(started_); }

 private:
  // Reads what the program wrote, in a bounded amount per call, so that a
  // program that writes without end (a refusal that never stops, say) runs
  // into the test's time bound instead of keeping the test reading.
  void drainOutput() {
    char chunk[4096];
    for (int chunks = 0; chunks < 16 && screen_.size() < kScreenLimit;
         ++chunks) {
      const ssize_t n = read(master_, chunk, sizeof chunk);
      if (n > 0) {
        screen_.append(chunk, static_cast<size_t>(n));
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else {
        return;
      }
    }
  }

  int pendingInput() const {
    int count = 0;
    return ioctl(slave_, FIONREAD, &count) == 0 ? count : 0;
  }

  void step() {
    // The mode first: whatever the program wrote before it turned line
    // input off is then on its way when the output is read below. A wait
    // seen after the marker was read is the wait that follows the marker.
    const bool markerRead = keysHeld_;
    const size_t shownBefore = screen_.size();
    termios mode {};
    const bool keyMode =
        tcgetattr(slave_, &mode) == 0 && (mode.c_lflag & ICANON) == 0;

    struct pollfd output {};
    output.fd = master_;
    output.events = POLLIN;
    if (poll(&output, 1, 2) > 0) drainOutput();
    if (!ended_ && waitpid(child_, &status_, WNOHANG) == child_) {
      ended_ = true;
      // All the program left is in the terminal now: take it all.
      size_t size;
      do {
        size = screen_.size();
        drainOutput();
      } while (size != screen_.size());
    }

    // Each new prompt gets the next answer, with Enter.
    for (size_t at; (at = screen_.find("\n? ", promptScan_)) !=
                    std::string::npos;) {
      promptScan_ = at + 3;
      if (prompts_ < answers_.size() && answers_[prompts_])
        type(*answers_[prompts_] + "\r");
      ++prompts_;
    }

    if (!holdAfter_.empty() && shown(holdAfter_)) keysHeld_ = true;
    heldWait_ = markerRead && keyMode;
    if (!keyMode) {
      inKeyWait_ = false;
      return;
    }
    // Output after the blank and a wait after it: the blank was taken, and
    // this is the next wait, though line input between was too short to see.
    if (!inKeyWait_ || (pressed_ && shownBefore > shownAtPress_)) {
      inKeyWait_ = true;
      pressed_ = false;
      waitSeenAt_ = SteadyClock::now();
      ++keyWaits_;
    }
    if (ended_ || keysHeld_ || pendingInput() > 0) return;
    // The text shown just before the wait reaches this side of the terminal
    // a moment after the program wrote it; a marker in it must be seen
    // before the space bar is pressed.
    if (!pressed_ && secondsSince(waitSeenAt_) < 0.02) return;
    // Still a key wait a while after the blank was taken, with nothing
    // shown: a wait that follows the last one at once.
    if (pressed_ && secondsSince(pressedAt_) < 0.3) return;
    if (pressed_) ++keyWaits_;
    type(" ");
    pressed_ = true;
    pressedAt_ = SteadyClock::now();
    shownAtPress_ = screen_.size();
  }

  std::string problem_;
  int master_ = -1;
  int slave_ = -1;
  termios before_ {};
  std::string work_;
  pid_t child_ = -1;
  int status_ = 0;
  bool ended_ = false;
  SteadyClock::time_point started_;
  std::vector<Answer> answers_;
  size_t prompts_ = 0;
  size_t promptScan_ = 0;
  std::string screen_;
  int keyWaits_ = 0;
  bool inKeyWait_ = false;
  SteadyClock::time_point waitSeenAt_;
  bool pressed_ = false;
  SteadyClock::time_point pressedAt_;
  size_t shownAtPress_ = 0;
  std::string holdAfter_;
  bool keysHeld_ = false;
  bool heldWait_ = false;
};

// Skipped, not passed, where the machine gives no pseudo-terminal.
class TerminalRun : public ::testing::Test {
 protected:
  void SetUp() override {
    int master = -1, slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
      GTEST_SKIP() << "no pseudo-terminal can be opened: "
                   << std::strerror(errno);
    close(master);
    close(slave);
  }
};

// The die-casting example through every phase with the plot: echo no, the
// plot, the default files, smaller-the-better, nominal settings, zeros.
TEST_F(TerminalRun, KeysEndPausesAndAWaitTakesOneKeyWithoutEcho) {
  TerminalSession run;
  ASSERT_EQ("", run.problem());
  run.start({"no", "1", "", "", "", "2,2,2,2", "0,0,0,0"});

  // The 5-second pause after report 6 on the screen, the last before the
  // nominal settings: "x" ends it, and it is not in front of "2,2,2,2".
  ASSERT_TRUE(run.keyWaitAfter("TABLE 4.6")) << run.screen();
  run.type("x");
  const SteadyClock::time_point pressed = SteadyClock::now();
  ASSERT_TRUE(run.prompted(6)) << run.screen();
  EXPECT_LT(secondsSince(pressed), 2.5) << "the pause went on after the key";
  run.releaseKeys();

  // The closing wait ends at one key, without Enter, and shows nothing.
  ASSERT_TRUE(run.keyWaitAfter("TABLE-DISPLAY-MODE")) << run.screen();
  run.type("~");
  ASSERT_TRUE(run.ends()) << run.screen();
  EXPECT_TRUE(run.exitedWith(0)) << run.screen();
  EXPECT_EQ("\r\n", run.screenAfter("TABLE-DISPLAY-MODE"));
  EXPECT_FALSE(run.shown("Redo from start")) << run.screen();
  // The run holds 38 seconds of pauses, and waits.
  EXPECT_LT(run.seconds(), 15.0);
  EXPECT_EQ("", run.modeChange());
}

// Typed at once in the last pause before the nominal settings: a key, then
// the answer to the question that follows. The pause takes the key, however
// many bytes the terminal sends for it, and nothing more.
TEST_F(TerminalRun, APauseTakesOneKeyAndLeavesWhatIsTypedAfterIt) {
  const struct {
    const char* name;
    const char* key;
  } cases[] = {
      {"a letter", "x"},
      {"the cursor-up key", "\x1b[A"},
      {"a UTF-8 letter", "\xc3\xa4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalSession run;
    ASSERT_EQ("", run.problem());
    run.start({"no", "", "", "", "", kTypedAhead, "1,1,1,1", "0,0,0,0"});
    ASSERT_TRUE(run.keyWaitAfter("TABLE 4.6")) << run.screen();
    run.type(std::string(c.key) + "2,2,2,2\r");
    run.releaseKeys();
    ASSERT_TRUE(run.ends()) << run.screen();
    EXPECT_TRUE(run.exitedWith(0)) << run.screen();
    EXPECT_FALSE(run.shown("Redo from start")) << run.screen();
    EXPECT_TRUE(run.shown("\r\n NOMINAL = (A2 B2 C2 D2 )\r\n"))
        << run.screen();
    EXPECT_EQ("", run.modeChange());
  }
}

// Stops after the program has waited for a key: the mode is the user's.
TEST_F(TerminalRun, AStopLeavesTheModeAsItWas) {
  const struct {
    const char* name;
    const char* parameters;
    const char* data;
    std::vector<Answer> answers;
    const char* message;
  } cases[] = {
      // With the echo on, the reader pauses before the title it shows.
      {"BAD", "FIVE FACTORS\n5\n", nullptr, {"yes", "", "BAD"},
       "\r\n  NUMBER OF FACTORS =  3 AND 4  ARE  ALLOWED WITH THIS PROGRAM"
       "\r\n"},
      // The ideal value 2 lies inside the measured range 1 to 3: a key is
      // waited for after the warning.
      {"INSIDE", nullptr,
       "POROSITY\r\nPERCENT\r\n1, 2\r\n1\r\n2\r\n3\r\n1\r\n2\r\n3\r\n1\r\n2"
       "\r\n3\r\n",
       {"no", "", "", "INSIDE", ""},
       "\r\n  WARNING -- DATA INCONSISTENT -- ABORTING \r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalSession run;
    ASSERT_EQ("", run.problem());
    if (c.parameters) run.put(std::string(c.name) + ".PAR", c.parameters);
    if (c.data) run.put(std::string(c.name) + ".DAT", c.data);
    run.start(c.answers);
    ASSERT_TRUE(run.ends()) << run.screen();
    EXPECT_TRUE(run.exitedWith(1)) << run.screen();
    EXPECT_TRUE(run.shown(c.message)) << run.screen();
    EXPECT_GE(run.keyWaits(), 1) << "no wait for a key before the stop";
    EXPECT_EQ("", run.modeChange());
  }
}

// Ctrl-C and SIGTERM while the program waits for a key end it by that
// signal, with the mode put back.
TEST_F(TerminalRun, ASignalInAWaitLeavesTheModeAsItWas) {
  const struct {
    const char* name;
    std::vector<Answer> answers;
    const char* marker;
    int sig;
  } cases[] = {
      {"Ctrl-C in the wait after the verdict", {"no", "", "", "", ""},
       " TYPE <SPACEBAR> TO PROCEED", SIGINT},
      // The plot's alternate screen is left as well.
      {"Ctrl-C in the wait on the plot", {"no", "1", "", "", ""},
       "\x1b[?1049h", SIGINT},
      {"SIGTERM in a 5-second pause", {"no", "", "", "", ""}, "TABLE 4.6",
       SIGTERM},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalSession run;
    ASSERT_EQ("", run.problem());
    run.start(c.answers);
    ASSERT_TRUE(run.keyWaitAfter(c.marker)) << run.screen();
    if (c.sig == SIGINT)
      run.type("\x03");
    else
      run.sendSignal(c.sig);
    ASSERT_TRUE(run.ends()) << run.screen();
    EXPECT_TRUE(run.killedBy(c.sig)) << run.screen();
    EXPECT_EQ("", run.modeChange());
    if (c.marker[0] == '\x1b') {
      EXPECT_NE(std::string::npos,
                run.screenAfter(c.marker).find("\x1b[?25h\x1b[?1049l"));
    }
  }
}

// A title that would drive the terminal (ESC ] 0 ; ... BEL sets the window
// title; CSI alone, as 0x9B or as U+009B, starts any other sequence) shows
// one "?" for each control character, and only the program's own escape
// sequences reach the terminal. The report files keep the title as read.
TEST_F(TerminalRun, ControlCharactersFromTheInputShowAsQuestionMarks) {
  const std::string title =
      "POROSITY \x1b]0;owned\x07 \x9b" "2J \xc2\x9b" "31m \xc2\xb0" "C END";
  TerminalSession run;
  ASSERT_EQ("", run.problem());
  const std::string example = readFile(examplesFolder() + "/SPLD4.PAR");
  run.put("CTRL.PAR", title + example.substr(example.find("\r\n")));
  run.put("CTRL.DAT", readFile(examplesFolder() + "/SPLD4.DAT"));
  run.start({"no", "", "CTRL", "", "", "2,2,2,2", "0,0,0,0"});
  ASSERT_TRUE(run.ends()) << run.screen();
  EXPECT_TRUE(run.exitedWith(0)) << run.screen();
  EXPECT_TRUE(run.shown("POROSITY ?]0;owned? ?2J ?31m \xc2\xb0" "C END"))
      << run.screen();

  std::string rest = run.screen();
  for (const std::string own : {"\x1b[H\x1b[2J"}) {
    for (size_t at; (at = rest.find(own)) != std::string::npos;)
      rest.erase(at, own.size());
  }
  for (size_t at = 0; at < rest.size(); ++at) {
    const unsigned char byte = static_cast<unsigned char>(rest[at]);
    const bool lineEnd = byte == '\r' || byte == '\n';
    const bool c1 = (byte >= 0x80 && byte <= 0x9f && at > 0 &&
                     static_cast<unsigned char>(rest[at - 1]) == 0xc2) ||
                    byte == 0x9b;
    if ((byte < 0x20 && !lineEnd && byte != '\t') || byte == 0x7f || c1) {
      ADD_FAILURE() << "control byte " << int{byte} << " on the screen at "
                    << at << ": " << rest.substr(at > 40 ? at - 40 : 0, 80);
      break;
    }
  }
  const std::string report = readFile(run.path("CTRL1.OUT"));
  EXPECT_NE(std::string::npos, report.find("\r\n" + title + "\r\n"));
  EXPECT_EQ("", run.modeChange());
}

// SIGTERM at the nominal-settings question, the first question after the
// analysis: every line written before the question is on disk. Reports 1 to
// 6, 8 and 9 are finished by then and report 7 holds all but the settings
// passes: the reports of the example case of the whole runs (the same
// answers and the same frozen clock, taken on to the end) up to there.
TEST_F(TerminalRun, ASignalAtAQuestionLosesNoReportLine) {
  TerminalSession run;
  ASSERT_EQ("", run.problem());
  run.start({"no", "1", "", "", ""});
  ASSERT_TRUE(run.prompted(6)) << run.screen();
  ASSERT_TRUE(run.shown(" NOMA?, NOMB?, NOMC?, NOMD?; \r\n? "))
      << run.screen();
  run.sendSignal(SIGTERM);
  ASSERT_TRUE(run.ends()) << run.screen();
  EXPECT_TRUE(run.killedBy(SIGTERM)) << run.screen();
  EXPECT_EQ("", run.modeChange());

  const std::string expected = caseExpectations("run_example_two_passes");
  for (int n : {1, 2, 3, 4, 5, 6, 8, 9}) {
    const std::string name = "SPLD4" + std::to_string(n) + ".OUT";
    EXPECT_TRUE(readFile(expected + name) == readFile(run.path(name))) << name;
  }
  const std::string whole7 = readFile(expected + "SPLD47.OUT");
  const size_t passes = whole7.find("\r\n *******\r\n");
  ASSERT_NE(std::string::npos, passes);
  EXPECT_EQ(whole7.substr(0, passes), readFile(run.path("SPLD47.OUT")));
  EXPECT_EQ("SPLD4\r\n", readFile(run.path("USERNAME.OUT")));
}

// The plot in braille cells when the locale's character set is UTF-8, as the
// environment names it, and in ASCII otherwise.
TEST_F(TerminalRun, ThePlotFollowsTheLocale) {
  const struct {
    std::vector<std::string> locale;
    bool braille;
  } cases[] = {
      {{"LANG=C"}, false},
      {{"LANG=C.UTF-8"}, true},
      {{"LC_CTYPE=C.utf8"}, true},
      {{"LANG=C.UTF-8", "LC_ALL=C"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale.back());
    TerminalSession run;
    ASSERT_EQ("", run.problem());
    run.start({"no", "1", "", "", "", "2,2,2,2", "0,0,0,0"}, c.locale);
    ASSERT_TRUE(run.ends()) << run.screen();
    EXPECT_TRUE(run.exitedWith(0)) << run.screen();
    const std::string plot = run.screenAfter("\x1b[?1049h");
    ASSERT_NE("<not shown>", plot);
    const std::string drawn = plot.substr(0, plot.find("\x1b[?1049l"));
    // Braille patterns are U+2800 to U+28FF: E2 A0 80 to E2 A3 BF in UTF-8.
    bool braille = false, nonAscii = false;
    for (size_t i = 0; i < drawn.size(); ++i) {
      const unsigned char byte = static_cast<unsigned char>(drawn[i]);
      if (byte >= 0x80) nonAscii = true;
      if (byte == 0xE2 && i + 1 < drawn.size() &&
          (static_cast<unsigned char>(drawn[i + 1]) & 0xFC) == 0xA0)
        braille = true;
    }
    EXPECT_EQ(c.braille, braille);
    if (!c.braille) {
      EXPECT_FALSE(nonAscii);
    }
  }
}

}  // namespace
