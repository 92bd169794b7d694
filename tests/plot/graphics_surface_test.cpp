#include "plot/graphics_surface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/locale_charset.h"
#include "plot/cell_glyphs.h"
#include "report/console_channel.h"
#include "support/fake_platform.h"

namespace {

// A console that notes the graphics screen calls in its transcript.
class ScreenModeConsole : public ScriptedConsole {
 public:
  void enterGraphicsScreen() override { write("<enter>"); }
  void leaveGraphicsScreen() override { write("<leave>"); }
};

class SurfaceTest : public ::testing::Test {
 protected:
  int pixelCount() const {
    int count = 0;
    for (int y = 0; y < GraphicsSurface::kHeight; ++y)
      for (int x = 0; x < GraphicsSurface::kWidth; ++x)
        if (surface.pixel(x, y)) ++count;
    return count;
  }
  // The characters written into one text row, pixels left out.
  std::string textRow(int row) const {
    std::string text;
    for (int column = 1; column <= GraphicsSurface::kColumns; ++column)
      text += surface.cellText(row, column);
    return text.erase(text.find_last_not_of(' ') + 1);
  }

  ScreenModeConsole console;
  ConsoleChannel screen{console};
  GraphicsSurface surface{screen};
};

TEST_F(SurfaceTest, PixelsAndColours) {
  // Every non-zero colour is the foreground; colour 0 takes a pixel back.
  for (int colour : {1, 2, 3, 4, 15}) {
    surface.setPixel(10, 20, colour);
    EXPECT_TRUE(surface.pixel(10, 20)) << colour;
    surface.setPixel(10, 20, 0);
    EXPECT_FALSE(surface.pixel(10, 20)) << colour;
  }
  // The corners are on the surface; one step further is not, and is not
  // drawn anywhere else either.
  for (int x : {0, 639})
    for (int y : {0, 199}) {
      surface.setPixel(x, y, 1);
      EXPECT_TRUE(surface.pixel(x, y)) << x << "," << y;
    }
  for (auto [x, y] : {std::pair{-1, 0}, {640, 0}, {0, -1}, {0, 200}})
    surface.setPixel(x, y, 1);
  EXPECT_EQ(4, pixelCount());
}

TEST_F(SurfaceTest, LinesAreCutAtTheEdge) {
  const struct {
    int x0, y0, x1, y1;
    int pixels;
    std::pair<int, int> first, last;  // drawn ends
  } cases[] = {
      {630, 10, 650, 10, 10, {630, 10}, {639, 10}},
      {-5, -5, 5, 5, 6, {0, 0}, {5, 5}},
      {3, 190, 3, 230, 10, {3, 190}, {3, 199}},
      {700, 0, 800, 50, 0, {-1, -1}, {-1, -1}},
      {0, 0, 7, 3, 8, {0, 0}, {7, 3}},  // one pixel per step along x
      {12, 7, 12, 7, 1, {12, 7}, {12, 7}},
  };
  for (const auto& c : cases) {
    surface.clear();
    surface.drawLine(c.x0, c.y0, c.x1, c.y1, 1);
    EXPECT_EQ(c.pixels, pixelCount()) << c.x0 << "," << c.y0;
    if (c.pixels == 0) continue;
    EXPECT_TRUE(surface.pixel(c.first.first, c.first.second));
    EXPECT_TRUE(surface.pixel(c.last.first, c.last.second));
  }
}

TEST_F(SurfaceTest, MarksKeepWhatWasDrawnInOrder) {
  surface.drawLine(1, 2, 3, 4, 2);
  surface.setPixel(700, 5, 1);
  surface.setPixel(6, 7, 0);
  const std::vector<GraphicsSurface::Mark>& marks = surface.marks();
  ASSERT_EQ(3u, marks.size());
  EXPECT_FALSE(marks[0].point);
  EXPECT_EQ(3, marks[0].x1);
  EXPECT_EQ(4, marks[0].y1);
  EXPECT_TRUE(marks[1].point);
  EXPECT_EQ(700, marks[1].x0);
  EXPECT_FALSE(marks[2].foreground);
}

TEST_F(SurfaceTest, TextCursorWritesIntoCells) {
  ReportChannel& text = surface.text();
  text.writeText(" ");
  text.endLine();
  text.writeText("  ");
  text.writeNumber(-16.6f);
  text.writeText(" dB");
  text.tabTo(20);
  text.writeText("A1");
  EXPECT_EQ(2, surface.cursorRow());
  EXPECT_EQ(21, text.column());
  EXPECT_EQ("", textRow(1));
  EXPECT_EQ("  -16.6  dB        A1", textRow(2));
  EXPECT_EQ("A", surface.cellText(2, 20));

  // A tab behind the writer starts the next row.
  text.tabTo(5);
  text.writeText("POOLED");
  EXPECT_EQ(3, surface.cursorRow());
  EXPECT_EQ("    POOLED", textRow(3));

  // A character of several bytes takes one cell.
  text.endLine();
  text.writeText("\xC2\xB5m");
  EXPECT_EQ("\xC2\xB5", surface.cellText(4, 1));
  EXPECT_EQ("m", surface.cellText(4, 2));
}

TEST_F(SurfaceTest, TextCursorKeepsTheEightyColumnRule) {
  ReportChannel& text = surface.text();
  // An item that does not fit in the rest of the row starts the next one.
  text.writeText(std::string(70, 'a'));
  text.writeText(std::string(20, 'b'));
  EXPECT_EQ(std::string(70, 'a'), textRow(1));
  EXPECT_EQ(std::string(20, 'b'), textRow(2));
  // An item longer than a row goes on on the next row.
  text.endLine();
  text.writeText(std::string(85, 'c'));
  EXPECT_EQ(std::string(80, 'c'), textRow(3));
  EXPECT_EQ(std::string(5, 'c'), textRow(4));
  // Eighty characters and the line end take one row, not two.
  text.endLine();
  text.writeText(std::string(80, 'd'));
  text.endLine();
  text.writeText("e");
  EXPECT_EQ(std::string(80, 'd'), textRow(5));
  EXPECT_EQ("e", textRow(6));
}

TEST_F(SurfaceTest, RowPastTheLastScrollsTheSurface) {
  ReportChannel& text = surface.text();
  surface.setPixel(100, 8, 1);    // row 2
  surface.setPixel(100, 199, 1);  // row 25
  text.endLine();
  text.writeText("second");
  for (int row = 2; row < GraphicsSurface::kRows; ++row) text.endLine();
  text.writeText("last");
  EXPECT_EQ(25, surface.cursorRow());
  text.endLine();
  EXPECT_EQ(25, surface.cursorRow());
  EXPECT_EQ("second", textRow(1));
  EXPECT_EQ("last", textRow(24));
  EXPECT_EQ("", textRow(25));
  EXPECT_TRUE(surface.pixel(100, 0));
  EXPECT_TRUE(surface.pixel(100, 191));
  EXPECT_FALSE(surface.pixel(100, 199));
  EXPECT_EQ(0, surface.marks()[0].y0);
}

TEST_F(SurfaceTest, ClearBlanksEverything) {
  surface.drawLine(0, 0, 639, 199, 1);
  surface.text().writeText("text");
  surface.text().endLine();
  surface.text().writeText("more");
  surface.clear();
  EXPECT_EQ(0, pixelCount());
  EXPECT_TRUE(surface.marks().empty());
  EXPECT_EQ("", textRow(1));
  EXPECT_EQ("", textRow(2));
  EXPECT_EQ(1, surface.cursorRow());
  EXPECT_EQ(0, surface.text().column());
}

TEST_F(SurfaceTest, RowsShowTextOverPixels) {
  // Cell (1, 3) gets a pixel and a letter, cell (1, 2) a pixel and the
  // blank of a tab: text wins, a blank does not hide the pixels.
  surface.setPixel(8, 0, 1);
  surface.setPixel(16, 7, 1);
  surface.text().writeText("  X");
  surface.setPixel(0, 199, 1);
  std::vector<std::string> rows = surface.rows(CellGlyphs::kAscii);
  ASSERT_EQ(25u, rows.size());
  EXPECT_EQ(" 'X", rows[0]);
  EXPECT_EQ("", rows[1]);
  EXPECT_EQ(".", rows[24]);
  rows = surface.rows(CellGlyphs::kBraille);
  EXPECT_EQ(" \xE2\xA0\x81X", rows[0]);  // U+2801, dot 1
}

TEST(CellGlyphs, Braille) {
  // Bit 2r + c stands for dot row r, dot column c.
  const struct {
    uint8_t dots;
    const char* glyph;
  } cases[] = {
      {0x00, " "},
      {0x01, "\xE2\xA0\x81"},  // U+2801: dot 1, top left
      {0x02, "\xE2\xA0\x88"},  // U+2808: dot 4, top right
      {0x04, "\xE2\xA0\x82"},  // U+2802: dot 2
      {0x40, "\xE2\xA1\x80"},  // U+2840: dot 7, bottom left
      {0x80, "\xE2\xA2\x80"},  // U+2880: dot 8, bottom right
      {0xFF, "\xE2\xA3\xBF"},  // U+28FF: all eight
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.glyph, cellGlyph(c.dots, CellGlyphs::kBraille))
        << static_cast<int>(c.dots);
}

TEST(CellGlyphs, AsciiStandIn) {
  // Rows from the top, "L" and "R" the two dot columns.
  const struct {
    uint8_t dots;
    char glyph;
    const char* shape;
  } cases[] = {
      {0x00, ' ', "nothing"},
      {0x02, '\'', "one dot, top right"},
      {0x10, '.', "one dot, row 2 left"},
      {0x15, '|', "L rows 0 to 2"},
      {0x41, ':', "L rows 0 and 3"},
      {0x0C, '-', "row 1 across"},
      {0xC0, '_', "row 3 across"},
      {0x3C, '=', "rows 1 and 2 across"},
      {0xFF, '#', "every dot"},
      {0x50 | 0x08, '/', "L rows 2 and 3, R row 1"},
      {0x01 | 0xA0, '\\', "L row 0, R rows 2 and 3"},
      {0x03 | 0xA8, '+', "cap: row 0 across, R down to row 3"},
      {0x15 | 0x08, '+', "L rows 0 to 2 crossed in row 1"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(std::string(1, c.glyph), cellGlyph(c.dots, CellGlyphs::kAscii))
        << c.shape;
}

TEST_F(SurfaceTest, CellDotsStandForFourByTwoPixels) {
  const struct {
    int x, y;
    const char* glyph;
  } cases[] = {
      {0, 0, "\xE2\xA0\x81"}, {3, 1, "\xE2\xA0\x81"},  // dot 1
      {4, 0, "\xE2\xA0\x88"}, {7, 1, "\xE2\xA0\x88"},  // dot 4
      {0, 2, "\xE2\xA0\x82"},                          // dot 2
      {4, 6, "\xE2\xA2\x80"}, {7, 7, "\xE2\xA2\x80"},  // dot 8
  };
  for (const auto& c : cases) {
    surface.clear();
    surface.setPixel(c.x, c.y, 1);
    EXPECT_EQ(c.glyph, surface.rows(CellGlyphs::kBraille)[0])
        << c.x << "," << c.y;
  }
}

TEST_F(SurfaceTest, GraphicsModeOnAndOff) {
  surface.enterGraphicsMode(2);
  surface.enterGraphicsMode(3);  // already on
  EXPECT_TRUE(surface.inGraphicsMode());
  surface.leaveGraphicsMode();
  surface.leaveGraphicsMode();
  EXPECT_FALSE(surface.inGraphicsMode());
  EXPECT_EQ("<enter><leave>", console.transcript());

  // Mode 0 is text mode; a surface dropped in the graphics mode leaves it.
  surface.enterGraphicsMode(0);
  EXPECT_FALSE(surface.inGraphicsMode());
  {
    GraphicsSurface other(screen);
    other.enterGraphicsMode(-1);
  }
  EXPECT_EQ("<enter><leave><enter><leave>", console.transcript());
}

// A terminal that keeps the rows it is given and the cursor's place.
class RowsKeepingTerminal : public ScriptedConsole {
 public:
  bool outputIsTerminal() const override { return true; }
  void showGraphicsScreen(const std::vector<std::string>& shownRows,
                          int row, int) override {
    rows = shownRows;
    cursorRow = row;
  }
  std::vector<std::string> rows;
  int cursorRow = 0;
};

// A terminal gets the screen without its blank last row, so that a window
// of 24 rows shows it whole; a last row with pixels, text or the cursor on
// it stays, and no more than that one row is left out.
TEST(SurfaceOnATerminal, TheBlankLastRowIsLeftOut) {
  const struct {
    const char* name;
    int pixelY;  // -1: none
    int endLines;
    const char* text;
    size_t rows;
  } cases[] = {
      {"rows 24 and 25 blank", -1, 2, "x", 24},
      {"a pixel on row 25", 199, 2, "x", 25},
      {"a pixel on row 24 only", 191, 2, "x", 24},
      {"text on row 25", -1, 24, "x", 25},
      {"the cursor on row 25", -1, 24, "", 25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RowsKeepingTerminal terminal;
    ConsoleChannel screen{terminal};
    GraphicsSurface surface{screen};
    if (c.pixelY >= 0) surface.setPixel(3, c.pixelY, 1);
    for (int n = 0; n < c.endLines; ++n) surface.text().endLine();
    surface.text().writeText(c.text);
    surface.show();
    ASSERT_EQ(c.rows, terminal.rows.size());
    EXPECT_EQ(1 + c.endLines, terminal.cursorRow);
    EXPECT_EQ(c.text, terminal.rows[static_cast<size_t>(c.endLines)]);
  }
}

TEST(LocaleCharset, FirstVariableSetDecides) {
  const struct {
    const char *all, *ctype, *lang;
    bool utf8;
  } cases[] = {
      {nullptr, nullptr, "en_US.UTF-8", true},
      {nullptr, nullptr, "de_DE.utf8", true},
      {nullptr, "C.UTF-8", nullptr, true},
      {"C", nullptr, "en_US.UTF-8", false},
      {"", "", "en_GB.UTF-8", true},  // empty counts as unset
      {"POSIX", "en_US.UTF-8", nullptr, false},
      {nullptr, nullptr, "de_DE.ISO-8859-1", false},
      {nullptr, nullptr, nullptr, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.utf8, charsetIsUtf8(c.all, c.ctype, c.lang))
        << (c.all ? c.all : "-") << " " << (c.ctype ? c.ctype : "-") << " "
        << (c.lang ? c.lang : "-");
}

}  // namespace
