#ifndef L9STATIC_PLATFORM_WINDOWS_TEXT_H_
#define L9STATIC_PLATFORM_WINDOWS_TEXT_H_

#include <string>
#include <string_view>

// The program keeps every text in UTF-8, as on Linux; Windows takes file
// names and console text in UTF-16. These convert at that border.

// UTF-16 of a UTF-8 text; false, and nothing, when the text is not valid
// UTF-8 (a name is never guessed at).
bool utf8ToWide(std::string_view text, std::wstring& wide);
// As above, but bytes that are not UTF-8 become U+FFFD: for text shown on
// the console, where a wrong byte must not hide the rest of the line.
std::wstring utf8ToWideForDisplay(std::string_view text);
// UTF-8 of a UTF-16 text; a lone surrogate becomes U+FFFD.
std::string wideToUtf8(std::wstring_view wide);

// How much of `text` can be converted now: all of it but an unfinished
// UTF-8 sequence at its end, which waits for the bytes still to come.
size_t completeUtf8Length(std::string_view text);

#endif  // L9STATIC_PLATFORM_WINDOWS_TEXT_H_
