#ifndef L9STATIC_PLOT_GRAPHICS_SURFACE_H_
#define L9STATIC_PLOT_GRAPHICS_SURFACE_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "plot/cell_glyphs.h"
#include "report/channel.h"
#include "run/text_width.h"

class ConsoleChannel;

// The 640 x 200 two-colour graphics screen, with 80 x 25 text cells of
// 8 x 8 pixels: cell (row r, column c), both from 1, covers x from 8(c - 1)
// to 8c - 1 and y from 8(r - 1) to 8r - 1. Pixel x runs from 0 at the left,
// y from 0 at the top. Colour 0 is the background; every other colour is
// the foreground.
//
// The surface keeps its pixels, its text cells and, for pictures that keep
// the vectors, every point and line in the order they were drawn. It shows
// itself on the console: on a terminal in the terminal's alternate screen,
// which needs 24 rows when the last one is blank, elsewhere as 25 plain
// text lines.
class GraphicsSurface {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 200;
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;
  static constexpr int kCellSize = 8;
  // The rows a terminal window needs at least: the screen less its blank
  // rows at the bottom, down to this many.
  static constexpr size_t kTerminalRows = 24;

  // A point (x1, y1 equal to x0, y0 and `point` set) or a line, in pixels;
  // parts outside the surface are not shown.
  struct Mark {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    bool point = false;
    bool foreground = true;
  };

  explicit GraphicsSurface(ConsoleChannel& screen);
  // Leaves the graphics mode if it is still on, so that a stop does not
  // leave the terminal in it.
  ~GraphicsSurface();
  GraphicsSurface(const GraphicsSurface&) = delete;
  GraphicsSurface& operator=(const GraphicsSurface&) = delete;

  // Every non-zero mode is the 640 x 200 two-colour mode; 0 is text mode.
  void enterGraphicsMode(int16_t mode);
  void leaveGraphicsMode();
  bool inGraphicsMode() const { return inGraphicsMode_; }

  // Blank pixels and cells; the text cursor at row 1, column 1.
  void clear();
  // A pixel outside the surface is not drawn.
  void setPixel(int x, int y, int colour);
  // The pixels of the line between two pixels, both ends included; those
  // outside the surface are not drawn, so a line is cut at the edge.
  void drawLine(int x0, int y0, int x1, int y1, int colour);

  // The text cursor, with the console's rules: 80 columns, an item that
  // does not fit starts a new row. A row past the last one scrolls the
  // whole surface up by one cell row.
  ReportChannel& text() { return text_; }
  int cursorRow() const { return cursorRow_; }

  // Puts the cells on the console: on a terminal, braille dots for pixels
  // (an ASCII stand-in when the output is not UTF-8), the blank rows at the
  // bottom beyond kTerminalRows left out; elsewhere the 25 rows as text
  // lines with the ASCII stand-in.
  void show();

  bool pixel(int x, int y) const;
  // The character written into a cell, one blank when there is none.
  const std::string& cellText(int row, int column) const;
  // The 25 rows as shown: a cell with a non-blank character shows it, a
  // cell with pixels shows their glyph, other cells are blank. Blanks at
  // the end of a row are left out.
  std::vector<std::string> rows(CellGlyphs glyphs) const;
  const std::vector<Mark>& marks() const { return marks_; }

 private:
  // The text cursor writes into the cells.
  class TextCursor : public ReportChannel {
   public:
    explicit TextCursor(GraphicsSurface& surface) : surface_(surface) {}
    void home() { column_ = 0; }

   protected:
    void beginItem(int width) override;
    void put(std::string_view text, int width) override;
    bool zonesWrap() const override { return true; }
    void emit(std::string_view bytes) override {
      put(bytes, textWidth(bytes));
    }
    void emitLineEnd() override { surface_.newRow(); }

   private:
    GraphicsSurface& surface_;
  };

  void newRow();
  void scrollUp();
  void plot(int x, int y, bool foreground);
  uint8_t cellDots(int row, int column) const;

  ConsoleChannel& screen_;
  TextCursor text_;
  bool inGraphicsMode_ = false;
  int cursorRow_ = 1;
  std::vector<bool> pixels_;
  std::array<std::array<std::string, kColumns + 1>, kRows + 1> cells_;
  std::vector<Mark> marks_;
};

#endif  // L9STATIC_PLOT_GRAPHICS_SURFACE_H_
