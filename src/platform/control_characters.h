#ifndef L9STATIC_PLATFORM_CONTROL_CHARACTERS_H_
#define L9STATIC_PLATFORM_CONTROL_CHARACTERS_H_

#include <string>
#include <string_view>

// Control characters in text that comes from input files and answers: the
// C0 bytes 0 to 31 but TAB, DEL (127), and C1: the characters U+0080 to
// U+009F in UTF-8, and single bytes 0x80 to 0x9F that are not part of a
// valid UTF-8 sequence (some terminals take 0x9B alone for CSI). Such text
// must neither name a file (the system cuts a name at a NUL byte) nor reach
// a terminal as it is (an escape sequence in a title would drive it).

// The length in bytes of the control character at `text[at]`, which must
// be the start of a character: 1, 2 for a C1 character in UTF-8, 0 when
// none starts there.
size_t controlCharacterAt(std::string_view text, size_t at);

bool holdsControlCharacter(std::string_view text);

// Every file name built from input passes here before it reaches the
// system: true when it may be used. A name with a control character (a tab
// too, here) names no file; the error stream shows it with shownName, the reason being
// kControlCharacterReason.
bool isUsableFileName(std::string_view name);
inline constexpr char kControlCharacterReason[] =
    "the name holds a control character";

// The name as the error stream shows it: each byte of a control character
// (a tab too) as \xHH (two upper-case hexadecimal digits), the rest as it is.
std::string shownName(std::string_view name);

// The text as a terminal may show it: each control character becomes one
// "?"; line feeds stay when keepLineFeeds is true.
std::string withControlsAsQuestionMarks(std::string_view text,
                                        bool keepLineFeeds);

#endif  // L9STATIC_PLATFORM_CONTROL_CHARACTERS_H_
