#include "results/plot_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "results/results_html.h"
#include "run/digit_tables.h"
#include "xml/markup_text.h"
#include "xml/xml_text.h"

namespace {

constexpr float kWidth = 720;
constexpr float kHeight = 280;
constexpr float kLeft = 64;  // room for the tick labels
constexpr float kRight = 12;
constexpr float kTop = 34;     // room for the panel titles
constexpr float kBottom = 52;  // room for the level names
constexpr float kGap = 14;     // between panels

// Coordinates in the picture: tenths, finer than any screen needs, made
// without the exact decimal expansion of the value texts (a page holds
// hundreds of them), straight into the page's room.

// x in tenths, halves away from zero. A float times ten is exact in a
// double, and so is that plus a half below 2^52: there the cut of it
// rounds as std::llround does, without its library call.
long long tenthsOf(float x) {
  const double scaled = static_cast<double>(x) * 10;
  const double size = std::fabs(scaled);
  if (!(size < 4503599627370496.0)) return std::llround(scaled);
  const long long tenths = static_cast<long long>(size + 0.5);
  return scaled < 0 ? -tenths : tenths;
}

// The longest coordinate text: a sign, 19 digits and the point.
constexpr size_t kCoordinateRoom = 21;

// Writes the coordinate's text from `at`; returns where it ends.
// The picture's own coordinates, below 10^8 tenths, in 32-bit arithmetic
// and two digits at a time: they are most of the picture's cost.
char* putSmallCoordinate(char* at, uint32_t tenths) {
  uint32_t whole = tenths / 10;
  const size_t digits = whole < 10       ? 1
                        : whole < 100    ? 2
                        : whole < 1000   ? 3
                        : whole < 10000  ? 4
                        : whole < 100000 ? 5
                        : whole < 1000000 ? 6
                                          : 7;
  char* const end = at + digits + 2;
  end[-1] = static_cast<char>('0' + tenths % 10);
  end[-2] = '.';
  char* digit = end - 2;
  while (whole >= 10) {
    digit -= 2;
    std::memcpy(digit, kDigitPairs + 2 * (whole % 100), 2);
    whole /= 100;
  }
  if (digit != at) *--digit = static_cast<char>('0' + whole);
  return end;
}

char* putCoordinate(char* at, float x) {
  const long long tenths = tenthsOf(x);
  unsigned long long magnitude =
      tenths < 0 ? 0 - static_cast<unsigned long long>(tenths)
                 : static_cast<unsigned long long>(tenths);
  if (tenths < 0) *at++ = '-';
  if (magnitude < 100000000)
    return putSmallCoordinate(at, static_cast<uint32_t>(magnitude));
  // The digits go from the last one back, so they are counted first: the
  // tenth and at least one before the point.
  size_t digits = 2;
  for (unsigned long long bound = 100; digits < 20 && magnitude >= bound;
       bound *= 10)
    ++digits;
  char* const end = at + digits + 1;
  char* digit = end;
  *--digit = static_cast<char>('0' + magnitude % 10);
  magnitude /= 10;
  *--digit = '.';
  while (digit != at) {
    *--digit = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  }
  return end;
}

// A coordinate's text, made once where the picture names it several times
// (a tick's height, a level's place).
struct Coordinate {
  explicit Coordinate(float x)
      : size(static_cast<size_t>(putCoordinate(text, x) - text)) {}
  char text[kCoordinateRoom];
  size_t size;
};

// An attribute with a coordinate for its value: ` name="12.5"`.
void appendAt(MarkupText& out, std::string_view name, const Coordinate& c) {
  char* at = out.room(name.size() + kCoordinateRoom + 4);
  *at++ = ' ';
  std::memcpy(at, name.data(), name.size());
  at += name.size();
  *at++ = '=';
  *at++ = '"';
  std::memcpy(at, c.text, c.size);
  at += c.size;
  *at++ = '"';
  out.commit(at);
}
void appendAt(MarkupText& out, std::string_view name, float x) {
  appendAt(out, name, Coordinate(x));
}

// Enough decimals that neighbouring ticks read differently.
int tickDecimals(float step) {
  int decimals = 0;
  while (decimals < 6 && step * std::pow(10.0f, decimals) < 0.999f) ++decimals;
  return decimals;
}

// The half height of a panel's error bars, 0 for none.
float barOf(const EffectPanel& panel) {
  return std::isfinite(panel.errorBar) && panel.errorBar > 0 ? panel.errorBar
                                                             : 0;
}

// A vertical bar from y1 to y2 at x, with short end lines.
void appendErrorBar(MarkupText& out, float x, float y1, float y2) {
  out += "<path class=\"error-bar\" d=\"M";
  appendCoordinate(out, x - 4);
  out += ' ';
  appendCoordinate(out, y1);
  out += 'H';
  appendCoordinate(out, x + 4);
  out += 'M';
  appendCoordinate(out, x);
  out += ' ';
  appendCoordinate(out, y1);
  out += 'V';
  appendCoordinate(out, y2);
  out += 'M';
  appendCoordinate(out, x - 4);
  out += ' ';
  appendCoordinate(out, y2);
  out += 'H';
  appendCoordinate(out, x + 4);
  out += "\"/>\n";
}

}  // namespace

std::vector<float> axisTicks(float low, float high) {
  if (!std::isfinite(low) || !std::isfinite(high)) return {};
  if (high - low <= 0) {
    const float pad = std::max(1.0f, std::fabs(low) * 0.1f);
    low -= pad;
    high += pad;
  }
  const double raw = (static_cast<double>(high) - low) / 5;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  double step = power;
  for (double factor : {1.0, 2.0, 5.0, 10.0}) {
    step = factor * power;
    if (raw <= step) break;
  }
  std::vector<float> ticks;
  const double first = std::floor(low / step) * step;
  for (double t = first; t < high + step * 0.999; t += step) {
    ticks.push_back(static_cast<float>(t));
    if (ticks.size() > 12) break;
  }
  return ticks;
}

void appendCoordinate(MarkupText& out, float x) {
  out.commit(putCoordinate(out.room(kCoordinateRoom), x));
}

std::string effectPlotSvg(const EffectPlot& plot) {
  MarkupText svg(8 * 1024);
  appendEffectPlotSvg(svg, plot);
  return svg.take();
}

namespace {

// The common y axis of the panels: its ticks, the values at its ends and
// the heights they stand at.
struct PlotAxis {
  std::vector<float> ticks;
  float low = 0;
  float high = 0;
  float top = kTop;
  float bottom = kHeight - kBottom;
  int decimals = 2;
  float yOf(float v) const {
    if (!(high > low)) return (top + bottom) / 2;
    return bottom - (v - low) / (high - low) * (bottom - top);
  }
};

// An axis that holds every level average with its bar and the overall
// average.
PlotAxis axisOf(const EffectPlot& plot) {
  float low = plot.overall;
  float high = plot.overall;
  for (const EffectPanel& panel : plot.panels) {
    const float bar = barOf(panel);
    for (float y : panel.averages)
      if (std::isfinite(y))
        low = std::min(low, y - bar), high = std::max(high, y + bar);
  }
  PlotAxis axis;
  axis.ticks = axisTicks(low, high);
  axis.low = axis.ticks.empty() ? low : axis.ticks.front();
  axis.high = axis.ticks.empty() ? high : axis.ticks.back();
  if (axis.ticks.size() >= 2)
    axis.decimals = tickDecimals(axis.ticks[1] - axis.ticks[0]);
  return axis;
}

// The opening tag and the title.
void appendPlotHead(MarkupText& svg, const EffectPlot& plot) {
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" id=\"";
  appendEscaped(svg, plot.id);
  svg += "\" class=\"effects-plot\" viewBox=\"0 0 ";
  appendCoordinate(svg, kWidth);
  svg += ' ';
  appendCoordinate(svg, kHeight);
  svg += "\" role=\"img\" aria-labelledby=\"";
  appendEscaped(svg, plot.id);
  svg += "-title\">\n<title id=\"";
  appendEscaped(svg, plot.id);
  svg += "-title\">";
  appendEscaped(svg, plot.caption);
  svg += "</title>\n";
}

// The common y axis, its ticks, labels and unit.
void appendYAxis(MarkupText& svg, const EffectPlot& plot,
                 const PlotAxis& axis) {
  svg += "<g class=\"axis\">\n<line";
  appendAt(svg, "x1", kLeft);
  appendAt(svg, "y1", axis.top);
  appendAt(svg, "x2", kLeft);
  appendAt(svg, "y2", axis.bottom);
  svg += "/>\n";
  // The places every tick shares: its grid line, its mark and its label.
  const Coordinate left(kLeft), right(kWidth - kRight), markLeft(kLeft - 5),
      labelRight(kLeft - 8);
  for (float t : axis.ticks) {
    const float yValue = axis.yOf(t);
    const Coordinate y(yValue);
    svg += "<line class=\"grid\"";
    appendAt(svg, "x1", left);
    appendAt(svg, "y1", y);
    appendAt(svg, "x2", right);
    appendAt(svg, "y2", y);
    svg += "/>\n<line";
    appendAt(svg, "x1", markLeft);
    appendAt(svg, "y1", y);
    appendAt(svg, "x2", left);
    appendAt(svg, "y2", y);
    svg += "/>\n<text class=\"tick\"";
    appendAt(svg, "x", labelRight);
    appendAt(svg, "y", yValue + 4);
    svg += '>';
    appendFixed(svg, t, axis.decimals);
    svg += "</text>\n";
  }
  svg += "<text class=\"unit\" x=\"12\"";
  appendAt(svg, "y", (axis.top + axis.bottom) / 2);
  svg += " transform=\"rotate(-90 12 ";
  appendCoordinate(svg, (axis.top + axis.bottom) / 2);
  svg += ")\">";
  appendEscaped(svg, plot.axisUnit);
  svg += "</text>\n</g>\n";
}

// Level l's place across a panel from x0 of the given width.
float levelX(float x0, float panelWidth, size_t l, size_t levels) {
  return x0 + panelWidth * (static_cast<float>(l) + 0.5f) /
                  static_cast<float>(levels);
}

std::string_view levelName(const EffectPanel& panel, size_t l) {
  return l < panel.levelNames.size() ? std::string_view(panel.levelNames[l])
                                     : std::string_view();
}

// A level's place in its panel, named by its label, the curve and its
// mark; `y` is the average's height, unused where the average is not finite.
struct LevelPlace {
  Coordinate x;
  Coordinate y;
};

// The level names, the error bars, the curve and the point marks of a
// panel, in that order: the names come before the curve, its marks after.
// `places` is room the panels share.
void appendLevels(MarkupText& svg, const EffectPlot& plot,
                  const PlotAxis& axis, const EffectPanel& panel, float x0,
                  float panelWidth, std::vector<LevelPlace>& places) {
  const size_t levels = panel.averages.size();
  const float bar = barOf(panel);
  const Coordinate labelY(axis.bottom + 16);
  places.clear();
  for (size_t l = 0; l < levels; ++l) {
    const float x = levelX(x0, panelWidth, l, levels);
    const float v = panel.averages[l];
    const bool drawn = std::isfinite(v);
    places.push_back({Coordinate(x), Coordinate(drawn ? axis.yOf(v) : 0)});
    svg += "<text class=\"level\"";
    appendAt(svg, "x", places[l].x);
    appendAt(svg, "y", labelY);
    svg += '>';
    appendEscaped(svg, levelName(panel, l));
    svg += "</text>\n";
    if (drawn && bar > 0)
      appendErrorBar(svg, x, axis.yOf(v + bar), axis.yOf(v - bar));
  }
  svg += "<polyline class=\"effect\" points=\"";
  bool first = true;
  for (size_t l = 0; l < levels; ++l) {
    if (!std::isfinite(panel.averages[l])) continue;
    if (!first) svg += ' ';
    first = false;
    svg.append(places[l].x.text, places[l].x.size);
    svg += ',';
    svg.append(places[l].y.text, places[l].y.size);
  }
  svg += "\"/>\n";
  for (size_t l = 0; l < levels; ++l) {
    const float v = panel.averages[l];
    if (!std::isfinite(v)) continue;
    // Each point names its level and value for a screen reader.
    svg += "<circle";
    appendAt(svg, "cx", places[l].x);
    appendAt(svg, "cy", places[l].y);
    svg += " r=\"3.5\" aria-label=\"";
    appendEscaped(svg, levelName(panel, l));
    svg += ": ";
    appendFixed(svg, v, plot.valueDecimals);
    svg += "\"/>\n";
  }
}

// Panel k: its frame, title, overall line and levels.
void appendPanel(MarkupText& svg, const EffectPlot& plot, const PlotAxis& axis,
                 size_t k, float panelWidth, std::vector<LevelPlace>& places) {
  const EffectPanel& panel = plot.panels[k];
  const float x0 =
      kLeft + kGap / 2 + static_cast<float>(k) * (panelWidth + kGap);
  const float x1 = x0 + panelWidth;
  const Coordinate left(x0);
  svg +=
      panel.pooled ? "<g class=\"panel pooled\">\n" : "<g class=\"panel\">\n";
  svg += "<rect class=\"frame\"";
  appendAt(svg, "x", left);
  appendAt(svg, "y", axis.top);
  appendAt(svg, "width", panelWidth);
  appendAt(svg, "height", axis.bottom - axis.top);
  svg += "/>\n<text class=\"panel-title\"";
  appendAt(svg, "x", (x0 + x1) / 2);
  appendAt(svg, "y", axis.top - 10);
  svg += '>';
  appendEscaped(svg, panel.title);
  if (panel.pooled) svg += " (pooled)";
  svg += "</text>\n<line class=\"overall\"";
  const Coordinate yOverall(axis.yOf(plot.overall));
  appendAt(svg, "x1", left);
  appendAt(svg, "y1", yOverall);
  appendAt(svg, "x2", x1);
  appendAt(svg, "y2", yOverall);
  svg += "/>\n";
  appendLevels(svg, plot, axis, panel, x0, panelWidth, places);
  svg += "</g>\n";
}

// The legend under the panels.
void appendLegend(MarkupText& svg, const EffectPlot& plot) {
  svg += "<text class=\"legend\"";
  appendAt(svg, "x", kLeft);
  appendAt(svg, "y", kHeight - 10);
  svg += ">Level averages joined by lines; dashed: the overall average ";
  appendFixed(svg, plot.overall, plot.valueDecimals);
  if (!plot.legendNote.empty()) {
    svg += "; ";
    appendEscaped(svg, plot.legendNote);
  }
  svg += "</text>\n</svg>\n";
}

}  // namespace

void appendEffectPlotSvg(MarkupText& svg, const EffectPlot& plot) {
  const PlotAxis axis = axisOf(plot);
  appendPlotHead(svg, plot);
  appendYAxis(svg, plot, axis);
  const size_t count = std::max<size_t>(plot.panels.size(), 1);
  const float panelWidth =
      (kWidth - kLeft - kRight - kGap * static_cast<float>(count)) /
      static_cast<float>(count);
  std::vector<LevelPlace> places;
  for (size_t k = 0; k < plot.panels.size(); ++k)
    appendPanel(svg, plot, axis, k, panelWidth, places);
  appendLegend(svg, plot);
}
