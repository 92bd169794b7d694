#include "platform/answer_buffer.h"

#include <algorithm>
#include <cstring>

#include "platform/console.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace

bool AnswerBuffer::fill() {
  if (ended_) return false;
  if (reader_(buffer_)) return true;
  ended_ = true;
  return false;
}

size_t AnswerBuffer::lineEnd() {
  const void* found = std::memchr(buffer_.data() + scanned_, '\n',
                                  buffer_.size() - scanned_);
  if (found == nullptr) {
    scanned_ = buffer_.size();
    return std::string::npos;
  }
  return static_cast<size_t>(static_cast<const char*>(found) -
                             buffer_.data());
}

void AnswerBuffer::consume(size_t count) {
  buffer_.erase(0, count);
  scanned_ = 0;
}

std::optional<std::string> AnswerBuffer::takeLine() {
  if (tooLong_) return std::nullopt;
  // The longest answer with a CR before its line feed.
  constexpr size_t kMostHeld = Console::kMaxAnswerLength + 1;
  size_t end;
  while ((end = lineEnd()) == std::string::npos &&
         buffer_.size() <= kMostHeld && fill()) {
  }
  if (buffer_.empty() && ended_) return std::nullopt;
  std::string line;
  if (end == std::string::npos) {
    line = buffer_.substr(0, std::min(buffer_.size(), kMostHeld + 1));
    consume(buffer_.size());
  } else {
    line = buffer_.substr(0, end);
    consume(end + 1);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > Console::kMaxAnswerLength) {
    // The rest of such a line is not read: the run ends here.
    tooLong_ = true;
    ended_ = true;
    buffer_.clear();
    buffer_.shrink_to_fit();
    scanned_ = 0;
    return std::nullopt;
  }
  return line;
}

void AnswerBuffer::skipBlankLine() {
  // Only whether the next line is blank matters, so the look ends at its
  // first other character.
  size_t at = 0;
  for (;;) {
    while (at < buffer_.size() && buffer_[at] != '\n') {
      if (!isBlank(buffer_[at])) return;
      ++at;
    }
    if (at < buffer_.size()) {
      consume(at + 1);
      return;
    }
    if (at > Console::kMaxAnswerLength + 1 || !fill()) break;
  }
  if (ended_) consume(buffer_.size());
}
