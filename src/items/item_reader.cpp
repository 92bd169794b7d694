/*
 * Turns a file into items by loading one line at a time and moving the cursor at_ along it. A read
 * first makes sure that a line is current: loadLine takes it from the block that fill has read, as
 * a view into that block, or gathers it in longLine_ when it crosses a block end. haveLine_
 * carries the state between reads. An item that ends the line clears it, while a comma leaves it
 * set, so a comma at the line end still yields one empty item.
 */
#include "items/item_reader.h"

#include <cstring>
#include <string>

#include "platform/file_system.h"
#include "run/number_syntax.h"
#include "run/run_stopped.h"

namespace {

constexpr char kCtrlZ = 0x1A;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool ItemReader::fill() {
  // Once the end was met the file is not read again, however often atEnd() is asked.
  if (ended_) return false;
  blockAt_ = 0;
  blockEnd_ = file_.read(block_, sizeof block_);
  if (blockEnd_ == 0) ended_ = true;
  return blockEnd_ > 0;
}

bool ItemReader::loadLine() {
  longLine_.clear();
  // The view is dropped here, before fill can overwrite the block it may point into.
  line_ = {};
  at_ = 0;
  // Tells an empty line, which counts as a line, from the end of the file with nothing before it,
  // which does not.
  bool any = false;
  for (;;) {
    if (blockAt_ == blockEnd_ && !fill()) {
      line_ = longLine_;
      break;
    }
    if (afterCarriageReturn_) {
      afterCarriageReturn_ = false;
      if (block_[blockAt_] == '\n') {
        ++blockAt_;
        continue;
      }
    }
    const char* begin = block_ + blockAt_;
    const char* end = block_ + blockEnd_;
    // The line feed bounds the line; a CR or a Ctrl-Z may come before it.
    const char* stop = static_cast<const char*>(
        std::memchr(begin, '\n', static_cast<size_t>(end - begin)));
    if (stop == nullptr) stop = end;
    // Each mark is searched for only before the stop found so far, so the earliest of the three
    // wins: in "ab\rcd\n" the stop moves from offset 5 back to 2.
    for (char mark : {'\r', kCtrlZ}) {
      const void* found =
          std::memchr(begin, mark, static_cast<size_t>(stop - begin));
      if (found != nullptr) stop = static_cast<const char*>(found);
    }
    blockAt_ = static_cast<size_t>(stop - block_);
    if (stop != begin) any = true;
    if (stop == end) {
      // The line runs on into the next block.
      longLine_.append(begin, stop);
      if (longLine_.size() > kMaxLineLength) lineTooLong();
      continue;
    }
    endLineAt(begin, stop);
    ++blockAt_;
    // Text before the Ctrl-Z still makes a last line; a Ctrl-Z at the start of a line makes none,
    // because any is still false.
    if (*stop == kCtrlZ) {
      ended_ = true;
      blockAt_ = blockEnd_;
      break;
    }
    if (*stop == '\r') {
      // A line feed in the same block goes with its CR at once; at the end
      // of the block the next line looks for it.
      if (blockAt_ == blockEnd_)
        afterCarriageReturn_ = true;
      else if (block_[blockAt_] == '\n')
        ++blockAt_;
    }
    any = true;
    break;
  }
  if (!any) return false;
  ++lineNumber_;
  haveLine_ = true;
  itemOnLine_ = false;
  return true;
}

void ItemReader::endLineAt(const char* begin, const char* stop) {
  // A line that lies in the block is read where it lies, without a copy.
  if (longLine_.empty()) {
    line_ = std::string_view(begin, static_cast<size_t>(stop - begin));
    return;
  }
  longLine_.append(begin, stop);
  // The last piece can take the line over the limit after the check in loadLine has passed.
  if (longLine_.size() > kMaxLineLength) lineTooLong();
  line_ = longLine_;
}

void ItemReader::lineTooLong() {
  // The line is counted only when loadLine succeeds, hence the + 1.
  const std::string number = std::to_string(lineNumber_ + 1);
  failRun(" LINE " + number + " OF " + name_ + " IS TOO LONG FOR THIS PROGRAM",
          "l9static: " + name_ + ": line " + number + " is longer than " +
              std::to_string(kMaxLineLength) + " characters");
}

void ItemReader::pastTheEnd() {
  failRun("Input past end of file",
          name_.empty() ? ""
                        : "l9static: " + name_ +
                              " ends before all its items were read");
}

void ItemReader::skipBlanks() {
  while (at_ < line_.size() && isBlank(line_[at_])) ++at_;
}

void ItemReader::finishItem() {
  skipBlanks();
  if (at_ >= line_.size())
    haveLine_ = false;
  else if (line_[at_] == ',')
    ++at_;
}

std::string_view ItemReader::readTextView() {
  needLine();
  itemOnLine_ = true;
  skipBlanks();
  if (at_ >= line_.size()) {
    haveLine_ = false;
    return {};
  }
  std::string_view text;
  if (line_[at_] == '"') {
    size_t close = line_.find('"', at_ + 1);
    if (close == std::string_view::npos) {
      text = line_.substr(at_ + 1);
      at_ = line_.size();
    } else {
      text = line_.substr(at_ + 1, close - at_ - 1);
      at_ = close + 1;
    }
    finishItem();
    return text;
  }
  size_t comma = line_.find(',', at_);
  if (comma == std::string_view::npos) {
    text = line_.substr(at_);
    haveLine_ = false;
  } else {
    text = line_.substr(at_, comma - at_);
    at_ = comma + 1;
  }
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

ItemReader::NumberItem ItemReader::readNumberItem() {
  needLine();
  NumberItem item;
  item.line = lineNumber_;
  // The first item of its line: an empty one is the line.
  const bool lineStart = !itemOnLine_;
  itemOnLine_ = true;
  skipBlanks();
  if (at_ >= line_.size()) {
    haveLine_ = false;
    item.form = lineStart ? NumberForm::kEmptyLine : NumberForm::kEmptyItem;
    return item;
  }
  if (line_[at_] == ',') {
    ++at_;
    item.form = NumberForm::kEmptyItem;
    return item;
  }
  size_t end = at_;
  while (end < line_.size() && !isBlank(line_[end]) && line_[end] != ',')
    ++end;
  const std::string_view text = line_.substr(at_, end - at_);
  std::optional<NumberScan> number =
      scanNumber(text, NumberPrecision::kSingle);
  item.text = std::string(text);
  if (!number) {
    item.form = NumberForm::kNotANumber;
    // Only the phrase reaches to the comma. The cursor moves just past the first word, so after
    // "C" of "C ON COLUMN 3" the next item is "ON".
    const size_t comma = line_.find(',', at_);
    std::string_view phrase = line_.substr(
        at_, (comma == std::string_view::npos ? line_.size() : comma) - at_);
    while (!phrase.empty() && isBlank(phrase.back())) phrase.remove_suffix(1);
    item.phrase = std::string(phrase);
  }
  else if (number->length < text.size())
    item.form = NumberForm::kTextAfter;
  if (number) item.value = number->single;
  at_ = end;
  finishItem();
  return item;
}
