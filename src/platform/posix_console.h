#ifndef L9STATIC_PLATFORM_POSIX_CONSOLE_H_
#define L9STATIC_PLATFORM_POSIX_CONSOLE_H_

#include <memory>
#include <string>
#include <vector>

#include "platform/answer_buffer.h"
#include "platform/console.h"
#include "platform/line_editor.h"
#include "platform/terminal_screen.h"

// The console on standard input and output.
//
// With a terminal on standard input, a wait for a key reads one key without
// echo and a pause ends at the first key, which it uses up; what is typed
// after that key stays for the next reader. The terminal's own mode is
// restored afterwards and whenever a signal ends the program. Ctrl-Z gives
// the terminal back as it was before it stops the program; when the program
// is continued, a wait takes the terminal again and draws the graphics
// screen again, as it does when the window changes size. With a terminal on
// both sides that takes cursor control and a UTF-8 locale, answers are read
// with a line editor. A terminal without cursor control (TERM unset, "dumb"
// or "unknown") gets the output that a pipe gets: plain lines, no screen
// sequences, the graphics screen as lines of text; control characters from
// the text still show as "?". SIGINT, SIGTERM and SIGHUP end every wait, a
// read of the answers included (see interruption()).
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
  bool answerWasTooLong() const override { return answers_.tooLong(); }
  std::optional<std::string> readFileName(
      const FileNameQuestion& question) override;
  void pause(int seconds) override;
  void waitForKey() override;
  bool outputIsTerminal() const override { return screenControl_; }
  void enterGraphicsScreen() override;
  void leaveGraphicsScreen() override;
  void moveCursor(int row, int column) override;
  void showGraphicsScreen(const std::vector<std::string>& rows, int cursorRow,
                          int cursorColumn) override;
  bool outputIsUtf8() const override { return outputIsUtf8_; }
  bool finishOutput() override;
  std::optional<Interruption> interruption() const override;
  // After an interruption: puts the terminal back and ends the program by
  // the signal that came, as its default action would have ended it.
  void endIfInterrupted();

  // Sequences the program must send when it ends in the middle of a screen
  // mode, for example to leave the terminal's alternate screen. Kept for the
  // signal handler; empty text clears it.
  static void setRestoreSequence(const char* sequence);

 private:
  // Reads what standard input has onto `into`; false at its end.
  static bool readInput(std::string& into);
  void takeKey(int timeoutMilliseconds);
  // write for a line editor, a terminal, an output that failed or a full
  // buffer; kept out of write, so that write needs no registers saved.
  [[gnu::noinline]] void writeWithCare(std::string_view text);
  // The program's own bytes, control sequences included.
  void writeBytes(std::string_view bytes);
  void flushOutput();
  void noteOutputFailure(int error);
  // Waits until standard input can be read, within the time given (-1: no
  // limit), answering the screen's signals meanwhile; false when the time
  // ran out or the terminal has gone.
  bool awaitInput(int timeoutMilliseconds);
  void answerScreenSignals();
  // An answer read with the line editor.
  std::optional<std::string> readEdited(const FileNameQuestion* question);
  // The editor's bytes, read through the wait.
  static int editorByte(void* console);
  int nextEditorByte();
  void drawGraphicsScreen();

  bool inputIsTerminal_ = false;
  // Output to a terminal shows control characters from the text as "?";
  // only a terminal with cursor control gets the screen's sequences.
  bool outputIsTerminal_ = false;
  bool screenControl_ = false;
  bool outputIsUtf8_ = false;
  bool onGraphicsScreen_ = false;
  bool outputFailed_ = false;
  int closedOutputError_ = 0;  // EBADF when standard output was closed
  static constexpr size_t kOutputBufferSize = 4096;
  // Console output not yet written: the first pendingSize_ bytes. The
  // buffer grows past its size only to take one write whole.
  std::vector<char> pending_ = std::vector<char>(kOutputBufferSize);
  size_t pendingSize_ = 0;
  AnswerBuffer answers_;
  bool inKeyWait_ = false;
  // With a terminal on both sides in a UTF-8 locale, answers are read with
  // the line editor; it shows the prompt itself, the text written since the
  // last line end, so that it knows where the line begins.
  std::unique_ptr<LineEditor> editor_;
  bool editing_ = false;
  bool editorRedraw_ = false;
  std::string pendingLine_;
  GraphicsScreen graphics_;
};

#endif  // L9STATIC_PLATFORM_POSIX_CONSOLE_H_
