#include "platform/control_characters.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

// Each text: whether it holds a control character, as the error stream
// shows it, and as a terminal shows it. A name is usable without one.
TEST(ControlCharacters, FoundShownAndReplaced) {
  const struct {
    std::string text;
    bool control;
    const char* shown;
    const char* onTerminal;
  } cases[] = {
      {"SPLD4.PAR", false, "SPLD4.PAR", "SPLD4.PAR"},
      // TAB is text, but no part of a name.
      {"A\tB", false, "A\\x09B", "A\tB"},
      {"X\0"s, true, "X\\x00", "X?"},
      {"X\0.DAT"s, true, "X\\x00.DAT", "X?.DAT"},
      {"\x1b]0;owned\x07", true, "\\x1B]0;owned\\x07", "?]0;owned?"},
      {"\x1f\x7f", true, "\\x1F\\x7F", "??"},
      {"~ ", false, "~ ", "~ "},
      // C1 in UTF-8 is one character; U+00A0 and later are text.
      {"a\xc2\x9b" "1m", true, "a\\xC2\\x9B1m", "a?1m"},
      {"\xc2\x80\xc2\x9f\xc2\xa0", true, "\\xC2\\x80\\xC2\\x9F\xc2\xa0",
       "??\xc2\xa0"},
      // Single bytes 0x80 to 0x9F outside a valid sequence; 0xA0 and up
      // alone are not controls.
      {"\x9b" "2J", true, "\\x9B2J", "?2J"},
      {"\xc3\x28\x90", true, "\xc3\x28\\x90", "\xc3\x28?"},
      {"\xa0\xff", false, "\xa0\xff", "\xa0\xff"},
      // Continuation bytes of a valid sequence are part of their character.
      {"\xe2\x80\x9c" "PR\xc3\x9c" "F\xe2\x80\x9d", false,
       "\xe2\x80\x9c" "PR\xc3\x9c" "F\xe2\x80\x9d",
       "\xe2\x80\x9c" "PR\xc3\x9c" "F\xe2\x80\x9d"},
      {"\xf0\x9f\x98\x80", false, "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
      // A sequence cut short: its bytes count alone.
      {"\xe2\x80", true, "\xe2\\x80", "\xe2?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(c.control, holdsControlCharacter(c.text));
    EXPECT_EQ(!c.control && c.text.find('\t') == std::string::npos,
              isUsableFileName(c.text));
    EXPECT_EQ(c.shown, shownName(c.text));
    EXPECT_EQ(c.onTerminal, withControlsAsQuestionMarks(c.text, false));
  }
}

TEST(ControlCharacters, LineFeedsStayWhenAsked) {
  EXPECT_EQ("A\n?\n", withControlsAsQuestionMarks("A\n\r\n", true));
  EXPECT_EQ("A???", withControlsAsQuestionMarks("A\n\r\n", false));
}

}  // namespace
