/*
 * Holds the slower parts of the growing text buffer: allocation, enlargement, number formatting
 * and handing over the result.
 */
#include "xml/markup_text.h"

#include <algorithm>

MarkupText::MarkupText(size_t capacity) {
  // At least 16 bytes, so that doubling never starts from zero.
  const size_t room = std::max<size_t>(capacity, 16);
  text_.reset(new char[room]);
  at_ = text_.get();
  limit_ = at_ + room;
}

void MarkupText::grow(size_t more) {
  const size_t used = size();
  // Doubling may not suffice: with room 16, 10 used and 100 more, the new room is 110.
  const size_t room =
      std::max(static_cast<size_t>(limit_ - text_.get()) * 2, used + more);
  std::unique_ptr<char[]> larger(new char[room]);
  std::memcpy(larger.get(), text_.get(), used);
  text_ = std::move(larger);
  // The move freed the old room, so both pointers are set anew.
  at_ = text_.get() + used;
  limit_ = text_.get() + room;
}

void MarkupText::appendInteger(long long n) {
  char digits[24];
  char* const end = digits + sizeof digits;
  char* at = end;
  // The magnitude as unsigned: also the most negative value has one.
  unsigned long long rest =
      n < 0 ? 0 - static_cast<unsigned long long>(n)
            : static_cast<unsigned long long>(n);
  // Runs at least once, so zero gives "0".
  do {
    *--at = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  if (n < 0) *--at = '-';
  append(at, static_cast<size_t>(end - at));
}

std::string MarkupText::take() {
  std::string text(text_.get(), size());
  // The room is kept for reuse.
  at_ = text_.get();
  return text;
}
