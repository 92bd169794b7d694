#ifndef L9STATIC_RUN_TEXT_WIDTH_H_
#define L9STATIC_RUN_TEXT_WIDTH_H_

#include <string>
#include <string_view>

// Widths count characters, not bytes: a valid UTF-8 sequence ("°", "µ") is
// one character, and a byte that is not part of one counts one as well.

// The length in bytes of the character that starts at `text[at]`.
size_t charLength(std::string_view text, size_t at);

int textWidth(std::string_view text);

// The first `count` characters (all of the text when it is shorter).
std::string leftChars(std::string_view text, int count);

// The first `width` characters, padded with blanks to `width`.
std::string fitWidth(std::string_view text, int width);

// The text without the blanks at its start and end: by default the blank
// alone, which pads the fixed-width fields; `blanks` names others.
std::string_view trimmedView(std::string_view text,
                             std::string_view blanks = " ");
std::string trimmed(std::string_view text, std::string_view blanks = " ");

#endif  // L9STATIC_RUN_TEXT_WIDTH_H_
