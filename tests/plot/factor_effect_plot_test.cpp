#include "plot/factor_effect_plot.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "plot/graphics_surface.h"
#include "plot/plot_fixture.h"
#include "report/console_channel.h"
#include "support/fake_platform.h"

namespace {

// A row laid out by hand: each text starting at its column.
std::string placed(std::initializer_list<std::pair<int, const char*>> texts) {
  std::string row;
  for (const auto& [column, text] : texts) {
    row.resize(static_cast<size_t>(column - 1), ' ');
    row += text;
  }
  return row;
}

const std::string kTitleRow =
    "        FACTOR EFFECT PLOT FOR  'SPLD4'  {  SMALLER-THE-BETTER  }";
const std::string kContinueRow = " TYPE <SPACEBAR> TO CONTINUE";

// The example of the fixture, in the plain-text rendering: A falls from
// y 25 through 60 to 95, B is pooled and flat on the dotted line, C rises
// from 77 to 43 and falls to 60. The cells of a line show its slope ("\",
// "/"), an upright stroke ("|"), a level stroke ("-") or a bar end ("+");
// single dots are the ticks at y 110 (row 14) and the dotted line at y 60
// (row 8). Axis labels on rows 2, 8 and 14, level labels on row 17.
const std::vector<std::string> kExampleRows = {
    "",
    placed({{3, "-16.6  dB"}}),
    placed({{59, "'+'"}}),  // C's error bar top at y 17
    placed({{21, "||"}, {60, "|"}}),
    placed({{22, R"(\.'+')"}, {42, "-+"}, {60, "|"}}),  // bar tops at y 35
    placed({{23, R"(\.|)"}, {43, "|"}, {60, R"(+\)"}}),
    placed({{24, R"(\|)"}, {43, "|"}, {59, R"(/|'\.)"}}),
    placed({{3, "-20.1  dB"},
            {21, "."},
            {25, "+"},
            {29, "."},
            {33, "."},
            {37, ". ----+---."},
            {51, "."},
            {55, ".. /:|"},
            {63, R"('\)"},
            {68, "."},
            {72, "."},
            {76, "."}}),
    placed({{25, R"(|\)"}, {43, "|"}, {57, "/'.+."}}),  // C's bar foot, y 68
    placed({{25, R"(|'\)"}, {43, "|"}, {56, "|'"}}),
    placed({{24, R"(.+.'\)"}, {42, "-+"}}),  // bar feet at y 85
    placed({{28, "|+"}}),
    "",
    placed({{3, "-23.5  dB"},
            {21, "."},
            {25, "."},
            {29, "."},
            {39, "."},
            {43, "."},
            {47, "."},
            {56, "."},
            {60, "."},
            {64, "."}}),
    "",
    "",
    placed({{23, "A1A2A3"}, {43, "B1B2B3"}, {63, "C1C2C3"}}),
    placed({{43, "POOLED"}}),
    "",
    kTitleRow,
    "",
    kContinueRow,
    "",
    "",
    "",
};

class PlotTest : public ::testing::Test {
 protected:
  void paint(const PlotRecords& r) {
    paintFactorEffectPlot(surface, r.plan, r.effects, r.anova, r.options);
  }
  void draw(const PlotRecords& r) {
    drawFactorEffectPlot(r.plan, r.effects, r.anova, r.options, screen, files);
  }
  // The characters written into one text row, pixels left out.
  std::string textRow(int row) const {
    std::string text;
    for (int column = 1; column <= GraphicsSurface::kColumns; ++column)
      text += surface.cellText(row, column);
    return text.erase(text.find_last_not_of(' ') + 1);
  }
  bool columnHasPixels(int x) const {
    for (int y = 0; y < GraphicsSurface::kHeight; ++y)
      if (surface.pixel(x, y)) return true;
    return false;
  }

  ScriptedConsole console;
  ConsoleChannel screen{console};
  MemoryFileSystem files;
  GraphicsSurface surface{screen};
};

TEST(PlotGeometry, PitchStepAndColumns) {
  const struct {
    int n;
    bool twoLevelFirst;
    int W, d, P;
    std::vector<int> levelX;  // levels 1 to 3 of factor 1, 2, ...
    std::vector<int> columns;
  } cases[] = {
      {3,
       false,
       140,
       32,
       20,
       {164, 196, 228, 304, 336, 368, 444, 476, 508},
       {23, 43, 63}},
      // 570 / 4 = 142.5 rounds to the even 142, above the cap of 140.
      {4,
       false,
       140,
       24,
       18,
       {164, 188, 212, 304, 328, 352, 444, 468, 492, 584, 608, 632},
       {21, 39, 57, 75}},
      // A two-level first factor: five and six slots.
      {3,
       true,
       114,
       19,
       14,
       {138, 157, 176, 252, 271, 290, 366, 385, 404},
       {17, 31, 45}},
      {4,
       true,
       95,
       16,
       12,
       {119, 135, 151, 214, 230, 246, 309, 325, 341, 404, 420, 436},
       {15, 27, 39, 51}},
  };
  for (const auto& c : cases) {
    PlotRecords r(c.n);
    if (c.twoLevelFirst) r.plan.factors[1].levelCount = 2;
    PlotLayout layout = plotLayout(r.plan);
    EXPECT_EQ(c.twoLevelFirst, layout.twoLevelFirst);
    EXPECT_EQ(c.n + (c.twoLevelFirst ? 2 : 0), layout.slots);
    EXPECT_EQ(c.W, layout.W) << c.n;
    EXPECT_EQ(c.d, layout.d) << c.n;
    EXPECT_EQ(c.P, layout.P) << c.n;
    std::vector<int> levelX, columns;
    for (int f = 1; f <= c.n; ++f) {
      for (int l = 1; l <= 3; ++l) levelX.push_back(layout.levelX(f, l));
      columns.push_back(layout.labelColumn(f));
    }
    EXPECT_EQ(c.levelX, levelX) << c.n << " " << c.twoLevelFirst;
    EXPECT_EQ(c.columns, columns) << c.n << " " << c.twoLevelFirst;
  }
}

TEST_F(PlotTest, ErrorBarOfTheFirstFactor) {
  paint(exampleRecords());
  // At x 196, 191 to 201 wide, from y 35 to y 85.
  for (int y : {35, 85}) {
    EXPECT_TRUE(surface.pixel(191, y)) << y;
    EXPECT_TRUE(surface.pixel(201, y)) << y;
    EXPECT_FALSE(surface.pixel(190, y)) << y;
    EXPECT_FALSE(surface.pixel(202, y)) << y;
  }
  for (int y = 35; y <= 85; ++y) EXPECT_TRUE(surface.pixel(196, y)) << y;
  EXPECT_FALSE(surface.pixel(196, 34));
  EXPECT_FALSE(surface.pixel(196, 86));
}

TEST_F(PlotTest, FourthFactorDotsBeyondTheEdge) {
  PlotRecords r(4);
  for (int f = 1; f <= 4; ++f) r.set(f, -19, -20, -21, 0.5f);
  paint(r);
  for (int x : {584, 608, 632}) EXPECT_TRUE(surface.pixel(x, 60)) << x;
  // The last three dots, at x 656, 680 and 704, are asked for but fall
  // outside.
  std::vector<int> outside;
  for (const GraphicsSurface::Mark& mark : surface.marks())
    if (mark.point && mark.x0 >= GraphicsSurface::kWidth)
      outside.push_back(mark.x0);
  EXPECT_EQ((std::vector<int>{656, 680, 704}), outside);
  EXPECT_FALSE(surface.pixel(639, 60));
}

TEST(PlotScale, SymmetricAboutTheOverallAverage) {
  // Level averages -18, -20, -22 with standard errors 1.456: the extremes
  // -16.544 and -23.456, already symmetric about -20.
  PlotRecords r(3);
  r.set(1, -18, -20, -22, 1.456f);
  r.set(2, -19, -20, -21, 0.5f);
  r.set(3, -20, -20, -20, 0);
  PlotScale scale = plotScale(r.plan, r.effects, r.anova);
  EXPECT_FLOAT_EQ(-16.544f, scale.MAXFACT);
  EXPECT_FLOAT_EQ(-23.456f, scale.MINFACT);
  EXPECT_FLOAT_EQ(3.456f, scale.H);
  EXPECT_EQ(6.9f, scale.R);

  // The side nearer the overall average is moved out to the farther one.
  const struct {
    float m1, m2, m3;
    float MAXFACT, MINFACT;
  } cases[] = {
      {4, 0, -1, 4, -4},
      {1, 0, -3, 3, -3},
      {2, 0, -2, 2, -2},
  };
  for (const auto& c : cases) {
    PlotRecords s(3, 0);
    s.set(1, c.m1, c.m2, c.m3, 0);
    PlotScale t = plotScale(s.plan, s.effects, s.anova);
    EXPECT_EQ(c.MAXFACT, t.MAXFACT) << c.m1 << " " << c.m3;
    EXPECT_EQ(c.MINFACT, t.MINFACT) << c.m1 << " " << c.m3;
    EXPECT_EQ(c.MAXFACT, t.H);
  }
}

TEST(PlotScale, TwoLevelFirstFactorLeavesItsThirdLevelOut) {
  PlotRecords r(3, 0);
  r.plan.factors[1].levelCount = 2;
  r.set(1, 1, -1, 100, 0);
  PlotScale scale = plotScale(r.plan, r.effects, r.anova);
  EXPECT_EQ(1, scale.MAXFACT);
  EXPECT_EQ(-1, scale.MINFACT);
}

TEST(PlotScale, PlottedHeightsAndAxisLabels) {
  PlotScale scale;
  scale.OVMEAN = -20;
  scale.MAXFACT = -16.544f;
  scale.MINFACT = -23.456f;
  scale.H = scale.OVMEAN - scale.MINFACT;
  scale.R = 6.9f;
  const struct {
    float v;
    int y;
  } heights[] = {
      {-16.544f, 0}, {-20, 60}, {-23.456f, 120}, {-18, 25},
      {-22, 95},     {-21, 77}, {-19, 43},
  };
  for (const auto& h : heights) EXPECT_EQ(h.y, plotY(scale, h.v)) << h.v;
  // Cut down, so the middle label is not exactly -20.
  EXPECT_EQ(-16.6f, axisLabel(scale, 0));
  EXPECT_EQ(-20.1f, axisLabel(scale, 1));
  EXPECT_EQ(-23.5f, axisLabel(scale, 2));
}

// The cuts are made in single precision: 0.7 is a little below 0.7 in
// single precision, but ten times it rounds to exactly 7 there, so it
// stays 0.7; in double precision it would become 0.6.
TEST(PlotScale, CutsInSinglePrecision) {
  PlotRecords r(3, 0);
  for (int f = 1; f <= 3; ++f) r.set(f, 0, 0, 0, 0.35f);
  PlotScale scale = plotScale(r.plan, r.effects, r.anova);
  EXPECT_EQ(0.7f, scale.R);
  // The top label 0.7 - 0.35 = 0.35 is cut to 0.3; with R = 0.6 it would
  // be 0.2.
  EXPECT_EQ(0.3f, axisLabel(scale, 0));
  EXPECT_EQ(0.0f, axisLabel(scale, 1));
  EXPECT_EQ(-0.4f, axisLabel(scale, 2));

  PlotScale flat;
  flat.MINFACT = 0.7f;
  for (int k = 0; k <= 2; ++k) EXPECT_EQ(0.7f, axisLabel(flat, k)) << k;
}

TEST_F(PlotTest, FlatResult) {
  // Every average at the overall average and no standard error: H = 0.
  PlotRecords r(3, -12.5f);
  PlotScale scale = plotScale(r.plan, r.effects, r.anova);
  EXPECT_EQ(0, scale.H);
  for (float v : {-12.5f, 0.0f, -100.0f}) EXPECT_EQ(60, plotY(scale, v));

  paint(r);
  // Only the middle line and the ticks.
  for (int y = 0; y < GraphicsSurface::kHeight; ++y) {
    if (y == 60 || y == 110) continue;
    for (int x = 0; x < GraphicsSurface::kWidth; ++x)
      EXPECT_FALSE(surface.pixel(x, y)) << x << "," << y;
  }
  for (int x = 164; x <= 228; ++x) EXPECT_TRUE(surface.pixel(x, 60)) << x;
  for (int row : {2, 8, 14}) EXPECT_EQ("  -12.5  dB", textRow(row)) << row;
}

TEST(PlotPattern, ByDummyLevels) {
  const struct {
    bool twoLevels;
    int16_t p, q;
    bool level1To2, level2To3, label1, label3;
  } cases[] = {
      {false, 0, 0, true, true, true, true},
      {false, 1, 2, false, true, false, true},
      {false, 1, 3, true, false, true, false},
      {false, 2, 3, true, false, true, false},
      {true, 0, 0, true, false, true, false},
      {true, 1, 2, true, false, true, false},  // two equal level names
  };
  for (const auto& c : cases) {
    ControlFactor factor;
    factor.levelCount = c.twoLevels ? 2 : 3;
    factor.hasDummyLevel = c.p != 0;
    factor.dummyLevels = {c.p, c.q};
    SegmentPattern pattern = segmentPattern(factor);
    EXPECT_EQ(c.level1To2, pattern.level1To2) << c.p << c.q << c.twoLevels;
    EXPECT_EQ(c.level2To3, pattern.level2To3) << c.p << c.q << c.twoLevels;
    EXPECT_EQ(c.label1, pattern.labelled[1]) << c.p << c.q << c.twoLevels;
    EXPECT_TRUE(pattern.labelled[2]);
    EXPECT_EQ(c.label3, pattern.labelled[3]) << c.p << c.q << c.twoLevels;
  }
}

TEST_F(PlotTest, SegmentsAndLabelsOfTheFirstFactor) {
  const struct {
    bool twoLevels;
    int16_t p, q;
    bool level1To2, level2To3;
    std::string labels;
  } cases[] = {
      {false, 0, 0, true, true,
       placed({{23, "A1A2A3"}, {43, "B1B2B3"}, {63, "C1C2C3"}})},
      // Two blanks stand for the label left out.
      {false, 1, 2, false, true,
       placed({{25, "A2A3"}, {43, "B1B2B3"}, {63, "C1C2C3"}})},
      {false, 1, 3, true, false,
       placed({{23, "A1A2"}, {43, "B1B2B3"}, {63, "C1C2C3"}})},
      {false, 2, 3, true, false,
       placed({{23, "A1A2"}, {43, "B1B2B3"}, {63, "C1C2C3"}})},
      {true, 0, 0, true, false,
       placed({{17, "A1A2"}, {31, "B1B2B3"}, {45, "C1C2C3"}})},
  };
  for (const auto& c : cases) {
    PlotRecords r(3);
    r.set(1, -18, -20, -22, 0.5f);
    r.set(2, -19, -20, -21, 0.5f);
    r.set(3, -21, -20, -19, 0.5f);
    r.plan.factors[1].levelCount = c.twoLevels ? 2 : 3;
    if (c.p != 0) r.dummy(1, c.p, c.q);
    surface.clear();
    paint(r);
    // Halfway between two level points only the segment can be.
    PlotLayout layout = plotLayout(r.plan);
    int half = layout.d / 2;
    EXPECT_EQ(c.level1To2, columnHasPixels(layout.levelX(1, 1) + half))
        << c.p << c.q << c.twoLevels;
    EXPECT_EQ(c.level2To3, columnHasPixels(layout.levelX(1, 2) + half))
        << c.p << c.q << c.twoLevels;
    EXPECT_EQ(c.labels, textRow(17)) << c.p << c.q << c.twoLevels;
    // The error bar, the three ticks and the dotted line are all there.
    PlotScale scale = plotScale(r.plan, r.effects, r.anova);
    EXPECT_TRUE(surface.pixel(layout.levelX(1, 2) - 5, plotY(scale, -19.5f)));
    for (int l = 1; l <= 3; ++l)
      EXPECT_TRUE(surface.pixel(layout.levelX(1, l), 110)) << l;
    EXPECT_TRUE(surface.pixel(layout.levelX(1, 6), 60));
  }
}

TEST_F(PlotTest, TwoLevelFirstFactorNamesItsLevelsAtTheSide) {
  PlotRecords r(3);
  r.plan.factors[1].levelCount = 2;
  r.set(1, -18, -22, 0, 0.5f);
  paint(r);
  // Column (n + 1) P + 6 = 4 x 14 + 6, on rows 3 and 13.
  EXPECT_EQ(placed({{62, "A1"}}), textRow(3));
  EXPECT_EQ(placed({{62, "A2"}}), textRow(13));
  for (int row : {4, 5, 6, 7, 9, 10, 11, 12}) EXPECT_EQ("", textRow(row));
  // The third level stays out of the scale: -17.5 to -22.5.
  EXPECT_EQ(placed({{3, "-17.5  dB"}}), textRow(2));
  EXPECT_EQ(placed({{3, "-20  dB"}}), textRow(8));
  EXPECT_EQ(kTitleRow, textRow(19));
}

TEST_F(PlotTest, PooledFactorsOnTheRowBelowTheLabels) {
  const struct {
    int n;
    std::vector<int> pooled;
    std::string labelRow, pooledRow;
    int titleRow;
  } cases[] = {
      {3, {}, placed({{23, "A1A2A3"}, {43, "B1B2B3"}, {63, "C1C2C3"}}), "", 19},
      {3,
       {1},
       placed({{23, "A1A2A3"}, {43, "B1B2B3"}, {63, "C1C2C3"}}),
       placed({{23, "POOLED"}}),
       20},
      // The labels of D end in column 80.
      {4,
       {2, 4},
       placed({{21, "A1A2A3"}, {39, "B1B2B3"}, {57, "C1C2C3"}, {75, "D1D2D3"}}),
       placed({{39, "POOLED"}, {75, "POOLED"}}),
       20},
  };
  for (const auto& c : cases) {
    PlotRecords r(c.n);
    for (int f = 1; f <= c.n; ++f) r.set(f, -18, -20, -22, 0.5f);
    for (int f : c.pooled) r.pool(f);
    surface.clear();
    paint(r);
    EXPECT_EQ(c.labelRow, textRow(17)) << c.n;
    EXPECT_EQ(c.pooledRow, textRow(18)) << c.n;
    EXPECT_EQ("", textRow(c.titleRow - 1)) << c.n;
    EXPECT_EQ(kTitleRow, textRow(c.titleRow)) << c.n;
    EXPECT_EQ("", textRow(c.titleRow + 1)) << c.n;
    EXPECT_EQ(kContinueRow, textRow(c.titleRow + 2)) << c.n;
    EXPECT_EQ(c.titleRow + 2, surface.cursorRow());
  }
}

TEST_F(PlotTest, PooledFactorLiesOnTheDottedLine) {
  PlotRecords r = exampleRecords();
  paint(r);
  PlotLayout layout = plotLayout(r.plan);
  for (int x = layout.levelX(2, 1); x <= layout.levelX(2, 3); ++x)
    EXPECT_TRUE(surface.pixel(x, 60)) << x;
  // Its error bar is centred on the line: 35 and 85.
  int xm = layout.levelX(2, 2);
  for (int y : {35, 85}) {
    EXPECT_TRUE(surface.pixel(xm - 5, y)) << y;
    EXPECT_TRUE(surface.pixel(xm + 5, y)) << y;
  }
  EXPECT_FALSE(surface.pixel(xm, 34));
  EXPECT_FALSE(surface.pixel(xm, 86));
}

TEST_F(PlotTest, RenderedAsTextWithoutATerminal) {
  console.addAnswer("");  // the key
  screen.writeText(" OPTIMUM");
  draw(exampleRecords());
  std::string expected = " OPTIMUM\n";
  for (const std::string& row : kExampleRows) expected += row + "\n";
  EXPECT_EQ(expected, console.transcript());
  EXPECT_EQ(std::vector<int>{2}, console.pauses());
  EXPECT_EQ(1, console.waits());
  EXPECT_EQ(0u, console.answersLeft());
  EXPECT_EQ(0, screen.column());
  EXPECT_EQ("l9static: factor effect plot saved as SPLD4PLOT.SVG\n",
            console.errors());
  EXPECT_TRUE(files.has("SPLD4PLOT.SVG"));
}

TEST_F(PlotTest, EveryNonZeroModeDrawsTheSamePlot) {
  draw(exampleRecords());
  const std::string shown = console.transcript();
  for (int16_t mode : {1, 3, 9, -1}) {
    ScriptedConsole other;
    ConsoleChannel otherScreen{other};
    PlotRecords r = exampleRecords();
    r.options.plotMode = mode;
    drawFactorEffectPlot(r.plan, r.effects, r.anova, r.options, otherScreen,
                         files);
    EXPECT_EQ(shown, other.transcript()) << mode;
  }
  // Mode 0 is no plot at all.
  ScriptedConsole none;
  ConsoleChannel noneScreen{none};
  MemoryFileSystem noFiles;
  PlotRecords r = exampleRecords();
  r.options.plotMode = 0;
  drawFactorEffectPlot(r.plan, r.effects, r.anova, r.options, noneScreen,
                       noFiles);
  EXPECT_EQ("", none.transcript());
  EXPECT_TRUE(none.pauses().empty());
  EXPECT_FALSE(noFiles.has("SPLD4PLOT.SVG"));
}

// A terminal: the alternate screen and the cursor moves are noted in the
// transcript.
class TerminalConsole : public ScriptedConsole {
 public:
  explicit TerminalConsole(bool utf8) : utf8_(utf8) {}
  bool outputIsTerminal() const override { return true; }
  bool outputIsUtf8() const override { return utf8_; }
  void enterGraphicsScreen() override { write("<enter>"); }
  void leaveGraphicsScreen() override { write("<leave>"); }
  void clearScreen() override { write("<clear>"); }
  void moveCursor(int row, int column) override {
    write("<" + std::to_string(row) + "," + std::to_string(column) + ">");
  }
  void waitForKey() override { write("<key>"); }

 private:
  bool utf8_;
};

TEST(PlotOnATerminal, AlternateScreenWithBrailleOrAscii) {
  const struct {
    bool utf8;
    std::string row3;
  } cases[] = {
      // C's error bar top: dot 4; dots 1, 4, 5, 6, 8; dot 1.
      {true, placed({{59, "\xE2\xA0\x88\xE2\xA2\xB9\xE2\xA0\x81"}})},
      {false, placed({{59, "'+'"}})},
  };
  for (const auto& c : cases) {
    TerminalConsole console(c.utf8);
    ConsoleChannel screen{console};
    MemoryFileSystem files;
    screen.writeText(" OPTIMUM");
    PlotRecords r = exampleRecords();
    drawFactorEffectPlot(r.plan, r.effects, r.anova, r.options, screen, files);
    const std::string& shown = console.transcript();
    std::string before = " OPTIMUM<enter><clear><1,1><2,1>  -16.6  dB<3,1>";
    EXPECT_EQ(before + c.row3 + "<4,1>",
              shown.substr(0, before.size() + c.row3.size() + 5))
        << c.utf8;
    // The cursor stands behind the last text when the key is awaited; the
    // text screen comes back as it was, with the writer where it stood.
    // Row 25, blank in every plot, is left out: 24 rows fit the window.
    std::string after =
        "<21,1><22,1>" + kContinueRow + "<23,1><24,1><22,29><key><leave>";
    EXPECT_EQ(after, shown.substr(shown.size() - after.size())) << c.utf8;
    EXPECT_EQ(8, screen.column());
    bool ascii = true;
    for (char ch : shown)
      if (static_cast<unsigned char>(ch) >= 0x80) ascii = false;
    EXPECT_EQ(!c.utf8, ascii);
  }
}

}  // namespace
