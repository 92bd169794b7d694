#ifndef L9STATIC_ITEMS_ITEM_READER_H_
#define L9STATIC_ITEMS_ITEM_READER_H_

#include <string>
#include <string_view>

#include "plan/item_source.h"

class InputFile;

// Reads a file as items, the way the parameter file, the data file and the
// report files in the table display are read. Items are separated by commas
// or line ends; blanks before an item are skipped; an empty line is an item
// of its own (the empty text, or 0 as a number), and so is a line end that
// directly follows a comma.
//
// Line ends may be CR LF, LF or a lone CR; a Ctrl-Z byte ends the file. Only
// the current line is held in memory, and a line longer than
// kMaxLineLength ends the run as soon as the reader gets there (a file of
// one endless line, such as /dev/zero, is not read to its end).
//
// Reading an item when the file has none left ends the run with "Input past
// end of file".
class ItemReader : public ItemSource {
 public:
  static constexpr size_t kMaxLineLength = 1048576;

  // `name` is the file's name in the messages of a file that ends too early
  // or has a line that is too long.
  explicit ItemReader(InputFile& file, std::string name = "")
      : file_(file), name_(std::move(name)) {}
  // The current line may lie in the reader's own block: a copy would read
  // the original's.
  ItemReader(const ItemReader&) = delete;
  ItemReader& operator=(const ItemReader&) = delete;

  // A text item: up to the next comma or line end, trailing blanks dropped;
  // one that starts with a double quote runs to the next double quote (or
  // the end of the line), and the text between the quotes is the item;
  // blanks after the closing quote and a comma or line end go with it, and
  // any other text there is the next item.
  std::string readText() override { return std::string(readTextView()); }

  // readText without a copy: the text stays valid until the next read or
  // atEnd(), either of which may load the next line.
  std::string_view readTextView();

  // A number item: it ends at a blank, a comma or the line end, and its value
  // is the number that it starts with, 0 when it does not start with one.
  // A number too large for single precision reads as an infinity.
  float readNumber() override { return readNumberItem().value; }

  // readNumber with what the item held.
  NumberItem readNumberItem() override;

  // The line of the item read last, from 1.
  long lineNumber() const override { return lineNumber_; }

  // The file's name as given.
  const std::string& name() const { return name_; }

  // True when the file holds no further item.
  bool atEnd() override { return !haveLine_ && !loadLine(); }

 private:
  // Makes the next line current; false at the end of the file.
  bool loadLine();
  // Ends the current line at the block's byte `stop`, its line end.
  void endLineAt(const char* begin, const char* stop);
  // Reads the next block of the file; false at its end.
  bool fill();
  void needLine() {
    if (!haveLine_ && !loadLine()) pastTheEnd();
  }
  [[noreturn]] void pastTheEnd();
  [[noreturn]] void lineTooLong();
  void skipBlanks();
  // After an item: a comma or the line end that follows is taken with it.
  void finishItem();

  InputFile& file_;
  std::string name_;
  // The current line: in the block when it lies in one, else in longLine_,
  // which gathers a line that runs over the end of a block.
  std::string_view line_;
  std::string longLine_;
  size_t at_ = 0;
  bool haveLine_ = false;
  bool itemOnLine_ = false;  // an item of the current line was read
  bool ended_ = false;
  bool afterCarriageReturn_ = false;  // a line feed next belongs to it
  long lineNumber_ = 0;               // of the current line, from 1
  char block_[4096];
  size_t blockAt_ = 0;
  size_t blockEnd_ = 0;
};

#endif  // L9STATIC_ITEMS_ITEM_READER_H_
