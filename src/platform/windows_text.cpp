/*
 * Carries text between the program's UTF-8 and the UTF-16 of the Windows calls, and tells whether
 * a stream is a console. Both directions measure first and convert second, so each result has its
 * exact size. Console output passes through the lenient conversion and is then written in pieces;
 * file names take the strict one, which reports bad bytes to the caller.
 */
#include "platform/windows_text.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

#include <cstdio>

namespace {

std::wstring convertToWide(std::string_view text, DWORD flags, bool& valid) {
  valid = true;
  // The system call fails on a length of zero, so without this an empty text would count as
  // invalid.
  if (text.empty()) return std::wstring();
  int size = MultiByteToWideChar(CP_UTF8, flags, text.data(),
                                 static_cast<int>(text.size()), nullptr, 0);
  if (size <= 0) {
    valid = false;
    return std::wstring();
  }
  std::wstring wide(static_cast<size_t>(size), L'\0');
  // The text and flags must be those of the measuring call, because the buffer holds just the size
  // it returned.
  MultiByteToWideChar(CP_UTF8, flags, text.data(),
                      static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

}  // namespace

bool utf8ToWide(std::string_view text, std::wstring& wide) {
  bool valid = false;
  wide = convertToWide(text, MB_ERR_INVALID_CHARS, valid);
  return valid;
}

std::wstring utf8ToWideForDisplay(std::string_view text) {
  bool valid = false;
  return convertToWide(text, 0, valid);
}

std::string wideToUtf8(std::wstring_view wide) {
  if (wide.empty()) return std::string();
  int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(),
                                 static_cast<int>(wide.size()), nullptr, 0,
                                 nullptr, nullptr);
  if (size <= 0) return std::string();
  std::string text(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                      text.data(), size, nullptr, nullptr);
  return text;
}

// For "a" followed by E2 82, one continuation byte is passed, the lead E2 asks for three bytes and
// two are there, so the result is 1. Once the third byte has come, the result is the full length.
size_t completeUtf8Length(std::string_view text) {
  // Look back over at most three continuation bytes for the lead byte of
  // the last sequence, and keep it back if its bytes are not all there.
  size_t end = text.size();
  size_t back = 0;
  while (back < 3 && back < end &&
         (static_cast<unsigned char>(text[end - 1 - back]) & 0xc0) == 0x80)
    ++back;
  // Nothing but continuation bytes, or no text: no lead byte is waiting for more, so nothing is
  // held back.
  if (back == end) return end;
  unsigned char lead = static_cast<unsigned char>(text[end - 1 - back]);
  size_t length = 1;
  if (lead >= 0xc2 && lead <= 0xdf) length = 2;
  if (lead >= 0xe0 && lead <= 0xef) length = 3;
  if (lead >= 0xf0 && lead <= 0xf4) length = 4;
  if (length > back + 1) return end - 1 - back;
  return end;
}

std::vector<std::string> utf8CommandLineArguments() {
  std::vector<std::string> arguments;
  int count = 0;
  LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (words == nullptr) return arguments;
  // Word 0 is the program's own name.
  for (int i = 1; i < count; ++i) arguments.push_back(wideToUtf8(words[i]));
  LocalFree(words);
  return arguments;
}

void useBinaryStandardStreams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

bool streamIsConsole(int fd) {
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  DWORD mode = 0;
  // GetConsoleMode succeeds only on a console handle, so a pipe or a file gives false here.
  return handle != INVALID_HANDLE_VALUE && handle != nullptr &&
         GetConsoleMode(handle, &mode) != 0;
}

bool writeToConsoleStream(int fd, std::string_view text) {
  return writeToConsole(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), text);
}

bool writeToConsole(void* handle, std::string_view text) {
  std::wstring wide = utf8ToWideForDisplay(text);
  const wchar_t* next = wide.data();
  size_t left = wide.size();
  while (left > 0) {
    DWORD piece = static_cast<DWORD>(left < 8192 ? left : 8192);
    DWORD written = 0;
    // A call may take fewer units than offered, so the loop moves on by the count written. A count
    // of zero ends it as a failure, since it would otherwise repeat forever.
    if (!WriteConsoleW(handle, next, piece, &written, nullptr) || written == 0)
      return false;
    next += written;
    left -= written;
  }
  return true;
}
