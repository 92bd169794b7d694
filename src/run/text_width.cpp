#include "run/text_width.h"

#include <cstdint>
#include <cstring>

size_t charLength(std::string_view text, size_t at) {
  unsigned char lead = static_cast<unsigned char>(text[at]);
  size_t length;
  unsigned minimum;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    minimum = 0x10000;
  } else {
    return 1;
  }
  if (at + length > text.size()) return 1;
  unsigned code = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    unsigned char next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return 1;
    code = (code << 6) | (next & 0x3F);
  }
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
    return 1;
  return length;
}

namespace {

uint64_t eightBytes(const char* bytes) {
  uint64_t word;
  std::memcpy(&word, bytes, 8);
  return word;
}

uint32_t fourBytes(const char* bytes) {
  uint32_t word;
  std::memcpy(&word, bytes, 4);
  return word;
}

// Whether no byte of the text has its high bit set. Nearly every text is
// plain ASCII, so the bytes are looked at eight at a time, all of them
// before one test: a last word that overlaps the one before it, or two
// overlapping halves in a text of four to seven bytes, takes the bytes
// left over without a loop.
bool isAscii(std::string_view text) {
  const char* bytes = text.data();
  const size_t size = text.size();
  uint64_t high = 0;
  if (size >= 8) {
    for (size_t at = 0; at + 8 < size; at += 8) high |= eightBytes(bytes + at);
    high |= eightBytes(bytes + size - 8);
  } else if (size >= 4) {
    high = fourBytes(bytes) | fourBytes(bytes + size - 4);
  } else {
    for (size_t at = 0; at < size; ++at)
      high |= static_cast<unsigned char>(bytes[at]);
  }
  return (high & 0x8080808080808080ULL) == 0;
}

}  // namespace

int textWidth(std::string_view text) {
  if (isAscii(text)) return static_cast<int>(text.size());
  int width = 0;
  for (size_t at = 0; at < text.size(); at += charLength(text, at)) ++width;
  return width;
}

std::string leftChars(std::string_view text, int count) {
  size_t at = 0;
  for (int n = 0; n < count && at < text.size(); ++n)
    at += charLength(text, at);
  return std::string(text.substr(0, at));
}

std::string fitWidth(std::string_view text, int width) {
  std::string cut = leftChars(text, width);
  int missing = width - textWidth(cut);
  if (missing > 0) cut.append(static_cast<size_t>(missing), ' ');
  return cut;
}

std::string_view trimmedView(std::string_view text, std::string_view blanks) {
  // One blank character, nearly every call: two plain scans instead of the
  // searches of a set (the results page trims hundreds of names).
  if (blanks.size() == 1) {
    size_t first = 0;
    size_t last = text.size();
    while (first < last && text[first] == blanks[0]) ++first;
    while (last > first && text[last - 1] == blanks[0]) --last;
    if (first == last) return {};
    return text.substr(first, last - first);
  }
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

std::string trimmed(std::string_view text, std::string_view blanks) {
  return std::string(trimmedView(text, blanks));
}
