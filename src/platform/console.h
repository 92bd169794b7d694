#ifndef L9STATIC_PLATFORM_CONSOLE_H_
#define L9STATIC_PLATFORM_CONSOLE_H_

#include <optional>
#include <string>
#include <string_view>

// The text console as the program sees it: bytes out, lines in, pauses and
// waits for a key. Column keeping and the 80-column rule live above this, in
// the console channel.
class Console {
 public:
  virtual ~Console() = default;

  // Writes text as it stands; "\n" ends a line.
  virtual void write(std::string_view text) = 0;
  // One line on the error stream (standard error), for file names and
  // system reasons that the screen dialogue does not show.
  virtual void writeError(std::string_view line) = 0;
  virtual void clearScreen() = 0;

  // One line of input without its line end; nothing once the input is over.
  // Input that does not come from a terminal is echoed after the prompt, as
  // a terminal would have shown it.
  virtual std::optional<std::string> readLine() = 0;
  // A pause that a key press ends early; the key is used up.
  virtual void pause(int seconds) = 0;
  // A wait for one key, without a time limit.
  virtual void waitForKey() = 0;

  // True when the output goes to a terminal that understands ANSI sequences.
  virtual bool outputIsTerminal() const = 0;
};

#endif  // L9STATIC_PLATFORM_CONSOLE_H_
