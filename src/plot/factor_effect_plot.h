#ifndef L9STATIC_PLOT_FACTOR_EFFECT_PLOT_H_
#define L9STATIC_PLOT_FACTOR_EFFECT_PLOT_H_

#include <array>
#include <cstdint>

#include "analysis/analysis_records.h"
#include "plan/experiment_plan.h"
#include "plot/plot_picture.h"
#include "run/run_options.h"

class ConsoleChannel;
class FileSystem;
class GraphicsSurface;

// The vertical scale: MAXFACT and MINFACT are the extremes of the level
// averages plus and minus their standard errors, made symmetric about
// OVMEAN; H is the half range, R the range cut to one decimal.
struct PlotScale {
  float OVMEAN = 0;
  float MAXFACT = 0;
  float MINFACT = 0;
  float H = 0;
  float R = 0;
};

PlotScale plotScale(const ExperimentPlan& plan, const FactorEffects& effects,
                    const AnovaResult& anova);

// The plotted y of a value: MAXFACT at 0, OVMEAN at 60, MINFACT at 120.
// A flat result (H = 0) puts every value on the middle line.
int16_t plotY(const PlotScale& scale, float v);
// The same height before it is rounded to a pixel row, on the straight
// scale through MAXFACT and MINFACT. Unlike plotY it goes on below MINFACT,
// where a bottom label cut down to one decimal may lie.
double linearPlotY(const PlotScale& scale, float v);

// The axis label of row 2, 8 or 14 (k = 0, 1, 2): the top, middle and
// bottom values, cut to one decimal.
float axisLabel(const PlotScale& scale, int k);

// Where the factors stand. A first factor with two levels gets two more
// factor slots; they stay empty but for its level labels "A1" and "A2".
struct PlotLayout {
  int16_t slots = 3;  // factor slots: n, or n + 2
  int16_t W = 140;    // factor pitch in pixels
  int16_t d = 32;     // level step in pixels
  int16_t P = 20;     // label step in text columns
  bool twoLevelFirst = false;

  // x of factor f at level l (l = 1 to 3; 4 to 6 continue the dotted line).
  int16_t levelX(int f, int l) const {
    return static_cast<int16_t>(f * W + 24 + (l - 1) * d);
  }
  // The column of the first level label of factor f on row 17.
  int16_t labelColumn(int f) const { return static_cast<int16_t>(3 + f * P); }
};

PlotLayout plotLayout(const ExperimentPlan& plan);

// Which of a factor's segments and level labels are drawn: a factor with
// dummy levels, or with two levels, shows two levels and one segment.
struct SegmentPattern {
  bool level1To2 = true;
  bool level2To3 = true;
  // Levels 1 to 3.
  std::array<bool, kMaxLevels + 1> labelled = {false, true, true, true};
};

SegmentPattern segmentPattern(const ControlFactor& factor);

// Draws the curves, error bars, ticks and dotted lines, and writes the text
// rows, onto a cleared surface. Returns what a picture of it shows
// otherwise: no key prompt, the axis labels at the heights of their values,
// and a legend under the title.
PictureNotes paintFactorEffectPlot(GraphicsSurface& surface,
                                   const ExperimentPlan& plan,
                                   const FactorEffects& effects,
                                   const AnovaResult& anova,
                                   const RunOptions& options);

// Draws the factor effect plot in the graphics mode, waits for a key and
// returns to text mode; then saves the plot as the picture `baseName`
// followed by "PLOT.SVG". Any non-zero plotMode draws the same plot. False
// when the picture could not be saved.
bool drawFactorEffectPlot(const ExperimentPlan& plan,
                          const FactorEffects& effects,
                          const AnovaResult& anova, const RunOptions& options,
                          ConsoleChannel& screen, FileSystem& files);

// Only the picture of the plot, saved as drawFactorEffectPlot saves it:
// nothing is shown and nothing waits. False when it could not be saved.
bool saveFactorEffectPlot(const ExperimentPlan& plan,
                          const FactorEffects& effects,
                          const AnovaResult& anova, const RunOptions& options,
                          ConsoleChannel& screen, FileSystem& files);

#endif  // L9STATIC_PLOT_FACTOR_EFFECT_PLOT_H_
