#include "plot/plot_picture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "plot/factor_effect_plot.h"
#include "plot/graphics_surface.h"
#include "plot/plot_fixture.h"
#include "report/console_channel.h"
#include "support/fake_platform.h"

namespace {

constexpr char kXmllint[] = "/usr/bin/xmllint";

// The picture of a whole plot, as drawFactorEffectPlot saves it.
std::string savedPicture(const PlotRecords& r) {
  ScriptedConsole console;
  ConsoleChannel screen{console};
  MemoryFileSystem files;
  drawFactorEffectPlot(r.plan, r.effects, r.anova, r.options, screen, files);
  return files.contents(r.options.baseName + "PLOT.SVG");
}

PlotRecords fourFactors() {
  PlotRecords r(4);
  for (int f = 1; f <= 4; ++f) r.set(f, -19, -20, -21, 0.5f);
  return r;
}

// Points, a line cut at the edge, lines and a point wholly outside, a
// background point, and text that XML must escape.
std::string oddPicture() {
  ScriptedConsole console;
  ConsoleChannel screen{console};
  GraphicsSurface surface{screen};
  surface.drawLine(630, 10, 650, 10, 1);
  surface.drawLine(-10, -10, 10, 10, 1);
  surface.drawLine(700, 0, 800, 50, 1);
  surface.setPixel(-1, 5, 1);
  surface.setPixel(3, 4, 0);
  surface.text().writeText("A&<B>\"' \xFF\x01 \xC2\xB5");
  return svgPicture(surface, "R&D <1>");
}

// xmllint's verdict on a text: its exit status, 0 when well-formed. Its
// messages go to the test's output unless `quiet`.
int xmllintStatus(const std::string& text, bool quiet = false) {
  char path[] = "/tmp/l9plot-XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) return -1;
  close(fd);
  std::ofstream(path, std::ios::binary) << text;
  std::string command = std::string(kXmllint) + " --noout " + path;
  if (quiet) command += " 2>/dev/null";
  int status = std::system(command.c_str());
  std::remove(path);
  return status;
}

TEST(PlotPicture, WellFormed) {
#ifdef _WIN32
  GTEST_SKIP() << "xmllint is a program of the Linux side";
#endif
  if (access(kXmllint, X_OK) != 0) GTEST_SKIP() << "no " << kXmllint;
  EXPECT_EQ(0, xmllintStatus(savedPicture(exampleRecords())));
  EXPECT_EQ(0, xmllintStatus(savedPicture(fourFactors())));
  EXPECT_EQ(0, xmllintStatus(oddPicture()));
  // The check itself refuses a broken text.
  EXPECT_NE(0, xmllintStatus("<svg><g></svg>", true));
}

// Nine lines of frame, one per point or line on the surface, one per run
// of text.
TEST(PlotPicture, OneLinePerMarkAndTextRun) {
  const struct {
    const char* name;
    PlotRecords records;
    size_t lines;
  } cases[] = {
      // 3 x 14 marks; the scale's axis and three ticks in a group; text
      // runs: 2 on each axis row, 3 labels, POOLED, 8 words of the title,
      // and the legend. The key prompt of the last row is left out.
      {"example", exampleRecords(), 9 + 42 + 6 + 19},
      // 4 x 14 marks less factor 4's three dots beyond x 639; 2 x 3 + 4 +
      // 8 + 1 runs.
      {"four factors", fourFactors(), 9 + 53 + 6 + 19},
  };
  for (const auto& c : cases) {
    std::string svg = savedPicture(c.records);
    std::vector<std::string> lines = splitLines(svg, "\r\n");
    EXPECT_EQ(c.lines, lines.size()) << c.name;
    EXPECT_EQ("\r\n", svg.substr(svg.size() - 2)) << c.name;
    EXPECT_EQ("</svg>", lines.back()) << c.name;
  }
}

TEST(PlotPicture, FrameMarksAndText) {
  std::vector<std::string> lines =
      splitLines(savedPicture(exampleRecords()), "\r\n");
  ASSERT_GT(lines.size(), 8u);
  // Shown at 640 x 480 below a strip of 10: the pixels in their own space,
  // 2.4 times as tall.
  const std::vector<std::string> head = {
      R"(<?xml version="1.0" encoding="UTF-8"?>)",
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="640" height="490" )"
      R"(viewBox="0 -10 640 490">)",
      "<title>FACTOR EFFECT PLOT FOR  &apos;SPLD4&apos;  "
      "{  SMALLER-THE-BETTER  }</title>",
      R"(<rect y="-10" width="640" height="490" fill="white"/>)",
      R"x(<g transform="scale(1 2.4)" fill="black" stroke="black" )x"
      R"(stroke-width="1" stroke-linecap="square" )"
      R"(shape-rendering="crispEdges">)",
      // A's first segment, from (164, 25) to (196, 60), through the pixel
      // centres; then its error bar at x 196 from y 35 to y 85.
      R"(<line x1="164.5" y1="25.5" x2="196.5" y2="60.5"/>)",
      R"(<line x1="196.5" y1="60.5" x2="228.5" y2="95.5"/>)",
      R"(<line x1="191.5" y1="35.5" x2="201.5" y2="35.5"/>)",
      R"(<line x1="196.5" y1="35.5" x2="196.5" y2="85.5"/>)",
      R"(<line x1="191.5" y1="85.5" x2="201.5" y2="85.5"/>)",
      R"(<rect x="164" y="110" width="1" height="1" stroke="none"/>)",
  };
  EXPECT_EQ(head, std::vector<std::string>(lines.begin(),
                                           lines.begin() + head.size()));
  // Cell row r is 19.2 tall on the shown picture; the base line stands 4.2
  // above its bottom. Column c starts at x 8 (c - 1).
  auto has = [&](const std::string& line) {
    for (const std::string& l : lines)
      if (l == line) return true;
    return false;
  };
  EXPECT_TRUE(has(R"(<text x="176" y="322.2" textLength="48" )"
                  R"(lengthAdjust="spacingAndGlyphs">A1A2A3</text>)"));
  EXPECT_TRUE(has(R"(<text x="336" y="341.4" textLength="48" )"
                  R"(lengthAdjust="spacingAndGlyphs">POOLED</text>)"));
  // The title on row 20, the legend on the row below it, centred, and no
  // instruction for the keyboard.
  EXPECT_TRUE(has(R"(<text x="64" y="379.8" textLength="48" )"
                  R"(lengthAdjust="spacingAndGlyphs">FACTOR</text>)"));
  EXPECT_TRUE(
      has("<text x=\"320\" y=\"399\" font-size=\"11\" "
          "text-anchor=\"middle\">Bar at level 2: \xC2\xB1 one "
          "standard error of a level average. Dotted line: overall "
          "average.</text>"));
  for (const std::string& line : lines)
    EXPECT_EQ(std::string::npos, line.find("SPACEBAR")) << line;
}

// A number in an attribute of an element line; NaN when it is not there.
double attribute(const std::string& line, const std::string& name) {
  const std::string key = " " + name + "=\"";
  const size_t at = line.find(key);
  if (at == std::string::npos) return std::nan("");
  return std::strtod(line.c_str() + at + key.size(), nullptr);
}

std::string elementText(const std::string& line) {
  const size_t open = line.find('>');
  const size_t close = line.rfind("</");
  if (open == std::string::npos || close == std::string::npos || close < open)
    return "";
  return line.substr(open + 1, close - open - 1);
}

// The picture read as a person reads it: the scale from two points of the
// first factor's curve, whose values are known, and the labels beside it.
// Each label names a value; it must stand at that value's height, within
// half a text row (9.6 on the shown picture), and a tick of the axis at
// that height within one pixel row (2.4: the curve's ends are whole pixels).
TEST(PlotPicture, LabelsStandAtTheHeightsOfTheirValues) {
  PlotRecords positive(3, 35);
  positive.set(1, 30, 35, 41, 2);
  positive.set(2, 34, 36, 35, 0.5f);
  positive.set(3, 35, 35, 35, 1);
  const struct {
    const char* name;
    PlotRecords records;
  } cases[] = {
      {"example", exampleRecords()},
      {"four factors", fourFactors()},
      {"larger values", positive},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines =
        splitLines(savedPicture(c.records), "\r\n");
    // The marks come first: factor 1's two segments, level 1 to 2 and 2 to
    // 3, in the pixel space (shown 2.4 times as tall).
    std::vector<std::string> segments;
    std::vector<std::string> ticks;
    std::vector<std::pair<double, std::string>> texts;
    bool inMarks = false;
    for (const std::string& line : lines) {
      if (line.find("<g transform=") == 0) inMarks = true;
      if (line == "</g>") inMarks = false;
      if (line.find("<line ") != 0) {
        if (line.find("<text ") == 0)
          texts.emplace_back(attribute(line, "y"), elementText(line));
        continue;
      }
      if (inMarks)
        segments.push_back(line);
      else if (attribute(line, "y1") == attribute(line, "y2"))
        ticks.push_back(line);
    }
    ASSERT_GE(segments.size(), 2u);
    const auto& means = c.records.effects.MEANFACT[1];
    const double v1 = means[1];
    const double v3 = means[3];
    const double y1 = 2.4 * attribute(segments[0], "y1");
    const double y3 = 2.4 * attribute(segments[1], "y2");
    auto heightOf = [&](double v) {
      return y1 + (v - v1) * (y3 - y1) / (v3 - v1);
    };

    int labels = 0;
    for (size_t i = 0; i + 1 < texts.size(); ++i) {
      if (texts[i + 1].second != "dB" || texts[i + 1].first != texts[i].first)
        continue;
      ++labels;
      const double value = std::strtod(texts[i].second.c_str(), nullptr);
      const double want = heightOf(value);
      EXPECT_NEAR(want, texts[i].first, 9.6) << "label " << texts[i].second;
      bool ticked = false;
      for (const std::string& tick : ticks)
        ticked = ticked || std::fabs(attribute(tick, "y1") - want) <= 2.4;
      EXPECT_TRUE(ticked) << "no tick at the height of " << texts[i].second;
    }
    EXPECT_EQ(3, labels);
    EXPECT_EQ(3u, ticks.size());
  }
}

TEST(PlotPicture, CutAtTheEdgeAndEscaped) {
  std::vector<std::string> lines = splitLines(oddPicture(), "\r\n");
  ASSERT_EQ(9u + 3 + 3, lines.size());
  EXPECT_EQ("<title>R&amp;D &lt;1&gt;</title>", lines[2]);
  const std::vector<std::string> marks = {
      R"(<line x1="630.5" y1="10.5" x2="639.5" y2="10.5"/>)",
      R"(<line x1="0.5" y1="0.5" x2="10.5" y2="10.5"/>)",
      R"(<rect x="3" y="4" width="1" height="1" stroke="none" )"
      R"(fill="white"/>)",
  };
  EXPECT_EQ(marks,
            std::vector<std::string>(lines.begin() + 5, lines.begin() + 8));
  // A byte that is not UTF-8 becomes U+FFFD, as on the page, and a control
  // character "?".
  EXPECT_EQ(R"(<text x="0" y="15" textLength="56" )"
            R"(lengthAdjust="spacingAndGlyphs">A&amp;&lt;B&gt;&quot;&apos;)"
            "</text>",
            lines[10]);
  EXPECT_EQ(R"(<text x="64" y="15" textLength="16" )"
            "lengthAdjust=\"spacingAndGlyphs\">\xEF\xBF\xBD?</text>",
            lines[11]);
  EXPECT_EQ(R"(<text x="88" y="15" textLength="8" )"
            "lengthAdjust=\"spacingAndGlyphs\">\xC2\xB5</text>",
            lines[12]);
}

// A picture that cannot be saved leaves the earlier one as it was.
TEST(PlotPicture, FailureIsReportedAndTheRunGoesOn) {
  const struct {
    bool forbid;
    const char* baseName;
    const char* error;
  } cases[] = {
      {true, "SPLD4",
       "l9static: the factor effect plot was not saved as SPLD4PLOT.SVG: "
       "Permission denied\n"},
      {false, "SPLD4",
       "l9static: the factor effect plot was not saved as SPLD4PLOT.SVG: No "
       "space left on device\n"},
      {false, "SP\x1b]0",
       "l9static: the factor effect plot was not saved as SP\\x1B]0PLOT.SVG: "
       "the name holds a control character\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    ScriptedConsole console;
    ConsoleChannel screen{console};
    MemoryFileSystem files;
    const std::string name = std::string(c.baseName) + "PLOT.SVG";
    files.put(name, "the earlier picture");
    if (c.forbid)
      files.forbid(name);
    else
      files.fillDiskAfter(name, 100);
    PlotRecords r = exampleRecords();
    r.options.baseName = c.baseName;
    EXPECT_NO_THROW(drawFactorEffectPlot(r.plan, r.effects, r.anova, r.options,
                                         screen, files));
    EXPECT_EQ(c.error, console.errors());
    EXPECT_EQ("the earlier picture", files.contents(name));
    EXPECT_EQ(1, console.waits());
    EXPECT_NE(std::string::npos, console.transcript().find("A1A2A3"));
  }
}

TEST(PlotPicture, NamedAfterTheRun) {
  for (const char* baseName : {"", "RUN", "ABCDEFG"}) {
    ScriptedConsole console;
    ConsoleChannel screen{console};
    MemoryFileSystem files;
    PlotRecords r = exampleRecords();
    r.options.baseName = baseName;
    drawFactorEffectPlot(r.plan, r.effects, r.anova, r.options, screen, files);
    const std::string name = std::string(baseName) + "PLOT.SVG";
    EXPECT_TRUE(files.has(name)) << name;
    EXPECT_EQ("l9static: factor effect plot saved as " + name + "\n",
              console.errors());
  }
}

}  // namespace
