#include "platform/windows_console.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/control_characters.h"
#include "platform/locale_charset.h"
#include "platform/terminal_screen.h"
#include "platform/windows_text.h"

namespace {

// What the control handler puts back. It runs on a thread of its own while
// the program may be anywhere, so it touches only these.
std::atomic<HANDLE> consoleInput{nullptr};
std::atomic<HANDLE> consoleOutput{nullptr};
std::atomic<bool> haveInputMode{false};
std::atomic<bool> haveOutputMode{false};
DWORD savedInputMode = 0;
DWORD savedOutputMode = 0;
std::atomic<const char*> restoreSequence{nullptr};

void restoreConsole() {
  HANDLE output = consoleOutput.load();
  const char* sequence = restoreSequence.exchange(nullptr);
  if (sequence != nullptr && output != nullptr) {
    DWORD written = 0;
    WriteConsoleA(output, sequence, static_cast<DWORD>(std::strlen(sequence)),
                  &written, nullptr);
  }
  if (haveOutputMode.load()) SetConsoleMode(output, savedOutputMode);
  if (haveInputMode.load()) SetConsoleMode(consoleInput.load(), savedInputMode);
}

// The console event that asked the program to end (Ctrl-C, Ctrl-Break,
// the window closed, logging off), and the event object that wakes a wait
// when it comes.
constexpr DWORD kNoEvent = 0xffffffff;
std::atomic<DWORD> endingEvent{kNoEvent};
std::atomic<HANDLE> wakeEvent{nullptr};

// The handler runs on a thread of its own. The first event is noted and
// wakes the wait; the program then saves its results and ends itself (see
// endIfInterrupted). A second one puts the console back and ends the
// program at once, with the status Windows gives a program that Ctrl-C
// ended (STATUS_CONTROL_C_EXIT), said here because not every console host
// does. After the window was closed the system ends the program once the
// handler returns, and at the latest some seconds after the event: the
// handler waits meanwhile, for the program to end itself.
BOOL WINAPI onConsoleEvent(DWORD event) {
  DWORD none = kNoEvent;
  if (!endingEvent.compare_exchange_strong(none, event)) {
    restoreConsole();
    ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
  }
  HANDLE wake = wakeEvent.load();
  if (wake != nullptr) SetEvent(wake);
  // A read in the console's line mode that Ctrl-C does not break off (so
  // Wine's console) ends at an Enter key put into the input.
  HANDLE input = consoleInput.load();
  if (input != nullptr) {
    INPUT_RECORD enter[2] {};
    for (int k = 0; k < 2; ++k) {
      enter[k].EventType = KEY_EVENT;
      enter[k].Event.KeyEvent.bKeyDown = k == 0;
      enter[k].Event.KeyEvent.wRepeatCount = 1;
      enter[k].Event.KeyEvent.wVirtualKeyCode = VK_RETURN;
      enter[k].Event.KeyEvent.uChar.UnicodeChar = L'\r';
    }
    DWORD written = 0;
    WriteConsoleInputW(input, enter, 2, &written);
  }
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
  Sleep(10000);
  return FALSE;
}

bool interrupted() { return endingEvent.load() != kNoEvent; }

// A console read that failed or was broken off may be the work of an event
// whose handler has not run yet: it is given a moment to.
bool interruptedAfterFailedRead() {
  HANDLE wake = wakeEvent.load();
  if (wake != nullptr) WaitForSingleObject(wake, 500);
  return interrupted();
}

// Keys as escape sequences instead of key events, which some terminals set
// for their programs: a cursor key would then be several events, of which a
// key wait takes only the first. The program reads key events.
constexpr DWORD kVirtualTerminalInput = ENABLE_VIRTUAL_TERMINAL_INPUT;

// Output is gathered and written in pieces of about this size.
constexpr size_t kOutputPiece = 16384;

bool isUsable(HANDLE handle) {
  return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

bool isConsole(HANDLE handle, DWORD& mode) {
  return isUsable(handle) && GetConsoleMode(handle, &mode) != 0;
}

// Why output could not be written, as the C library and Linux word it;
// empty for a pipe whose reader has gone, which is no failure of the run.
std::string outputFailureReason(DWORD error) {
  switch (error) {
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
      return "";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return std::strerror(ENOSPC);
    case ERROR_INVALID_HANDLE:
      return std::strerror(EBADF);
    case ERROR_ACCESS_DENIED:
      return std::strerror(EACCES);
    default:
      return std::strerror(EIO);
  }
}

// Keys that send nothing on a terminal either: a key wait goes on.
bool isModifierKey(WORD key) {
  switch (key) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
      return true;
    default:
      return false;
  }
}

}  // namespace

WindowsConsole::WindowsConsole()
    : answers_([this](std::string& into) { return readInput(into); }) {
  useBinaryStandardStreams();
  input_ = GetStdHandle(STD_INPUT_HANDLE);
  output_ = GetStdHandle(STD_OUTPUT_HANDLE);
  error_ = GetStdHandle(STD_ERROR_HANDLE);

  DWORD mode = 0;
  inputIsConsole_ = isConsole(input_, mode);
  if (inputIsConsole_) {
    savedInputMode = mode;
    consoleInput.store(input_);
    haveInputMode.store(true);
  }
  outputIsConsole_ = isConsole(output_, mode);
  if (outputIsConsole_) {
    savedOutputMode = mode;
    consoleOutput.store(output_);
    haveOutputMode.store(true);
    outputIsTerminal_ =
        SetConsoleMode(output_, mode | ENABLE_PROCESSED_OUTPUT |
                                    ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
  }
  errorIsConsole_ = isConsole(error_, mode);
  // Braille cells need a font that has them: Windows Terminal finds one;
  // the classic console window's fonts do not, so it gets the ASCII plot
  // unless the locale variables ask for UTF-8.
  outputIsUtf8_ =
      (outputIsConsole_ && std::getenv("WT_SESSION") != nullptr) ||
      charsetIsUtf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"),
                    std::getenv("LANG"));
  if (inputIsConsole_ || outputIsConsole_) {
    if (wakeEvent.load() == nullptr)
      wakeEvent.store(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
  }
}

WindowsConsole::~WindowsConsole() {
  flushOutput();
  std::fflush(stdout);
  restoreConsole();
  if (inputIsConsole_ || outputIsConsole_)
    SetConsoleCtrlHandler(onConsoleEvent, FALSE);
  haveInputMode.store(false);
  haveOutputMode.store(false);
}

void WindowsConsole::write(std::string_view text) {
  if (outputIsConsole_) {
    writeBytes(withControlsAsQuestionMarks(text, true));
    return;
  }
  writeBytes(text);
}

void WindowsConsole::writeBytes(std::string_view bytes) {
  if (outputFailed_) return;
  pending_.append(bytes);
  if (pending_.size() >= kOutputPiece) flushOutput();
}

void WindowsConsole::flushOutput() {
  if (outputFailed_ || pending_.empty()) {
    pending_.clear();
    return;
  }
  if (outputIsConsole_) {
    // A character whose bytes are not all here yet waits for the rest.
    size_t ready = completeUtf8Length(pending_);
    if (!writeToConsole(output_, std::string_view(pending_).substr(0, ready)))
      noteOutputFailure(outputFailureReason(GetLastError()));
    pending_.erase(0, ready);
    return;
  }
  size_t done = 0;
  while (done < pending_.size()) {
    DWORD piece = static_cast<DWORD>(
        std::min<size_t>(pending_.size() - done, size_t{1} << 20));
    DWORD written = 0;
    if (!isUsable(output_)) {
      noteOutputFailure(std::strerror(EBADF));
      break;
    }
    if (!WriteFile(output_, pending_.data() + done, piece, &written,
                   nullptr) ||
        written == 0) {
      noteOutputFailure(outputFailureReason(GetLastError()));
      break;
    }
    done += written;
  }
  pending_.clear();
}

void WindowsConsole::noteOutputFailure(const std::string& reason) {
  if (reason.empty()) {
    // Nobody reads the output any more: what follows is dropped quietly.
    outputFailed_ = true;
    readerGone_ = true;
    return;
  }
  if (outputFailed_) return;
  outputFailed_ = true;
  std::string line = "l9static: cannot write the console output: " + reason;
  writeError(line);
}

bool WindowsConsole::finishOutput() {
  flushOutput();
  return !outputFailed_ || readerGone_;
}

void WindowsConsole::writeError(std::string_view line) {
  flushOutput();
  if (errorIsConsole_) {
    std::string text(line);
    text += '\n';
    writeToConsole(error_, text);
    return;
  }
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

void WindowsConsole::clearScreen() {
  if (outputIsTerminal_) writeBytes(kClearScreen);
}

void WindowsConsole::enterGraphicsScreen() {
  if (!outputIsTerminal_ || onGraphicsScreen_) return;
  restoreSequence.store(kLeaveAlternateScreen);
  writeBytes(kEnterAlternateScreen);
  onGraphicsScreen_ = true;
}

void WindowsConsole::leaveGraphicsScreen() {
  if (!onGraphicsScreen_) return;
  graphics_.rows.clear();
  writeBytes(kLeaveAlternateScreen);
  flushOutput();
  restoreSequence.store(nullptr);
  onGraphicsScreen_ = false;
}

void WindowsConsole::moveCursor(int row, int column) {
  if (!outputIsTerminal_) return;
  writeBytes(cursorTo(row, column));
}

void WindowsConsole::showGraphicsScreen(const std::vector<std::string>& rows,
                                        int cursorRow, int cursorColumn) {
  if (!outputIsTerminal_) return;
  graphics_ = {rows, cursorRow, cursorColumn};
  drawGraphicsScreen();
}

// The screen kept, in the size of the console window.
void WindowsConsole::drawGraphicsScreen() {
  if (graphics_.rows.empty()) return;
  CONSOLE_SCREEN_BUFFER_INFO info {};
  const bool known = GetConsoleScreenBufferInfo(output_, &info) != 0;
  const int columns = info.srWindow.Right - info.srWindow.Left + 1;
  const int windowRows = info.srWindow.Bottom - info.srWindow.Top + 1;
  ::drawGraphicsScreen(
      graphics_, known && columns > 0 && windowRows > 0, columns, windowRows,
      [this](std::string_view bytes) { writeBytes(bytes); },
      [this](std::string_view text) { write(text); });
  flushOutput();
}

bool WindowsConsole::readInput(std::string& into) {
  if (inputIsConsole_) {
    // The console's line mode: it echoes, edits the line and keeps the
    // history; a read ends with the Enter key. Ctrl-C breaks off the read
    // (ERROR_OPERATION_ABORTED) while its handler notes it: the input
    // counts as over, and the program ends.
    DWORD mode = (savedInputMode & ~kVirtualTerminalInput) |
                 ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT;
    SetConsoleMode(input_, mode);
    std::wstring line;
    wchar_t chunk[1024];
    for (;;) {
      DWORD count = 0;
      if (!ReadConsoleW(input_, chunk, 1024, &count, nullptr)) {
        if (interruptedAfterFailedRead()) break;
        if (GetLastError() == ERROR_OPERATION_ABORTED) continue;
        break;
      }
      if (count == 0 && interruptedAfterFailedRead()) break;
      if (count == 0) break;
      line.append(chunk, count);
      if (line.back() == L'\n' || line.size() > kMaxAnswerLength) break;
    }
    SetConsoleMode(input_, savedInputMode);
    if (interrupted()) return false;
    // Ctrl-Z at the start of a line is the console's end of input.
    if (line.empty() || line[0] == 0x1a) return false;
    into += wideToUtf8(line);
    return true;
  }
  char chunk[4096];
  DWORD count = 0;
  if (ReadFile(input_, chunk, sizeof chunk, &count, nullptr) && count > 0) {
    into.append(chunk, count);
    return true;
  }
  return false;
}

std::optional<std::string> WindowsConsole::readLine() {
  flushOutput();
  if (interrupted()) return std::nullopt;
  std::optional<std::string> line = answers_.takeLine();
  if (!line) return std::nullopt;
  if (!inputIsConsole_) {
    write(*line);
    write("\n");
  }
  return line;
}

// Takes one key press: the first key-down event of a key that is not only
// a modifier. Key releases (the Enter of the answer before) are passed
// over; a new window size draws the graphics screen again. What is typed
// after the key stays for the next reader.
void WindowsConsole::takeKey(unsigned long timeoutMilliseconds) {
  flushOutput();
  DWORD mode = (savedInputMode & ~(kVirtualTerminalInput | ENABLE_LINE_INPUT |
                                   ENABLE_ECHO_INPUT)) |
               ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT;
  if (!SetConsoleMode(input_, mode)) return;
  ULONGLONG deadline = GetTickCount64() + timeoutMilliseconds;
  for (;;) {
    DWORD wait = INFINITE;
    if (timeoutMilliseconds != INFINITE) {
      ULONGLONG now = GetTickCount64();
      if (now >= deadline) break;
      wait = static_cast<DWORD>(deadline - now);
    }
    HANDLE waitFor[2] = {input_, wakeEvent.load()};
    if (interrupted() ||
        WaitForMultipleObjects(waitFor[1] != nullptr ? 2 : 1, waitFor, FALSE,
                               wait) != WAIT_OBJECT_0)
      break;
    INPUT_RECORD record;
    DWORD count = 0;
    if (!ReadConsoleInputW(input_, &record, 1, &count) || count == 0) break;
    if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown &&
        !isModifierKey(record.Event.KeyEvent.wVirtualKeyCode))
      break;
    if (record.EventType == WINDOW_BUFFER_SIZE_EVENT && onGraphicsScreen_)
      drawGraphicsScreen();
  }
  SetConsoleMode(input_, savedInputMode);
}

void WindowsConsole::pause(int seconds) {
  if (!inputIsConsole_ || seconds <= 0) return;
  takeKey(static_cast<unsigned long>(seconds) * 1000);
}

void WindowsConsole::waitForKey() {
  if (inputIsConsole_) {
    takeKey(INFINITE);
    return;
  }
  flushOutput();
  answers_.skipBlankLine();
}

std::optional<Console::Interruption> WindowsConsole::interruption() const {
  const DWORD event = endingEvent.load();
  if (event == kNoEvent) return std::nullopt;
  const char* name = "CTRL_CLOSE_EVENT";
  if (event == CTRL_C_EVENT) name = "CTRL_C_EVENT";
  if (event == CTRL_BREAK_EVENT) name = "CTRL_BREAK_EVENT";
  if (event == CTRL_LOGOFF_EVENT) name = "CTRL_LOGOFF_EVENT";
  if (event == CTRL_SHUTDOWN_EVENT) name = "CTRL_SHUTDOWN_EVENT";
  return Interruption{name, static_cast<int>(STATUS_CONTROL_C_EXIT)};
}

void WindowsConsole::endIfInterrupted() {
  if (!interrupted()) return;
  flushOutput();
  std::fflush(stdout);
  std::fflush(stderr);
  restoreConsole();
  ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
}
