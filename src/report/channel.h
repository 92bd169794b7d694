#ifndef L9STATIC_REPORT_CHANNEL_H_
#define L9STATIC_REPORT_CHANNEL_H_

#include <cstdint>
#include <string>
#include <string_view>

// Where a line goes: a report file or the console. Every line of every
// report is made of these operations. The channel keeps its current column,
// counted from 0 at the start of a line and advanced by every character.
class ReportChannel {
 public:
  virtual ~ReportChannel() = default;

  void writeText(std::string_view text);
  // The printed form: plain form and one blank.
  void writeNumber(float x);
  void writeNumber(int16_t n);
  template <typename T>
  void writeNumber(T) = delete;
  // x through a mask such as "#####.##"; nothing follows it.
  void writeUsing(std::string_view mask, float x);
  // To column n counted from 1; a writer already past it ends the line
  // first.
  void tabTo(int n);
  // To the start of the next 14-column print zone (columns 1, 15, 29, ...).
  void nextZone();
  void endLine();
  // writeText, then endLine.
  void writeLine(std::string_view text);

  int column() const { return column_; }

 protected:
  // Called before an item (a text, a number) of `width` characters.
  virtual void beginItem(int width) { (void)width; }
  // Writes characters that belong on the current line; `width` is their
  // number.
  virtual void put(std::string_view text, int width);
  // Blanks up to column `target` (counted from 0).
  void putBlanksTo(int target);
  // More blanks than one piece holds; kept out of putBlanksTo, so that the
  // common tab needs no registers saved.
  [[gnu::noinline]] void putBlankRuns(int count);
  // Whether a zone move that leaves less than a zone on an 80-column line
  // starts a new line instead.
  virtual bool zonesWrap() const { return false; }
  virtual void emit(std::string_view bytes) = 0;
  virtual void emitLineEnd() = 0;

  int column_ = 0;
};

// A channel into memory, for tests and for texts assembled before they are
// shown. Lines end with `lineEnd`.
class StringChannel : public ReportChannel {
 public:
  explicit StringChannel(std::string lineEnd = "\n")
      : lineEnd_(std::move(lineEnd)) {}
  const std::string& text() const { return text_; }

 protected:
  void emit(std::string_view bytes) override { text_.append(bytes); }
  void emitLineEnd() override { text_ += lineEnd_; }

 private:
  std::string lineEnd_;
  std::string text_;
};

#endif  // L9STATIC_REPORT_CHANNEL_H_
