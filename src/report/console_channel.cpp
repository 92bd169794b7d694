/*
 * Puts report text on an 80-column screen and keeps count of the column, so that long text gets
 * its line breaks here. Text comes in through put, which passes it on whole when it fits and
 * otherwise leaves it to putWrapped. The waits share one order: the hook runs, the console waits,
 * then a signal that came ends the run.
 */
#include "report/console_channel.h"

#include "platform/console.h"
#include "run/run_stopped.h"
#include "run/text_width.h"

namespace {

// A signal that asked the program to end is acted on at the wait it ended,
// or at the first wait after it came.
void endWhenInterrupted(Console& console) {
  if (std::optional<Console::Interruption> interruption =
          console.interruption())
    endRunBySignal(interruption->name, interruption->exitStatus);
}

}  // namespace

void ConsoleChannel::clearScreen() {
  console_.clearScreen();
  column_ = 0;
}

void ConsoleChannel::pause(int seconds) {
  beforeWaiting();
  console_.pause(seconds);
  endWhenInterrupted(console_);
}

void ConsoleChannel::waitForKey() {
  beforeWaiting();
  console_.waitForKey();
  endWhenInterrupted(console_);
}

std::optional<std::string> ConsoleChannel::readLine(
    std::string_view prompt, const FileNameQuestion* fileQuestion) {
  beforeWaiting();
  writeText(prompt);
  std::optional<std::string> line = fileQuestion == nullptr
                                        ? console_.readLine()
                                        : console_.readFileName(*fileQuestion);
  endWhenInterrupted(console_);
  // Without an answer the cursor still stands behind the prompt, so the column is kept.
  if (line) column_ = 0;
  return line;
}

void ConsoleChannel::beginItem(int width) {
  // With 70 columns used, an item of 10 still fits and one of 11 starts a new line.
  if (column_ > 0 && column_ + width > kWidth) endLine();
}

void ConsoleChannel::put(std::string_view text, int width) {
  if (column_ + width > kWidth) return putWrapped(text);
  column_ += width;
  emit(text);
}

void ConsoleChannel::putWrapped(std::string_view text) {
  size_t start = 0;
  size_t at = 0;
  while (at < text.size()) {
    // The break comes only when another character follows column 80, so text that ends exactly
    // there adds no empty line.
    if (column_ == kWidth) {
      emit(text.substr(start, at - start));
      emit("\n");
      column_ = 0;
      start = at;
    }
    // A character of several bytes takes one column and is not split.
    at += charLength(text, at);
    ++column_;
  }
  emit(text.substr(start));
}

void ConsoleChannel::emit(std::string_view bytes) {
  if (!bytes.empty()) console_.write(bytes);
}

void ConsoleChannel::emitLineEnd() { console_.write("\n"); }
