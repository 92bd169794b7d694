#ifndef L9STATIC_RESULTS_PLOT_SVG_H_
#define L9STATIC_RESULTS_PLOT_SVG_H_

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "xml/markup_text.h"

// One factor's panel of a main-effects plot.
struct EffectPanel {
  std::string title;                    // "A  MOULD TEMP"
  std::vector<std::string> levelNames;  // one per level, in order
  std::vector<float> averages;          // one per level
  // Half the height of the error bar drawn through every point; none
  // where it is 0 or not finite.
  float errorBar = 0;
  bool pooled = false;
};

// What a main-effects plot shows: the panels on one common y axis.
struct EffectPlot {
  std::string id;         // the svg element's id
  std::string caption;    // its accessible title
  std::string axisUnit;   // "dB", or the characteristic's units
  float overall = 0;      // drawn as a dashed line in every panel
  int valueDecimals = 2;  // for the values named in the picture
  std::vector<EffectPanel> panels;
  // A note that ends the legend (what the error bars span), or empty.
  std::string legendNote;
};

// Ticks for a y axis over [low, high]: a step of 1, 2 or 5 times a power
// of ten, about five of them, covering the range.
std::vector<float> axisTicks(float low, float high);

// The plot as an inline <svg> element in the SVG namespace: a labelled
// y axis with ticks, one panel per factor with the level averages joined by
// one polyline, the overall average dashed, an error bar through each point
// where the panel has one, pooled factors drawn grey with "(pooled)" in
// their title. Every text is escaped. The page appends its plots with
// appendEffectPlotSvg; this form is for the tests.
std::string effectPlotSvg(const EffectPlot& plot);
// The same, appended to `out`.
void appendEffectPlotSvg(MarkupText& out, const EffectPlot& plot);

// A coordinate of the picture: rounded to tenths, halves away from zero,
// always with its one decimal ("12.5", "-3.0", "0.0").
void appendCoordinate(MarkupText& out, float x);

#endif  // L9STATIC_RESULTS_PLOT_SVG_H_
