#ifndef L9STATIC_PLATFORM_WINDOWS_CONSOLE_H_
#define L9STATIC_PLATFORM_WINDOWS_CONSOLE_H_

#include <string>
#include <vector>

#include "platform/answer_buffer.h"
#include "platform/console.h"
#include "platform/terminal_screen.h"

// The console on standard input and output, on Windows.
//
// Standard input, output and error are in binary mode: the C library does
// not turn "\n" into CR LF, drop the CR of a piped CR LF line, or end the
// input at a Ctrl-Z byte.
//
// With a console window on standard input, answers are read in the
// console's own line mode (which edits the line and keeps a history), a
// wait for a key reads one key event without echo and a pause ends at the
// first key or after its time. Console text goes through the wide-character
// calls, so UTF-8 shows as on Linux whatever the console's code page. The
// output uses the console's virtual-terminal sequences (alternate screen,
// cursor moves) when the console accepts them; otherwise it counts as not a
// terminal and the plot comes as plain rows. The graphics screen is drawn
// again when the window changes size during a wait. The console's modes are put
// back at the end and on Ctrl-C, Ctrl-Break or closing the window.
// Without a console (answers from a pipe or a file) it behaves as the POSIX
// console does there: pauses take no time, a wait for a key uses up the
// next input line only when it is blank, and every answer is echoed.
//
// On a console window control characters from the input show as "?".
// Output that cannot be written is said once on the error stream; a pipe
// whose reader has gone is not a failure (nobody reads the output).
class WindowsConsole : public Console {
 public:
  WindowsConsole();
  ~WindowsConsole() override;
  WindowsConsole(const WindowsConsole&) = delete;
  WindowsConsole& operator=(const WindowsConsole&) = delete;

  void write(std::string_view text) override;
  void writeError(std::string_view line) override;
  void clearScreen() override;
  std::optional<std::string> readLine() override;
  bool answerWasTooLong() const override { return answers_.tooLong(); }
  void pause(int seconds) override;
  void waitForKey() override;
  bool outputIsTerminal() const override { return outputIsTerminal_; }
  void enterGraphicsScreen() override;
  void leaveGraphicsScreen() override;
  void moveCursor(int row, int column) override;
  void showGraphicsScreen(const std::vector<std::string>& rows, int cursorRow,
                          int cursorColumn) override;
  bool outputIsUtf8() const override { return outputIsUtf8_; }
  bool finishOutput() override;
  std::optional<Interruption> interruption() const override;
  // After an interruption: puts the console back and ends the program with
  // the status Windows gives a program that Ctrl-C ended (0xC000013A).
  void endIfInterrupted();

 private:
  // The program's own bytes, control sequences included.
  void writeBytes(std::string_view bytes);
  void flushOutput();
  void noteOutputFailure(const std::string& reason);
  // Reads what standard input has onto `into`, a line at a time from a
  // console window; false at its end.
  bool readInput(std::string& into);
  void takeKey(unsigned long timeoutMilliseconds);
  // The graphics screen kept by showGraphicsScreen, drawn again when the
  // window changes size: its rows, or a notice while the window is too
  // small for them.
  void drawGraphicsScreen();

  void* input_ = nullptr;
  void* output_ = nullptr;
  void* error_ = nullptr;
  bool inputIsConsole_ = false;
  bool outputIsConsole_ = false;
  bool errorIsConsole_ = false;
  bool outputIsTerminal_ = false;
  bool outputIsUtf8_ = false;
  bool onGraphicsScreen_ = false;
  bool outputFailed_ = false;
  bool readerGone_ = false;  // the output was a pipe that nobody reads
  std::string pending_;  // output not yet written
  AnswerBuffer answers_;  // input read but not yet taken
  GraphicsScreen graphics_;
};

#endif  // L9STATIC_PLATFORM_WINDOWS_CONSOLE_H_
