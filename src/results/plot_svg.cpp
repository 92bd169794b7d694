#include "results/plot_svg.h"

#include <algorithm>
#include <cmath>

#include "results/results_html.h"
#include "results/results_text.h"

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
std::string coordinate(float x) {
  const long long tenths = std::llround(static_cast<double>(x) * 10);
  const unsigned long long magnitude =
      static_cast<unsigned long long>(tenths < 0 ? -tenths : tenths);
  return (tenths < 0 ? "-" : "") + std::to_string(magnitude / 10) + "." +
         std::to_string(magnitude % 10);
}

// Enough decimals that neighbouring ticks read differently.
int tickDecimals(float step) {
  int decimals = 0;
  while (decimals < 6 && step * std::pow(10.0f, decimals) < 0.999f) ++decimals;
  return decimals;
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
  float low = plot.overall;
  float high = plot.overall;
  for (const EffectPanel& panel : plot.panels)
    for (float y : panel.averages)
      if (std::isfinite(y)) low = std::min(low, y), high = std::max(high, y);
  const std::vector<float> ticks = axisTicks(low, high);
  const float axisLow = ticks.empty() ? low : ticks.front();
  const float axisHigh = ticks.empty() ? high : ticks.back();
  const float plotTop = kTop;
  const float plotBottom = kHeight - kBottom;
  auto yOf = [&](float v) {
    if (!(axisHigh > axisLow)) return (plotTop + plotBottom) / 2;
    return plotBottom -
           (v - axisLow) / (axisHigh - axisLow) * (plotBottom - plotTop);
  };
  const int decimals =
      ticks.size() >= 2 ? tickDecimals(ticks[1] - ticks[0]) : 2;

  std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" id=\"" + escapedText(plot.id) +
      "\" class=\"effects-plot\" viewBox=\"0 0 " + coordinate(kWidth) + " " +
      coordinate(kHeight) + "\" role=\"img\" aria-labelledby=\"" +
      escapedText(plot.id) + "-title\">\n";
  svg += "<title id=\"" + escapedText(plot.id) + "-title\">" +
         escapedText(plot.caption) + "</title>\n";

  // The common y axis, its ticks, labels and unit.
  svg += "<g class=\"axis\">\n";
  svg += "<line x1=\"" + coordinate(kLeft) + "\" y1=\"" + coordinate(plotTop) +
         "\" x2=\"" + coordinate(kLeft) + "\" y2=\"" + coordinate(plotBottom) +
         "\"/>\n";
  for (float t : ticks) {
    const std::string y = coordinate(yOf(t));
    svg += "<line class=\"grid\" x1=\"" + coordinate(kLeft) + "\" y1=\"" + y +
           "\" x2=\"" + coordinate(kWidth - kRight) + "\" y2=\"" + y + "\"/>\n";
    svg += "<line x1=\"" + coordinate(kLeft - 5) + "\" y1=\"" + y + "\" x2=\"" +
           coordinate(kLeft) + "\" y2=\"" + y + "\"/>\n";
    svg += "<text class=\"tick\" x=\"" + coordinate(kLeft - 8) + "\" y=\"" +
           coordinate(yOf(t) + 4) + "\">" + fixedText(t, decimals) +
           "</text>\n";
  }
  svg += "<text class=\"unit\" x=\"12\" y=\"" +
         coordinate((plotTop + plotBottom) / 2) +
         "\" transform=\"rotate(-90 12 " +
         coordinate((plotTop + plotBottom) / 2) + ")\">" +
         escapedText(plot.axisUnit) + "</text>\n";
  svg += "</g>\n";

  const size_t count = std::max<size_t>(plot.panels.size(), 1);
  const float panelWidth =
      (kWidth - kLeft - kRight - kGap * static_cast<float>(count)) /
      static_cast<float>(count);
  for (size_t k = 0; k < plot.panels.size(); ++k) {
    const EffectPanel& panel = plot.panels[k];
    const float x0 =
        kLeft + kGap / 2 + static_cast<float>(k) * (panelWidth + kGap);
    const float x1 = x0 + panelWidth;
    svg += std::string("<g class=\"panel") + (panel.pooled ? " pooled" : "") +
           "\">\n";
    svg += "<rect class=\"frame\" x=\"" + coordinate(x0) + "\" y=\"" +
           coordinate(plotTop) + "\" width=\"" + coordinate(panelWidth) +
           "\" height=\"" + coordinate(plotBottom - plotTop) + "\"/>\n";
    svg += "<text class=\"panel-title\" x=\"" + coordinate((x0 + x1) / 2) +
           "\" y=\"" + coordinate(plotTop - 10) + "\">" +
           escapedText(panel.title) + (panel.pooled ? " (pooled)" : "") +
           "</text>\n";
    const std::string yOverall = coordinate(yOf(plot.overall));
    svg += "<line class=\"overall\" x1=\"" + coordinate(x0) + "\" y1=\"" +
           yOverall + "\" x2=\"" + coordinate(x1) + "\" y2=\"" + yOverall +
           "\"/>\n";
    const size_t levels = panel.averages.size();
    std::string points;
    std::string marks;
    for (size_t l = 0; l < levels; ++l) {
      const float x = x0 + panelWidth * (static_cast<float>(l) + 0.5f) /
                               static_cast<float>(levels);
      const float v = panel.averages[l];
      const std::string name =
          l < panel.levelNames.size() ? panel.levelNames[l] : "";
      svg += "<text class=\"level\" x=\"" + coordinate(x) + "\" y=\"" +
             coordinate(plotBottom + 16) + "\">" + escapedText(name) +
             "</text>\n";
      if (!std::isfinite(v)) continue;
      if (!points.empty()) points += " ";
      points += coordinate(x) + "," + coordinate(yOf(v));
      // Each point names its level and value for a screen reader.
      marks += "<circle cx=\"" + coordinate(x) + "\" cy=\"" +
               coordinate(yOf(v)) + "\" r=\"3.5\" aria-label=\"" +
               escapedText(name + ": " + fixedText(v, plot.valueDecimals)) +
               "\"/>\n";
    }
    svg += "<polyline class=\"effect\" points=\"" + points + "\"/>\n";
    svg += marks;
    svg += "</g>\n";
  }
  svg += "<text class=\"legend\" x=\"" + coordinate(kLeft) + "\" y=\"" +
         coordinate(kHeight - 10) +
         "\">Level averages joined by lines; dashed: the overall average " +
         fixedText(plot.overall, plot.valueDecimals) + "</text>\n";
  svg += "</svg>\n";
  return svg;
}
