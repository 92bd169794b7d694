#ifndef L9STATIC_PLAN_ITEM_SOURCE_H_
#define L9STATIC_PLAN_ITEM_SOURCE_H_

#include <string>

// The items of the data file as its reader takes them, one at a time: the
// item reader of a file, or a table read whole before (a spreadsheet).
class ItemSource {
 public:
  virtual ~ItemSource() = default;
  virtual std::string readText() = 0;
  virtual float readNumber() = 0;
  // True when no further item is left.
  virtual bool atEnd() = 0;
};

#endif  // L9STATIC_PLAN_ITEM_SOURCE_H_
