#ifndef L9STATIC_XML_MARKUP_TEXT_H_
#define L9STATIC_XML_MARKUP_TEXT_H_

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

// The text of a page or a picture as it grows. A page is made of thousands
// of small pieces (tags, cells, coordinates); a std::string's append is a
// call that checks its size and copies for each of them, here a piece of
// known length is a compare and a few moves. The room grows by doubling.
class MarkupText {
 public:
  explicit MarkupText(size_t capacity = 256);

  MarkupText& operator+=(std::string_view text) {
    append(text.data(), text.size());
    return *this;
  }
  MarkupText& operator+=(char c) {
    if (at_ == limit_) grow(1);
    *at_++ = c;
    return *this;
  }
  void append(const char* data, size_t size) {
    // An empty text may have no data at all, which memcpy must not get.
    if (size == 0) return;
    if (static_cast<size_t>(limit_ - at_) < size) grow(size);
    std::memcpy(at_, data, size);
    at_ += size;
  }
  // Room for `size` more bytes, written at the pointer returned and then
  // kept with `commit(end)`, where `end` is one past the last byte written.
  char* room(size_t size) {
    if (static_cast<size_t>(limit_ - at_) < size) grow(size);
    return at_;
  }
  void commit(char* end) { at_ = end; }

  // A whole number in decimal digits, a "-" before a negative one.
  void appendInteger(long long n);

  size_t size() const { return static_cast<size_t>(at_ - text_.get()); }
  // The text so far, valid until the next append.
  std::string_view text() const {
    return std::string_view(text_.get(), size());
  }
  // The text made; the buffer is left empty.
  std::string take();

  // at_ and limit_ point into the room it owns.
  MarkupText(const MarkupText&) = delete;
  MarkupText& operator=(const MarkupText&) = delete;

 private:
  void grow(size_t more);

  // The room, left uninitialised: the text fills it from the front.
  std::unique_ptr<char[]> text_;
  char* at_;
  char* limit_;
};

#endif  // L9STATIC_XML_MARKUP_TEXT_H_
