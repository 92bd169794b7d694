/*
 * Writes two sections of the results page, the confirmation runs with their SVG picture and the
 * loss in money, and adds nothing where the results lack that part. For the picture, scaleFor
 * first fits a dB range around the finite values to be drawn; the drawing helpers then turn dB
 * into x through that one DbScale, and what is appended later covers what came before. Whether the
 * runs could be judged decides in scale, picture and text alike if interval and band appear.
 */
#include "results/confirmation_html.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "run/text_width.h"
#include "results/results_html.h"
#include "xml/xml_text.h"

namespace {

// The picture's size in its own units, and the scale's ends.
constexpr double kWidth = 640;
// The plot lies between these two; the row labels stand to its left, and the 20 units on the right
// leave room for half of the last tick's centred label.
constexpr double kLeft = 150;
constexpr double kRight = 620;

const char kInterval[] = "#3b6ea5";
const char kBand[] = "#9bb7d6";
const char kRun[] = "#1b1b1b";
const char kConfirmed[] = "#3b7d3b";
const char kNotConfirmed[] = "#b00020";

std::string coordinate(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", x);
  return text;
}

// Two decimals, for the bar ends and the verdict sentence; the tables and facts give S/N ratios
// with three.
std::string decibels(float x) { return fixedText(x, 2); }

// A step of 1, 2 or 5 times a power of ten that gives 4 to 10 ticks.
double tickStep(double span) {
  // Aims at six steps: a span of 7 gives 1.17, a power of 1 and so a step of 2. The span must be
  // above zero for the logarithm, which is why scaleFor widens a narrow range first.
  const double rough = span / 6;
  const double power = std::pow(10, std::floor(std::log10(rough)));
  for (double m : {1.0, 2.0, 5.0})
    if (m * power >= rough) return m * power;
  // Reached when the rough step is over five times the power: a span of 42 gives 7, and the step
  // is 10.
  return 10 * power;
}

// The text goes in as markup, unescaped; the callers here pass formatted numbers.
void cell(MarkupText& out, const std::string& text, const char* cls) {
  out += "<td class=\"";
  out += cls;
  out += "\">";
  out += text;
  out += "</td>";
}

// The names go in unescaped, so a caller must escape what comes from the run's data, as is done
// for the units.
void heads(MarkupText& out, const std::vector<std::string>& names) {
  out += "<thead><tr>";
  for (const std::string& name : names) {
    out += "<th scope=\"col\">";
    out += name;
    out += "</th>";
  }
  out += "</tr></thead>\n";
}

// The value goes in as markup, so that callers can write signs as character references.
void fact(MarkupText& out, const char* term, const std::string& value) {
  out += "<dt>";
  out += term;
  out += "</dt><dd>";
  out += value;
  out += "</dd>\n";
}

// The S/N axis of the confirmation picture: from `low` to `high` dB in
// ticks of `step`, across the plot's width.
struct DbScale {
  // Both ends are whole multiples of the step once scaleFor has set them. The defaults are no
  // usable scale: at divides by high - low.
  double low = 0;
  double high = 0;
  double step = 1;
  // Linear between the plot's edges: with low 20 and high 30, 25 dB falls on x = 385.
  double at(double x) const {
    return kLeft + (x - low) / (high - low) * (kRight - kLeft);
  }
};

// The rows of the picture, top down.
constexpr double kRowInterval = 30, kRowBand = 58, kRowRuns = 86, kAxis = 112,
                 kHeight = 140;

// A scale that holds every value drawn, at least 1 dB wide, at whole ticks.
DbScale scaleFor(const Confirmation& c, bool judged) {
  // The ends of interval and band count only when they are drawn; otherwise they would stretch the
  // scale for nothing.
  std::vector<float> values = {c.predictedSnRatio, c.averageSnRatio};
  if (judged)
    for (float x : {c.predictedSnRatio - c.halfWidth,
                    c.predictedSnRatio + c.halfWidth,
                    c.predictedSnRatio - c.band, c.predictedSnRatio + c.band})
      values.push_back(x);
  for (const ConfirmationRun& run : c.runs) values.push_back(run.snRatio);
  DbScale scale;
  double low = values.front(), high = values.front();
  for (float x : values)
    if (std::isfinite(x)) low = std::min(low, double{x}), high = std::max(high, double{x});
  // Equal values would leave a span of zero. A lone value of 20 becomes 19.5 to 20.5, which the
  // step of 0.2 then rounds out to 19.4 to 20.6.
  if (high - low < 1) low -= 0.5, high += 0.5;
  scale.step = tickStep(high - low);
  // Rounding outwards keeps the finite values inside: 21.3 to 28.1 with a step of 2 becomes 20 to
  // 30.
  scale.low = std::floor(low / scale.step) * scale.step;
  scale.high = std::ceil(high / scale.step) * scale.step;
  return scale;
}

// The baseline lies 4 units below the row's middle, which centres the small text on it. The text
// is not escaped; the callers pass fixed words.
void appendRowLabel(std::string& svg, double y, const std::string& text) {
  svg += "<text x=\"8\" y=\"" + coordinate(y + 4) + "\" fill=\"#1b1b1b\">" +
         text + "</text>\n";
}

// A bar of the prediction plus and minus `halfWidth`, its ends named.
void appendBar(std::string& svg, const Confirmation& c, const DbScale& scale,
               double y, float halfWidth, const char* colour, double thick) {
  // The half width must not be negative: x2 - x1 becomes the rectangle's width, and SVG allows no
  // negative one.
  const double x1 = scale.at(c.predictedSnRatio - halfWidth);
  const double x2 = scale.at(c.predictedSnRatio + halfWidth);
  svg += "<rect x=\"" + coordinate(x1) + "\" y=\"" + coordinate(y - thick / 2) +
         "\" width=\"" + coordinate(x2 - x1) + "\" height=\"" +
         coordinate(thick) + "\" fill=\"" + colour + "\"/>\n";
  // The numbers stand 9 units above the row's middle, clear of the thicker bar, which reaches up
  // 4.
  for (float end :
       {c.predictedSnRatio - halfWidth, c.predictedSnRatio + halfWidth})
    svg += "<text x=\"" + coordinate(scale.at(end)) + "\" y=\"" +
           coordinate(y - 9) + "\" text-anchor=\"middle\" fill=\"#1b1b1b\">" +
           decibels(end) + "</text>\n";
}

// The axis with its ticks, their grid lines and its title.
void appendScale(std::string& svg, const DbScale& scale) {
  svg += "<line x1=\"" + coordinate(kLeft) + "\" y1=\"" + coordinate(kAxis) +
         "\" x2=\"" + coordinate(kRight) + "\" y2=\"" + coordinate(kAxis) +
         "\" stroke=\"#444\"/>\n";
  // Rounded, not cut: with a step such as 0.2 the quotient can fall just short of a whole number,
  // and a plain cast would then lose the last tick.
  const int ticks =
      static_cast<int>(std::lround((scale.high - scale.low) / scale.step));
  for (int k = 0; k <= ticks; ++k) {
    // Computed from the low end each time, so that rounding errors do not add up from tick to
    // tick.
    const double value = scale.low + k * scale.step;
    const double x = scale.at(value);
    svg += "<line x1=\"" + coordinate(x) + "\" y1=\"" + coordinate(16) +
           "\" x2=\"" + coordinate(x) + "\" y2=\"" + coordinate(kAxis + 4) +
           "\" stroke=\"#e2e2e2\"/>\n";
    // One decimal is enough below a step of 1: the span is at least about 1 dB, so the smallest
    // step is 0.2.
    svg += "<text x=\"" + coordinate(x) + "\" y=\"" + coordinate(kAxis + 16) +
           "\" text-anchor=\"middle\" fill=\"#1b1b1b\">" +
           fixedText(static_cast<float>(value), scale.step < 1 ? 1 : 0) +
           "</text>\n";
  }
  svg += "<text x=\"" + coordinate(kRight) + "\" y=\"" +
         coordinate(kHeight - 2) +
         "\" text-anchor=\"end\" fill=\"#1b1b1b\">S/N ratio (dB)</text>\n";
}

// The prediction across the rows, the runs and their average below, the
// average in the colour of the verdict.
void appendRuns(std::string& svg, const Confirmation& c, const DbScale& scale) {
  const double xp = scale.at(c.predictedSnRatio);
  svg +=
      "<line x1=\"" + coordinate(xp) + "\" y1=\"" + coordinate(16) +
      "\" x2=\"" + coordinate(xp) + "\" y2=\"" + coordinate(kAxis) +
      "\" stroke=\"#1b1b1b\" stroke-width=\"2\" stroke-dasharray=\"5 3\"/>\n";
  appendRowLabel(svg, kRowRuns, "confirmation runs");
  // The circles are hollow, so that runs with nearly the same ratio can still be told apart.
  for (const ConfirmationRun& run : c.runs)
    svg += "<circle cx=\"" + coordinate(scale.at(run.snRatio)) + "\" cy=\"" +
           coordinate(kRowRuns) + "\" r=\"4\" fill=\"none\" stroke=\"" + kRun +
           "\" stroke-width=\"1.5\"/>\n";
  const char* verdictColour = c.verdict == ConfirmationVerdict::kNotConfirmed
                                  ? kNotConfirmed
                                  : kConfirmed;
  const double xa = scale.at(c.averageSnRatio);
  // A diamond reaching 7 units from its centre. It is drawn after the circles and is larger than
  // their radius of 4, so it stays visible where it falls on a run.
  svg += "<path d=\"M " + coordinate(xa) + " " + coordinate(kRowRuns - 7) +
         " L " + coordinate(xa + 7) + " " + coordinate(kRowRuns) + " L " +
         coordinate(xa) + " " + coordinate(kRowRuns + 7) + " L " +
         coordinate(xa - 7) + " " + coordinate(kRowRuns) + " Z\" fill=\"" +
         verdictColour + "\"/>\n";
}

}  // namespace

std::string confirmationPicture(const Confirmation& c) {
  const bool judged = c.verdict != ConfirmationVerdict::kCannotBeJudged;
  const DbScale scale = scaleFor(c, judged);
  std::string svg;
  // The viewBox fixes the units and the proportions, and the width of 100% lets the picture scale
  // with the page.
  svg +=
      "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"confirmation-plot\" "
      "viewBox=\"0 0 " +
      coordinate(kWidth) + " " + coordinate(kHeight) +
      "\" width=\"100%\" role=\"img\" aria-label=\"The predicted S/N "
      "ratio with its confirmation interval and band, and the S/N ratios "
      "of the confirmation runs, in dB\" font-size=\"11\" "
      "font-family=\"DejaVu Sans, Liberation Sans, Arial, sans-serif\">\n";
  // Drawn first, so that the grid lines lie beneath the bars and marks.
  appendScale(svg, scale);
  if (judged) {
    appendRowLabel(svg, kRowInterval, "interval (95 %)");
    appendBar(svg, c, scale, kRowInterval, c.halfWidth, kInterval, 8);
    appendRowLabel(svg, kRowBand, "band of the reports");
    appendBar(svg, c, scale, kRowBand, c.band, kBand, 6);
  } else {
    // The message takes the interval's row, and the band's row stays empty.
    appendRowLabel(svg, kRowInterval, "no interval:");
    svg += "<text x=\"" + coordinate(kLeft) + "\" y=\"" +
           coordinate(kRowInterval + 4) +
           "\" fill=\"#1b1b1b\">no error degrees of freedom</text>\n";
  }
  appendRuns(svg, c, scale);
  svg += "</svg>\n";
  return svg;
}

void appendConfirmationSection(const RunResults& r, int decimals,
                               MarkupText& out) {
  if (!r.confirmation) return;
  const Confirmation& c = *r.confirmation;
  out += "<section id=\"confirmation\">\n<h2>Confirmation runs</h2>\n";
  const bool judged = c.verdict != ConfirmationVerdict::kCannotBeJudged;
  const char* cls = c.verdict == ConfirmationVerdict::kConfirmed ? "excellent"
                    : c.verdict == ConfirmationVerdict::kNotConfirmed
                        ? "failure"
                        : "poor";
  // Also the n of the 1/n term in the interval's formula below.
  const size_t n = c.runs.size();
  out += "<p class=\"verdict ";
  out += cls;
  out += "\">";
  // The level text and the reason are escaped on their way in, since the rest of the sentence is
  // appended as markup.
  appendEscaped(out, c.levelText);
  out += ": " + std::to_string(n) + (n == 1 ? " run" : " runs") +
         ", average S/N " + decibels(c.averageSnRatio) + " dB against " +
         decibels(c.predictedSnRatio) + " dB predicted: <strong>";
  out += verdictName(c.verdict);
  out += "</strong>";
  if (judged) {
    out += c.verdict == ConfirmationVerdict::kConfirmed
               ? " (inside the interval "
               : " (outside the interval ";
    out += decibels(c.predictedSnRatio - c.halfWidth) + " to " +
           decibels(c.predictedSnRatio + c.halfWidth) + " dB)";
  } else {
    out += ": ";
    appendEscaped(out, c.reason);
  }
  out += ".</p>\n";

  out += "<figure>\n<figcaption>Prediction, interval and the confirmation "
         "runs' S/N ratios (dB); circles the runs, the diamond their "
         "average, the dashed line the prediction</figcaption>\n";
  out += confirmationPicture(c);
  out += "</figure>\n";

  out += "<table>\n<caption>Confirmation runs (file ";
  appendEscaped(out, r.options.confirmFileName);
  out += ")</caption>\n";
  std::string units;
  // Units that are blank after trimming leave no empty brackets in the heads.
  const std::string_view shown = trimmedView(r.data.QCUNITS);
  if (!shown.empty()) units = " (" + escapedText(shown) + ")";
  heads(out, {"Line", "Observations" + units, "Mean" + units, "S/N (dB)"});
  out += "<tbody>\n";
  // The cells must follow the order of the heads above.
  for (const ConfirmationRun& run : c.runs) {
    out += "<tr><th scope=\"row\">" + std::to_string(run.line) + "</th>";
    std::string observations;
    for (size_t j = 0; j < run.observations.size(); ++j)
      observations += (j ? " " : "") + fixedText(run.observations[j], decimals);
    cell(out, observations, "text");
    cell(out, fixedText(run.mean, decimals), "num");
    cell(out, fixedText(run.snRatio, 3), "num");
    out += "</tr>\n";
  }
  out += "</tbody>\n</table>\n<dl class=\"facts\">\n";
  fact(out, "Predicted S/N", fixedText(c.predictedSnRatio, 3) + " dB");
  fact(out, "Average S/N of the runs", fixedText(c.averageSnRatio, 3) + " dB");
  if (judged) {
    // The formula is only shown, with this run's numbers put in; the half width and the F value
    // come ready from the results.
    fact(out, "Confirmation interval (95 %)",
         "&#177; " + fixedText(c.halfWidth, 3) + " dB = &#8730;(F(0.05; 1, " +
             std::to_string(c.DOFERR) + ") &#215; Ve &#215; (1/neff + 1/" +
             std::to_string(n) + ")), F = " + fixedText(c.fQuantile, 4));
    fact(out, "Band of the reports",
         "&#177; " + fixedText(c.band, 3) +
             " dB = 2 &#8730;(Ve (1/neff + 1/4)): two standard deviations "
             "of the difference between the prediction and the average of "
             "four confirmation runs");
  }
  fact(out, "neff", fixedText(c.NEFF, 4));
  fact(out, "Error after pooling",
       std::to_string(c.DOFERR) + " degrees of freedom, Ve = " +
           fixedText(c.MEANSQERR, 5));
  out += "</dl>\n</section>\n";
}

void appendLossSection(const RunResults& r, MarkupText& out) {
  if (!r.loss) return;
  const QualityLoss& loss = *r.loss;
  out += "<section id=\"loss\">\n<h2>Loss in money</h2>\n";
  // The formula shown follows the S/N type: with COST 10 and LIMIT 2, larger-the-better reads as
  // 10 times 4, the other types as 10 divided by 4. The value of k itself is taken from the
  // results.
  out += "<p>k = " + fixedText(loss.k, 4) +
         (r.options.snType == SnType::kLargerTheBetter
              ? " = COST &#215; LIMIT&#178;"
              : " = COST / LIMIT&#178;") +
         " with COST " + fixedText(loss.cost, 2) + " and LIMIT " +
         fixedText(loss.limit, 4) +
         "; the loss per part is k &#215; 10<sup>&#8722;S/N / 10</sup> at "
         "the predicted S/N ratio.</p>\n";
  out += "<table>\n<caption>Loss per part</caption>\n";
  heads(out, {"Settings", "S/N (dB)", "Loss per part", "Saving against "
              "nominal", "Ratio to nominal"});
  out += "<tbody>\n";
  // The name goes in as markup, which is why the optimum's level text is escaped at the call.
  auto row = [&out](const std::string& name, const LossAt& at) {
    out += "<tr><th scope=\"row\">" + name + "</th>";
    cell(out, fixedText(at.snRatio, 3), "num");
    cell(out, fixedText(at.perPart, 2), "num");
    cell(out, fixedText(at.saving, 2), "num");
    cell(out, fixedText(at.ratio, 3), "num");
    out += "</tr>\n";
  };
  row("optimum " + escapedText(r.anova.OPTLEVELTEXT), loss.optimum);
  // The position in the list gives the name: 0 is the nominal, 1 the optimum pass, and from 2 on
  // they count as "new 1", "new 2". The optimum in the row above is kept apart from the passes.
  for (size_t p = 0; p < loss.passes.size(); ++p)
    row(p == 0 ? "nominal" : p == 1 ? "optimum pass"
                                    : "new " + std::to_string(p - 1),
        loss.passes[p]);
  out += "</tbody>\n</table>\n</section>\n";
}
