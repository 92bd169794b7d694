#include "platform/batch_console.h"

#ifndef _WIN32
#include <unistd.h>

#include <csignal>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/control_characters.h"
#include "platform/standard_streams.h"
#ifdef _WIN32
#include "platform/windows_text.h"
#endif

namespace {

bool isTerminal(int fd) {
#ifndef _WIN32
  return isatty(fd) == 1;
#else
  return streamIsConsole(fd);
#endif
}

// Writes bytes to a standard stream; true when all of them went. A console
// window on Windows takes the text in UTF-16, so that it shows as on Linux.
bool put(std::FILE* stream, std::string_view bytes) {
#ifdef _WIN32
  const int fd = _fileno(stream);
  if (streamIsConsole(fd)) {
    std::fflush(stream);
    return writeToConsoleStream(fd, bytes);
  }
#endif
  return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
}

}  // namespace

BatchConsole::BatchConsole() {
  openWhenClosed(0);
  if (openWhenClosed(1)) closedOutputError_ = EBADF;
  openWhenClosed(2);
  outputIsTerminal_ = isTerminal(1);
  errorIsTerminal_ = isTerminal(2);
#ifndef _WIN32
  // Beyond a file-size limit a write fails (EFBIG) and is reported like any
  // failed write, instead of the signal ending the run and leaving a
  // temporary file behind.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
}

std::string BatchConsole::shown(std::string_view text, bool terminal) const {
  // Text from input files must not drive a terminal; elsewhere it goes out
  // as read.
  return terminal ? withControlsAsQuestionMarks(text, true)
                  : std::string(text);
}

BatchConsole::~BatchConsole() { std::fflush(stdout); }

void BatchConsole::write(std::string_view text) {
  if (!echo_ || text.empty()) return;
  put(stderr, shown(text, errorIsTerminal_));
}

void BatchConsole::writeError(std::string_view line) {
  std::fflush(stdout);
  put(stderr, shown(std::string(line) + "\n", errorIsTerminal_));
  std::fflush(stderr);
}

void BatchConsole::writeOutput(std::string_view text) {
  if (text.empty()) return;
  if (closedOutputError_ != 0) noteOutputFailure(closedOutputError_);
  if (outputFailed_) return;
  if (!put(stdout, shown(text, outputIsTerminal_)) || std::ferror(stdout))
    noteOutputFailure(errno);
}

bool BatchConsole::finishOutput() {
  if (!outputFailed_ && (std::fflush(stdout) != 0 || std::ferror(stdout)))
    noteOutputFailure(errno);
  std::fflush(stderr);
  return !outputFailed_;
}

void BatchConsole::noteOutputFailure(int error) {
  // A reader that went away ends the program with SIGPIPE; where that
  // signal is ignored nobody reads the output, and nothing is lost.
  if (error == EPIPE) {
    std::clearerr(stdout);
    return;
  }
  if (outputFailed_) return;
  outputFailed_ = true;
  reportOutputFailure(error);
}
