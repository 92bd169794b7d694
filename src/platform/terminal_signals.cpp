#include "platform/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <initializer_list>

namespace {

// What the handlers put back.
struct termios savedMode;
volatile sig_atomic_t haveSavedMode = 0;
std::atomic<const char*> restoreSequence{nullptr};

// A handler of a screen signal sets its flag and writes one byte into this
// pipe, which wakes the wait.
int wakeFds[2] = {-1, -1};
volatile sig_atomic_t windowChanged = 0;
volatile sig_atomic_t continued = 0;
// So that a pause goes on for the time it had left when it was stopped.
std::atomic<long long> stoppedFor{0};

long long monotonicNanoseconds() {
  struct timespec now {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

void wakeTheWait() {
  if (wakeFds[1] < 0) return;
  const char byte = 0;
  ssize_t ignored = ::write(wakeFds[1], &byte, 1);
  (void)ignored;
}

void onFatalSignal(int sig) {
  restoreTerminal();
  signal(sig, SIG_DFL);
  raise(sig);
}

// The first SIGINT, SIGTERM or SIGHUP is noted and wakes the wait: the
// program ends at its next wait, once it has saved what it can. A second
// one ends it at once.
volatile sig_atomic_t endingSignalNumber = 0;

void onEndingSignal(int sig) {
  if (endingSignalNumber != 0) onFatalSignal(sig);
  const int saved = errno;
  endingSignalNumber = sig;
  wakeTheWait();
  errno = saved;
}

void onWindowChange(int) {
  const int saved = errno;
  windowChanged = 1;
  wakeTheWait();
  errno = saved;
}

void onContinue(int) {
  const int saved = errno;
  continued = 1;
  wakeTheWait();
  errno = saved;
}

void installHandler(int sig, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(sig, &action, nullptr);
}

// Ctrl-Z: the terminal goes back to the user as it was before the program
// touched it (its mode, the text screen, a visible cursor), then the
// program stops. Continued, it sets the mode it was in again.
void onStop(int sig) {
  const int saved = errno;
  struct termios current {};
  const bool haveCurrent =
      haveSavedMode && tcgetattr(STDIN_FILENO, &current) == 0;
  restoreTerminal();
  signal(sig, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, sig);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  const long long stoppedAt = monotonicNanoseconds();
  raise(sig);
  // Continued.
  stoppedFor += monotonicNanoseconds() - stoppedAt;
  installHandler(sig, onStop);
  if (haveCurrent) tcsetattr(STDIN_FILENO, TCSANOW, &current);
  continued = 1;
  wakeTheWait();
  errno = saved;
}

bool ignoredAtStart(int sig) {
  struct sigaction before {};
  return sigaction(sig, nullptr, &before) == 0 && before.sa_handler == SIG_IGN;
}

}  // namespace

bool keepTerminalMode() {
  if (tcgetattr(STDIN_FILENO, &savedMode) != 0) return false;
  haveSavedMode = 1;
  return true;
}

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

void setTerminalRestoreSequence(const char* sequence) {
  restoreSequence.store(sequence != nullptr && *sequence != '\0' ? sequence
                                                                 : nullptr);
}

void restoreTerminal() {
  const char* sequence = restoreSequence.load();
  if (sequence != nullptr) {
    ssize_t ignored = ::write(STDOUT_FILENO, sequence, std::strlen(sequence));
    (void)ignored;
  }
  if (haveSavedMode) tcsetattr(STDIN_FILENO, TCSANOW, &savedMode);
}

void installTerminalSignalHandlers(bool screenSignals) {
  if (wakeFds[0] < 0 && pipe(wakeFds) == 0) {
    for (int fd : wakeFds) {
      fcntl(fd, F_SETFL, O_NONBLOCK);
      fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  // Without SA_RESTART, so that a read or a wait that the signal interrupts
  // returns.
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    if (ignoredAtStart(sig)) continue;
    struct sigaction action {};
    action.sa_handler =
        sig == SIGQUIT || wakeFds[0] < 0 ? onFatalSignal : onEndingSignal;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
  }
  if (!screenSignals || wakeFds[0] < 0) return;
  installHandler(SIGWINCH, onWindowChange);
  installHandler(SIGCONT, onContinue);
  if (!ignoredAtStart(SIGTSTP)) installHandler(SIGTSTP, onStop);
}

void removeScreenSignalHandlers() {
  if (wakeFds[0] < 0) return;
  // No wait is left to return to: an ending signal ends the program.
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction now {};
    if (sigaction(sig, nullptr, &now) != 0 || now.sa_handler != onEndingSignal)
      continue;
    now.sa_handler = onFatalSignal;
    sigaction(sig, &now, nullptr);
  }
  for (int sig : {SIGWINCH, SIGCONT, SIGTSTP}) {
    struct sigaction now {};
    if (sigaction(sig, nullptr, &now) == 0 && now.sa_handler != SIG_IGN)
      signal(sig, SIG_DFL);
  }
  close(wakeFds[0]);
  close(wakeFds[1]);
  wakeFds[0] = wakeFds[1] = -1;
}

ScreenSignals takeScreenSignals() {
  if (wakeFds[0] >= 0) {
    char drained[64];
    while (::read(wakeFds[0], drained, sizeof drained) > 0) {
    }
  }
  ScreenSignals signals;
  signals.continued = continued != 0;
  signals.resized = windowChanged != 0;
  continued = 0;
  windowChanged = 0;
  return signals;
}

int screenSignalDescriptor() { return wakeFds[0]; }

int endingSignal() { return endingSignalNumber; }

const char* signalName(int sig) {
  switch (sig) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
    default:
      return "a signal";
  }
}

void endBySignal(int sig) {
  restoreTerminal();
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(sig, &action, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(sig);
  // Should the signal not end the program after all, its status does.
  _exit(128 + sig);
}

long long nanosecondsStopped() { return stoppedFor.load(); }
