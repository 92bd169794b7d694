#ifndef L9STATIC_PLAN_ITEM_SOURCE_H_
#define L9STATIC_PLAN_ITEM_SOURCE_H_

#include <string>

// The items of the data file as its reader takes them, one at a time: the
// item reader of a file, or a table read whole before (a spreadsheet).
class ItemSource {
 public:
  // How a number item was read.
  enum class NumberForm {
    kNumber,      // a number and nothing else
    kEmptyLine,   // an empty line, or one of blanks only: 0
    kEmptyItem,   // nothing between a comma and the next comma or line end: 0
    kNotANumber,  // a word, or anything that does not start with a number: 0
    kTextAfter,   // a number with more characters after it: the number
  };
  struct NumberItem {
    float value = 0;
    NumberForm form = NumberForm::kNumber;
    std::string text;  // the item as it stands in the file
    long line = 0;     // its line, from 1
    // For kNotANumber: the text up to the next comma or line end, as a text
    // item would read it ("C ON COLUMN 3" where the item is "C").
    std::string phrase;
  };

  virtual ~ItemSource() = default;
  virtual std::string readText() = 0;
  virtual float readNumber() = 0;
  // readNumber with what the item held; a source whose numbers are checked
  // as it is read has only numbers.
  virtual NumberItem readNumberItem() {
    NumberItem item;
    item.value = readNumber();
    return item;
  }
  // The line of the item read last, from 1; 0 where the source has none.
  virtual long lineNumber() const { return 0; }
  // True when no further item is left.
  virtual bool atEnd() = 0;
};

#endif  // L9STATIC_PLAN_ITEM_SOURCE_H_
