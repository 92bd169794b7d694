/*
 * Composes a full screen as pieces handed to two callbacks, and keeps nothing between calls. After
 * the clear it takes one path: the centred notice, or the rows and then the cursor. An unknown
 * window size counts as large enough.
 */
#include "platform/terminal_screen.h"

#include <algorithm>

std::string cursorTo(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

void drawGraphicsScreen(
    const GraphicsScreen& screen, bool sizeKnown, int windowColumns,
    int windowRows, const std::function<void(std::string_view)>& writeBytes,
    const std::function<void(std::string_view)>& writeText) {
  const int rowsNeeded = static_cast<int>(screen.rows.size());
  writeBytes(kClearScreen);
  if (sizeKnown &&
      (windowColumns < kGraphicsColumns || windowRows < rowsNeeded)) {
    const std::string lines[] = {
        "THE PLOT NEEDS " + std::to_string(kGraphicsColumns) + " x " +
            std::to_string(rowsNeeded),
        "THIS WINDOW IS " + std::to_string(windowColumns) + " x " +
            std::to_string(windowRows),
        kGoOnWithoutThePlot};
    // In 24 rows, 21 / 2 + 1 starts the notice at row 11; max keeps it at row 1 in tiny windows.
    const int top = std::max(1, (windowRows - 3) / 2 + 1);
    for (int k = 0; k < 3; ++k) {
      const int width = static_cast<int>(lines[k].size());
      writeBytes(
          cursorTo(top + k, std::max(1, (windowColumns - width) / 2 + 1)));
      writeBytes(lines[k]);
    }
    return;
  }
  for (size_t row = 1; row <= screen.rows.size(); ++row) {
    // Placing rows by cursor moves avoids newlines, which would scroll at the bottom line.
    writeBytes(cursorTo(static_cast<int>(row), 1));
    writeText(screen.rows[row - 1]);
  }
  writeBytes(cursorTo(screen.cursorRow, screen.cursorColumn));
}
