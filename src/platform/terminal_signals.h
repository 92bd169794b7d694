#ifndef L9STATIC_PLATFORM_TERMINAL_SIGNALS_H_
#define L9STATIC_PLATFORM_TERMINAL_SIGNALS_H_

// The terminal's mode as the program found it, and the signals that concern
// the terminal. The state lives here, outside any object, because signal
// handlers use it; they make only async-signal-safe calls.
//
// A signal that ends the program (SIGINT, SIGTERM, SIGHUP, SIGQUIT) puts the
// terminal back first. Ctrl-Z (SIGTSTP) puts it back and stops the program;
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

// Installs the handlers of the ending signals and, with `screenSignals`,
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
// Becomes readable when a screen signal comes; -1 without the handlers.
int screenSignalDescriptor();
// The time the program has spent stopped, all stops together.
long long nanosecondsStopped();

#endif  // L9STATIC_PLATFORM_TERMINAL_SIGNALS_H_
