#ifndef L9STATIC_PLATFORM_ANSWER_BUFFER_H_
#define L9STATIC_PLATFORM_ANSWER_BUFFER_H_

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

// The input that a console has read but not yet given out, cut into
// answers: the part of reading answers that is the same on every system.
// The console supplies the reader, which appends what the system gives to
// the string it is handed and says false at the end of the input (it is
// not asked again after that).
class AnswerBuffer {
 public:
  using Reader = std::function<bool(std::string&)>;
  explicit AnswerBuffer(Reader reader) : reader_(std::move(reader)) {}

  // The next line without its line feed (and a CR before it), reading as
  // much as it needs; none at the end of the input or for a line longer
  // than an answer may be, after which the input counts as ended and over
  // long.
  std::optional<std::string> takeLine();
  // Uses up the next line when it is blank (spaces, tabs, CRs), reading no
  // further than its first other character; a blank line longer than an
  // answer may be is left for the next answer, which refuses it.
  void skipBlankLine();

  bool ended() const { return ended_; }
  bool tooLong() const { return tooLong_; }
  // The input ended where the console read it itself (a line editor).
  void end(bool tooLong) {
    ended_ = true;
    tooLong_ = tooLong;
  }

 private:
  bool fill();
  // Where the first line of the buffer ends (its line feed), or npos; each
  // byte is looked at once however often this is asked.
  size_t lineEnd();
  // Drops the buffer's first `count` bytes.
  void consume(size_t count);

  Reader reader_;
  std::string buffer_;
  size_t scanned_ = 0;  // bytes at the start of buffer_ without a line feed
  bool ended_ = false;
  bool tooLong_ = false;
};

#endif  // L9STATIC_PLATFORM_ANSWER_BUFFER_H_
