#ifndef L9STATIC_PLATFORM_POSIX_CONSOLE_H_
#define L9STATIC_PLATFORM_POSIX_CONSOLE_H_

#include <string>

#include "platform/console.h"

// The console on standard input and output.
//
// With a terminal on standard input, a wait for a key reads one key without
// echo and a pause ends at the first key, which it uses up; what is typed
// after that key stays for the next reader. The terminal's own mode is
// restored afterwards and whenever a signal ends the program.
// Without a terminal (answers from a pipe or a file) pauses take no time, a
// wait for a key uses up the next input line only when it is blank, and
// every answer read is echoed so that the transcript reads like the screen.
class PosixConsole : public Console {
 public:
  PosixConsole();
  ~PosixConsole() override;
  PosixConsole(const PosixConsole&) = delete;
  PosixConsole& operator=(const PosixConsole&) = delete;

  void write(std::string_view text) override;
  void writeError(std::string_view line) override;
  void clearScreen() override;
  std::optional<std::string> readLine() override;
  void pause(int seconds) override;
  void waitForKey() override;
  bool outputIsTerminal() const override { return outputIsTerminal_; }
  void enterGraphicsScreen() override;
  void leaveGraphicsScreen() override;
  void moveCursor(int row, int column) override;
  bool outputIsUtf8() const override { return outputIsUtf8_; }

  // Sequences the program must send when it ends in the middle of a screen
  // mode, for example to leave the terminal's alternate screen. Kept for the
  // signal handler; empty text clears it.
  static void setRestoreSequence(const char* sequence);

 private:
  bool fillBuffer();
  bool lineInBuffer() const;
  void takeKey(int timeoutMilliseconds);

  bool inputIsTerminal_ = false;
  bool outputIsTerminal_ = false;
  bool outputIsUtf8_ = false;
  bool onGraphicsScreen_ = false;
  bool inputEnded_ = false;
  std::string buffer_;
};

#endif  // L9STATIC_PLATFORM_POSIX_CONSOLE_H_
