#ifndef L9STATIC_PLATFORM_BATCH_CONSOLE_H_
#define L9STATIC_PLATFORM_BATCH_CONSOLE_H_

#include <string>
#include <string_view>

#include "platform/console.h"

// The console of a run from the command line. It never touches a terminal
// and reads nothing: no answer, no pause, no wait. The screen text of the
// phases is dropped, or goes to standard error while the echo is on; what
// the run has to say to the user goes to standard output through
// writeOutput, and errors to standard error. A stream that is a terminal
// shows every control character as "?", so that text from the input files
// cannot drive it.
class BatchConsole : public Console {
 public:
  BatchConsole();
  ~BatchConsole() override;
  BatchConsole(const BatchConsole&) = delete;
  BatchConsole& operator=(const BatchConsole&) = delete;

  void write(std::string_view text) override;
  void writeError(std::string_view line) override;
  void clearScreen() override {}
  std::optional<std::string> readLine() override { return std::nullopt; }
  void pause(int seconds) override { (void)seconds; }
  void waitForKey() override {}
  bool outputIsTerminal() const override { return false; }
  bool finishOutput() override;

  // Screen text to standard error from now on (true) or dropped (false).
  void setEcho(bool on) { echo_ = on; }
  // Text for standard output, as it stands. A failed write is said once on
  // standard error, and finishOutput then gives false.
  void writeOutput(std::string_view text);

 private:
  void noteOutputFailure(int error);
  std::string shown(std::string_view text, bool terminal) const;
  bool echo_ = false;
  bool outputFailed_ = false;
  int closedOutputError_ = 0;  // standard output was closed at the start
  bool outputIsTerminal_ = false;
  bool errorIsTerminal_ = false;
};

#endif  // L9STATIC_PLATFORM_BATCH_CONSOLE_H_
