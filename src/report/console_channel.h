#ifndef L9STATIC_REPORT_CONSOLE_CHANNEL_H_
#define L9STATIC_REPORT_CONSOLE_CHANNEL_H_

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "report/channel.h"

class Console;
struct FileNameQuestion;

// The screen as a channel: 80 columns wide. An item that does not fit in
// the rest of the line starts a new line (unless the line is still empty),
// and a line that runs past column 80 goes on on the next screen line, as an
// 80-column screen shows it. Lines end with a plain line feed.
class ConsoleChannel final : public ReportChannel {
 public:
  static constexpr int kWidth = 80;

  explicit ConsoleChannel(Console& console) : console_(console) {}

  Console& console() { return console_; }
  // Called before every question (before its prompt shows), pause and wait
  // for a key: the moments at which a person may stop the run. After each
  // of them a signal that asked the program to end ends the run
  // (endRunBySignal).
  void setBeforeWaiting(std::function<void()> hook) {
    beforeWaiting_ = std::move(hook);
  }
  void clearScreen();
  void pause(int seconds);
  void waitForKey();
  // Shows `prompt`, then reads one answer line; the cursor stands at the
  // start of the next line after it. Nothing once the input is over. An
  // answer that names a file gives its question, for a line editor to offer
  // the names of the files it opens.
  std::optional<std::string> readLine(
      std::string_view prompt, const FileNameQuestion* fileQuestion = nullptr);

 protected:
  void beginItem(int width) override;
  void put(std::string_view text, int width) override;
  bool zonesWrap() const override { return true; }
  void emit(std::string_view bytes) override;
  void emitLineEnd() override;

 private:
  // put for a text that runs past column 80; kept out of put, so that put
  // needs no registers saved.
  [[gnu::noinline]] void putWrapped(std::string_view text);
  void beforeWaiting() {
    if (beforeWaiting_) beforeWaiting_();
  }

  Console& console_;
  std::function<void()> beforeWaiting_;
};

#endif  // L9STATIC_REPORT_CONSOLE_CHANNEL_H_
