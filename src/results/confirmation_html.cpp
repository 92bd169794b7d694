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

std::string decibels(float x) { return fixedText(x, 2); }

// A step of 1, 2 or 5 times a power of ten that gives 4 to 10 ticks.
double tickStep(double span) {
  const double rough = span / 6;
  const double power = std::pow(10, std::floor(std::log10(rough)));
  for (double m : {1.0, 2.0, 5.0})
    if (m * power >= rough) return m * power;
  return 10 * power;
}

void cell(std::string& out, const std::string& text, const char* cls) {
  out += "<td class=\"";
  out += cls;
  out += "\">" + text + "</td>";
}

void heads(std::string& out, const std::vector<std::string>& names) {
  out += "<thead><tr>";
  for (const std::string& name : names) out += "<th scope=\"col\">" + name + "</th>";
  out += "</tr></thead>\n";
}

void fact(std::string& out, const char* term, const std::string& value) {
  out += "<dt>";
  out += term;
  out += "</dt><dd>" + value + "</dd>\n";
}

}  // namespace

std::string confirmationPicture(const Confirmation& c) {
  const bool judged = c.verdict != ConfirmationVerdict::kCannotBeJudged;
  std::vector<float> values = {c.predictedSnRatio, c.averageSnRatio};
  if (judged)
    for (float x : {c.predictedSnRatio - c.halfWidth,
                    c.predictedSnRatio + c.halfWidth,
                    c.predictedSnRatio - c.band, c.predictedSnRatio + c.band})
      values.push_back(x);
  for (const ConfirmationRun& run : c.runs) values.push_back(run.snRatio);
  double low = values.front(), high = values.front();
  for (float x : values)
    if (std::isfinite(x)) low = std::min(low, double{x}), high = std::max(high, double{x});
  if (high - low < 1) low -= 0.5, high += 0.5;
  const double step = tickStep(high - low);
  low = std::floor(low / step) * step;
  high = std::ceil(high / step) * step;
  auto at = [&](double x) {
    return kLeft + (x - low) / (high - low) * (kRight - kLeft);
  };

  const double rowInterval = 30, rowBand = 58, rowRuns = 86, axis = 112;
  const double height = 140;
  const char* verdictColour =
      c.verdict == ConfirmationVerdict::kNotConfirmed ? kNotConfirmed
                                                       : kConfirmed;
  std::string svg;
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"confirmation-plot\" "
         "viewBox=\"0 0 " + coordinate(kWidth) + " " + coordinate(height) +
         "\" width=\"100%\" role=\"img\" aria-label=\"The predicted S/N "
         "ratio with its confirmation interval and band, and the S/N ratios "
         "of the confirmation runs, in dB\" font-size=\"11\" "
         "font-family=\"DejaVu Sans, Liberation Sans, Arial, sans-serif\">\n";
  auto label = [&svg](double y, const std::string& text) {
    svg += "<text x=\"8\" y=\"" + coordinate(y + 4) + "\" fill=\"#1b1b1b\">" +
           text + "</text>\n";
  };
  auto bar = [&](double y, float halfWidth, const char* colour, double thick) {
    const double x1 = at(c.predictedSnRatio - halfWidth);
    const double x2 = at(c.predictedSnRatio + halfWidth);
    svg += "<rect x=\"" + coordinate(x1) + "\" y=\"" +
           coordinate(y - thick / 2) + "\" width=\"" + coordinate(x2 - x1) +
           "\" height=\"" + coordinate(thick) + "\" fill=\"" + colour +
           "\"/>\n";
    for (float end : {c.predictedSnRatio - halfWidth,
                      c.predictedSnRatio + halfWidth})
      svg += "<text x=\"" + coordinate(at(end)) + "\" y=\"" +
             coordinate(y - 9) + "\" text-anchor=\"middle\" fill=\"#1b1b1b\">" +
             decibels(end) + "</text>\n";
  };

  // The scale.
  svg += "<line x1=\"" + coordinate(kLeft) + "\" y1=\"" + coordinate(axis) +
         "\" x2=\"" + coordinate(kRight) + "\" y2=\"" + coordinate(axis) +
         "\" stroke=\"#444\"/>\n";
  const int ticks = static_cast<int>(std::lround((high - low) / step));
  for (int k = 0; k <= ticks; ++k) {
    const double value = low + k * step;
    const double x = at(value);
    svg += "<line x1=\"" + coordinate(x) + "\" y1=\"" + coordinate(16) +
           "\" x2=\"" + coordinate(x) + "\" y2=\"" + coordinate(axis + 4) +
           "\" stroke=\"#e2e2e2\"/>\n";
    svg += "<text x=\"" + coordinate(x) + "\" y=\"" + coordinate(axis + 16) +
           "\" text-anchor=\"middle\" fill=\"#1b1b1b\">" +
           fixedText(static_cast<float>(value), step < 1 ? 1 : 0) +
           "</text>\n";
  }
  svg += "<text x=\"" + coordinate(kRight) + "\" y=\"" + coordinate(height - 2) +
         "\" text-anchor=\"end\" fill=\"#1b1b1b\">S/N ratio (dB)</text>\n";

  if (judged) {
    label(rowInterval, "interval (95 %)");
    bar(rowInterval, c.halfWidth, kInterval, 8);
    label(rowBand, "band of the reports");
    bar(rowBand, c.band, kBand, 6);
  } else {
    label(rowInterval, "no interval:");
    svg += "<text x=\"" + coordinate(kLeft) + "\" y=\"" +
           coordinate(rowInterval + 4) +
           "\" fill=\"#1b1b1b\">no error degrees of freedom</text>\n";
  }
  // The prediction across the rows, the runs and their average below.
  const double xp = at(c.predictedSnRatio);
  svg += "<line x1=\"" + coordinate(xp) + "\" y1=\"" + coordinate(16) +
         "\" x2=\"" + coordinate(xp) + "\" y2=\"" + coordinate(axis) +
         "\" stroke=\"#1b1b1b\" stroke-width=\"2\" stroke-dasharray=\"5 3\"/>\n";
  label(rowRuns, "confirmation runs");
  for (const ConfirmationRun& run : c.runs)
    svg += "<circle cx=\"" + coordinate(at(run.snRatio)) + "\" cy=\"" +
           coordinate(rowRuns) + "\" r=\"4\" fill=\"none\" stroke=\"" + kRun +
           "\" stroke-width=\"1.5\"/>\n";
  const double xa = at(c.averageSnRatio);
  svg += "<path d=\"M " + coordinate(xa) + " " + coordinate(rowRuns - 7) +
         " L " + coordinate(xa + 7) + " " + coordinate(rowRuns) + " L " +
         coordinate(xa) + " " + coordinate(rowRuns + 7) + " L " +
         coordinate(xa - 7) + " " + coordinate(rowRuns) + " Z\" fill=\"" +
         verdictColour + "\"/>\n";
  svg += "</svg>\n";
  return svg;
}

void appendConfirmationSection(const RunResults& r, int decimals,
                               std::string& out) {
  if (!r.confirmation) return;
  const Confirmation& c = *r.confirmation;
  out += "<section id=\"confirmation\">\n<h2>Confirmation runs</h2>\n";
  const bool judged = c.verdict != ConfirmationVerdict::kCannotBeJudged;
  const char* cls = c.verdict == ConfirmationVerdict::kConfirmed ? "excellent"
                    : c.verdict == ConfirmationVerdict::kNotConfirmed
                        ? "failure"
                        : "poor";
  const size_t n = c.runs.size();
  out += "<p class=\"verdict ";
  out += cls;
  out += "\">";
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
  const std::string_view shown = trimmedView(r.data.QCUNITS);
  if (!shown.empty()) units = " (" + escapedText(shown) + ")";
  heads(out, {"Line", "Observations" + units, "Mean" + units, "S/N (dB)"});
  out += "<tbody>\n";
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

void appendLossSection(const RunResults& r, std::string& out) {
  if (!r.loss) return;
  const QualityLoss& loss = *r.loss;
  out += "<section id=\"loss\">\n<h2>Loss in money</h2>\n";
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
  auto row = [&out](const std::string& name, const LossAt& at) {
    out += "<tr><th scope=\"row\">" + name + "</th>";
    cell(out, fixedText(at.snRatio, 3), "num");
    cell(out, fixedText(at.perPart, 2), "num");
    cell(out, fixedText(at.saving, 2), "num");
    cell(out, fixedText(at.ratio, 3), "num");
    out += "</tr>\n";
  };
  row("optimum " + escapedText(r.anova.OPTLEVELTEXT), loss.optimum);
  for (size_t p = 0; p < loss.passes.size(); ++p)
    row(p == 0 ? "nominal" : p == 1 ? "optimum pass"
                                    : "new " + std::to_string(p - 1),
        loss.passes[p]);
  out += "</tbody>\n</table>\n</section>\n";
}
