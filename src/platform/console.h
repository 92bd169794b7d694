#ifndef L9STATIC_PLATFORM_CONSOLE_H_
#define L9STATIC_PLATFORM_CONSOLE_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_name_question.h"

// The text console as the program sees it: bytes out, lines in, pauses and
// waits for a key. Column keeping and the 80-column rule live above this, in
// the console channel.
class Console {
 public:
  virtual ~Console() = default;

  // An answer longer than this (without its line end) is not a line of
  // text: readLine reads no further and gives nothing.
  static constexpr size_t kMaxAnswerLength = 65536;

  // Writes text; "\n" ends a line. On a terminal every other control
  // character (see platform/control_characters.h) shows as "?", so that
  // text from input files cannot drive the terminal; elsewhere the bytes
  // go out as they are.
  virtual void write(std::string_view text) = 0;
  // One line on the error stream (standard error), for file names and
  // system reasons that the screen dialogue does not show.
  virtual void writeError(std::string_view line) = 0;
  virtual void clearScreen() = 0;

  // One line of input without its line end; nothing once the input is over.
  // Input that does not come from a terminal is echoed after the prompt, as
  // a terminal would have shown it.
  virtual std::optional<std::string> readLine() = 0;
  // True once readLine gave nothing because the answer was longer than
  // kMaxAnswerLength; the input counts as over from then on.
  virtual bool answerWasTooLong() const { return false; }
  // An answer that names a file: read as readLine reads it, but where a
  // line editor reads it, Tab offers the names of the files in the current
  // directory that the question opens as they are typed.
  virtual std::optional<std::string> readFileName(
      const FileNameQuestion& question) {
    (void)question;
    return readLine();
  }
  // A pause that a key press ends early; the key is used up.
  virtual void pause(int seconds) = 0;
  // A wait for one key, without a time limit.
  virtual void waitForKey() = 0;

  // True when the output goes to a terminal that understands ANSI sequences.
  virtual bool outputIsTerminal() const = 0;

  // The screen of the graphics mode. On a terminal it is the alternate
  // screen, so that the text screen is back as it was when the program
  // leaves it; elsewhere there is no second screen and nothing happens.
  virtual void enterGraphicsScreen() {}
  virtual void leaveGraphicsScreen() {}
  // Puts the terminal's cursor on row and column, both counted from 1.
  virtual void moveCursor(int row, int column) {
    (void)row;
    (void)column;
  }
  // Shows the rows of the graphics screen from its top left corner and
  // leaves the cursor at row and column. A terminal console keeps them until
  // the graphics screen is left and draws them again when the window changes
  // size or the program comes back from being stopped; while the window is
  // too small for them it shows a notice in their place.
  virtual void showGraphicsScreen(const std::vector<std::string>& rows,
                                  int cursorRow, int cursorColumn) {
    clearScreen();
    for (size_t row = 1; row <= rows.size(); ++row) {
      moveCursor(static_cast<int>(row), 1);
      write(rows[row - 1]);
    }
    moveCursor(cursorRow, cursorColumn);
  }
  // True when the output shows UTF-8 text, as the locale says.
  virtual bool outputIsUtf8() const { return false; }

  // What asked the program to end from outside: Ctrl-C, SIGTERM or SIGHUP
  // (on Windows Ctrl-C, Ctrl-Break or the console window closed), with the
  // exit status that ends the program for it. From then on every wait
  // returns at once and readLine gives nothing; whoever waits asks this
  // afterwards, saves what the run has, and lets the program end.
  struct Interruption {
    std::string name;  // "SIGINT", "SIGTERM", "SIGHUP", "CTRL_C_EVENT", ...
    int exitStatus = 0;
  };
  virtual std::optional<Interruption> interruption() const {
    return std::nullopt;
  }

  // Puts out what is still buffered. False when some console output could
  // not be written (a full disk, a closed standard output); the console has
  // then said so once on the error stream. A closed pipe does not count:
  // nobody reads the output any more.
  virtual bool finishOutput() { return true; }
};

#endif  // L9STATIC_PLATFORM_CONSOLE_H_
