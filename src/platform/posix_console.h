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
//
// Standard input, output or error closed at start is opened on /dev/null,
// so that no file the program opens takes its place; closed output counts
// as output that could not be written.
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
  bool answerWasTooLong() const override { return answerTooLong_; }
  void pause(int seconds) override;
  void waitForKey() override;
  bool outputIsTerminal() const override { return outputIsTerminal_; }
  void enterGraphicsScreen() override;
  void leaveGraphicsScreen() override;
  void moveCursor(int row, int column) override;
  bool outputIsUtf8() const override { return outputIsUtf8_; }
  bool finishOutput() override;

  // Sequences the program must send when it ends in the middle of a screen
  // mode, for example to leave the terminal's alternate screen. Kept for the
  // signal handler; empty text clears it.
  static void setRestoreSequence(const char* sequence);

 private:
  bool fillBuffer();
  // Where the first line of the buffer ends (its line feed), or npos; each
  // byte is looked at once however often this is asked.
  size_t lineEnd();
  // Drops the buffer's first `count` bytes.
  void consume(size_t count);
  void takeKey(int timeoutMilliseconds);
  // The program's own bytes, control sequences included.
  void writeBytes(std::string_view bytes);
  void flushOutput();
  void noteOutputFailure(int error);

  bool inputIsTerminal_ = false;
  bool outputIsTerminal_ = false;
  bool outputIsUtf8_ = false;
  bool onGraphicsScreen_ = false;
  bool inputEnded_ = false;
  bool answerTooLong_ = false;
  bool outputFailed_ = false;
  int closedOutputError_ = 0;  // EBADF when standard output was closed
  static constexpr size_t kOutputBufferSize = 4096;
  std::string pending_;  // console output not yet written
  std::string buffer_;
  size_t scanned_ = 0;  // bytes at the start of buffer_ without a line feed
};

#endif  // L9STATIC_PLATFORM_POSIX_CONSOLE_H_
