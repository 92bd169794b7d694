#include "plot/plot_picture.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/console.h"
#include "platform/control_characters.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "plot/graphics_surface.h"
#include "xml/xml_text.h"

namespace {

constexpr char kLineEnd[] = "\r\n";
// Each pixel is shown 2.4 times as tall as wide: 200 rows fill 480.
constexpr double kPixelHeight = 2.4;
constexpr int kShownHeight = 480;
// A strip above the surface, so that a label at the very top of the scale,
// its middle on y 0, is not cut off.
constexpr int kTopMargin = 10;
constexpr int kFontSize = 16;
constexpr int kLegendFontSize = 11;
// Half the height of a capital of the font: a label's middle stands this far
// above its base line.
constexpr double kLabelDrop = 5.5;
constexpr double kTickLength = 5;

// Up to three decimals without trailing zeros: "164.5", "34.2", "-3".
std::string decimal(double v) {
  long long thousandths = std::llround(v * 1000);
  std::string text = thousandths < 0 ? "-" : "";
  unsigned long long magnitude = static_cast<unsigned long long>(
      thousandths < 0 ? -thousandths : thousandths);
  text += std::to_string(magnitude / 1000);
  std::string fraction = std::to_string(magnitude % 1000);
  fraction.insert(0, 3 - fraction.size(), '0');
  fraction.erase(fraction.find_last_not_of('0') + 1);
  if (!fraction.empty()) text += "." + fraction;
  return text;
}

// The part of the line between two pixel centres that lies within the
// surface (Liang and Barsky's clipping); false when no part does.
bool clipToSurface(double& x0, double& y0, double& x1, double& y1) {
  double dx = x1 - x0;
  double dy = y1 - y0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0, GraphicsSurface::kWidth - 1 - x0, y0,
                       GraphicsSurface::kHeight - 1 - y0};
  double enter = 0;
  double leave = 1;
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    double t = q[i] / p[i];
    if (p[i] < 0)
      enter = std::max(enter, t);
    else
      leave = std::min(leave, t);
    if (enter > leave) return false;
  }
  double startX = x0;
  double startY = y0;
  x0 = startX + enter * dx;
  y0 = startY + enter * dy;
  x1 = startX + leave * dx;
  y1 = startY + leave * dy;
  return true;
}

// A point fills its pixel; a line runs through the pixel centres, and its
// square caps cover the pixels at both ends.
void appendMark(std::string& svg, const GraphicsSurface::Mark& mark) {
  const char* colour = mark.foreground ? "" : " fill=\"white\"";
  if (mark.point) {
    if (mark.x0 < 0 || mark.x0 >= GraphicsSurface::kWidth || mark.y0 < 0 ||
        mark.y0 >= GraphicsSurface::kHeight)
      return;
    svg += "<rect x=\"" + decimal(mark.x0) + "\" y=\"" + decimal(mark.y0) +
           "\" width=\"1\" height=\"1\" stroke=\"none\"" + colour + "/>" +
           kLineEnd;
    return;
  }
  double x0 = mark.x0, y0 = mark.y0, x1 = mark.x1, y1 = mark.y1;
  if (!clipToSurface(x0, y0, x1, y1)) return;
  svg += "<line x1=\"" + decimal(x0 + 0.5) + "\" y1=\"" + decimal(y0 + 0.5) +
         "\" x2=\"" + decimal(x1 + 0.5) + "\" y2=\"" + decimal(y1 + 0.5) +
         "\"" + (mark.foreground ? "" : " stroke=\"white\"") + "/>" + kLineEnd;
}

// One text element per run of non-blank cells, stretched to the cells it
// covers, its base line `baseline` on the shown picture.
void appendTextRow(std::string& svg, const GraphicsSurface& surface, int row,
                   double baseline) {
  const int cellWidth = GraphicsSurface::kCellSize;
  int column = 1;
  while (column <= GraphicsSurface::kColumns) {
    if (surface.cellText(row, column) == " ") {
      ++column;
      continue;
    }
    int first = column;
    std::string run;
    for (; column <= GraphicsSurface::kColumns &&
           surface.cellText(row, column) != " ";
         ++column)
      run += surface.cellText(row, column);
    int length = column - first;
    svg += "<text x=\"" + decimal(cellWidth * (first - 1)) + "\" y=\"" +
           decimal(baseline) + "\" textLength=\"" +
           decimal(cellWidth * length) +
           "\" lengthAdjust=\"spacingAndGlyphs\">" + escapedText(run, Apostrophe::kNamed) + "</text>" +
           kLineEnd;
  }
}

// The last column of a row that holds text; 0 for a blank row.
int lastTextColumn(const GraphicsSurface& surface, int row) {
  for (int column = GraphicsSurface::kColumns; column >= 1; --column)
    if (surface.cellText(row, column) != " ") return column;
  return 0;
}

// Where a scale label's base line stands: its text's middle on the height
// of its value.
double labelBaseline(const PictureNotes::ScaleLabel& label) {
  return label.y * kPixelHeight + kLabelDrop;
}

// The text of every row as placed on the screen, but for the rows the notes
// move or leave out: a cell row is 19.2 tall on the shown picture, and the
// base line stands 4.2 above its bottom.
void appendText(std::string& svg, const GraphicsSurface& surface,
                const PictureNotes& notes) {
  const double rowHeight = GraphicsSurface::kCellSize * kPixelHeight;
  for (int row = 1; row <= GraphicsSurface::kRows; ++row) {
    if (std::find(notes.screenOnlyRows.begin(), notes.screenOnlyRows.end(),
                  row) != notes.screenOnlyRows.end())
      continue;
    double baseline = row * rowHeight - 4.2;
    for (const PictureNotes::ScaleLabel& label : notes.scaleLabels)
      if (label.row == row) baseline = labelBaseline(label);
    appendTextRow(svg, surface, row, baseline);
  }
}

// The thin axis from the highest label to the lowest, one cell right of the
// longest of them, with a tick pointing at each label.
void appendScaleAxis(std::string& svg, const GraphicsSurface& surface,
                     const PictureNotes& notes) {
  if (notes.scaleLabels.empty()) return;
  int column = 0;
  double top = notes.scaleLabels.front().y;
  double bottom = top;
  for (const PictureNotes::ScaleLabel& label : notes.scaleLabels) {
    column = std::max(column, lastTextColumn(surface, label.row));
    top = std::min(top, label.y);
    bottom = std::max(bottom, label.y);
  }
  const std::string x =
      decimal(GraphicsSurface::kCellSize * (column + 1) + 0.5);
  const std::string tickStart =
      decimal(GraphicsSurface::kCellSize * (column + 1) + 0.5 - kTickLength);
  svg += "<g stroke=\"black\" stroke-width=\"1\">" + std::string(kLineEnd);
  svg += "<line x1=\"" + x + "\" y1=\"" + decimal(top * kPixelHeight) +
         "\" x2=\"" + x + "\" y2=\"" + decimal(bottom * kPixelHeight) + "\"/>" +
         kLineEnd;
  for (const PictureNotes::ScaleLabel& label : notes.scaleLabels) {
    const std::string y = decimal(label.y * kPixelHeight);
    svg += "<line x1=\"" + tickStart + "\" y1=\"" + y + "\" x2=\"" + x +
           "\" y2=\"" + y + "\"/>" + kLineEnd;
  }
  svg += std::string("</g>") + kLineEnd;
}

void appendLegend(std::string& svg, const PictureNotes& notes) {
  if (notes.legendRow == 0 || notes.legend.empty()) return;
  const double rowHeight = GraphicsSurface::kCellSize * kPixelHeight;
  svg += "<text x=\"" + decimal(GraphicsSurface::kWidth / 2) + "\" y=\"" +
         decimal(notes.legendRow * rowHeight - 4.2) + "\" font-size=\"" +
         decimal(kLegendFontSize) + "\" text-anchor=\"middle\">" +
         escapedText(notes.legend, Apostrophe::kNamed) + "</text>" + kLineEnd;
}

}  // namespace

std::string svgPicture(const GraphicsSurface& surface, const std::string& title,
                       const PictureNotes& notes) {
  const std::string width = decimal(GraphicsSurface::kWidth);
  const std::string height = decimal(kShownHeight + kTopMargin);
  const std::string top = decimal(-kTopMargin);
  std::string svg;
  svg += std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + kLineEnd;
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width +
         "\" height=\"" + height + "\" viewBox=\"0 " + top + " " + width + " " +
         height + "\">" + kLineEnd;
  svg += "<title>" + escapedText(title, Apostrophe::kNamed) + "</title>" + kLineEnd;
  svg += "<rect y=\"" + top + "\" width=\"" + width + "\" height=\"" + height +
         "\" fill=\"white\"/>" + kLineEnd;
  svg += "<g transform=\"scale(1 " + decimal(kPixelHeight) +
         ")\" fill=\"black\" stroke=\"black\" stroke-width=\"1\""
         " stroke-linecap=\"square\" shape-rendering=\"crispEdges\">" +
         kLineEnd;
  for (const GraphicsSurface::Mark& mark : surface.marks())
    appendMark(svg, mark);
  svg += std::string("</g>") + kLineEnd;
  appendScaleAxis(svg, surface, notes);
  svg += "<g font-family=\"monospace\" font-size=\"" + decimal(kFontSize) +
         "\" fill=\"black\">" + kLineEnd;
  appendText(svg, surface, notes);
  appendLegend(svg, notes);
  svg += std::string("</g>") + kLineEnd;
  svg += std::string("</svg>") + kLineEnd;
  return svg;
}

bool savePicture(const GraphicsSurface& surface, const std::string& title,
                 const PictureNotes& notes, const std::string& name,
                 FileSystem& files, Console& console,
                 const std::string& shownFolder) {
  std::string reason = kControlCharacterReason;
  const std::string shown = pathIn(shownFolder, name);
  if (isUsableFileName(name) &&
      files.writeWholeFile(name, svgPicture(surface, title, notes), reason)) {
    console.writeError("l9static: factor effect plot saved as " + shown);
    return true;
  }
  console.writeError("l9static: the factor effect plot was not saved as " +
                     shownName(shown) + ": " + reason);
  return false;
}
