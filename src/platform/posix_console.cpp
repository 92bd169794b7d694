#include "platform/posix_console.h"

#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/control_characters.h"
#include "platform/locale_charset.h"
#include "platform/standard_streams.h"
#include "platform/terminal_screen.h"
#include "platform/terminal_signals.h"

namespace {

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

// The line editor reads UTF-8; it is taken where the locale's character
// set is UTF-8, with the character type set from the environment (and
// nothing else: numbers keep the C locale's form). Elsewhere the locale
// stays as it was and the plain reader passes every byte through.
bool takeUtf8CharacterType(bool environmentSaysUtf8) {
  if (setlocale(LC_CTYPE, "") != nullptr &&
      std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0)
    return true;
  // A UTF-8 locale named in the environment but not installed.
  if (environmentSaysUtf8 && setlocale(LC_CTYPE, "C.UTF-8") != nullptr &&
      std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0)
    return true;
  setlocale(LC_CTYPE, "C");
  return false;
}

// A terminal that takes cursor and screen sequences: one that names its
// kind, and not as "dumb" (or "unknown", as some systems name a terminal they
// know nothing of). Any other can only show lines of text, as a pipe takes
// them.
bool terminalHasCursorControl() {
  const char* name = std::getenv("TERM");
  return name != nullptr && *name != '\0' && std::strcmp(name, "dumb") != 0 &&
         std::strcmp(name, "unknown") != 0;
}

// What a line editor takes as its prompt: a short line of printable ASCII,
// as "? " is.
bool usableAsPrompt(const std::string& text) {
  if (text.size() > 40) return false;
  for (char c : text)
    if (c < 0x20 || c > 0x7e) return false;
  return true;
}

}  // namespace

PosixConsole::PosixConsole()
    : answers_([](std::string& into) { return readInput(into); }) {
  openWhenClosed(STDIN_FILENO);
  if (openWhenClosed(STDOUT_FILENO)) closedOutputError_ = EBADF;
  openWhenClosed(STDERR_FILENO);
  inputIsTerminal_ = isatty(STDIN_FILENO) == 1;
  outputIsTerminal_ = isatty(STDOUT_FILENO) == 1;
  screenControl_ = outputIsTerminal_ && terminalHasCursorControl();
  outputIsUtf8_ = charsetIsUtf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"),
                                std::getenv("LANG"));
  if (inputIsTerminal_) keepTerminalMode();
  installTerminalSignalHandlers(inputIsTerminal_ || outputIsTerminal_);
  // Beyond a file-size limit a write fails (EFBIG) and is reported like any
  // failed write, instead of the signal ending the program.
  signal(SIGXFSZ, SIG_IGN);
  if (inputIsTerminal_ && screenControl_ && LineEditor::available() &&
      takeUtf8CharacterType(outputIsUtf8_))
    editor_ = std::make_unique<LineEditor>(editorByte, this, kMaxAnswerLength);
}

PosixConsole::~PosixConsole() {
  flushOutput();
  restoreTerminal();
  setTerminalRestoreSequence(nullptr);
  removeScreenSignalHandlers();
}

void PosixConsole::setRestoreSequence(const char* sequence) {
  setTerminalRestoreSequence(sequence);
}

void PosixConsole::write(std::string_view text) {
  // The common case apart, the output a pipe or a file takes: a run writes
  // hundreds of short pieces, and most of them go straight to the buffer.
  if (editor_ || outputIsTerminal_ || closedOutputError_ != 0 ||
      outputFailed_ || text.empty() ||
      pendingSize_ + text.size() >= kOutputBufferSize)
    return writeWithCare(text);
  char* end = pending_.data() + pendingSize_;
  pendingSize_ += text.size();
  std::memcpy(end, text.data(), text.size());  // last: the call ends in it
}

void PosixConsole::writeWithCare(std::string_view text) {
  if (editor_) {
    const size_t end = text.rfind('\n');
    if (end == std::string_view::npos)
      pendingLine_.append(text.substr(0, 64));
    else
      pendingLine_.assign(text.substr(end + 1, 64));
  }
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
  if (outputFailed_ || bytes.empty()) return;
  const size_t size = pendingSize_ + bytes.size();
  if (size > pending_.size()) pending_.resize(size);
  std::memcpy(pending_.data() + pendingSize_, bytes.data(), bytes.size());
  pendingSize_ = size;
  if (pendingSize_ >= kOutputBufferSize) flushOutput();
}

void PosixConsole::flushOutput() {
  if (closedOutputError_ != 0) noteOutputFailure(closedOutputError_);
  size_t done = 0;
  while (!outputFailed_ && done < pendingSize_) {
    ssize_t n =
        ::write(STDOUT_FILENO, pending_.data() + done, pendingSize_ - done);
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
  pendingSize_ = 0;
}

void PosixConsole::noteOutputFailure(int error) {
  // A reader that went away ends the program with SIGPIPE; where that
  // signal is ignored, nobody reads the output any more, which is no
  // failure of the run.
  if (error == EPIPE) {
    pendingSize_ = 0;
    return;
  }
  if (outputFailed_) return;
  outputFailed_ = true;
  reportOutputFailure(error);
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
  if (screenControl_) writeBytes(kClearScreen);
}

void PosixConsole::enterGraphicsScreen() {
  if (!screenControl_ || onGraphicsScreen_) return;
  setRestoreSequence(kLeaveAlternateScreen);
  writeBytes(kEnterAlternateScreen);
  onGraphicsScreen_ = true;
}

void PosixConsole::leaveGraphicsScreen() {
  graphics_.rows.clear();
  if (!onGraphicsScreen_) return;
  writeBytes(kLeaveAlternateScreen);
  flushOutput();
  setRestoreSequence(nullptr);
  onGraphicsScreen_ = false;
}

void PosixConsole::moveCursor(int row, int column) {
  if (!screenControl_) return;
  writeBytes(cursorTo(row, column));
}

void PosixConsole::showGraphicsScreen(const std::vector<std::string>& rows,
                                      int cursorRow, int cursorColumn) {
  if (!screenControl_) return;
  graphics_ = {rows, cursorRow, cursorColumn};
  drawGraphicsScreen();
}

// The screen kept, in the window's size as the terminal gives it.
void PosixConsole::drawGraphicsScreen() {
  if (graphics_.rows.empty()) return;
  struct winsize size {};
  const bool known = ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 &&
                     size.ws_col > 0 && size.ws_row > 0;
  ::drawGraphicsScreen(
      graphics_, known, size.ws_col, size.ws_row,
      [this](std::string_view bytes) { writeBytes(bytes); },
      [this](std::string_view text) { write(text); });
  flushOutput();
}

// What a stop, a continue or a new window size asks of the screen. While
// the editor reads, it shows its line again; in a wait, after a stop the
// key mode and the alternate screen are taken again, and the graphics
// screen is drawn again after either.
void PosixConsole::answerScreenSignals() {
  const ScreenSignals signals = takeScreenSignals();
  const bool wasContinued = signals.continued;
  const bool wasResized = signals.resized;
  if (editing_) {
    if (wasResized) editor_->resize();
    if (wasResized || wasContinued) editorRedraw_ = true;
    return;
  }
  if (wasContinued) {
    if (inKeyWait_) enterKeyMode();
    if (onGraphicsScreen_) writeBytes(kEnterAlternateScreen);
  }
  if ((wasContinued || wasResized) && onGraphicsScreen_) drawGraphicsScreen();
  flushOutput();
}

bool PosixConsole::awaitInput(int timeoutMilliseconds) {
  using Clock = std::chrono::steady_clock;
  Clock::time_point deadline =
      Clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
  long long stopped = nanosecondsStopped();
  for (;;) {
    answerScreenSignals();
    if (endingSignal() != 0) return false;
    // Time spent stopped does not count.
    const long long stoppedNow = nanosecondsStopped();
    deadline += std::chrono::nanoseconds(stoppedNow - stopped);
    stopped = stoppedNow;
    // The editor shows its line again before it reads on.
    if (editorRedraw_) return true;
    int wait = -1;
    if (timeoutMilliseconds >= 0) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - Clock::now());
      wait = static_cast<int>(std::max<long long>(0, left.count()));
    }
    struct pollfd inputs[2] {};
    inputs[0].fd = STDIN_FILENO;
    inputs[0].events = POLLIN;
    inputs[1].fd = screenSignalDescriptor();
    inputs[1].events = POLLIN;
    const int ready = poll(inputs, inputs[1].fd >= 0 ? 2 : 1, wait);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    if (inputs[0].revents != 0) return true;
  }
}

int PosixConsole::editorByte(void* console) {
  return static_cast<PosixConsole*>(console)->nextEditorByte();
}

int PosixConsole::nextEditorByte() {
  for (;;) {
    if (!awaitInput(-1)) return -1;
    if (editorRedraw_) {
      editorRedraw_ = false;
      return LineEditor::kRedraw;
    }
    unsigned char byte = 0;
    const ssize_t n = ::read(STDIN_FILENO, &byte, 1);
    if (n == 1) return byte;
    if (n < 0 && errno == EINTR) continue;
    return -1;
  }
}

std::optional<std::string> PosixConsole::readEdited(
    const FileNameQuestion* question) {
  if (answers_.ended() || answers_.tooLong()) return std::nullopt;
  // The editor draws the prompt again from the start of the line.
  std::string prompt;
  if (usableAsPrompt(pendingLine_)) {
    prompt = pendingLine_;
    if (!prompt.empty()) writeBytes("\r");
  }
  flushOutput();
  editing_ = true;
  std::optional<std::string> line = editor_->readLine(prompt, question);
  editing_ = false;
  pendingLine_.clear();
  if (!line) answers_.end(editor_->lineWasTooLong());
  return line;
}

std::optional<std::string> PosixConsole::readFileName(
    const FileNameQuestion& question) {
  if (endingSignal() != 0) return std::nullopt;
  if (editor_) return readEdited(&question);
  return readLine();
}

bool PosixConsole::readInput(std::string& into) {
  char chunk[4096];
  for (;;) {
    // The wait for input ends with a signal that ends the program.
    struct pollfd inputs[2] {};
    inputs[0].fd = STDIN_FILENO;
    inputs[0].events = POLLIN;
    inputs[1].fd = screenSignalDescriptor();
    inputs[1].events = POLLIN;
    if (endingSignal() != 0) return false;
    if (poll(inputs, inputs[1].fd >= 0 ? 2 : 1, -1) < 0 && errno == EINTR)
      continue;
    if (inputs[0].revents == 0) {
      // Another signal's wake-up: its flags stay for the screen.
      char drained[64];
      if (inputs[1].revents != 0)
        while (::read(inputs[1].fd, drained, sizeof drained) > 0) {
        }
      continue;
    }
    ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (n > 0) {
      into.append(chunk, static_cast<size_t>(n));
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    return false;
  }
}

std::optional<std::string> PosixConsole::readLine() {
  if (endingSignal() != 0) return std::nullopt;
  if (editor_) return readEdited(nullptr);
  flushOutput();
  std::optional<std::string> line = answers_.takeLine();
  if (!line) return std::nullopt;
  if (!inputIsTerminal_) {
    write(*line);
    write("\n");
  }
  return line;
}

void PosixConsole::takeKey(int timeoutMilliseconds) {
  flushOutput();
  if (!enterKeyMode()) return;
  inKeyWait_ = true;
  if (awaitInput(timeoutMilliseconds)) takeOneKey(0);
  inKeyWait_ = false;
  leaveKeyMode();
}

void PosixConsole::pause(int seconds) {
  if (!inputIsTerminal_ || seconds <= 0) return;
  takeKey(seconds * 1000);
}

std::optional<Console::Interruption> PosixConsole::interruption() const {
  const int sig = endingSignal();
  if (sig == 0) return std::nullopt;
  return Interruption{signalName(sig), 128 + sig};
}

void PosixConsole::endIfInterrupted() {
  const int sig = endingSignal();
  if (sig == 0) return;
  flushOutput();
  std::fflush(stderr);
  endBySignal(sig);
}

void PosixConsole::waitForKey() {
  if (inputIsTerminal_) {
    takeKey(-1);
    return;
  }
  flushOutput();
  answers_.skipBlankLine();
}
