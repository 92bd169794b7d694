#include "platform/posix_console.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs `body` in a child process and returns how the child ended.
template <typename Body>
int inChild(Body body) {
  pid_t child = fork();
  if (child == 0) {
    body();
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

TEST(PosixConsole, ASignalIgnoredAtStartStaysIgnored) {
  int status = inChild([] {
    signal(SIGHUP, SIG_IGN);
    PosixConsole console;
    raise(SIGHUP);
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(0, WEXITSTATUS(status));
}

TEST(PosixConsole, OtherwiseTheSignalStillEndsTheProgram) {
  int status = inChild([] {
    signal(SIGTERM, SIG_DFL);
    PosixConsole console;
    raise(SIGTERM);
  });
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(SIGTERM, WTERMSIG(status));
}

}  // namespace
