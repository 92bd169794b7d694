#include "platform/control_characters.h"

namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence of two or more bytes at `at`; 0
// when none starts there (overlong forms and surrogates are not valid).
size_t utf8SequenceAt(std::string_view text, size_t at) {
  const auto byte = [&](size_t k) {
    return static_cast<unsigned char>(text[at + k]);
  };
  const unsigned char first = byte(0);
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // range of the second byte
  if (first >= 0xC2 && first <= 0xDF) {
    length = 2;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3;
    if (first == 0xE0) low = 0xA0;
    if (first == 0xED) high = 0x9F;
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4;
    if (first == 0xF0) low = 0x90;
    if (first == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() - at < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (size_t k = 2; k < length; ++k)
    if (!isContinuation(byte(k))) return 0;
  return length;
}

// The length of the character at `at`: a valid UTF-8 sequence, else one
// byte.
size_t characterLengthAt(std::string_view text, size_t at) {
  const size_t length = utf8SequenceAt(text, at);
  return length == 0 ? 1 : length;
}

}  // namespace

size_t controlCharacterAt(std::string_view text, size_t at) {
  const unsigned char first = static_cast<unsigned char>(text[at]);
  if (first < 0x20) return first == '\t' ? 0 : 1;
  if (first == 0x7F) return 1;
  if (first < 0x80) return 0;
  const size_t length = utf8SequenceAt(text, at);
  if (length == 2 && first == 0xC2 &&
      static_cast<unsigned char>(text[at + 1]) <= 0x9F)
    return 2;
  if (length == 0 && first <= 0x9F) return 1;
  return 0;
}

bool holdsControlCharacter(std::string_view text) {
  for (size_t at = 0; at < text.size(); at += characterLengthAt(text, at))
    if (controlCharacterAt(text, at) > 0) return true;
  return false;
}

// A tab is text in a title, but in a name it is a control character like
// the others: it shows as blanks and hides where the name ends.
size_t controlCharacterInNameAt(std::string_view name, size_t at) {
  return name[at] == '\t' ? 1 : controlCharacterAt(name, at);
}

bool isUsableFileName(std::string_view name) {
  for (size_t at = 0; at < name.size(); at += characterLengthAt(name, at))
    if (controlCharacterInNameAt(name, at) > 0) return false;
  return true;
}

std::string shownName(std::string_view name) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string shown;
  for (size_t at = 0; at < name.size();) {
    size_t length = controlCharacterInNameAt(name, at);
    if (length == 0) {
      const size_t character = characterLengthAt(name, at);
      shown.append(name.substr(at, character));
      at += character;
      continue;
    }
    for (; length > 0; --length, ++at) {
      const unsigned char byte = static_cast<unsigned char>(name[at]);
      shown += "\\x";
      shown += kDigits[byte >> 4];
      shown += kDigits[byte & 0x0F];
    }
  }
  return shown;
}

std::string withControlsAsQuestionMarks(std::string_view text,
                                        bool keepLineFeeds) {
  std::string shown;
  shown.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    const size_t length = controlCharacterAt(text, at);
    if (length == 0 || (keepLineFeeds && text[at] == '\n')) {
      const size_t character = characterLengthAt(text, at);
      shown.append(text.substr(at, character));
      at += character;
      continue;
    }
    shown += '?';
    at += length;
  }
  return shown;
}
