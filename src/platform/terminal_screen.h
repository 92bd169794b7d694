#ifndef L9STATIC_PLATFORM_TERMINAL_SCREEN_H_
#define L9STATIC_PLATFORM_TERMINAL_SCREEN_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The screen sequences the terminal consoles send, the same on every
// system that takes them (a terminal, a console window with its virtual
// terminal sequences).

// The alternate screen with the cursor hidden, and the way back, which is
// also what a console sends when the program ends on that screen.
inline constexpr char kEnterAlternateScreen[] =
    "\x1b[?1049h\x1b[?25l\x1b[H\x1b[2J";
inline constexpr char kLeaveAlternateScreen[] = "\x1b[?25h\x1b[?1049l";
inline constexpr char kClearScreen[] = "\x1b[H\x1b[2J";

// The graphics screen's width in columns.
inline constexpr int kGraphicsColumns = 80;

// The cursor to row and column, both from 1.
std::string cursorTo(int row, int column);

// The graphics screen as last shown, kept to draw it again.
struct GraphicsScreen {
  std::vector<std::string> rows;
  int cursorRow = 1;
  int cursorColumn = 1;
};

// The last line of the notice in a window too small for the graphics
// screen: the wait goes on meanwhile.
inline constexpr char kGoOnWithoutThePlot[] = "PRESS A KEY TO GO ON";

// Draws the screen's rows after clearing the screen, or, in a window known
// to be too small for them, a notice of three short lines in its middle that
// gives the size needed and the size it has, and that a key goes on. Sequences and the notice go
// to `writeBytes`, the rows to `writeText` (which shows their control
// characters as the console's text does).
void drawGraphicsScreen(
    const GraphicsScreen& screen, bool sizeKnown, int windowColumns,
    int windowRows, const std::function<void(std::string_view)>& writeBytes,
    const std::function<void(std::string_view)>& writeText);

#endif  // L9STATIC_PLATFORM_TERMINAL_SCREEN_H_
