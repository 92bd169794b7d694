#include "run/text_width.h"

#include <gtest/gtest.h>

namespace {

TEST(TextWidth, CountsCharacters) {
  const struct {
    const char* text;
    int width;
  } cases[] = {
      {"", 0},
      {"ABC", 3},
      {"\xC2\xB5m", 2},           // µm
      {"\xE2\x82\xAC", 1},        // €
      {"\xF0\x9F\x99\x82", 1},    // a four-byte character
      {"\xFF\xFE", 2},            // bytes that are not UTF-8 count one each
      {"\xC2", 1},                // a sequence cut short
      {"\xC0\xAF", 2},            // an overlong form is not a character
      {"\xED\xA0\x80", 3},        // nor is a surrogate
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.width, textWidth(c.text)) << c.text;
}

// Plain ASCII is counted by the word, eight bytes (or four) at a time, with
// the bytes past the last whole word taken by an overlapping word: a byte
// above 127 must be seen wherever it stands, in texts of every length
// around those word sizes.
TEST(TextWidth, SeesAByteAbove127AnywhereInTheText) {
  const struct {
    const char* bytes;
    int width;  // of the bytes alone
  } marks[] = {
      {"\xC2\xB5", 1},  // µ: two bytes, one character
      {"\x80", 1},       // a byte that is not UTF-8
      {"\xFF", 1},
  };
  for (size_t length = 0; length <= 20; ++length) {
    const std::string ascii(length, 'a');
    EXPECT_EQ(static_cast<int>(length), textWidth(ascii));
    for (const auto& mark : marks) {
      for (size_t at = 0; at <= length; ++at) {
        std::string text = ascii;
        text.insert(at, mark.bytes);
        EXPECT_EQ(static_cast<int>(length) + mark.width, textWidth(text))
            << length << " ASCII bytes, a mark at " << at;
      }
    }
  }
}

TEST(TextWidth, CutsAndPadsBetweenCharacters) {
  EXPECT_EQ("\xC2\xB0" "C", leftChars("\xC2\xB0" "CELSIUS", 2));
  EXPECT_EQ("AB    ", fitWidth("AB", 6));
  EXPECT_EQ("MEDIUM", fitWidth("MEDIUM1", 6));
  EXPECT_EQ("\xC2\xB5m    ", fitWidth("\xC2\xB5m", 6));
  EXPECT_EQ("\xFF" "A", leftChars("\xFF" "AB", 2));
}

// The blank alone by default: a tab or a line end inside a field stays.
TEST(TextWidth, TrimsTheBlanksNamed) {
  EXPECT_EQ("MOULD TEMP", trimmed("  MOULD TEMP  "));
  EXPECT_EQ("", trimmed("      "));
  EXPECT_EQ("\tA B\r", trimmed(" \tA B\r "));
  EXPECT_EQ("A B", trimmed(" \tA B\r ", " \t\r"));
  EXPECT_EQ("", trimmed("\t\r", " \t\r"));
  EXPECT_EQ("A", std::string(trimmedView("A  ")));
}

}  // namespace
