#include "platform/posix_console.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/control_characters.h"
#include "platform/locale_charset.h"

namespace {

// What the signal handler puts back. Only async-signal-safe calls use them.
struct termios savedMode;
volatile sig_atomic_t haveSavedMode = 0;
std::atomic<const char*> restoreSequence{nullptr};

void restoreTerminal() {
  const char* sequence = restoreSequence.load();
  if (sequence != nullptr) {
    ssize_t ignored = ::write(STDOUT_FILENO, sequence, std::strlen(sequence));
    (void)ignored;
  }
  if (haveSavedMode) tcsetattr(STDIN_FILENO, TCSANOW, &savedMode);
}

void onFatalSignal(int sig) {
  restoreTerminal();
  signal(sig, SIG_DFL);
  raise(sig);
}

// Key mode: one key at a time, no echo, signals kept (Ctrl-C must still end
// the program, so cfmakeraw is not used).
bool enterKeyMode() {
  if (!haveSavedMode) return false;
  struct termios mode = savedMode;
  mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  return tcsetattr(STDIN_FILENO, TCSANOW, &mode) == 0;
}

void leaveKeyMode() {
  if (haveSavedMode) tcsetattr(STDIN_FILENO, TCSANOW, &savedMode);
}

// The alternate screen with the cursor hidden, and the way back, which the
// signal handler also sends when the program ends on that screen.
constexpr char kEnterAlternateScreen[] = "\x1b[?1049h\x1b[?25l\x1b[H\x1b[2J";
constexpr char kLeaveAlternateScreen[] = "\x1b[?25h\x1b[?1049l";

// Reads one byte within the time given (-1: no limit); false when none came
// or the terminal has gone.
bool readByte(unsigned char& byte, int timeoutMilliseconds) {
  struct pollfd input {};
  input.fd = STDIN_FILENO;
  input.events = POLLIN;
  int ready;
  do {
    ready = poll(&input, 1, timeoutMilliseconds);
  } while (ready < 0 && errno == EINTR);
  if (ready <= 0) return false;
  ssize_t n;
  do {
    n = ::read(STDIN_FILENO, &byte, 1);
  } while (n < 0 && errno == EINTR);
  return n == 1;
}

// A terminal sends the bytes of one key together; this bounds the wait for
// the next of them, so that Esc alone is not kept waiting for long.
constexpr int kRestOfKeyMilliseconds = 50;

// Takes one key press: its first byte and the rest of what the terminal
// sends for that key (an escape sequence for a cursor or function key, the
// bytes of one UTF-8 character). Whatever is typed after the key stays for
// the next reader: a pause must not swallow an answer typed ahead.
void takeOneKey(int timeoutMilliseconds) {
  unsigned char first = 0;
  if (!readByte(first, timeoutMilliseconds)) return;
  unsigned char next = 0;
  if (first == 0x1b) {
    // Esc alone; Esc and one character (Alt with a key); Esc O and one
    // character; or Esc [, parameter and intermediate bytes, and a final
    // byte, where the Linux console sends "[[" and a letter for F1 to F5.
    if (!readByte(next, kRestOfKeyMilliseconds)) return;
    if (next == 'O') {
      readByte(next, kRestOfKeyMilliseconds);
      return;
    }
    if (next != '[' || !readByte(next, kRestOfKeyMilliseconds)) return;
    if (next == '[') {
      readByte(next, kRestOfKeyMilliseconds);
      return;
    }
    for (int n = 0; n < 32 && next >= 0x20 && next <= 0x3f; ++n)
      if (!readByte(next, kRestOfKeyMilliseconds)) return;
    return;
  }
  int continuations = 0;
  if (first >= 0xc2 && first <= 0xdf) continuations = 1;
  if (first >= 0xe0 && first <= 0xef) continuations = 2;
  if (first >= 0xf0 && first <= 0xf4) continuations = 3;
  while (continuations-- > 0 && readByte(next, kRestOfKeyMilliseconds)) {
  }
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Opens /dev/null on a standard stream that is closed; true when it was.
bool openWhenClosed(int fd) {
  if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) return false;
  int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
  if (opened >= 0 && opened != fd) {
    dup2(opened, fd);
    close(opened);
  }
  return true;
}

}  // namespace

PosixConsole::PosixConsole() {
  openWhenClosed(STDIN_FILENO);
  if (openWhenClosed(STDOUT_FILENO)) closedOutputError_ = EBADF;
  openWhenClosed(STDERR_FILENO);
  inputIsTerminal_ = isatty(STDIN_FILENO) == 1;
  outputIsTerminal_ = isatty(STDOUT_FILENO) == 1;
  outputIsUtf8_ = charsetIsUtf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"),
                                std::getenv("LANG"));
  if (inputIsTerminal_ && tcgetattr(STDIN_FILENO, &savedMode) == 0)
    haveSavedMode = 1;
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    // A signal ignored at start (nohup, a background job) stays ignored.
    struct sigaction before {};
    if (sigaction(sig, nullptr, &before) == 0 && before.sa_handler == SIG_IGN)
      continue;
    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
  }
  // Beyond a file-size limit a write fails (EFBIG) and is reported like any
  // failed write, instead of the signal ending the program.
  signal(SIGXFSZ, SIG_IGN);
}

PosixConsole::~PosixConsole() {
  flushOutput();
  restoreTerminal();
  restoreSequence.store(nullptr);
}

void PosixConsole::setRestoreSequence(const char* sequence) {
  restoreSequence.store(sequence != nullptr && *sequence != '\0' ? sequence
                                                                 : nullptr);
}

void PosixConsole::write(std::string_view text) {
  if (outputIsTerminal_) {
    writeBytes(withControlsAsQuestionMarks(text, true));
    return;
  }
  writeBytes(text);
}

// The console keeps its own buffer rather than stdio's: stdio drops what
// it held when a signal interrupts its write, and the output must arrive
// whole or be reported.
void PosixConsole::writeBytes(std::string_view bytes) {
  if (closedOutputError_ != 0) noteOutputFailure(closedOutputError_);
  if (outputFailed_) return;
  pending_.append(bytes);
  if (pending_.size() >= kOutputBufferSize) flushOutput();
}

void PosixConsole::flushOutput() {
  if (closedOutputError_ != 0) noteOutputFailure(closedOutputError_);
  size_t done = 0;
  while (!outputFailed_ && done < pending_.size()) {
    ssize_t n = ::write(STDOUT_FILENO, pending_.data() + done,
                        pending_.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // An output that another program made non-blocking: wait for room.
      struct pollfd output {};
      output.fd = STDOUT_FILENO;
      output.events = POLLOUT;
      poll(&output, 1, -1);
    } else {
      noteOutputFailure(n < 0 ? errno : EIO);
      break;
    }
  }
  pending_.clear();
}

void PosixConsole::noteOutputFailure(int error) {
  // A reader that went away ends the program with SIGPIPE; where that
  // signal is ignored, nobody reads the output any more, which is no
  // failure of the run.
  if (error == EPIPE) {
    pending_.clear();
    return;
  }
  if (outputFailed_) return;
  outputFailed_ = true;
  std::fprintf(stderr, "l9static: cannot write the console output: %s\n",
               std::strerror(error));
  std::fflush(stderr);
}

bool PosixConsole::finishOutput() {
  flushOutput();
  return !outputFailed_;
}

void PosixConsole::writeError(std::string_view line) {
  flushOutput();
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

void PosixConsole::clearScreen() {
  if (outputIsTerminal_) writeBytes("\x1b[H\x1b[2J");
}

void PosixConsole::enterGraphicsScreen() {
  if (!outputIsTerminal_ || onGraphicsScreen_) return;
  setRestoreSequence(kLeaveAlternateScreen);
  writeBytes(kEnterAlternateScreen);
  onGraphicsScreen_ = true;
}

void PosixConsole::leaveGraphicsScreen() {
  if (!onGraphicsScreen_) return;
  writeBytes(kLeaveAlternateScreen);
  flushOutput();
  setRestoreSequence(nullptr);
  onGraphicsScreen_ = false;
}

void PosixConsole::moveCursor(int row, int column) {
  if (!outputIsTerminal_) return;
  writeBytes("\x1b[" + std::to_string(row) + ";" + std::to_string(column) +
             "H");
}

bool PosixConsole::fillBuffer() {
  if (inputEnded_) return false;
  char chunk[4096];
  for (;;) {
    ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (n > 0) {
      buffer_.append(chunk, static_cast<size_t>(n));
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    inputEnded_ = true;
    return false;
  }
}

size_t PosixConsole::lineEnd() {
  const void* found = std::memchr(buffer_.data() + scanned_, '\n',
                                  buffer_.size() - scanned_);
  if (found == nullptr) {
    scanned_ = buffer_.size();
    return std::string::npos;
  }
  return static_cast<size_t>(static_cast<const char*>(found) -
                             buffer_.data());
}

void PosixConsole::consume(size_t count) {
  buffer_.erase(0, count);
  scanned_ = 0;
}

std::optional<std::string> PosixConsole::readLine() {
  flushOutput();
  if (answerTooLong_) return std::nullopt;
  // The longest answer with a CR before its line feed.
  constexpr size_t kMostHeld = kMaxAnswerLength + 1;
  size_t end;
  while ((end = lineEnd()) == std::string::npos &&
         buffer_.size() <= kMostHeld && fillBuffer()) {
  }
  if (buffer_.empty() && inputEnded_) return std::nullopt;
  std::string line;
  if (end == std::string::npos) {
    line = buffer_.substr(0, std::min(buffer_.size(), kMostHeld + 1));
    consume(buffer_.size());
  } else {
    line = buffer_.substr(0, end);
    consume(end + 1);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > kMaxAnswerLength) {
    // The rest of such a line is not read: the run ends here.
    answerTooLong_ = true;
    inputEnded_ = true;
    buffer_.clear();
    buffer_.shrink_to_fit();
    scanned_ = 0;
    return std::nullopt;
  }
  if (!inputIsTerminal_) {
    write(line);
    write("\n");
  }
  return line;
}

void PosixConsole::takeKey(int timeoutMilliseconds) {
  flushOutput();
  if (!enterKeyMode()) return;
  takeOneKey(timeoutMilliseconds);
  leaveKeyMode();
}

void PosixConsole::pause(int seconds) {
  if (!inputIsTerminal_ || seconds <= 0) return;
  takeKey(seconds * 1000);
}

void PosixConsole::waitForKey() {
  if (inputIsTerminal_) {
    takeKey(-1);
    return;
  }
  flushOutput();
  // Only whether the next line is blank matters, so the look ends at its
  // first other character. A blank line longer than an answer may be is
  // left for the next answer, which refuses it.
  size_t at = 0;
  for (;;) {
    while (at < buffer_.size() && buffer_[at] != '\n') {
      if (!isBlank(buffer_[at])) return;
      ++at;
    }
    if (at < buffer_.size()) {
      consume(at + 1);
      return;
    }
    if (at > kMaxAnswerLength + 1 || !fillBuffer()) break;
  }
  if (inputEnded_) consume(buffer_.size());
}
