#include "platform/windows_console.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/locale_charset.h"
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

// Ctrl-C, Ctrl-Break, closing the window, logging off: the console is put
// back as it was and the program ends. For Ctrl-C and Ctrl-Break it ends with
// the status Windows gives a program that a Ctrl-C ended (STATUS_CONTROL_C_EXIT),
// said here because not every console host does; for the others the system
// ends the program once the handler returns.
BOOL WINAPI onConsoleEvent(DWORD event) {
  restoreConsole();
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT)
    ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
  return FALSE;
}

// The alternate screen with the cursor hidden, and the way back, which the
// control handler also sends when the program ends on that screen.
constexpr char kEnterAlternateScreen[] = "\x1b[?1049h\x1b[?25l\x1b[H\x1b[2J";
constexpr char kLeaveAlternateScreen[] = "\x1b[?25h\x1b[?1049l";

// Console output is gathered and written in pieces of about this size.
constexpr size_t kOutputPiece = 16384;

bool isConsole(HANDLE handle, DWORD& mode) {
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         GetConsoleMode(handle, &mode) != 0;
}

void writeToConsole(HANDLE handle, std::string_view text) {
  std::wstring wide = utf8ToWideForDisplay(text);
  const wchar_t* next = wide.data();
  size_t left = wide.size();
  while (left > 0) {
    DWORD piece = static_cast<DWORD>(left < 8192 ? left : 8192);
    DWORD written = 0;
    if (!WriteConsoleW(handle, next, piece, &written, nullptr) || written == 0)
      return;
    next += written;
    left -= written;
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

bool blankLine(const std::string& line) {
  for (char c : line)
    if (c != ' ' && c != '\t' && c != '\r') return false;
  return true;
}

}  // namespace

WindowsConsole::WindowsConsole() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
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
  if (inputIsConsole_ || outputIsConsole_)
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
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

void WindowsConsole::flushOutput() {
  if (!outputIsConsole_) {
    std::fflush(stdout);
    return;
  }
  size_t ready = completeUtf8Length(pending_);
  writeToConsole(output_, std::string_view(pending_).substr(0, ready));
  pending_.erase(0, ready);
}

void WindowsConsole::write(std::string_view text) {
  if (!outputIsConsole_) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    return;
  }
  pending_.append(text);
  if (pending_.size() >= kOutputPiece) flushOutput();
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
  if (outputIsTerminal_) write("\x1b[H\x1b[2J");
}

void WindowsConsole::enterGraphicsScreen() {
  if (!outputIsTerminal_ || onGraphicsScreen_) return;
  restoreSequence.store(kLeaveAlternateScreen);
  write(kEnterAlternateScreen);
  onGraphicsScreen_ = true;
}

void WindowsConsole::leaveGraphicsScreen() {
  if (!onGraphicsScreen_) return;
  write(kLeaveAlternateScreen);
  flushOutput();
  restoreSequence.store(nullptr);
  onGraphicsScreen_ = false;
}

void WindowsConsole::moveCursor(int row, int column) {
  if (!outputIsTerminal_) return;
  write("\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H");
}

bool WindowsConsole::fillBuffer() {
  if (inputEnded_) return false;
  if (inputIsConsole_) {
    // The console's line mode: it echoes, edits the line and keeps the
    // history; a read ends with the Enter key. Ctrl-C breaks off the read
    // (ERROR_OPERATION_ABORTED) while its handler ends the program.
    DWORD mode = savedInputMode | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                 ENABLE_PROCESSED_INPUT;
    SetConsoleMode(input_, mode);
    std::wstring line;
    wchar_t chunk[1024];
    for (;;) {
      DWORD count = 0;
      if (!ReadConsoleW(input_, chunk, 1024, &count, nullptr)) {
        if (GetLastError() == ERROR_OPERATION_ABORTED) continue;
        break;
      }
      if (count == 0) break;
      line.append(chunk, count);
      if (line.back() == L'\n') break;
    }
    SetConsoleMode(input_, savedInputMode);
    // Ctrl-Z at the start of a line is the console's end of input.
    if (line.empty() || line[0] == 0x1a) {
      inputEnded_ = true;
      return false;
    }
    buffer_ += wideToUtf8(line);
    return true;
  }
  char chunk[4096];
  DWORD count = 0;
  if (ReadFile(input_, chunk, sizeof chunk, &count, nullptr) && count > 0) {
    buffer_.append(chunk, count);
    return true;
  }
  inputEnded_ = true;
  return false;
}

bool WindowsConsole::lineInBuffer() const {
  return buffer_.find('\n') != std::string::npos;
}

std::optional<std::string> WindowsConsole::readLine() {
  flushOutput();
  while (!lineInBuffer() && fillBuffer()) {
  }
  if (buffer_.empty() && inputEnded_) return std::nullopt;
  size_t end = buffer_.find('\n');
  std::string line;
  if (end == std::string::npos) {
    line.swap(buffer_);
  } else {
    line = buffer_.substr(0, end);
    buffer_.erase(0, end + 1);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (!inputIsConsole_) {
    write(line);
    write("\n");
  }
  return line;
}

// Takes one key press: the first key-down event of a key that is not only
// a modifier. Key releases (the Enter of the answer before) and other
// events are passed over. What is typed after the key stays for the next
// reader.
void WindowsConsole::takeKey(unsigned long timeoutMilliseconds) {
  flushOutput();
  DWORD mode = (savedInputMode & ~static_cast<DWORD>(ENABLE_LINE_INPUT |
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
    if (WaitForSingleObject(input_, wait) != WAIT_OBJECT_0) break;
    INPUT_RECORD record;
    DWORD count = 0;
    if (!ReadConsoleInputW(input_, &record, 1, &count) || count == 0) break;
    if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown &&
        !isModifierKey(record.Event.KeyEvent.wVirtualKeyCode))
      break;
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
  while (!lineInBuffer() && fillBuffer()) {
  }
  if (buffer_.empty()) return;
  size_t end = buffer_.find('\n');
  std::string line = buffer_.substr(0, end);
  if (!blankLine(line)) return;
  buffer_.erase(0, end == std::string::npos ? buffer_.size() : end + 1);
}
