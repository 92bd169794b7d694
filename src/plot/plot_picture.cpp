#include "plot/plot_picture.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/console.h"
#include "platform/file_system.h"
#include "plot/graphics_surface.h"
#include "report/text_width.h"

namespace {

constexpr char kLineEnd[] = "\r\n";
// Each pixel is shown 2.4 times as tall as wide: 200 rows fill 480.
constexpr double kPixelHeight = 2.4;
constexpr int kShownHeight = 480;
constexpr int kFontSize = 16;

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

// One character of text as XML allows it: markup characters escaped, and a
// control character or a byte that is not UTF-8 shown as "?".
void appendXmlChar(std::string& out, std::string_view ch) {
  if (ch.size() == 1) {
    unsigned char byte = static_cast<unsigned char>(ch[0]);
    switch (ch[0]) {
      case '&':
        out += "&amp;";
        return;
      case '<':
        out += "&lt;";
        return;
      case '>':
        out += "&gt;";
        return;
      case '"':
        out += "&quot;";
        return;
      case '\'':
        out += "&apos;";
        return;
      default:
        break;
    }
    out += byte < 0x20 || byte >= 0x7F ? '?' : ch[0];
    return;
  }
  // U+FFFE and U+FFFF are not characters XML accepts.
  if (ch == "\xEF\xBF\xBE" || ch == "\xEF\xBF\xBF") {
    out += '?';
    return;
  }
  out += ch;
}

std::string xmlText(std::string_view text) {
  std::string out;
  for (size_t at = 0; at < text.size();) {
    size_t length = charLength(text, at);
    appendXmlChar(out, text.substr(at, length));
    at += length;
  }
  return out;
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
// covers, with its base line a little above the bottom of its cell row.
void appendTextRuns(std::string& svg, const GraphicsSurface& surface) {
  const int cellWidth = GraphicsSurface::kCellSize;
  const double rowHeight = cellWidth * kPixelHeight;
  for (int row = 1; row <= GraphicsSurface::kRows; ++row) {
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
             decimal(row * rowHeight - 4.2) + "\" textLength=\"" +
             decimal(cellWidth * length) +
             "\" lengthAdjust=\"spacingAndGlyphs\">" + xmlText(run) +
             "</text>" + kLineEnd;
    }
  }
}

}  // namespace

std::string svgPicture(const GraphicsSurface& surface,
                       const std::string& title) {
  const std::string width = decimal(GraphicsSurface::kWidth);
  const std::string height = decimal(kShownHeight);
  std::string svg;
  svg += std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + kLineEnd;
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width +
         "\" height=\"" + height + "\" viewBox=\"0 0 " + width + " " + height +
         "\">" + kLineEnd;
  svg += "<title>" + xmlText(title) + "</title>" + kLineEnd;
  svg += "<rect width=\"" + width + "\" height=\"" + height +
         "\" fill=\"white\"/>" + kLineEnd;
  svg += "<g transform=\"scale(1 " + decimal(kPixelHeight) +
         ")\" fill=\"black\" stroke=\"black\" stroke-width=\"1\""
         " stroke-linecap=\"square\" shape-rendering=\"crispEdges\">" +
         kLineEnd;
  for (const GraphicsSurface::Mark& mark : surface.marks())
    appendMark(svg, mark);
  svg += std::string("</g>") + kLineEnd;
  svg += "<g font-family=\"monospace\" font-size=\"" + decimal(kFontSize) +
         "\" fill=\"black\">" + kLineEnd;
  appendTextRuns(svg, surface);
  svg += std::string("</g>") + kLineEnd;
  svg += std::string("</svg>") + kLineEnd;
  return svg;
}

void savePicture(const GraphicsSurface& surface, const std::string& title,
                 const std::string& name, FileSystem& files, Console& console) {
  std::string reason;
  std::unique_ptr<OutputFile> file = files.create(name, reason);
  if (!file) {
    console.writeError("l9static: cannot write " + name + ": " + reason);
    return;
  }
  bool written = file->write(svgPicture(surface, title));
  bool closed = file->close();
  if (!written || !closed) {
    console.writeError("l9static: cannot write " + name +
                       ": the write failed (is the disk full?)");
    return;
  }
  console.writeError("l9static: factor effect plot saved as " + name);
}
