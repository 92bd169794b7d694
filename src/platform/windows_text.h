#ifndef L9STATIC_PLATFORM_WINDOWS_TEXT_H_
#define L9STATIC_PLATFORM_WINDOWS_TEXT_H_

#include <string>
#include <string_view>
#include <vector>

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

// The program's arguments in UTF-8, from the command line as Windows keeps
// it, in UTF-16 (main's argv holds them in the ANSI code page, which loses
// every letter it lacks); the program's own name is left out.
std::vector<std::string> utf8CommandLineArguments();

// Standard input, output and error in binary mode, as on Linux: in text
// mode the C library turns "\n" into CR LF on output, and on input drops
// the CR of CR LF and ends at a Ctrl-Z byte.
void useBinaryStandardStreams();

// Whether the C library's stream `fd` (0, 1, 2) is a console window.
bool streamIsConsole(int fd);
// Writes UTF-8 text to the console window of stream `fd` through the
// wide-character call, so that it shows whatever the console's code page;
// false when it could not be written.
bool writeToConsoleStream(int fd, std::string_view text);
// The same on a console handle.
bool writeToConsole(void* handle, std::string_view text);

#endif  // L9STATIC_PLATFORM_WINDOWS_TEXT_H_
