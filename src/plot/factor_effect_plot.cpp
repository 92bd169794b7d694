/*
 * Paints the average of each factor level as a curve around the overall average, with axis labels,
 * level names and a title, and saves the result as a picture. plotScale and plotLayout first fix
 * the vertical range and the horizontal spacing; the curves are then drawn in pixels and the text
 * is written row by row from the top. The text rows depend on each other: one line end more or
 * less moves everything below it away from the curves. The screen route and the save-only route
 * share the same painting, so both give the same picture.
 */
#include "plot/factor_effect_plot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/sn_types.h"
#include "outputs/output_files.h"
#include "plot/graphics_surface.h"
#include "plot/plot_picture.h"
#include "report/console_channel.h"

namespace {

// Heights of the fixed marks: the overall average and the level ticks.
constexpr int kMiddleY = 60;
constexpr int kTickY = 110;
// Half the width of an error bar's end lines.
constexpr int kBarHalfWidth = 5;
// Indexed by level number, which starts at 1, so entry 0 is only a filler.
const char* const kLevelDigits[] = {"", "1", "2", "3"};
// The rows of the top, middle and bottom axis labels.
constexpr int kLabelRows[] = {2, 8, 14};
const char kLegend[] =
    "Bar at level 2: \u00B1 one standard error of a level average. "
    "Dotted line: overall average.";

// A whole number in the geometry: the nearest integer, a half going to the
// even neighbour (142.5 becomes 142).
int16_t rounded(float v) {
  // NaN would pass through the clamp unchanged, and converting it to an integer is undefined; the
  // clamp does the same duty for values beyond 16 bits.
  if (std::isnan(v)) return 0;
  float whole = std::nearbyint(v);
  return static_cast<int16_t>(std::clamp(whole, -32768.0f, 32767.0f));
}

// The reader accepts three or four factors; slots 1 to 4 are all there is.
int factorCount(const ExperimentPlan& plan) {
  return std::clamp<int>(plan.controlFactorCount, 1, 4);
}

// The limits keep the level loops inside the table of averages and make them run at least once.
int levelCountOf(const ControlFactor& factor) {
  return std::clamp<int>(factor.levelCount, 1, 3);
}

const char* snTypeName(SnType type) { return snTypeRow(type).reportName; }

// Draws one factor in the colour of its own number. Only the segments that segmentPattern leaves
// on are drawn, while the error bar stands at level 2 in every case.
void drawFactor(GraphicsSurface& surface, const PlotScale& scale,
                const PlotLayout& layout, int f, const ControlFactor& factor,
                const std::array<float, kMaxLevels + 1>& means, float SEMEAN) {
  const int colour = f;
  SegmentPattern pattern = segmentPattern(factor);
  auto x = [&](int l) { return layout.levelX(f, l); };
  auto y = [&](int l) { return plotY(scale, means[static_cast<size_t>(l)]); };
  if (pattern.level1To2) surface.drawLine(x(1), y(1), x(2), y(2), colour);
  if (pattern.level2To3) surface.drawLine(x(2), y(2), x(3), y(3), colour);

  int xm = x(2);
  // Pixel rows grow downwards, so the average plus the error is the upper end of the bar.
  int y1 = plotY(scale, means[2] + SEMEAN);
  int y2 = plotY(scale, means[2] - SEMEAN);
  surface.drawLine(xm - kBarHalfWidth, y1, xm + kBarHalfWidth, y1, colour);
  surface.drawLine(xm, y1, xm, y2, colour);
  surface.drawLine(xm - kBarHalfWidth, y2, xm + kBarHalfWidth, y2, colour);

  for (int l = 1; l <= kMaxLevels; ++l) surface.setPixel(x(l), kTickY, colour);
  // Six dots a level step apart make the dotted line across the pitch.
  for (int k = 0; k <= 5; ++k) surface.setPixel(x(k + 1), kMiddleY, colour);
}

// Rows 1 to 14: the axis labels on rows 2, 8 and 14. A two-level first
// factor has its level labels on rows 3 and 13, in the extra slots.
void writeAxisRows(ReportChannel& text, const PlotScale& scale,
                   const PlotLayout& layout, const ExperimentPlan& plan) {
  text.writeText(" ");
  text.endLine();
  const std::string& letter = plan.factors[1].letter;
  // One pitch beyond the last factor: with three factors and a pitch of 14 this is column 62.
  const int nameColumn = (factorCount(plan) + 1) * layout.P + 6;
  for (int k = 0; k <= 2; ++k) {
    text.writeText("  ");
    text.writeNumber(axisLabel(scale, k));
    text.writeText(" dB");
    text.endLine();
    if (k == 2) break;
    // Five rows between labels put them on rows 2, 8 and 14, which kLabelRows repeats for the
    // picture; the two must change together.
    for (int row = 1; row <= 5; ++row) {
      text.writeText(" ");
      if (layout.twoLevelFirst && k == 0 && row == 1) {
        text.tabTo(nameColumn);
        text.writeText(letter + "1");
      }
      if (layout.twoLevelFirst && k == 1 && row == 5) {
        text.tabTo(nameColumn);
        text.writeText(letter + "2");
      }
      text.endLine();
    }
  }
}

// Row 17 and, with pooled factors, row 18.
void writeLevelRows(ReportChannel& text, const PlotLayout& layout,
                    const ExperimentPlan& plan, const AnovaResult& anova) {
  const int n = factorCount(plan);
  for (int f = 1; f <= n; ++f) {
    const ControlFactor& factor = plan.factors[static_cast<size_t>(f)];
    SegmentPattern pattern = segmentPattern(factor);
    for (int l = 1; l <= kMaxLevels; ++l) {
      text.tabTo(layout.labelColumn(f) + 2 * (l - 1));
      // An unused level still writes two blanks, so the writer ends behind the last label column
      // whatever the pattern. The tab to the POOLED row relies on that.
      text.writeText(pattern.labelled[static_cast<size_t>(l)]
                         ? factor.letter + kLevelDigits[l]
                         : "  ");
    }
  }
  // The writer stands behind every label column, so the first tab starts
  // the row below.
  for (int f = 1; f <= n; ++f) {
    if (!anova.POOLED[static_cast<size_t>(f)]) continue;
    text.tabTo(layout.labelColumn(f));
    text.writeText("POOLED");
  }
}

// The title row without its indent names the picture.
std::string pictureTitle(const RunOptions& options) {
  return "FACTOR EFFECT PLOT FOR  '" + options.baseName + "'  { " +
         snTypeName(options.snType) + " }";
}

}  // namespace

// Finds the highest and lowest ends of the averages with their errors, then widens the nearer side
// so that the overall average lies in the middle. With an average of 10 and ends 14 and 8, the
// lower end becomes 6, H is 4 and R is 8.
PlotScale plotScale(const ExperimentPlan& plan, const FactorEffects& effects,
                    const AnovaResult& anova) {
  PlotScale scale;
  const float OVMEAN = anova.OVMEAN;
  // Start values far outside the data, replaced by the first average; the clamped counts ensure
  // that there is one.
  float MAXFACT = -1e12f;
  float MINFACT = 1e12f;
  for (int f = 1; f <= factorCount(plan); ++f) {
    const size_t slot = static_cast<size_t>(f);
    for (int l = 1; l <= levelCountOf(plan.factors[slot]); ++l) {
      float mean = effects.MEANFACT[slot][static_cast<size_t>(l)];
      float high = mean + anova.SEMEAN[slot];
      float low = mean - anova.SEMEAN[slot];
      if (high > MAXFACT) MAXFACT = high;
      if (low < MINFACT) MINFACT = low;
    }
  }
  if (MAXFACT - OVMEAN > OVMEAN - MINFACT)
    MINFACT = OVMEAN - (MAXFACT - OVMEAN);
  // After the first test has moved the minimum, both sides are equal and this one gives the same
  // maximum again.
  if (MAXFACT - OVMEAN <= OVMEAN - MINFACT)
    MAXFACT = OVMEAN + (OVMEAN - MINFACT);
  scale.OVMEAN = OVMEAN;
  scale.MAXFACT = MAXFACT;
  scale.MINFACT = MINFACT;
  scale.H = OVMEAN - MINFACT;
  float range = MAXFACT - MINFACT;
  // Cut down to a tenth, so 8.37 gives 8.3 and the top label may lie a little under the true
  // maximum.
  scale.R = std::floor(range * 10.0f) / 10.0f;
  return scale;
}

// MINFACT falls on pixel row 120, the overall average on 60 and MAXFACT on 0. With a minimum of 6
// and H of 4, the value 14 has ratio 2 and lands on row 0. kMiddleY has to agree with this
// formula.
int16_t plotY(const PlotScale& scale, float v) {
  // A flat result has no half range to divide by; everything lies on the
  // overall average.
  if (!(scale.H > 0)) return kMiddleY;
  float ratio = (v - scale.MINFACT) / scale.H;
  float y = 120.0f - 60.0f * std::fabs(ratio);
  if (!std::isfinite(y)) return kMiddleY;
  return rounded(y);
}

// Unlike plotY it neither rounds nor folds values below the minimum back up. With a minimum of
// 6.05 and H of 4, the label 6.0 belongs at 120.75, where plotY would give 119.
double linearPlotY(const PlotScale& scale, float v) {
  if (!(scale.H > 0)) return kMiddleY;
  double ratio = (static_cast<double>(v) - scale.MINFACT) / scale.H;
  double y = 120.0 - 60.0 * ratio;
  return std::isfinite(y) ? y : kMiddleY;
}

// Label 0 is the top and label 2 the bottom: a minimum of 6 with R of 8 gives 14, 10 and 6. The
// floor goes downwards for negative values as well, so -2.35 becomes -2.4.
float axisLabel(const PlotScale& scale, int k) {
  float value = static_cast<float>(2 - k) * scale.R / 2.0f + scale.MINFACT;
  return std::floor(value * 10.0f) / 10.0f;
}

PlotLayout plotLayout(const ExperimentPlan& plan) {
  PlotLayout layout;
  layout.twoLevelFirst = plan.factors[1].levelCount == 2;
  // A two-level first factor takes two more slots, which narrows every measure below: three
  // factors then share five slots, with W 114, d 19 and P 14 instead of 140, 32 and 20.
  const int slots = factorCount(plan) + (layout.twoLevelFirst ? 2 : 0);
  layout.slots = static_cast<int16_t>(slots);
  layout.W =
      std::min<int16_t>(140, rounded(570.0f / static_cast<float>(slots)));
  layout.d = rounded(570.0f / static_cast<float>(6 * slots));
  layout.P = std::min<int16_t>(20, rounded(72.0f / static_cast<float>(slots)));
  return layout;
}

// Drops the end level that is not drawn: level 3 for a two-level factor or a dummy pair ending in
// 3, level 1 for the pair 1 and 2. Level 2 always stays, as the error bar needs it. Pairs are
// matched in ascending order.
SegmentPattern segmentPattern(const ControlFactor& factor) {
  SegmentPattern pattern;
  const auto& pair = factor.dummyLevels;
  bool dummy = factor.hasDummyLevel;
  if (factor.levelCount == 2 || (dummy && ((pair[0] == 1 && pair[1] == 3) ||
                                           (pair[0] == 2 && pair[1] == 3)))) {
    pattern.level2To3 = false;
    pattern.labelled[3] = false;
  } else if (dummy && pair[0] == 1 && pair[1] == 2) {
    pattern.level1To2 = false;
    pattern.labelled[1] = false;
  }
  return pattern;
}

PictureNotes paintFactorEffectPlot(GraphicsSurface& surface,
                                   const ExperimentPlan& plan,
                                   const FactorEffects& effects,
                                   const AnovaResult& anova,
                                   const RunOptions& options) {
  const PlotScale scale = plotScale(plan, effects, anova);
  const PlotLayout layout = plotLayout(plan);
  for (int f = 1; f <= factorCount(plan); ++f) {
    const size_t slot = static_cast<size_t>(f);
    drawFactor(surface, scale, layout, f, plan.factors[slot],
               effects.MEANFACT[slot], anova.SEMEAN[slot]);
  }

  ReportChannel& text = surface.text();
  writeAxisRows(text, scale, layout, plan);
  text.endLine();  // row 15
  text.endLine();  // row 16
  writeLevelRows(text, layout, plan, anova);
  text.endLine();
  text.endLine();
  text.writeText("        FACTOR EFFECT PLOT FOR  '");
  text.writeText(options.baseName);
  text.writeText("'  { ");
  text.writeText(snTypeName(options.snType));
  text.writeText(" }");
  // Read before the line ends, because the row varies: the title is on row 19, or on row 20 when a
  // POOLED row was written.
  const int titleRow = surface.cursorRow();
  text.endLine();
  text.endLine();
  text.writeText(" TYPE <SPACEBAR> TO CONTINUE");

  PictureNotes notes;
  // The cursor still stands on the prompt, as no line end follows it.
  notes.screenOnlyRows = {surface.cursorRow()};
  // Each position comes from the printed, cut-down number rather than from its text row, so label
  // and curve agree in the picture.
  for (int k = 0; k <= 2; ++k) {
    // The middle of the pixel row, where the curves run through.
    notes.scaleLabels.push_back(
        {kLabelRows[k], linearPlotY(scale, axisLabel(scale, k)) + 0.5});
  }
  // The row left blank between the title and the prompt.
  notes.legendRow = titleRow + 1;
  notes.legend = kLegend;
  return notes;
}

bool drawFactorEffectPlot(const ExperimentPlan& plan,
                          const FactorEffects& effects,
                          const AnovaResult& anova, const RunOptions& options,
                          ConsoleChannel& screen, FileSystem& files) {
  // Mode 0 counts as success and neither shows nor saves a picture.
  if (options.plotMode == 0) return true;
  screen.pause(2);
  GraphicsSurface surface(screen);
  surface.enterGraphicsMode(options.plotMode);
  surface.clear();
  const PictureNotes notes =
      paintFactorEffectPlot(surface, plan, effects, anova, options);
  surface.show();
  screen.waitForKey();
  surface.leaveGraphicsMode();
  // The same surface is saved after the text screen is back, without painting again, and the
  // outcome of saving is the result.
  return savePicture(surface, pictureTitle(options), notes,
                     plotPictureName(options.baseName), files, screen.console(),
                     options.outFolder);
}

// Does not look at the plot mode and never enters graphics mode or waits for a key, so the caller
// decides when it applies.
bool saveFactorEffectPlot(const ExperimentPlan& plan,
                          const FactorEffects& effects,
                          const AnovaResult& anova, const RunOptions& options,
                          ConsoleChannel& screen, FileSystem& files) {
  GraphicsSurface surface(screen);
  surface.clear();
  const PictureNotes notes =
      paintFactorEffectPlot(surface, plan, effects, anova, options);
  return savePicture(surface, pictureTitle(options), notes,
                     plotPictureName(options.baseName), files, screen.console(),
                     options.outFolder);
}
