#include "results/plot_svg.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "results/results_html.h"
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
// hundreds of them).
// The coordinate's text ends at `end`; returns where it begins.
char* coordinateText(char* end, float x) {
  const long long tenths = std::llround(static_cast<double>(x) * 10);
  unsigned long long magnitude =
      static_cast<unsigned long long>(tenths < 0 ? -tenths : tenths);
  char* at = end;
  *--at = static_cast<char>('0' + magnitude % 10);
  *--at = '.';
  magnitude /= 10;
  do {
    *--at = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (tenths < 0) *--at = '-';
  return at;
}

void appendCoordinate(std::string& out, float x) {
  char digits[24];
  char* const end = digits + sizeof digits;
  const char* at = coordinateText(end, x);
  out.append(at, static_cast<size_t>(end - at));
}

// An attribute with a coordinate for its value: ` name="12.5"`, put
// together first and appended in one piece (a page holds hundreds).
void appendAt(std::string& out, const char* name, float x) {
  const size_t nameLength = std::strlen(name);
  char text[64];
  if (nameLength > sizeof text - 32) {
    out += ' ';
    out += name;
    out += "=\"";
    appendCoordinate(out, x);
    out += '"';
    return;
  }
  char* const end = text + sizeof text;
  char* at = end;
  *--at = '"';
  at = coordinateText(at, x);
  *--at = '"';
  *--at = '=';
  at -= nameLength;
  std::memcpy(at, name, nameLength);
  *--at = ' ';
  out.append(at, static_cast<size_t>(end - at));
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
void appendErrorBar(std::string& out, float x, float y1, float y2) {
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

std::string effectPlotSvg(const EffectPlot& plot) {
  std::string svg;
  appendEffectPlotSvg(svg, plot);
  return svg;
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
void appendPlotHead(std::string& svg, const EffectPlot& plot) {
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
void appendYAxis(std::string& svg, const EffectPlot& plot,
                 const PlotAxis& axis) {
  svg += "<g class=\"axis\">\n<line";
  appendAt(svg, "x1", kLeft);
  appendAt(svg, "y1", axis.top);
  appendAt(svg, "x2", kLeft);
  appendAt(svg, "y2", axis.bottom);
  svg += "/>\n";
  for (float t : axis.ticks) {
    const float y = axis.yOf(t);
    svg += "<line class=\"grid\"";
    appendAt(svg, "x1", kLeft);
    appendAt(svg, "y1", y);
    appendAt(svg, "x2", kWidth - kRight);
    appendAt(svg, "y2", y);
    svg += "/>\n<line";
    appendAt(svg, "x1", kLeft - 5);
    appendAt(svg, "y1", y);
    appendAt(svg, "x2", kLeft);
    appendAt(svg, "y2", y);
    svg += "/>\n<text class=\"tick\"";
    appendAt(svg, "x", kLeft - 8);
    appendAt(svg, "y", y + 4);
    svg += '>';
    svg += fixedText(t, axis.decimals);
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

// Panel k: its frame, title, overall line, level names, error bars, curve
// and point marks (`marks` is room the panels share).
void appendPanel(std::string& svg, const EffectPlot& plot, const PlotAxis& axis,
                 size_t k, float panelWidth, std::string& marks) {
  const EffectPanel& panel = plot.panels[k];
  const float x0 =
      kLeft + kGap / 2 + static_cast<float>(k) * (panelWidth + kGap);
  const float x1 = x0 + panelWidth;
  svg +=
      panel.pooled ? "<g class=\"panel pooled\">\n" : "<g class=\"panel\">\n";
  svg += "<rect class=\"frame\"";
  appendAt(svg, "x", x0);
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
  const float yOverall = axis.yOf(plot.overall);
  appendAt(svg, "x1", x0);
  appendAt(svg, "y1", yOverall);
  appendAt(svg, "x2", x1);
  appendAt(svg, "y2", yOverall);
  svg += "/>\n";
  const size_t levels = panel.averages.size();
  const float bar = barOf(panel);
  // The level names come before the curve, its point marks after it.
  std::string points;
  marks.clear();
  for (size_t l = 0; l < levels; ++l) {
    const float x = x0 + panelWidth * (static_cast<float>(l) + 0.5f) /
                             static_cast<float>(levels);
    const float v = panel.averages[l];
    const std::string_view name = l < panel.levelNames.size()
                                      ? std::string_view(panel.levelNames[l])
                                      : std::string_view();
    svg += "<text class=\"level\"";
    appendAt(svg, "x", x);
    appendAt(svg, "y", axis.bottom + 16);
    svg += '>';
    appendEscaped(svg, name);
    svg += "</text>\n";
    if (!std::isfinite(v)) continue;
    if (bar > 0) appendErrorBar(svg, x, axis.yOf(v + bar), axis.yOf(v - bar));
    if (!points.empty()) points += ' ';
    appendCoordinate(points, x);
    points += ',';
    appendCoordinate(points, axis.yOf(v));
    // Each point names its level and value for a screen reader.
    marks += "<circle";
    appendAt(marks, "cx", x);
    appendAt(marks, "cy", axis.yOf(v));
    marks += " r=\"3.5\" aria-label=\"";
    appendEscaped(marks, name);
    marks += ": ";
    appendEscaped(marks, fixedText(v, plot.valueDecimals));
    marks += "\"/>\n";
  }
  svg += "<polyline class=\"effect\" points=\"";
  svg += points;
  svg += "\"/>\n";
  svg += marks;
  svg += "</g>\n";
}

// The legend under the panels.
void appendLegend(std::string& svg, const EffectPlot& plot) {
  svg += "<text class=\"legend\"";
  appendAt(svg, "x", kLeft);
  appendAt(svg, "y", kHeight - 10);
  svg += ">Level averages joined by lines; dashed: the overall average ";
  svg += fixedText(plot.overall, plot.valueDecimals);
  if (!plot.legendNote.empty()) {
    svg += "; ";
    appendEscaped(svg, plot.legendNote);
  }
  svg += "</text>\n</svg>\n";
}

}  // namespace

void appendEffectPlotSvg(std::string& svg, const EffectPlot& plot) {
  const PlotAxis axis = axisOf(plot);
  appendPlotHead(svg, plot);
  appendYAxis(svg, plot, axis);
  const size_t count = std::max<size_t>(plot.panels.size(), 1);
  const float panelWidth =
      (kWidth - kLeft - kRight - kGap * static_cast<float>(count)) /
      static_cast<float>(count);
  std::string marks;
  for (size_t k = 0; k < plot.panels.size(); ++k)
    appendPanel(svg, plot, axis, k, panelWidth, marks);
  appendLegend(svg, plot);
}
