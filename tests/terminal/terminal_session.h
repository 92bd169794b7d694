#ifndef L9STATIC_TESTS_TERMINAL_TERMINAL_SESSION_H_
#define L9STATIC_TESTS_TERMINAL_TERMINAL_SESSION_H_

// The built program run on a pseudo-terminal, as a user at a terminal runs
// it, for the tests that show what only a terminal shows.
//
// The session plays the user. It answers each prompt "? " from a list, and
// it presses the space bar whenever the program waits for a key, which it
// sees in the terminal's mode: the program turns line input off for a key.
// A blank that comes too late for its pause lands in the next answer line,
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

#include "support/test_files.h"

extern char** environ;


using SteadyClock = std::chrono::steady_clock;

inline const std::string kProgram = L9STATIC_PROGRAM;

// No step of a run takes more than a fraction of a second once its pause is
// ended; a wait of the test gives up after this, and the run is killed.
inline constexpr double kBound = 10.0;

// A whole run writes some 20 KB to the screen; far more is a fault.
inline constexpr size_t kScreenLimit = 8 << 20;

// The expected files of a whole-run case.
inline std::string caseExpectations(const std::string& name) {
  const std::string here = __FILE__;
  return here.substr(0, here.rfind("/tests/")) + "/tests/whole_run/cases/" +
         name + "/expected/";
}

inline double secondsSince(SteadyClock::time_point start) {
  return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

// The parts of a terminal mode that differ, named, so that a failure says
// what the run left behind.
inline std::string modeChanges(const termios& before,
                               const termios& after) {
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
inline char processState(pid_t pid) {
  const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
  const size_t name = stat.rfind(')');
  return name == std::string::npos || name + 2 >= stat.size() ? '?'
                                                               : stat[name + 2];
}

// Whether the locale that these environment entries set has UTF-8 as its
// character set: LC_ALL first, then LC_CTYPE, then LANG, as the C library
// reads them.
inline bool namesUtf8(const std::vector<std::string>& locale) {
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
inline const std::vector<std::string> kUtf8 = {"LANG=C.UTF-8"};

// An answer typed at a prompt; no answer where it was typed ahead.
using Answer = std::optional<std::string>;
inline const Answer kTypedAhead = std::nullopt;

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
    for (const std::string& name : exampleInputs())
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
    editorExpected_ = namesUtf8(locale) && !terminalType_.empty() &&
                      terminalType_ != "dumb" && terminalType_ != "unknown";
    if (!terminalType_.empty()) settings.push_back("TERM=" + terminalType_);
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

  // The TERM of the runs started from now on; "" leaves TERM unset.
  void setTerminalType(const std::string& type) { terminalType_ = type; }

  // The program run in the session's folder with the answers, one a line,
  // on standard input from a file and its standard output into a file, as a
  // pipe gives them, in the locale LANG=C; what it wrote there.
  std::string pipedRun(const std::vector<std::string>& answers) {
    std::string lines;
    for (const std::string& answer : answers) lines += answer + "\n";
    put(".answers", lines);
    const pid_t child = fork();
    if (child < 0) {
      ADD_FAILURE() << "fork: " << std::strerror(errno);
      return "";
    }
    if (child == 0) {
      if (chdir(work_.c_str()) != 0) _exit(127);
      const int in = open(".answers", O_RDONLY);
      const int out = open(".transcript", O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int none = open("/dev/null", O_WRONLY);
      if (in < 0 || out < 0 || none < 0) _exit(127);
      dup2(in, STDIN_FILENO);
      dup2(out, STDOUT_FILENO);
      dup2(none, STDERR_FILENO);
      setsid();
      char* argv[] = {const_cast<char*>(kProgram.c_str()), nullptr};
      char* environment[] = {const_cast<char*>("LANG=C"),
                             const_cast<char*>("TZ=UTC"),
                             const_cast<char*>("SOURCE_DATE_EPOCH=866383530"),
                             nullptr};
      execve(argv[0], argv, environment);
      _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return readFile(work_ + "/.transcript");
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
  std::string terminalType_ = "xterm-256color";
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

#endif  // L9STATIC_TESTS_TERMINAL_TERMINAL_SESSION_H_
