/*
 * Turns drawing calls and written text into a bitmap, a character grid and a list of marks, then
 * merges bitmap and grid into text rows for the console. Points and lines reach the bitmap through
 * one bounds check, while the marks also keep what lies outside. Text arrives through the nested
 * cursor, which holds the column while the surface holds the row, so clearing resets both. Running
 * past the last row shifts bitmap, grid and marks alike, which keeps them in step.
 */
#include "plot/graphics_surface.h"

#include <algorithm>
#include <cstdlib>

#include "platform/console.h"
#include "report/console_channel.h"
#include "run/text_width.h"

namespace {

// A cell equal to this counts as empty, so a written blank lets the pixels beneath it show.
const std::string kNoText = " ";

// Pixel positions are 16-bit numbers on the original screen; a line given
// beyond that is held at its ends rather than walked pixel by pixel.
int sixteenBit(int v) { return std::clamp(v, -32768, 32767); }

}  // namespace

GraphicsSurface::GraphicsSurface(ConsoleChannel& screen)
    : screen_(screen),
      text_(*this),
      pixels_(static_cast<size_t>(kWidth * kHeight), false) {
  // Needed for the cells: they start as empty strings, which would not compare equal to kNoText.
  clear();
}

GraphicsSurface::~GraphicsSurface() { leaveGraphicsMode(); }

void GraphicsSurface::enterGraphicsMode(int16_t mode) {
  if (mode == 0) {
    leaveGraphicsMode();
    return;
  }
  if (inGraphicsMode_) return;
  screen_.console().enterGraphicsScreen();
  inGraphicsMode_ = true;
}

void GraphicsSurface::leaveGraphicsMode() {
  if (!inGraphicsMode_) return;
  screen_.console().leaveGraphicsScreen();
  inGraphicsMode_ = false;
}

void GraphicsSurface::clear() {
  std::fill(pixels_.begin(), pixels_.end(), false);
  for (auto& row : cells_) row.fill(kNoText);
  marks_.clear();
  cursorRow_ = 1;
  text_.home();
}

void GraphicsSurface::plot(int x, int y, bool foreground) {
  if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return;
  pixels_[static_cast<size_t>(y * kWidth + x)] = foreground;
}

void GraphicsSurface::setPixel(int x, int y, int colour) {
  marks_.push_back(Mark{x, y, x, y, true, colour != 0});
  plot(x, y, colour != 0);
}

void GraphicsSurface::drawLine(int x0, int y0, int x1, int y1, int colour) {
  x0 = sixteenBit(x0);
  y0 = sixteenBit(y0);
  x1 = sixteenBit(x1);
  y1 = sixteenBit(y1);
  bool foreground = colour != 0;
  marks_.push_back(Mark{x0, y0, x1, y1, false, foreground});
  // Bresenham's walk over every pixel of the line, from the first end.
  int dx = std::abs(x1 - x0);
  // Kept negative, so one error term serves both axes. From (0, 0) to (3, 1), dx is 3, dy is -1
  // and the error starts at 2; the walk plots (0, 0), (1, 0), (2, 1) and (3, 1).
  int dy = -std::abs(y1 - y0);
  int sx = x0 < x1 ? 1 : -1;
  int sy = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    plot(x0, y0, foreground);
    if (x0 == x1 && y0 == y1) break;
    // Taken once, before either update, so that both tests judge the same error and a step may be
    // diagonal.
    int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x0 += sx;
    }
    if (twice <= dx) {
      error += dx;
      y0 += sy;
    }
  }
}

bool GraphicsSurface::pixel(int x, int y) const {
  if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return false;
  return pixels_[static_cast<size_t>(y * kWidth + x)];
}

const std::string& GraphicsSurface::cellText(int row, int column) const {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) return kNoText;
  return cells_[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

// Each dot stands for 4 x 2 pixels and is set if any of them is. In cell (1, 1), pixel (5, 3)
// falls in dot row 1, dot column 1, which sets bit 3, value 8.
uint8_t GraphicsSurface::cellDots(int row, int column) const {
  int left = kCellSize * (column - 1);
  int top = kCellSize * (row - 1);
  uint8_t dots = 0;
  for (int dotRow = 0; dotRow < 4; ++dotRow)
    for (int dotColumn = 0; dotColumn < 2; ++dotColumn)
      for (int y = top + 2 * dotRow; y < top + 2 * dotRow + 2; ++y)
        for (int x = left + 4 * dotColumn; x < left + 4 * dotColumn + 4; ++x)
          if (pixel(x, y))
            dots |= static_cast<uint8_t>(1u << (2 * dotRow + dotColumn));
  return dots;
}

std::vector<std::string> GraphicsSurface::rows(CellGlyphs glyphs) const {
  std::vector<std::string> shown;
  for (int row = 1; row <= kRows; ++row) {
    std::string line;
    for (int column = 1; column <= kColumns; ++column) {
      const std::string& text = cellText(row, column);
      line += text != kNoText ? text : cellGlyph(cellDots(row, column), glyphs);
    }
    // On a row of blanks the search gives npos, and npos + 1 is 0, so the whole line goes.
    line.erase(line.find_last_not_of(' ') + 1);
    shown.push_back(line);
  }
  return shown;
}

void GraphicsSurface::show() {
  Console& console = screen_.console();
  if (console.outputIsTerminal()) {
    std::vector<std::string> shown = rows(
        console.outputIsUtf8() ? CellGlyphs::kBraille : CellGlyphs::kAscii);
    // Most windows open with 24 rows; blank rows at the bottom beyond
    // those are left out, so that such a window shows the whole screen.
    while (shown.size() > kTerminalRows && shown.back().empty() &&
           cursorRow_ < static_cast<int>(shown.size()))
      shown.pop_back();
    // The loop above stops at the cursor's row, so cursorRow_ still names a row in `shown`.
    console.showGraphicsScreen(shown, cursorRow_, text_.column() + 1);
    return;
  }
  // Without a terminal the rows become part of the transcript, each on a
  // line of its own.
  if (screen_.column() > 0) screen_.endLine();
  for (const std::string& line : rows(CellGlyphs::kAscii)) {
    screen_.writeText(line);
    screen_.endLine();
  }
}

void GraphicsSurface::newRow() {
  if (cursorRow_ < kRows) {
    ++cursorRow_;
    return;
  }
  scrollUp();
}

void GraphicsSurface::scrollUp() {
  // Ascending order matters: each row is read before it is overwritten.
  for (size_t row = 1; row < kRows; ++row) cells_[row] = cells_[row + 1];
  cells_[kRows].fill(kNoText);
  std::copy(pixels_.begin() + kCellSize * kWidth, pixels_.end(),
            pixels_.begin());
  std::fill(pixels_.end() - kCellSize * kWidth, pixels_.end(), false);
  for (Mark& mark : marks_) {
    mark.y0 -= kCellSize;
    mark.y1 -= kCellSize;
  }
}

void GraphicsSurface::TextCursor::beginItem(int width) {
  if (column_ > 0 && column_ + width > kColumns) endLine();
}

// Wrapping waits for the next character: text ending in column 80 leaves column_ at 80, so filling
// the last row does not scroll by itself. One character takes one cell, however many bytes it has.
void GraphicsSurface::TextCursor::put(std::string_view text, int) {
  size_t at = 0;
  while (at < text.size()) {
    if (column_ == kColumns) {
      surface_.newRow();
      column_ = 0;
    }
    size_t length = charLength(text, at);
    surface_.cells_[static_cast<size_t>(surface_.cursorRow_)]
                   [static_cast<size_t>(column_ + 1)] =
        std::string(text.substr(at, length));
    at += length;
    ++column_;
  }
}
