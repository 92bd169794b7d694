/*
 * Two independent helpers that keep no state, one over raw descriptors and one over stdio.
 */
#include "platform/standard_streams.h"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>

bool openWhenClosed(int fd) {
#ifndef _WIN32
  if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) return false;
  int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
  // open takes the lowest free number: with 0 and 1 both closed, a call for 1 gets 0, which dup2
  // copies to 1.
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

void reportOutputFailure(int error) {
  std::fprintf(stderr, "l9static: cannot write the console output: %s\n",
               std::strerror(error));
  std::fflush(stderr);
}
