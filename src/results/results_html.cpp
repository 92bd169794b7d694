#include "results/results_html.h"

#include <cmath>
#include <string>
#include <vector>

#include "analysis/variance.h"
#include "plan/orthogonal_arrays.h"
#include "report/number_forms.h"
#include "results/plot_svg.h"
#include "results/results_json.h"
#include "results/results_text.h"

namespace {

const char kStyle[] = R"(
:root { color-scheme: light; }
body { font-family: "DejaVu Sans", "Liberation Sans", Arial, sans-serif;
  font-size: 10.5pt; color: #1b1b1b; background: #fff; margin: 0 auto;
  max-width: 190mm; padding: 8mm 6mm; line-height: 1.35; }
h1 { font-size: 17pt; margin: 0 0 2mm; }
h2 { font-size: 12.5pt; margin: 7mm 0 2mm; border-bottom: 1px solid #888;
  padding-bottom: 1mm; }
dl.facts { display: grid; grid-template-columns: max-content auto;
  gap: 0.5mm 5mm; margin: 0; }
dl.facts dt { font-weight: bold; }
dl.facts dd { margin: 0; }
table { border-collapse: collapse; margin: 2mm 0 3mm; font-size: 9.5pt; }
caption { text-align: left; font-weight: bold; padding-bottom: 1mm; }
th, td { border: 1px solid #b8b8b8; padding: 0.6mm 2mm; }
thead th { background: #ececec; }
th[scope="row"] { text-align: left; font-weight: normal; background: #f7f7f7; }
td.num { text-align: right; font-variant-numeric: tabular-nums;
  white-space: nowrap; }
td.text { text-align: left; }
tr.pooled td, tr.pooled th { color: #6a6a6a; }
td.pooled, th.pooled { color: #6a6a6a; font-style: italic; }
.mark { font-weight: bold; }
.bar { display: inline-block; height: 2.6mm; background: #3b6ea5;
  vertical-align: middle; }
.bar-cell { width: 32mm; }
.verdict { padding: 2mm 3mm; border-left: 2mm solid #3b7d3b;
  background: #eef6ee; }
.verdict.poor { border-color: #b8860b; background: #fbf5e4; }
.verdict.failure { border-color: #b00020; background: #fde8eb;
  font-weight: bold; }
.stop { border: 0.7mm solid #b00020; background: #fde8eb; padding: 2mm 4mm;
  margin: 4mm 0; }
.stop pre, pre.lines { white-space: pre-wrap; margin: 1mm 0;
  font-family: "DejaVu Sans Mono", "Liberation Mono", monospace;
  font-size: 9pt; }
.missing { color: #6a6a6a; font-style: italic; }
figure { margin: 2mm 0 4mm; }
figcaption { font-weight: bold; margin-bottom: 1mm; }
svg.effects-plot { width: 100%; height: auto; display: block; }
svg.effects-plot text { font-size: 11px; fill: #1b1b1b; }
svg.effects-plot .tick { text-anchor: end; }
svg.effects-plot .unit, svg.effects-plot .level,
svg.effects-plot .panel-title { text-anchor: middle; }
svg.effects-plot .panel-title { font-weight: bold; }
svg.effects-plot line { stroke: #444; stroke-width: 1; }
svg.effects-plot line.grid { stroke: #e2e2e2; }
svg.effects-plot line.overall { stroke: #777; stroke-dasharray: 5 4; }
svg.effects-plot rect.frame { fill: none; stroke: #c8c8c8; }
svg.effects-plot polyline.effect { fill: none; stroke: #3b6ea5;
  stroke-width: 2; }
svg.effects-plot circle { fill: #3b6ea5; }
svg.effects-plot .pooled polyline.effect { stroke: #9a9a9a;
  stroke-dasharray: 2 3; }
svg.effects-plot .pooled circle { fill: #9a9a9a; }
svg.effects-plot .pooled .panel-title { fill: #6a6a6a; font-style: italic; }
footer { margin-top: 8mm; border-top: 1px solid #888; padding-top: 2mm;
  font-size: 9pt; color: #444; }
@page { size: A4; margin: 14mm 12mm; }
@media print {
  body { max-width: none; padding: 0; font-size: 9.5pt; }
  section, figure, table { break-inside: avoid; }
  h2 { break-after: avoid; }
  thead th, th[scope="row"], .verdict, .stop, .bar {
    print-color-adjust: exact; -webkit-print-color-adjust: exact; }
}
)";

std::string esc(const std::string& raw) {
  return escapedText(trimmedText(raw));
}

std::string cell(const std::string& text, const char* cls = "text") {
  return std::string("<td class=\"") + cls + "\">" + text + "</td>";
}
std::string num(float x, int decimals) {
  return cell(fixedText(x, decimals), "num");
}
std::string num(int n) { return cell(std::to_string(n), "num"); }
std::string rowHead(const std::string& text) {
  return "<th scope=\"row\">" + text + "</th>";
}
std::string colHeads(const std::vector<std::string>& heads) {
  std::string row = "<thead><tr>";
  for (const std::string& h : heads) row += "<th scope=\"col\">" + h + "</th>";
  return row + "</tr></thead>\n";
}
std::string missing(const char* what) {
  return std::string("<p class=\"missing\">") + what + "</p>\n";
}
const char kNotReached[] = "Not computed: the run ended before this step.";

std::string factorLabel(const ControlFactor& factor) {
  return esc(factor.letter) + " " + esc(factor.name);
}

// Decimals that show a value in the characteristic's units to about five
// significant digits of the largest of them.
int unitDecimals(const RunResults& r) {
  float largest = 0;
  for (int i = 1; i <= 9; ++i)
    for (int j = 1; j <= r.data.NOBS; ++j)
      if (std::isfinite(r.data.measured[i][j]))
        largest = std::max(largest, std::fabs(r.data.measured[i][j]));
  int decimals = 4;
  for (float bound = 10; decimals > 1 && largest >= bound; bound *= 10)
    --decimals;
  if (largest > 0 && largest < 0.1f) decimals = 6;
  return decimals;
}

std::string snTypeName(const RunResults& r) {
  const SnType type = r.options.snType;
  if (type < 1 || type > 5) return "";
  return esc(kSnTypeNames[type]);
}

std::string titleBlock(const RunResults& r) {
  std::string out = "<header>\n<h1>" + esc(r.plan.experimentTitle) + "</h1>\n";
  out += "<dl class=\"facts\">\n";
  auto fact = [&](const char* term, const std::string& value) {
    out += std::string("<dt>") + term + "</dt><dd>" + value + "</dd>\n";
  };
  if (reachedStage(r, RunStage::kSnTypeChosen)) {
    fact("Characteristic",
         esc(r.data.QCNAME) + " (" + esc(r.data.QCUNITS) + ")");
    fact("S/N ratio type", snTypeName(r));
  }
  fact("Date", escapedText(r.dateText) + " " + escapedText(r.timeText));
  fact("Parameter file", escapedText(r.options.parFileName));
  fact("Data file", escapedText(r.options.datFileName));
  fact("Status", std::string(statusName(r.status)) + " (exit status " +
                     std::to_string(r.exitStatus) + ")");
  out += "</dl>\n";
  if (r.status != RunStatus::kCompleted) {
    out += "<div class=\"stop\" id=\"stop\">\n<p><strong>";
    out += r.status == RunStatus::kStopped
               ? "The run was stopped by a check of the program"
               : "The run ended early: an input ended or a file failed";
    out += "</strong> (exit status " + std::to_string(r.exitStatus) +
           "). The sections below show what was computed until then.</p>\n";
    std::string lines;
    for (const std::string& line : r.stopLines)
      lines += escapedText(trimmedText(line)) + "\n";
    if (!r.stopDetail.empty()) lines += escapedText(r.stopDetail) + "\n";
    if (!lines.empty()) out += "<pre>" + lines + "</pre>\n";
    out += "</div>\n";
  }
  return out + "</header>\n";
}

std::string factorsSection(const RunResults& r) {
  const ExperimentPlan& plan = r.plan;
  std::string out = "<section id=\"factors\">\n<h2>Factors and levels</h2>\n";
  out += "<table>\n<caption>Control factors</caption>\n";
  out += colHeads(
      {"Factor", "Level 1", "Level 2", "Level 3", "Dummy level", "Pooled"});
  out += "<tbody>\n";
  for (int f = 1; f <= plan.controlFactorCount; ++f) {
    const ControlFactor& factor = plan.factors[f];
    out += "<tr>" + rowHead(factorLabel(factor));
    for (int l = 1; l <= 3; ++l)
      out += cell(l <= factor.levelCount ? esc(factor.levelNames[l]) : "");
    out += cell(factor.hasDummyLevel
                    ? "levels " + std::to_string(factor.dummyLevels[0]) +
                          " and " + std::to_string(factor.dummyLevels[1])
                    : "");
    std::string pooled;
    if (reachedStage(r, RunStage::kMainEffects))
      pooled = r.anova.POOLED[f] ? "pooled" : "no";
    out += cell(pooled) + "</tr>\n";
  }
  out += "</tbody>\n</table>\n";
  if (plan.noiseFactorCount > 0) {
    out += "<table>\n<caption>Noise factors</caption>\n";
    out += colHeads({"Noise factor", "Level 1", "Level 2", "Level 3"});
    out += "<tbody>\n";
    for (int k = 1; k <= plan.noiseFactorCount; ++k) {
      const NoiseFactor& noise = plan.noiseFactors[k];
      out += "<tr>" + rowHead(esc(noise.name));
      for (int l = 1; l <= 3; ++l)
        out += cell(l <= noise.levelCount
                        ? esc(plan.noiseLevelNames[noise.column][l])
                        : "");
      out += "</tr>\n";
    }
    out += "</tbody>\n</table>\n";
  }
  return out + "</section>\n";
}

std::string layoutSection(const RunResults& r) {
  const ExperimentPlan& plan = r.plan;
  std::string out = "<section id=\"layout\">\n<h2>Experiment layout</h2>\n";
  out +=
      "<table>\n<caption>The L9 orthogonal array with the level names"
      "</caption>\n";
  std::vector<std::string> heads = {"Run"};
  for (int f = 1; f <= plan.controlFactorCount; ++f)
    heads.push_back(factorLabel(plan.factors[f]));
  out += colHeads(heads) + "<tbody>\n";
  for (int i = 1; i <= 9; ++i) {
    out += "<tr>" + rowHead(std::to_string(i));
    for (int f = 1; f <= plan.controlFactorCount; ++f) {
      const int16_t level = L9[i][f];
      out += cell(std::to_string(level) + ": " +
                  esc(plan.factors[f].levelNames[level]));
    }
    out += "</tr>\n";
  }
  out += "</tbody>\n</table>\n";
  if (plan.noisePlan != 0) {
    out += "<table>\n<caption>Noise conditions in every run (plan: ";
    out += noisePlanName(plan.noisePlan);
    out += ")</caption>\n";
    std::vector<std::string> noiseHeads = {"Condition"};
    for (int k = 1; k <= plan.noiseFactorCount; ++k)
      noiseHeads.push_back(esc(plan.noiseFactors[k].name));
    out += colHeads(noiseHeads) + "<tbody>\n";
    int number = 0;
    for (const NoiseCondition& c : listNoiseConditions(plan, 1)) {
      out += "<tr>" + rowHead(std::to_string(++number));
      for (int k = 1; k <= plan.noiseFactorCount; ++k) {
        const int16_t level = c.levels[k];
        out +=
            cell(std::to_string(level) + ": " +
                 esc(plan.noiseLevelNames[plan.noiseFactors[k].column][level]));
      }
      out += "</tr>\n";
    }
    out += "</tbody>\n</table>\n";
  }
  return out + "</section>\n";
}

std::string dataSection(const RunResults& r, int decimals) {
  std::string out = "<section id=\"data\">\n<h2>Data</h2>\n";
  if (!reachedStage(r, RunStage::kMeasured))
    return out + missing(kNotReached) + "</section>\n";
  const MeasuredData& data = r.data;
  out += "<p>" + std::to_string(data.NOBS) +
         " observations per run; ideal value " +
         fixedText(data.YIDEALFILE, decimals) + "; largest " +
         fixedText(data.YMAX, decimals) + ", smallest " +
         fixedText(data.YMIN, decimals) + ".</p>\n";
  out += "<table>\n<caption>Observations of " + esc(data.QCNAME) + " (" +
         esc(data.QCUNITS) + "), run means and S/N ratios</caption>\n";
  std::vector<std::string> heads = {"Run"};
  for (int j = 1; j <= data.NOBS; ++j) heads.push_back(std::to_string(j));
  heads.push_back("Mean");
  heads.push_back("S/N (dB)");
  out += colHeads(heads) + "<tbody>\n";
  for (int i = 1; i <= 9; ++i) {
    out += "<tr>" + rowHead(std::to_string(i));
    for (int j = 1; j <= data.NOBS; ++j)
      out += num(data.measured[i][j], decimals);
    const bool formed =
        reachedStage(r, RunStage::kSummarised) && i <= r.summaries.computed;
    out += formed ? num(r.summaries.EXPTMEAN[i], decimals) : cell("-", "num");
    out += formed ? num(r.summaries.SNTCVALUE[i], 4) : cell("-", "num");
    out += "</tr>\n";
  }
  return out + "</tbody>\n</table>\n</section>\n";
}

std::string responseTable(const RunResults& r, const ResponseTable& table,
                          const std::string& caption, int decimals) {
  const ExperimentPlan& plan = r.plan;
  const bool poolKnown = reachedStage(r, RunStage::kMainEffects);
  std::string out =
      "<table class=\"response\">\n<caption>" + caption + "</caption>\n";
  std::vector<std::string> heads = {"Level"};
  for (int f = 1; f <= plan.controlFactorCount; ++f)
    heads.push_back(factorLabel(plan.factors[f]) +
                    (poolKnown && r.anova.POOLED[f] ? " (pooled)" : ""));
  out += colHeads(heads) + "<tbody>\n";
  for (int l = 1; l <= 3; ++l) {
    out += "<tr>" + rowHead(std::to_string(l));
    for (int f = 1; f <= plan.controlFactorCount; ++f)
      out += l <= plan.factors[f].levelCount
                 ? num(table.average[f][l], decimals)
                 : cell("", "num");
    out += "</tr>\n";
  }
  out += "<tr>" + rowHead("Delta");
  for (int f = 1; f <= plan.controlFactorCount; ++f)
    out += num(table.DELTA[f], decimals);
  out += "</tr>\n<tr>" + rowHead("Rank");
  for (int f = 1; f <= plan.controlFactorCount; ++f) out += num(table.RANK[f]);
  return out + "</tr>\n</tbody>\n</table>\n";
}

EffectPlot effectPlot(const RunResults& r, const ResponseTable& table,
                      const std::string& id, const std::string& caption,
                      const std::string& unit, int decimals) {
  EffectPlot plot;
  plot.valueDecimals = decimals;
  plot.id = id;
  plot.caption = caption;
  plot.axisUnit = unit;
  plot.overall = table.overall;
  const bool poolKnown = reachedStage(r, RunStage::kMainEffects);
  for (int f = 1; f <= r.plan.controlFactorCount; ++f) {
    const ControlFactor& factor = r.plan.factors[f];
    EffectPanel panel;
    panel.title = trimmedText(factor.letter) + " " + trimmedText(factor.name);
    for (int l = 1; l <= factor.levelCount; ++l) {
      panel.levelNames.push_back(trimmedText(factor.levelNames[l]));
      panel.averages.push_back(table.average[f][l]);
    }
    panel.pooled = poolKnown && r.anova.POOLED[f];
    plot.panels.push_back(panel);
  }
  return plot;
}

std::string responseSections(const RunResults& r, int decimals) {
  std::string out = "<section id=\"responses\">\n<h2>Response tables</h2>\n";
  if (!reachedStage(r, RunStage::kAveraged))
    return out + missing(kNotReached) + "</section>\n" +
           "<section id=\"plots\">\n<h2>Main-effects plots</h2>\n" +
           missing(kNotReached) + "</section>\n";
  out +=
      "<p>Level averages before pooling (a dummy level shares the "
      "average of its two levels); Delta is the largest less the smallest "
      "average, Rank 1 the largest Delta.</p>\n";
  out +=
      responseTable(r, r.snResponses, "Response table for S/N ratios (dB)", 2);
  out += responseTable(r, r.meanResponses,
                       "Response table for means (" + esc(r.data.QCUNITS) + ")",
                       decimals);
  out += "</section>\n<section id=\"plots\">\n<h2>Main-effects plots</h2>\n";
  const std::string units = trimmedText(r.data.QCUNITS);
  out +=
      "<figure>\n<figcaption>Main effects for S/N ratios</figcaption>\n" +
      effectPlotSvg(effectPlot(r, r.snResponses, "plot-sn",
                               "Main effects for S/N ratios (dB)", "dB", 2)) +
      "</figure>\n";
  out += "<figure>\n<figcaption>Main effects for means</figcaption>\n" +
         effectPlotSvg(effectPlot(r, r.meanResponses, "plot-means",
                                  "Main effects for means (" + units + ")",
                                  units, decimals)) +
         "</figure>\n";
  return out + "</section>\n";
}

std::string varianceSection(const RunResults& r) {
  std::string out = "<section id=\"anova\">\n<h2>Analysis of variance</h2>\n";
  if (!reachedStage(r, RunStage::kVariance))
    return out + missing(kNotReached) + "</section>\n";
  const AnovaResult& a = r.anova;
  const bool effectsDone = reachedStage(r, RunStage::kMainEffects);
  const bool pooledDone = reachedStage(r, RunStage::kPooled);
  out += "<table>\n<caption>Analysis of variance of the S/N ratios</caption>\n";
  out += colHeads({"Source", "Degrees of freedom", "Sum of squares",
                   "Mean square", "Main effect %", "F", "Pooled"});
  out += "<tbody>\n";
  for (int f = 1; f <= r.plan.controlFactorCount; ++f) {
    const bool pooled = effectsDone && a.POOLED[f];
    out += std::string("<tr") + (pooled ? " class=\"pooled\"" : "") + ">" +
           rowHead(factorLabel(r.plan.factors[f]));
    out += num(r.effects.DOF[f], 0) + num(a.SUMSQ[f], 3) + num(a.MEANSQ[f], 3);
    if (effectsDone) {
      const int percent =
          std::max(0, std::min(100, static_cast<int>(a.PCTEFFECT[f])));
      out += "<td class=\"num bar-cell\">" + std::to_string(a.PCTEFFECT[f]) +
             " <span class=\"bar\" style=\"width:" +
             std::to_string(percent * 20 / 100) + "mm\"></span></td>";
    } else {
      out += cell("-", "num");
    }
    out += pooledDone && a.DOFERR > 0 ? num(a.FRATIO[f]) : cell("-", "num");
    out += cell(effectsDone ? (pooled ? "pooled" : "no") : "-");
    out += "</tr>\n";
  }
  const int errorDof = 9 - a.DOFUSED;
  const float errorSquares = std::fabs(a.ERRSQ);
  out += "<tr>" + rowHead("Error") + num(errorDof) + num(errorSquares, 3) +
         num(errorDof > 0 ? errorSquares / static_cast<float>(errorDof)
                          : errorSquares,
             3) +
         cell("", "num") + cell("", "num") + cell("") + "</tr>\n";
  if (pooledDone)
    out += "<tr>" +
           rowHead(a.POOLDONE ? "Pooled error" : "Error (not pooled)") +
           num(a.DOFERR) + num(a.POOLERRSQ, 3) + num(a.MEANSQERR, 3) +
           cell("", "num") + cell("", "num") + cell("") + "</tr>\n";
  out += "<tr>" + rowHead("Total") + num(8) + num(a.TOTSUMSQ, 3) +
         cell("", "num") + cell("", "num") + cell("", "num") + cell("") +
         "</tr>\n";
  out += "</tbody>\n</table>\n";
  out += "<p>Overall average of the S/N ratios (OVMEAN) " +
         fixedText(a.OVMEAN, 4) +
         " dB; sum of squares of the factors "
         "(TOTFACTSQ) " +
         fixedText(a.TOTFACTSQ, 3) + ".</p>\n";
  const float percent = verdictPercent(a.ERRRATIO);
  if (a.TOTFACTSQ != 0 && std::isfinite(a.TOTSUMSQ) &&
      std::isfinite(a.TOTFACTSQ) && std::isfinite(percent)) {
    const Additivity verdict = additivityOf(a.ERRRATIO);
    const char* cls = verdict == Additivity::kExcellent ? "excellent"
                      : verdict == Additivity::kPoor    ? "poor"
                                                        : "failure";
    const char* words =
        verdict == Additivity::kExcellent ? "Additivity is excellent"
        : verdict == Additivity::kPoor
            ? "Additivity is poor"
            : "Additivity FAILED: some factors interact strongly or an "
              "important factor is missing; the run was ended";
    out += std::string("<p class=\"verdict ") + cls + "\" id=\"verdict\">" +
           words + ": the error is " + fixedText(percent, 1) +
           " % of the factors' sum of squares (error ratio " +
           fixedText(a.ERRRATIO, 4) + ").</p>\n";
  }
  return out + "</section>\n";
}

std::string optimumSection(const RunResults& r) {
  std::string out = "<section id=\"optimum\">\n<h2>Optimum</h2>\n";
  if (!reachedStage(r, RunStage::kOptimum))
    return out + missing(kNotReached) + "</section>\n";
  const AnovaResult& a = r.anova;
  out +=
      "<table>\n<caption>Optimum levels (a pooled factor stands at the "
      "overall mean, level 0)</caption>\n";
  out += colHeads({"Factor", "Level", "Level name"}) + "<tbody>\n";
  for (int f = 1; f <= r.plan.controlFactorCount; ++f) {
    const int16_t level = a.OPTLEVEL[f];
    out +=
        "<tr>" + rowHead(factorLabel(r.plan.factors[f])) + num(level) +
        cell(level >= 1 && level <= 3 ? esc(r.plan.factors[f].levelNames[level])
                                      : "pooled: overall mean") +
        "</tr>\n";
  }
  out += "</tbody>\n</table>\n";
  out += "<p>Predicted S/N ratio at the optimum: <strong>" +
         fixedText(a.OPTSN, 2) + " dB</strong>, within &#177; " +
         fixedText(a.PREDERR, 2) + " dB (from " +
         fixedText(a.OPTSN - a.PREDERR, 2) + " to " +
         fixedText(a.OPTSN + a.PREDERR, 2) +
         " dB); effective number of replications " + fixedText(a.NEFF, 3) +
         ".</p>\n";
  return out + "</section>\n";
}

std::string levelsText(const RunResults& r, const SettingLevels& levels) {
  std::string text;
  for (int f = 1; f <= r.plan.controlFactorCount; ++f) {
    if (f > 1) text += " ";
    text += esc(r.plan.factors[f].letter) + std::to_string(levels[f]);
  }
  return text;
}

std::string settingsSection(const RunResults& r, int decimals) {
  std::string out = "<section id=\"settings\">\n<h2>Settings</h2>\n";
  if (r.passes.empty())
    return out + missing("No settings were judged.") + "</section>\n";
  const bool nominalBest = r.options.snType == 3;
  out += "<table>\n<caption>Settings passes: predicted S/N ratio and " +
         std::string(nominalBest ? "fractional variation"
                                 : "value of " + esc(r.data.QCNAME)) +
         "</caption>\n";
  out += colHeads({"Pass", "Levels", "S/N (dB)", "Predicted", "Range",
                   nominalBest ? "Improvement (times)" : "Improvement",
                   "Verification readings"});
  out += "<tbody>\n";
  for (const SettingsPassResult& pass : r.passes) {
    const std::string name = pass.number == 0 ? "nominal"
                             : pass.number == 1
                                 ? "optimum"
                                 : "new " + std::to_string(pass.number - 1);
    out += "<tr>" + rowHead(name) + cell(levelsText(r, pass.levels)) +
           num(pass.snRatio, 3);
    const SettingsOutcome& o = pass.outcome;
    if (pass.number == 0 || !o.reported) {
      out += cell("", "num") + cell("", "num") + cell("", "num") + cell("");
    } else {
      std::string readings;
      for (float y : o.readings)
        readings += (readings.empty() ? "" : " ") + fixedText(y, decimals);
      out += num(o.settingsValue, decimals) +
             cell(fixedText(o.rangeLow, decimals) + " to " +
                      fixedText(o.rangeHigh, decimals),
                  "num") +
             num(o.improvement, decimals) + cell(readings);
    }
    out += "</tr>\n";
  }
  return out + "</tbody>\n</table>\n</section>\n";
}

std::string footer(const RunResults& r) {
  std::string out = "<footer>\n<p>Made by l9static " +
                    escapedText(r.programVersion) + ". Report files:";
  for (const std::string& name : r.reportFiles) out += " " + escapedText(name);
  return out + ".</p>\n</footer>\n";
}

}  // namespace

std::string fixedText(float x, int decimals) {
  if (!std::isfinite(x)) return "-";
  // Beyond 15 integer digits the plain form with its exponent reads better.
  if (std::fabs(x) >= 1e15f) return trimmedText(plainNumberText(x));
  return fixedForm(x, decimals);
}

std::string resultsHtmlText(const RunResults& r) {
  const int decimals = unitDecimals(r);
  std::string page =
      "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" "
      "lang=\"en\" xml:lang=\"en\">\n<head>\n<meta charset=\"UTF-8\"/>\n"
      "<meta name=\"viewport\" content=\"width=device-width\"/>\n"
      "<meta name=\"generator\" content=\"l9static " +
      escapedText(r.programVersion) + "\"/>\n<title>" +
      esc(r.plan.experimentTitle) + " - l9static results</title>\n<style>" +
      kStyle + "</style>\n</head>\n<body>\n";
  page += titleBlock(r);
  page += "<main>\n";
  page += factorsSection(r);
  page += layoutSection(r);
  page += dataSection(r, decimals);
  page += responseSections(r, decimals);
  page += varianceSection(r);
  page += optimumSection(r);
  page += settingsSection(r, decimals);
  page += "</main>\n";
  page += footer(r);
  return page + "</body>\n</html>\n";
}
