#ifndef L9STATIC_PLATFORM_TERMINAL_SIGNALS_H_
#define L9STATIC_PLATFORM_TERMINAL_SIGNALS_H_

// The terminal's mode as the program found it, and the signals that concern
// the terminal. The state lives here, outside any object, because signal
// handlers use it; they make only async-signal-safe calls.
//
// SIGINT, SIGTERM and SIGHUP ask the program to end: the handler notes the
// signal and wakes the wait, which returns; the program saves what it can
// and ends by the same signal (endBySignal). A second one while it does
// that, and SIGQUIT, end the program at once, with the terminal put back
// first. Ctrl-Z (SIGTSTP) puts it back and stops the program;
// when the program is continued, the mode that was in force (key mode, or a
// line editor's) is set again. Beyond that the handlers of SIGTSTP, SIGCONT
// and SIGWINCH only note the signal and wake a wait: the wait draws what the
// screen needs, never a handler.

// Keeps the mode of the terminal on standard input as the one to put back;
// false when standard input is no terminal.
bool keepTerminalMode();
// Key mode: one key at a time, no echo, signals kept (Ctrl-C must still end
// the program, so cfmakeraw is not used). leaveKeyMode puts the kept mode
// back.
bool enterKeyMode();
void leaveKeyMode();

// Bytes that must reach the terminal when the program ends or stops in a
// screen mode (the way out of the alternate screen); nullptr or "" for none.
// The text must outlive its use.
void setTerminalRestoreSequence(const char* sequence);
// Writes that sequence and puts the kept mode back.
void restoreTerminal();

// Installs the handlers of the ending signals (and the pipe that wakes a
// wait) and, with `screenSignals`,
// those of Ctrl-Z, of continuing and of a new window size. A signal ignored
// at start (nohup, a background job) stays ignored.
void installTerminalSignalHandlers(bool screenSignals);
// Gives the screen's signals their default handling back.
void removeScreenSignalHandlers();

// What the screen's signals asked for since the last call.
struct ScreenSignals {
  bool continued = false;  // the program was stopped and is continued
  bool resized = false;    // the window has a new size
};
ScreenSignals takeScreenSignals();
// Becomes readable when a screen signal or an ending signal comes; -1
// without the handlers.
int screenSignalDescriptor();
// The signal that asked the program to end; 0 while none has.
int endingSignal();
// "SIGINT", "SIGTERM" or "SIGHUP".
const char* signalName(int sig);
// Puts the terminal back, gives the signal its default action and raises
// it again, so that the parent sees a death by that signal.
[[noreturn]] void endBySignal(int sig);
// The time the program has spent stopped, all stops together.
long long nanosecondsStopped();

#endif  // L9STATIC_PLATFORM_TERMINAL_SIGNALS_H_
