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

#include <cctype>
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

// The state letter of a process as /proc shows it: 'T' when stopped; '?'
// when there is no such process.
char processState(pid_t pid) {
  const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
  const size_t name = stat.rfind(')');
  return name == std::string::npos || name + 2 >= stat.size() ? '?'
                                                               : stat[name + 2];
}

// Whether the locale that these environment entries set has UTF-8 as its
// character set: LC_ALL first, then LC_CTYPE, then LANG, as the C library
// reads them.
bool namesUtf8(const std::vector<std::string>& locale) {
  for (const char* name : {"LC_ALL=", "LC_CTYPE=", "LANG="}) {
    for (const std::string& entry : locale) {
      if (entry.rfind(name, 0) != 0 || entry.size() == std::strlen(name))
        continue;
      std::string value;
      for (char c : entry.substr(std::strlen(name)))
        if (c != '-' && c != '_') value += static_cast<char>(std::tolower(c));
      return value.find("utf8") != std::string::npos;
    }
  }
  return false;
}

// The locale of the runs that read their answers with the line editor.
const std::vector<std::string> kUtf8 = {"LANG=C.UTF-8"};

// An answer typed at a prompt; no answer where it was typed ahead.
using Answer = std::optional<std::string>;
const Answer kTypedAhead = std::nullopt;

// One run of the program on a pseudo-terminal of its own, in a folder of its
// own that holds the examples.
class TerminalSession {
 public:
  explicit TerminalSession(unsigned short rows = 25,
                           unsigned short columns = 80) {
    struct winsize size {};
    size.ws_row = rows;
    size.ws_col = columns;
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
  // locale that `locale` sets (LANG, LC_CTYPE or LC_ALL entries), with the
  // command-line `arguments`.
  void start(std::vector<Answer> answers,
             const std::vector<std::string>& locale = {"LANG=C"},
             const std::vector<std::string>& arguments = {}) {
    std::vector<std::string> command = {kProgram};
    command.insert(command.end(), arguments.begin(), arguments.end());
    startCommand(std::move(command), std::move(answers), locale);
  }

  // Starts an interactive shell in its place, with job control as a user's
  // terminal has it (a program started directly on the terminal leads its
  // own session, and the kernel ignores its Ctrl-Z), and the program run
  // from the shell. The shell reads plain lines and does not edit them, so
  // that it leaves the terminal's mode alone; its prompt is kShellPrompt.
  static constexpr char kShellPrompt[] = "l9shell$ ";
  void startInShell(std::vector<Answer> answers,
                    const std::vector<std::string>& locale = {"LANG=C"}) {
    startCommand({"/bin/bash", "--norc", "--noprofile", "--noediting", "-i"},
                 std::move(answers), locale);
    type(kProgram + "\r");
  }

  void startCommand(std::vector<std::string> command,
                    std::vector<Answer> answers,
                    const std::vector<std::string>& locale) {
    answers_ = std::move(answers);
    std::vector<std::string> settings;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string entry = *e;
      const std::string name = entry.substr(0, entry.find('='));
      if (name != "SOURCE_DATE_EPOCH" && name != "TZ" && name != "LANG" &&
          name != "LC_ALL" && name != "LC_CTYPE" && name != "TERM" &&
          name != "PS1" && name != "HISTFILE" && name != "EDITRC")
        settings.push_back(entry);
    }
    settings.push_back("SOURCE_DATE_EPOCH=866383530");
    settings.push_back("TZ=UTC");
    settings.insert(settings.end(), locale.begin(), locale.end());
    // No editor settings of the user's own.
    settings.push_back("EDITRC=/dev/null");
    editorExpected_ = namesUtf8(locale);
    settings.push_back("TERM=xterm-256color");
    settings.push_back(std::string("PS1=") + kShellPrompt);
    settings.push_back("HISTFILE=/dev/null");
    std::vector<char*> environment;
    for (std::string& entry : settings) environment.push_back(entry.data());
    environment.push_back(nullptr);
    std::vector<char*> argv;
    for (std::string& word : command) argv.push_back(word.data());
    argv.push_back(nullptr);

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
      execve(argv[0], argv.data(), environment.data());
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

  // A new window size, as a user's terminal reports it: the kernel tells
  // the foreground process group with SIGWINCH.
  void resize(unsigned short rows, unsigned short columns) {
    struct winsize size {};
    size.ws_row = rows;
    size.ws_col = columns;
    if (ioctl(master_, TIOCSWINSZ, &size) != 0)
      ADD_FAILURE() << "TIOCSWINSZ: " << std::strerror(errno);
  }

  // The process group in the terminal's foreground: the program's, while
  // the shell runs it.
  pid_t foregroundGroup() const { return tcgetpgrp(master_); }

  // Serves the run until `text` is on the screen after what was shown when
  // this was called, or a later call of mark().
  void mark() { markAt_ = screen_.size(); }
  bool shownAfterMark(const std::string& text) {
    return runUntil([this, text] {
      return screen_.find(text, markAt_) != std::string::npos;
    });
  }
  std::string screenAfterMark() const { return screen_.substr(markAt_); }

  // Until the line editor reads an answer.
  bool editorReads() {
    return runUntil([this] {
      termios mode {};
      return tcgetattr(slave_, &mode) == 0 && (mode.c_lflag & ICANON) == 0 &&
             (mode.c_lflag & IEXTEN) == 0;
    });
  }

  // Until the program waits for a key again (line input off), the space
  // bar held back.
  bool inKeyMode() {
    return runUntil([this] {
      termios mode {};
      return tcgetattr(slave_, &mode) == 0 && (mode.c_lflag & ICANON) == 0 &&
             (mode.c_lflag & IEXTEN) != 0;
    });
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
    // The editor's mode counts for a prompt seen before the mode is looked
    // at; it may still be the mode of the answer before.
    const size_t promptsBefore = promptsShown_;
    termios mode {};
    const bool haveMode = tcgetattr(slave_, &mode) == 0;
    // The line editor reads keys one at a time as well, but turns IEXTEN
    // off; a key wait keeps the user's IEXTEN.
    const bool keyMode = haveMode && (mode.c_lflag & ICANON) == 0 &&
                         (mode.c_lflag & IEXTEN) != 0;
    const bool editorMode = haveMode && (mode.c_lflag & ICANON) == 0 &&
                            (mode.c_lflag & IEXTEN) == 0;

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

    // Each new prompt gets the next answer, with Enter. Where the line
    // editor reads the answers, the answer waits until the editor has taken
    // the terminal, so that the terminal's own line input sees no key.
    for (size_t at; (at = screen_.find("\n? ", promptScan_)) !=
                    std::string::npos;) {
      promptScan_ = at + 3;
      ++promptsShown_;
    }
    while (prompts_ < promptsShown_ &&
           (!editorExpected_ || (editorMode && prompts_ < promptsBefore))) {
      if (prompts_ < answers_.size() && answers_[prompts_])
        type(*answers_[prompts_] + "\r");
      ++prompts_;
      if (editorExpected_) break;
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
  size_t markAt_ = 0;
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
  size_t promptsShown_ = 0;
  size_t promptScan_ = 0;
  bool editorExpected_ = false;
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

// A window smaller than the plot: a notice of two centred lines on the
// alternate screen, with the size needed and the size there is, and no
// broken plot; the plot as soon as the window is large enough, the wait
// going on meanwhile; a key ends it as usual.
TEST_F(TerminalRun, ASmallWindowShowsANoticeUntilThePlotFits) {
  const struct {
    unsigned short rows, columns;
    const char* notice;
  } cases[] = {
      // Row (rows - 1) / 2, column (columns - 22) / 2 + 1.
      {20, 60,
       "\x1b[9;20HTHE PLOT NEEDS 80 x 25\x1b[10;20HTHIS WINDOW IS 60 x 20"},
      {20, 80,
       "\x1b[9;30HTHE PLOT NEEDS 80 x 25\x1b[10;30HTHIS WINDOW IS 80 x 20"},
      {25, 79,
       "\x1b[12;29HTHE PLOT NEEDS 80 x 25\x1b[13;29HTHIS WINDOW IS 79 x 25"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.notice + 2);
    TerminalSession run(c.rows, c.columns);
    ASSERT_EQ("", run.problem());
    run.start({"no", "1", "", "", "", "2,2,2,2", "0,0,0,0"});
    ASSERT_TRUE(run.keyWaitAfter("\x1b[?1049h")) << run.screen();
    const std::string onTheScreen = run.screenAfter("\x1b[?1049h");
    EXPECT_NE(std::string::npos, onTheScreen.find(c.notice)) << onTheScreen;
    EXPECT_EQ(std::string::npos, onTheScreen.find("A1A2A3")) << onTheScreen;

    run.mark();
    run.resize(25, 80);
    ASSERT_TRUE(run.shownAfterMark("FACTOR EFFECT PLOT FOR  'SPLD4'"))
        << run.screenAfterMark();
    // Drawn afresh from the top, the level labels on row 17.
    const std::string plot = run.screenAfterMark();
    EXPECT_EQ(0u, plot.find("\x1b[H\x1b[2J")) << plot;
    EXPECT_NE(std::string::npos, plot.find("\x1b[17;1H")) << plot;
    EXPECT_NE(std::string::npos, plot.find("A1A2A3")) << plot;
    EXPECT_EQ(std::string::npos, plot.find("THE PLOT NEEDS")) << plot;

    run.type("x");
    run.releaseKeys();
    ASSERT_TRUE(run.ends()) << run.screen();
    EXPECT_TRUE(run.exitedWith(0)) << run.screen();
    EXPECT_EQ("", run.modeChange());
  }
}

// The window resized while the plot is shown and large enough: drawn again.
TEST_F(TerminalRun, APlotIsDrawnAgainWhenTheWindowChanges) {
  TerminalSession run;
  ASSERT_EQ("", run.problem());
  run.start({"no", "1", "", "", "", "2,2,2,2", "0,0,0,0"});
  ASSERT_TRUE(run.keyWaitAfter("FACTOR EFFECT PLOT FOR")) << run.screen();
  run.mark();
  run.resize(30, 100);
  ASSERT_TRUE(run.shownAfterMark("FACTOR EFFECT PLOT FOR")) << run.screen();
  EXPECT_EQ(0u, run.screenAfterMark().find("\x1b[H\x1b[2J"));
  run.type(" ");
  run.releaseKeys();
  ASSERT_TRUE(run.ends()) << run.screen();
  EXPECT_TRUE(run.exitedWith(0)) << run.screen();
  EXPECT_EQ("", run.modeChange());
}

// Ctrl-Z from an interactive shell, in the wait on the plot and in the wait
// after the verdict: the program stops with the terminal as it was before
// the run (its mode, the text screen, the cursor shown); after `fg` it
// takes the terminal again, the plot is on the screen again, and one key,
// without Enter, ends the wait. At the end the mode is the starting one.
TEST_F(TerminalRun, CtrlZGivesTheTerminalBackAndFgTakesItAgain) {
  const struct {
    const char* name;
    const char* marker;
    bool plot;
  } cases[] = {
      {"the plot", "FACTOR EFFECT PLOT FOR", true},
      {"the wait after the verdict", " TYPE <SPACEBAR> TO PROCEED", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalSession run;
    ASSERT_EQ("", run.problem());
    run.startInShell(
        {"no", c.plot ? "1" : "", "", "", "", "2,2,2,2", "0,0,0,0"});
    ASSERT_TRUE(run.keyWaitAfter(c.marker)) << run.screen();
    const pid_t program = run.foregroundGroup();
    ASSERT_GT(program, 0);

    run.mark();
    run.type("\x1a");
    ASSERT_TRUE(run.shownAfterMark("Stopped")) << run.screenAfterMark();
    EXPECT_EQ('T', processState(program));
    EXPECT_EQ("", run.modeChange());
    if (c.plot) {
      const std::string stop = run.screenAfterMark();
      const size_t left = stop.find("\x1b[?25h\x1b[?1049l");
      EXPECT_NE(std::string::npos, left) << stop;
      EXPECT_LT(left, stop.find("Stopped")) << stop;
    }

    run.mark();
    run.type("fg\r");
    ASSERT_TRUE(run.inKeyMode()) << run.screenAfterMark();
    if (c.plot) {
      ASSERT_TRUE(run.shownAfterMark("FACTOR EFFECT PLOT FOR"))
          << run.screenAfterMark();
      const std::string back = run.screenAfterMark();
      EXPECT_LT(back.find("\x1b[?1049h"), back.find("FACTOR EFFECT PLOT FOR"))
          << back;
      EXPECT_NE(std::string::npos, back.find("A1A2A3")) << back;
    }
    EXPECT_NE('T', processState(program));

    run.mark();
    run.type("x");
    run.releaseKeys();
    ASSERT_TRUE(run.shownAfterMark(c.plot ? "\x1b[?1049l" : "TABLE 4.6"))
        << run.screenAfterMark();
    ASSERT_TRUE(run.shownAfterMark(TerminalSession::kShellPrompt))
        << run.screenAfterMark();
    EXPECT_FALSE(run.shown("Redo from start")) << run.screen();
    EXPECT_EQ("", run.modeChange());
    run.mark();
    run.type("echo status=$?\r");
    EXPECT_TRUE(run.shownAfterMark("status=0\r\n")) << run.screenAfterMark();
    run.type("exit\r");
    ASSERT_TRUE(run.ends()) << run.screen();
  }
}

// The keys of the line editor, typed at the parameter-file question in a
// UTF-8 locale after the answers "no" and Enter. Each gives the answer
// "AB.PAR", which names no file: the run ends there and names it.
TEST_F(TerminalRun, LineEditingKeysGiveTheAnswer) {
  const struct {
    const char* name;
    std::vector<Answer> atTheQuestion;
  } cases[] = {
      {"Left Left, then a letter", {"AB.AR\x1b[D\x1b[DP"}},
      {"Backspace as DEL", {"AB.PAX\x7fR"}},
      {"Backspace as Ctrl-H, the erase key of this terminal", {"AB.PAX\bR"}},
      {"Home and End", {"B.PA\x1b[HA\x1b[FR"}},
      {"Home and End in the keypad's form", {"B.PA\x1bOHA\x1bOFR"}},
      {"Ctrl-A and Ctrl-E", {"B.PA\x01" "A\x05R"}},
      {"Delete", {"AB.PXAR\x1b[D\x1b[D\x1b[D\x1b[3~"}},
      {"Ctrl-K", {"AB.PARXYZ\x1b[D\x1b[D\x1b[D\x0b"}},
      // A refused answer, then Up for it, mended: Ctrl-A, Delete.
      {"Up for the previous answer", {"/AB.PAR", "\x1b[A\x01\x1b[3~"}},
      // Up and Down again: the line being typed, still empty.
      {"Down after Up", {"/AB.PAR", "\x1b[A\x1b[BAB.PAR"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalSession run;
    ASSERT_EQ("", run.problem());
    std::vector<Answer> answers = {"no", ""};
    answers.insert(answers.end(), c.atTheQuestion.begin(),
                   c.atTheQuestion.end());
    run.start(answers, kUtf8);
    ASSERT_TRUE(run.ends()) << run.screen();
    EXPECT_TRUE(run.exitedWith(2)) << run.screen();
    EXPECT_TRUE(run.shown("\r\nFile not found\r\n"
                          "l9static: cannot open AB.PAR: No such file or "
                          "directory\r\n"))
        << ::testing::PrintToString(run.screenAfter("'SPLD4.PAR'"));
    EXPECT_EQ("", run.modeChange());
  }
}

// Tab at the file questions completes the names of the files in the
// folder that end in .PAR at the first and in .DAT at the second.
TEST_F(TerminalRun, TabCompletesTheFileNames) {
  TerminalSession run;
  ASSERT_EQ("", run.problem());
  // ZETA.DAT begins like ZETA.PAR: were it offered at the first question,
  // Tab could complete no further than "ZETA.".
  run.put("ZETA.PAR", readFile(examplesFolder() + "/SPLD4.PAR"));
  run.put("ZETA.DAT", "POROSITY\r\n");
  run.start({"no", "", "Z\t", "Z\t", ""}, kUtf8);
  ASSERT_TRUE(run.ends()) << run.screen();
  EXPECT_TRUE(run.shown("<CR> TO READ FROM THE DEFAULT FILE 'ZETA.DAT'"))
      << run.screen();
  // The data file ends after its first item.
  EXPECT_TRUE(run.shown("l9static: ZETA.DAT")) << run.screen();
  EXPECT_TRUE(run.exitedWith(2)) << run.screen();
  EXPECT_EQ("", run.modeChange());
}

// Ctrl-D on an empty line ends the input, Ctrl-C the program, and an
// over-long paste the run, as without the editor; the mode is the user's
// in every case.
TEST_F(TerminalRun, CtrlDCtrlCAndALongPasteWithTheEditor) {
  {
    TerminalSession run;
    ASSERT_EQ("", run.problem());
    run.start({"no", "", "\x04"}, kUtf8);
    ASSERT_TRUE(run.ends()) << run.screen();
    EXPECT_TRUE(run.exitedWith(2)) << run.screen();
    EXPECT_TRUE(run.shown(" NO MORE INPUT: THE QUESTION WAS NOT ANSWERED"))
        << run.screen();
    EXPECT_EQ("", run.modeChange());
  }
  {
    TerminalSession run;
    ASSERT_EQ("", run.problem());
    run.start({"no", "", "AB\x03"}, kUtf8);
    ASSERT_TRUE(run.ends()) << run.screen();
    EXPECT_TRUE(run.killedBy(SIGINT)) << run.screen();
    EXPECT_EQ("", run.modeChange());
  }
  {
    // A paste longer than an answer may be is not read to its end.
    TerminalSession run;
    ASSERT_EQ("", run.problem());
    run.start({"no", "", std::string(70000, 'A')}, kUtf8);
    ASSERT_TRUE(run.ends()) << run.screenAfter("'SPLD4.PAR'").substr(0, 200);
    EXPECT_TRUE(run.exitedWith(2));
    EXPECT_TRUE(
        run.shown("\r\n NO MORE INPUT: THE QUESTION WAS NOT ANSWERED\r\n"
                  "l9static: an answer longer than 65536 characters was not "
                  "read\r\n"));
    EXPECT_EQ("", run.modeChange());
  }
}

// A name with a letter outside ASCII: the editor takes it as one character
// in a UTF-8 locale (Left six times stands before the X, Backspace takes
// the X); in the C locale the plain reader passes the bytes through.
TEST_F(TerminalRun, ANonAsciiAnswer) {
  const struct {
    const char* locale;
    const char* keys;
  } cases[] = {
      {"C.UTF-8",
       "PRX\xc3\x9c" "F.PAR\x1b[D\x1b[D\x1b[D\x1b[D\x1b[D\x1b[D\x7f"},
      {"C.UTF-8", "PR\xc3\x9c" "F.PAR"},
      {"C", "PR\xc3\x9c" "F.PAR"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.keys);
    TerminalSession run;
    ASSERT_EQ("", run.problem());
    run.start({"no", "", c.keys}, {std::string("LANG=") + c.locale});
    ASSERT_TRUE(run.ends()) << run.screen();
    EXPECT_TRUE(run.exitedWith(2)) << run.screen();
    EXPECT_TRUE(run.shown("l9static: cannot open PR\xc3\x9c"
                          "F.PAR: No such file or directory\r\n"))
        << run.screen();
    EXPECT_EQ("", run.modeChange());
  }
}

// The line being typed is shown again after a new window size and after
// Ctrl-Z and fg, and the editor goes on with it.
TEST_F(TerminalRun, TheEditedLineIsShownAgain) {
  for (bool stop : {false, true}) {
    SCOPED_TRACE(stop ? "Ctrl-Z and fg" : "a new window size");
    TerminalSession run;
    ASSERT_EQ("", run.problem());
    if (stop)
      run.startInShell({"no", "", kTypedAhead}, kUtf8);
    else
      run.start({"no", "", kTypedAhead}, kUtf8);
    ASSERT_TRUE(run.prompted(3)) << run.screen();
    ASSERT_TRUE(run.editorReads()) << run.screen();
    run.type("AB");
    ASSERT_TRUE(run.shownAfterMark("? AB")) << run.screen();
    if (stop) {
      run.mark();
      run.type("\x1a");
      ASSERT_TRUE(run.shownAfterMark("Stopped")) << run.screenAfterMark();
      EXPECT_EQ("", run.modeChange());
      run.mark();
      run.type("fg\r");
      ASSERT_TRUE(run.editorReads()) << run.screenAfterMark();
    } else {
      run.mark();
      run.resize(25, 100);
    }
    ASSERT_TRUE(run.shownAfterMark("? AB")) << run.screenAfterMark();
    run.type(".PAR\r");
    ASSERT_TRUE(run.shownAfterMark("l9static: cannot open AB.PAR"))
        << run.screenAfterMark();
    if (stop) {
      ASSERT_TRUE(run.shownAfterMark(TerminalSession::kShellPrompt))
          << run.screenAfterMark();
      EXPECT_EQ("", run.modeChange());
      run.type("exit\r");
    }
    ASSERT_TRUE(run.ends()) << run.screen();
    EXPECT_EQ("", run.modeChange());
  }
}

}  // namespace
