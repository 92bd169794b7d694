#include "platform/batch_console.h"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/control_characters.h"

namespace {

// A standard stream that was closed gets /dev/null, so that the first file
// the run opens does not take its number; true when it was closed.
bool openWhenClosed(int fd) {
#ifndef _WIN32
  if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) return false;
  int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
  if (opened >= 0 && opened != fd) {
    dup2(opened, fd);
    close(opened);
  }
  return true;
#else
  (void)fd;
  return false;
#endif
}

bool isTerminal(int fd) {
#ifndef _WIN32
  return isatty(fd) == 1;
#else
  (void)fd;
  return false;
#endif
}

}  // namespace

BatchConsole::BatchConsole() {
  openWhenClosed(0);
  if (openWhenClosed(1)) closedOutputError_ = EBADF;
  openWhenClosed(2);
  outputIsTerminal_ = isTerminal(1);
  errorIsTerminal_ = isTerminal(2);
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
  const std::string bytes = shown(text, errorIsTerminal_);
  std::fwrite(bytes.data(), 1, bytes.size(), stderr);
}

void BatchConsole::writeError(std::string_view line) {
  std::fflush(stdout);
  const std::string bytes = shown(line, errorIsTerminal_);
  std::fwrite(bytes.data(), 1, bytes.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

void BatchConsole::writeOutput(std::string_view text) {
  if (text.empty()) return;
  if (closedOutputError_ != 0) noteOutputFailure(closedOutputError_);
  if (outputFailed_) return;
  const std::string bytes = shown(text, outputIsTerminal_);
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
      std::ferror(stdout))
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
  std::fprintf(stderr, "l9static: cannot write the console output: %s\n",
               std::strerror(error));
  std::fflush(stderr);
}
