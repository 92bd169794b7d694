/*
 * Builds the results page as one text: appendResultsHtml writes the head, then calls one function
 * per section in page order, all appending to the same MarkupText. The sections that show computed
 * figures first ask how far the run came, and print a notice where their figures were not reached,
 * so a run that ended early still yields a complete page. The decimals for values in the
 * characteristic's units are chosen once from the measurements and handed down. Texts from the
 * input files go through esc or appendEscaped, while the plain cell and heading helpers append
 * what they get as ready markup. A section that returns early has to close its own tags first.
 */
#include "results/results_html.h"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/sn_types.h"
#include "analysis/textbook_anova.h"
#include "analysis/variance.h"
#include "analysis/variation.h"
#include "plan/orthogonal_arrays.h"
#include "run/number_forms.h"
#include "run/text_width.h"
#include "results/confirmation_html.h"
#include "results/page_css.h"
#include "results/plot_svg.h"
#include "results/results_json.h"
#include "xml/markup_text.h"
#include "xml/xml_text.h"
#include "settings/nominal_value.h"
#include "run/sizes.h"

namespace {

// The page grows in one buffer: every piece below is appended to `out`.

// A text from the input files, without its padding, escaped.
void esc(MarkupText& out, const std::string& raw) {
  appendEscaped(out, trimmedView(raw));
}
// For captions and the like that are put together as a string first and later appended as markup;
// the escaping has to happen here, since responseTable does not repeat it.
void esc(std::string& text, const std::string& raw) {
  appendEscaped(text, trimmedView(raw));
}

// The text goes out as it stands, so callers pass fixed words or finished markup such as the
// escaped "less than" of pValueCell. A raw name from the input belongs in escCell.
void cell(MarkupText& out, std::string_view text, const char* cls = "text") {
  out += "<td class=\"";
  out += cls;
  out += "\">";
  out += text;
  out += "</td>";
}
void escCell(MarkupText& out, const std::string& raw) {
  out += "<td class=\"text\">";
  esc(out, raw);
  out += "</td>";
}
// Takes its text from appendFixed, so a value that is not finite shows as "-" and one of 1e15 or
// more in its exponent form.
void num(MarkupText& out, float x, int decimals) {
  out += "<td class=\"num\">";
  appendFixed(out, x, decimals);
  out += "</td>";
}
// Chosen by the missing decimals argument, not by the type of the value: a float passed without
// decimals lands here too and is cut to a whole number.
void num(MarkupText& out, int n) {
  out += "<td class=\"num\">";
  out.appendInteger(n);
  out += "</td>";
}
// Writes the number cells first and the text cell last, the order of the columns "Main effect %",
// "F" and "Pooled". Rows with fewer figures use it to come out at the full column count.
void emptyCells(MarkupText& out, int numbers, bool text) {
  for (int k = 0; k < numbers; ++k) out += "<td class=\"num\"></td>";
  if (text) out += "<td class=\"text\"></td>";
}
void rowHead(MarkupText& out, std::string_view text) {
  out += "<th scope=\"row\">";
  out += text;
  out += "</th>";
}
void rowHead(MarkupText& out, int n) {
  out += "<th scope=\"row\">";
  out.appendInteger(n);
  out += "</th>";
}
// A table's heading row: opened, its column heads, closed.
const char kHeadsOpen[] = "<thead><tr>";
const char kHeadsClose[] = "</tr></thead>\n";
void colHead(MarkupText& out, std::string_view text) {
  out += "<th scope=\"col\">";
  out += text;
  out += "</th>";
}
// The heads are appended as markup, which lets a caller pass a character reference; units must
// therefore be escaped beforehand, as unitsSuffix does.
void colHeads(MarkupText& out, std::initializer_list<std::string_view> heads) {
  out += kHeadsOpen;
  for (std::string_view h : heads) colHead(out, h);
  out += kHeadsClose;
}
void missing(MarkupText& out, const char* what) {
  out += "<p class=\"missing\">";
  out += what;
  out += "</p>\n";
}
const char kNotReached[] = "Not computed: the run ended before this step.";

void factorLabel(MarkupText& out, const ControlFactor& factor) {
  esc(out, factor.letter);
  out += ' ';
  esc(out, factor.name);
}
// A column head of a factor's label and what follows it.
void factorHead(MarkupText& out, const ControlFactor& factor,
                std::string_view after = {}) {
  // `after` is not escaped, unlike the label before it.
  out += "<th scope=\"col\">";
  factorLabel(out, factor);
  out += after;
  out += "</th>";
}

// Decimals that show a value in the characteristic's units to about five
// significant digits of the largest of them.
int unitDecimals(const RunResults& r) {
  // Stays 0 when no measured value is finite; the result is then 4 decimals. Signs do not matter,
  // since sizes are compared.
  float largest = 0;
  for (int i = 1; i <= kExperiments; ++i)
    for (int j = 1; j <= r.data.NOBS; ++j)
      if (std::isfinite(r.data.measured[i][j]))
        largest = std::max(largest, std::fabs(r.data.measured[i][j]));
  // One decimal goes for each power of ten reached, down to one: a largest value of 5.2 keeps 4
  // decimals, 680 passes 10 and 100 and gets 2, and 12345 stops at 1.
  int decimals = 4;
  for (float bound = 10; decimals > 1 && largest >= bound; bound *= 10)
    --decimals;
  // With four decimals a value such as 0.0512 would show three significant digits; six give it
  // five.
  if (largest > 0 && largest < 0.1f) decimals = 6;
  return decimals;
}

// Why a run that did not complete ended, with its stop's lines.
void stopBlock(const RunResults& r, MarkupText& out) {
  out += "<div class=\"stop\" id=\"stop\">\n<p><strong>";
  // The order decides between causes: a stop by a check of the program is named first, then a
  // signal if its text is there, and what remains is put down to an ended input or a failed file.
  if (r.status == RunStatus::kStopped) {
    out += "The run was stopped by a check of the program";
  } else if (!r.stopSignal.empty()) {
    out += "The run was ended by ";
    appendEscaped(out, r.stopSignal);
  } else {
    out += "The run ended early: an input ended or a file failed";
  }
  out += "</strong> (exit status ";
  out.appendInteger(r.exitStatus);
  out += "). The sections below show what was computed until then.</p>\n";
  // The block is opened when either kind of text is present, so no empty frame appears. Line
  // breaks count inside it, hence the newline after each line.
  if (!r.stopLines.empty() || !r.stopDetail.empty()) {
    out += "<pre>";
    for (const std::string& line : r.stopLines) {
      appendEscaped(out, trimmedView(line));
      out += '\n';
    }
    if (!r.stopDetail.empty()) {
      appendEscaped(out, r.stopDetail);
      out += '\n';
    }
    out += "</pre>\n";
  }
  out += "</div>\n";
}

// The data file's warnings, one line each.
void warningsBlock(const RunResults& r, MarkupText& out) {
  out += "<div class=\"warnings\" id=\"warnings\">\n<p><strong>";
  out += r.dataWarnings.size() == 1 ? "The data file has a warning"
                                    : "The data file has warnings";
  out += "</strong>: its items were read by the rules of the data file, "
         "which may not be what was meant.</p>\n<ul>\n";
  for (const DataWarning& warning : r.dataWarnings) {
    out += "<li>";
    appendEscaped(out, warning.file);
    out += " line ";
    out.appendInteger(warning.line);
    out += ": ";
    appendEscaped(out, warning.text);
    out += "</li>\n";
  }
  out += "</ul>\n</div>\n";
}

void titleBlock(const RunResults& r, MarkupText& out) {
  out += "<header>\n<h1>";
  esc(out, r.plan.experimentTitle);
  out += "</h1>\n<dl class=\"facts\">\n";
  // Leaves the definition open: the caller appends the value, in as many pieces as it likes, and
  // has to close it with the dd end tag.
  auto term = [&](const char* name) {
    out += "<dt>";
    out += name;
    out += "</dt><dd>";
  };
  // Before this stage the characteristic and the S/N type are left out altogether, rather than
  // shown with values the run had not settled.
  if (reachedStage(r, RunStage::kSnTypeChosen)) {
    term("Characteristic");
    esc(out, r.data.QCNAME);
    out += " (";
    esc(out, r.data.QCUNITS);
    out += ")</dd>\n";
    term("S/N ratio type");
    esc(out, snTypeRow(r.options.snType).reportName);
    out += "</dd>\n";
  }
  term("Date");
  appendEscaped(out, r.dateText);
  out += ' ';
  appendEscaped(out, r.timeText);
  out += "</dd>\n";
  term("Parameter file");
  appendEscaped(out, r.options.parFileName);
  out += "</dd>\n";
  term("Data file");
  appendEscaped(out, r.options.datFileName);
  out += "</dd>\n";
  term("Status");
  out += statusName(r.status);
  out += " (exit status ";
  out.appendInteger(r.exitStatus);
  out += ")</dd>\n";
  out += "</dl>\n";
  if (r.status != RunStatus::kCompleted) stopBlock(r, out);
  if (!r.dataWarnings.empty()) warningsBlock(r, out);
  out += "</header>\n";
}

// Asks for no stage, except for the "Pooled" column: the plan is shown however early the run
// ended.
void factorsSection(const RunResults& r, MarkupText& out) {
  const ExperimentPlan& plan = r.plan;
  out += "<section id=\"factors\">\n<h2>Factors and levels</h2>\n";
  out += "<table>\n<caption>Control factors</caption>\n";
  colHeads(out, {"Factor", "Level 1", "Level 2", "Level 3", "Dummy level",
                 "Pooled"});
  out += "<tbody>\n";
  for (int f = 1; f <= plan.controlFactorCount; ++f) {
    const ControlFactor& factor = plan.factors[f];
    out += "<tr><th scope=\"row\">";
    factorLabel(out, factor);
    out += "</th>";
    // A factor with fewer levels gets empty cells, so that "Dummy level" and "Pooled" stay under
    // their heads. The heads above are written out for three levels and have to agree with
    // kMaxLevels.
    for (int l = 1; l <= kMaxLevels; ++l)
      if (l <= factor.levelCount)
        escCell(out, factor.levelNames[l]);
      else
        cell(out, "");
    out += "<td class=\"text\">";
    if (factor.hasDummyLevel) {
      out += "levels ";
      out.appendInteger(factor.dummyLevels[0]);
      out += " and ";
      out.appendInteger(factor.dummyLevels[1]);
    }
    out += "</td>";
    // Blank means that pooling was not yet decided, which a reader must be able to tell from "no".
    const char* pooled = "";
    if (reachedStage(r, RunStage::kMainEffects))
      pooled = r.anova.POOLED[f] ? "pooled" : "no";
    cell(out, pooled);
    out += "</tr>\n";
  }
  out += "</tbody>\n</table>\n";
  if (plan.noiseFactorCount > 0) {
    out += "<table>\n<caption>Noise factors</caption>\n";
    colHeads(out, {"Noise factor", "Level 1", "Level 2", "Level 3"});
    out += "<tbody>\n";
    for (int k = 1; k <= plan.noiseFactorCount; ++k) {
      const NoiseFactor& noise = plan.noiseFactors[k];
      out += "<tr><th scope=\"row\">";
      esc(out, noise.name);
      out += "</th>";
      // The level names are stored by the noise factor's column, not by its number k;
      // layoutSection looks them up in the same way. Using k as the index would show another
      // factor's names whenever the two differ.
      for (int l = 1; l <= 3; ++l)
        if (l <= noise.levelCount)
          escCell(out, plan.noiseLevelNames[noise.column][l]);
        else
          cell(out, "");
      out += "</tr>\n";
    }
    out += "</tbody>\n</table>\n";
  }
  out += "</section>\n";
}

// A cell "2: 680 C": a level and its name.
void levelCell(MarkupText& out, int16_t level, const std::string& name) {
  out += "<td class=\"text\">";
  out.appendInteger(level);
  out += ": ";
  esc(out, name);
  out += "</td>";
}

// Needs the plan and the fixed array but no computed figures, so it has no stage check.
void layoutSection(const RunResults& r, MarkupText& out) {
  const ExperimentPlan& plan = r.plan;
  out += "<section id=\"layout\">\n<h2>Experiment layout</h2>\n";
  out +=
      "<table>\n<caption>The L9 orthogonal array with the level names"
      "</caption>\n";
  out += kHeadsOpen;
  colHead(out, "Run");
  for (int f = 1; f <= plan.controlFactorCount; ++f)
    factorHead(out, plan.factors[f]);
  out += kHeadsClose;
  out += "<tbody>\n";
  for (int i = 1; i <= kExperiments; ++i) {
    out += "<tr>";
    rowHead(out, i);
    for (int f = 1; f <= plan.controlFactorCount; ++f) {
      // Runs and factors both count from 1, and factor f sits in column f of the array. The level
      // found there is also the index of its name.
      const int16_t level = L9[i][f];
      levelCell(out, level, plan.factors[f].levelNames[level]);
    }
    out += "</tr>\n";
  }
  out += "</tbody>\n</table>\n";
  // A plan of 0 stands for no noise conditions; the second table is then left out with its
  // caption.
  if (plan.noisePlan != 0) {
    out += "<table>\n<caption>Noise conditions in every run (plan: ";
    out += noisePlanName(plan.noisePlan);
    out += ")</caption>\n";
    out += kHeadsOpen;
    colHead(out, "Condition");
    for (int k = 1; k <= plan.noiseFactorCount; ++k) {
      out += "<th scope=\"col\">";
      esc(out, plan.noiseFactors[k].name);
      out += "</th>";
    }
    out += kHeadsClose;
    out += "<tbody>\n";
    int number = 0;
    for (const NoiseCondition& c : listNoiseConditions(plan, 1)) {
      out += "<tr>";
      rowHead(out, ++number);
      for (int k = 1; k <= plan.noiseFactorCount; ++k) {
        // Levels are indexed by the noise factor's number k, the names in the next statement by
        // that factor's column.
        const int16_t level = c.levels[k];
        levelCell(out, level,
                  plan.noiseLevelNames[plan.noiseFactors[k].column][level]);
      }
      out += "</tr>\n";
    }
    out += "</tbody>\n</table>\n";
  }
  out += "</section>\n";
}

// " (PERCENT)": a column heading's units, nothing where the file gives none.
std::string unitsSuffix(const std::string& units) {
  // Trimming comes before the test, so units made of blanks alone give nothing instead of empty
  // brackets. The result is already escaped and may go straight into a heading.
  const std::string_view shown = trimmedView(units);
  if (shown.empty()) return "";
  return " (" + escapedText(shown) + ")";
}

// Standard deviations are smaller than the values: one decimal more.
int stdDevDecimals(int decimals) { return std::min(decimals + 1, 6); }

void dataSection(const RunResults& r, int decimals, MarkupText& out) {
  out += "<section id=\"data\">\n<h2>Data</h2>\n";
  // Without measurements even the counts in the sentence below have no meaning, so the section
  // ends here with its notice and its end tag.
  if (!reachedStage(r, RunStage::kMeasured)) {
    missing(out, kNotReached);
    out += "</section>\n";
    return;
  }
  const MeasuredData& data = r.data;
  out += "<p>";
  out.appendInteger(data.NOBS);
  out += " observations per run; ideal value ";
  appendFixed(out, data.YIDEALFILE, decimals);
  out += "; largest ";
  appendFixed(out, data.YMAX, decimals);
  out += ", smallest ";
  appendFixed(out, data.YMIN, decimals);
  out += ".</p>\n<table>\n<caption>Observations of ";
  esc(out, data.QCNAME);
  out += " (";
  esc(out, data.QCUNITS);
  // `formed` decides on the columns "s" and "ln s" in three places: the caption, the heads and
  // each run's row. They must test the same flag, or the cells no longer stand under their heads.
  const RunVariation& v = r.variation;
  out += v.formed ? "), run means, S/N ratios and standard deviations"
                  : "), run means and S/N ratios";
  out += "</caption>\n";
  const std::string units = unitsSuffix(data.QCUNITS);
  out += kHeadsOpen;
  colHead(out, "Run");
  for (int j = 1; j <= data.NOBS; ++j) {
    out += "<th scope=\"col\">";
    out.appendInteger(j);
    out += "</th>";
  }
  out += "<th scope=\"col\">Mean";
  out += units;
  out += "</th>";
  colHead(out, "S/N (dB)");
  if (v.formed) {
    out += "<th scope=\"col\">s";
    out += units;
    out += "</th>";
    colHead(out, "ln s");
  }
  out += kHeadsClose;
  out += "<tbody>\n";
  for (int i = 1; i <= kExperiments; ++i) {
    out += "<tr>";
    rowHead(out, i);
    for (int j = 1; j <= data.NOBS; ++j)
      num(out, data.measured[i][j], decimals);
    // Summaries can stop partway through the runs. With `computed` at 4, runs 1 to 4 show their
    // mean and S/N ratio, while run 5 and those after it show "-" beside their observations. The
    // stage is asked first, so the count is not read before it applies.
    const bool formed =
        reachedStage(r, RunStage::kSummarised) && i <= r.summaries.computed;
    if (formed) {
      num(out, r.summaries.EXPTMEAN[i], decimals);
      num(out, r.summaries.SNTCVALUE[i], 4);
    } else {
      cell(out, "-", "num");
      cell(out, "-", "num");
    }
    if (v.formed) {
      num(out, v.stdDev[i], stdDevDecimals(decimals));
      num(out, v.lnStdDev[i], 4);
    }
    out += "</tr>\n";
  }
  out += "</tbody>\n</table>\n</section>\n";
}

// Shared by the tables for S/N ratios, means, s and ln s. The caption is appended as markup, so a
// caller that puts units into it escapes them first.
void responseTable(const RunResults& r, const ResponseTable& table,
                   std::string_view caption, int decimals, MarkupText& out) {
  const ExperimentPlan& plan = r.plan;
  // Response tables appear from kVariance on, but POOLED is read from kMainEffects on; between the
  // two the heads carry no "(pooled)" mark.
  const bool poolKnown = reachedStage(r, RunStage::kMainEffects);
  out += "<table class=\"response\">\n<caption>";
  out += caption;
  out += "</caption>\n";
  out += kHeadsOpen;
  colHead(out, "Level");
  for (int f = 1; f <= plan.controlFactorCount; ++f)
    factorHead(out, plan.factors[f],
               poolKnown && r.anova.POOLED[f] ? " (pooled)" : "");
  out += kHeadsClose;
  out += "<tbody>\n";
  for (int l = 1; l <= kMaxLevels; ++l) {
    out += "<tr>";
    rowHead(out, l);
    // A factor without this level gets an empty cell, which keeps the following factors under
    // their own heads.
    for (int f = 1; f <= plan.controlFactorCount; ++f)
      if (l <= plan.factors[f].levelCount)
        num(out, table.average[f][l], decimals);
      else
        cell(out, "", "num");
    out += "</tr>\n";
  }
  out += "<tr><th scope=\"row\">Delta</th>";
  for (int f = 1; f <= plan.controlFactorCount; ++f)
    num(out, table.DELTA[f], decimals);
  out += "</tr>\n<tr><th scope=\"row\">Rank</th>";
  for (int f = 1; f <= plan.controlFactorCount; ++f) num(out, table.RANK[f]);
  out += "</tr>\n</tbody>\n</table>\n";
}

// The level of a dummy-level factor that repeats another (the later of its
// pair), 0 for any other factor.
int16_t repeatedLevel(const ControlFactor& factor) {
  // For dummy levels 1 and 3, in either order, the answer is 3. The 0 for other factors matches no
  // level, because callers count levels from 1.
  if (!factor.hasDummyLevel) return 0;
  return std::max(factor.dummyLevels[0], factor.dummyLevels[1]);
}

// Whether the S/N plot's error bars stand on an error with degrees of
// freedom: without them the error mean square is rounding residue.
bool haveErrorBars(const RunResults& r) {
  // The stage is tested first, so DOFERR counts only once the error has been pooled.
  return reachedStage(r, RunStage::kPooled) && r.anova.DOFERR > 0;
}

// A main-effects plot of a response table: a dummy-level factor drawn with
// its real levels only, the level it repeats left out; with `errorBars`,
// each point with plus and minus one standard error of a level average.
EffectPlot effectPlot(const RunResults& r, const ResponseTable& table,
                      const std::string& id, const std::string& caption,
                      const std::string& unit, int decimals,
                      bool errorBars = false) {
  EffectPlot plot;
  plot.valueDecimals = decimals;
  plot.id = id;
  plot.caption = caption;
  plot.axisUnit = unit;
  plot.overall = table.overall;
  // The plot escapes its note, so the plus-minus sign is given as the character itself; the
  // numbered reference used in optimumSection would show here as its letters.
  if (errorBars)
    plot.legendNote =
        "bars: \u00B1 one standard error of a level average";
  const bool poolKnown = reachedStage(r, RunStage::kMainEffects);
  // Room made once for the panels and their levels, not grown piece by piece.
  plot.panels.reserve(static_cast<size_t>(r.plan.controlFactorCount));
  for (int f = 1; f <= r.plan.controlFactorCount; ++f) {
    const ControlFactor& factor = r.plan.factors[f];
    EffectPanel panel;
    // Titles and level names are trimmed but not escaped, since the plot escapes every text when
    // it draws. Calling esc here would escape them twice, and an ampersand would show as its
    // entity.
    panel.title = trimmedView(factor.letter);
    panel.title += ' ';
    panel.title += trimmedView(factor.name);
    panel.levelNames.reserve(static_cast<size_t>(factor.levelCount));
    panel.averages.reserve(static_cast<size_t>(factor.levelCount));
    const int16_t repeated = repeatedLevel(factor);
    for (int l = 1; l <= factor.levelCount; ++l) {
      // Skips name and average together, so both lists keep the same length and order. A factor of
      // three levels with dummy levels 1 and 3 thus gets two points, for levels 1 and 2; the
      // position in the lists is not the level number.
      if (l == repeated) continue;
      panel.levelNames.emplace_back(trimmedView(factor.levelNames[l]));
      panel.averages.push_back(table.average[f][l]);
    }
    // Otherwise the panel keeps its errorBar of 0, which the plot takes as no bars.
    if (errorBars) panel.errorBar = r.anova.SEMEAN[f];
    panel.pooled = poolKnown && r.anova.POOLED[f];
    plot.panels.push_back(std::move(panel));
  }
  return plot;
}

// The S/N plot: error bars where the error has degrees of freedom, else a
// note why there are none.
EffectPlot snEffectPlot(const RunResults& r) {
  // There are three outcomes: bars with their explanation, a note that the error has no degrees of
  // freedom, or, when the run ended before kPooled, neither, because nothing can yet be said about
  // the error.
  const bool bars = haveErrorBars(r);
  EffectPlot plot = effectPlot(r, r.snResponses, "plot-sn",
                               "Main effects for S/N ratios (dB)", "dB", 2,
                               bars);
  if (!bars && reachedStage(r, RunStage::kPooled))
    plot.legendNote = "no error bars: the error has no degrees of freedom";
  return plot;
}

// The response tables of the runs' standard deviations and their logarithms,
// or why there are none.
void variationTables(const RunResults& r, int decimals, MarkupText& out) {
  const RunVariation& v = r.variation;
  // One notice stands for both tables; the caller goes on to close the section.
  if (!v.formed) {
    missing(out, "One observation per run: no standard deviations.");
    return;
  }
  out += "<div class=\"pair\">\n";
  // The units are escaped while the caption is built, because responseTable appends it as it is.
  std::string caption = "Response table for standard deviations s (";
  esc(caption, r.data.QCUNITS);
  caption += ")";
  responseTable(r, v.stdDevResponses, caption, stdDevDecimals(decimals), out);
  // A single run with s = 0 has no logarithm and would spoil the averages it enters, so the whole
  // ln s table gives way to a notice while the table for s stays.
  if (v.lnFormed)
    responseTable(r, v.lnStdDevResponses, "Response table for ln s", 4, out);
  else
    missing(out,
            "No response table for ln s: the values of some run are all "
            "equal (s = 0).");
  out += "</div>\n";
}

void responseSections(const RunResults& r, int decimals, MarkupText& out) {
  out += "<section id=\"responses\">\n<h2>Response tables</h2>\n";
  // This one test covers two sections. Both are written here with their headings and notices, so
  // the page keeps its structure and the ids "responses" and "plots" exist in either case.
  if (!reachedStage(r, RunStage::kVariance)) {
    missing(out, kNotReached);
    out += "</section>\n<section id=\"plots\">\n<h2>Main-effects plots</h2>\n";
    missing(out, kNotReached);
    out += "</section>\n";
    return;
  }
  out +=
      "<p>Level averages before pooling (a dummy level shares the "
      "average of its two levels); Delta is the largest less the smallest "
      "average, Rank 1 the largest Delta.</p>\n";
  out += "<div class=\"pair\">\n";
  responseTable(r, r.snResponses, "Response table for S/N ratios (dB)", 2, out);
  std::string caption = "Response table for means (";
  esc(caption, r.data.QCUNITS);
  caption += ")";
  responseTable(r, r.meanResponses, caption, decimals, out);
  out += "</div>\n";
  variationTables(r, decimals, out);
  out += "</section>\n<section id=\"plots\">\n<h2>Main-effects plots</h2>\n";
  // Trimmed but left unescaped, unlike the units in the captions above: these go into an
  // EffectPlot, whose texts are escaped when it is drawn.
  const std::string units = trimmed(r.data.QCUNITS);
  out += "<figure>\n<figcaption>Main effects for S/N ratios</figcaption>\n";
  // The S/N plot alone can carry error bars. The plots for means and standard deviations leave
  // effectPlot's last argument at false, so they get neither bars nor a note about them.
  appendEffectPlotSvg(
      out, snEffectPlot(r));
  out += "</figure>\n";
  out += "<figure>\n<figcaption>Main effects for means</figcaption>\n";
  appendEffectPlotSvg(out, effectPlot(r, r.meanResponses, "plot-means",
                                      "Main effects for means (" + units + ")",
                                      units, decimals));
  out += "</figure>\n";
  // The same flag that variationTables tests, so table and plot of the standard deviations appear
  // or stay away together.
  if (r.variation.formed) {
    out +=
        "<figure>\n<figcaption>Main effects for standard deviations"
        "</figcaption>\n";
    appendEffectPlotSvg(
        out, effectPlot(r, r.variation.stdDevResponses, "plot-stddev",
                        "Main effects for standard deviations (" + units + ")",
                        units, stdDevDecimals(decimals)));
    out += "</figure>\n";
  }
  out += "</section>\n";
}

// A value of the textbook columns, or "-" where it is not defined.
void optionalNum(MarkupText& out, const std::optional<float>& x,
                 int decimals) {
  // An empty value becomes a dash; a value that is present but not finite ends as a dash as well,
  // through appendFixed.
  if (x)
    num(out, *x, decimals);
  else
    cell(out, "-", "num");
}

// A p-value with five decimals; below 0.00001 as "< 0.00001".
void pValueCell(MarkupText& out, const std::optional<float>& p) {
  // The limit is half of the last printed place. A p of 0.000004 would round to 0.00000 and look
  // like zero, so it is shown as below 0.00001, while 0.000007 still prints as 0.00001. A missing
  // p falls through to the dash.
  if (p && *p < 0.000005f)
    cell(out, "&lt; 0.00001", "num");
  else
    optionalNum(out, p, 5);
}

// One factor's row of the analysis of variance.
void varianceFactorRow(const RunResults& r, const TextbookAnova& textbook,
                       int f, MarkupText& out) {
  const AnovaResult& a = r.anova;
  const bool effectsDone = reachedStage(r, RunStage::kMainEffects);
  const bool pooledDone = reachedStage(r, RunStage::kPooled);
  // The stage comes first: until kMainEffects a factor counts as not pooled here, and the "Pooled"
  // cell further down shows "-" instead of "no".
  const bool pooled = effectsDone && a.POOLED[f];
  out += pooled ? "<tr class=\"pooled\">" : "<tr>";
  out += "<th scope=\"row\">";
  factorLabel(out, r.plan.factors[f]);
  out += "</th>";
  num(out, r.effects.DOF[f], 0);
  num(out, a.SUMSQ[f], 3);
  num(out, a.MEANSQ[f], 3);
  if (effectsDone) {
    // The clamp applies to the bar alone; the number beside it is printed as it is. A full bar is
    // 20 mm wide, in whole millimetres cut downwards: 45 % gives 9 mm and 33 % gives 6 mm. Without
    // the clamp a value outside 0 to 100 would give a negative width or run out of its cell.
    const int percent =
        std::max(0, std::min(100, static_cast<int>(a.PCTEFFECT[f])));
    out += "<td class=\"num bar-cell\">";
    out.appendInteger(a.PCTEFFECT[f]);
    out += " <span class=\"bar\" style=\"width:";
    out.appendInteger(percent * 20 / 100);
    out += "mm\"></span></td>";
  } else {
    cell(out, "-", "num");
  }
  // This is the reports' F, printed as a whole number by the short form of num; the textbook F
  // ratio two columns on has four decimals. Without degrees of freedom of the error there is
  // nothing to divide by, hence the dash.
  if (pooledDone && a.DOFERR > 0)
    num(out, a.FRATIO[f]);
  else
    cell(out, "-", "num");
  cell(out, effectsDone ? (pooled ? "pooled" : "no") : "-");
  const TextbookRow& row = textbook.factors[f];
  optionalNum(out, row.F, 4);
  pValueCell(out, row.pValue);
  optionalNum(out, row.pureSumOfSquares, 3);
  optionalNum(out, row.contributionPercent, 2);
  out += "</tr>\n";
}

// The rows of the error, the pooled error and the total.
void varianceErrorRows(const RunResults& r, const TextbookAnova& textbook,
                       MarkupText& out) {
  const AnovaResult& a = r.anova;
  const bool pooledDone = reachedStage(r, RunStage::kPooled);
  // Becomes 0 when DOFUSED reaches kExperiments. The mean square below then repeats the sum of
  // squares instead of dividing by zero.
  const int errorDof = kExperiments - a.DOFUSED;
  // The sign is dropped here as in additivityVerdict, so that the table and the sentence under it
  // speak of the same size.
  const float errorSquares = std::fabs(a.ERRSQ);
  out += "<tr><th scope=\"row\">Error</th>";
  num(out, errorDof);
  num(out, errorSquares, 3);
  num(out,
      errorDof > 0 ? errorSquares / static_cast<float>(errorDof) : errorSquares,
      3);
  // The table has eleven columns. The head and three figures make four, this call adds two number
  // cells and the text cell of "Pooled", and the next adds the four textbook columns.
  emptyCells(out, 2, true);
  emptyCells(out, 4, false);
  out += "</tr>\n";
  if (pooledDone) {
    out += "<tr>";
    // The stage can be reached without any factor having been pooled; POOLDONE tells the two cases
    // apart, and the row is shown in both.
    rowHead(out, a.POOLDONE ? "Pooled error" : "Error (not pooled)");
    num(out, a.DOFERR);
    num(out, a.POOLERRSQ, 3);
    num(out, a.MEANSQERR, 3);
    emptyCells(out, 2, true);
    emptyCells(out, 2, false);
    optionalNum(out, textbook.error.pureSumOfSquares, 3);
    optionalNum(out, textbook.error.contributionPercent, 2);
    out += "</tr>\n";
  }
  out += "<tr><th scope=\"row\">Total</th>";
  // Nine runs less one for the overall mean.
  num(out, 8);
  num(out, a.TOTSUMSQ, 3);
  // After the head, the degrees of freedom and the sum, four cells here and three in the next call
  // leave one for the contribution, the eleventh column.
  emptyCells(out, 3, true);
  emptyCells(out, 3, false);
  // The contributions add up to the whole where they exist, so the figure is fixed; where they are
  // not defined the cell stays empty.
  cell(out, textbook.estimable ? "100.00" : "", "num");
  out += "</tr>\n</tbody>\n</table>\n";
}

// The overall average, the factors' sum of squares and the error the F
// ratios are taken on.
void varianceSums(const RunResults& r, const TextbookAnova& textbook,
                  MarkupText& out) {
  const AnovaResult& a = r.anova;
  const bool pooledDone = reachedStage(r, RunStage::kPooled);
  out += "<p>Overall average of the S/N ratios (OVMEAN) ";
  appendFixed(out, a.OVMEAN, 4);
  out += " dB; sum of squares of the factors (TOTFACTSQ) ";
  appendFixed(out, a.TOTFACTSQ, 3);
  if (pooledDone) {
    out += "; the F ratios and p-values are taken on ";
    out.appendInteger(a.DOFERR);
    out += a.DOFERR == 1 ? " degree" : " degrees";
    out += " of freedom of the ";
    out += a.POOLDONE ? "pooled error" : "error";
    // Added to the count of 0 just printed, to explain the dashes in the textbook columns of F
    // ratio and p.
    if (!textbook.estimable) out += ", that is on none: they do not exist";
  }
  out += ".</p>\n";
}

// The additivity verdict under the table, where the sums allow one.
void additivityVerdict(const AnovaResult& a, MarkupText& out) {
  const float errorSquares = std::fabs(a.ERRSQ);
  const float percent = verdictPercent(a.ERRRATIO);
  // The error is judged against the factors' sum of squares. If that is zero, or one of the
  // figures is not finite, no paragraph is written at all, rather than a verdict on a meaningless
  // ratio.
  if (a.TOTFACTSQ != 0 && std::isfinite(a.TOTSUMSQ) &&
      std::isfinite(a.TOTFACTSQ) && std::isfinite(percent)) {
    const Additivity verdict = additivityOf(a.ERRRATIO);
    // Kept apart from the verdict and stronger than it: without degrees of freedom the paragraph
    // gets the class "not-estimable" even where the error ratio alone would read as excellent. The
    // reports' verdict is then quoted with the remark that it says nothing.
    const bool estimable = additivityEstimable(a);
    const char* cls = !estimable                        ? "not-estimable"
                      : verdict == Additivity::kExcellent ? "excellent"
                      : verdict == Additivity::kPoor      ? "poor"
                                                          : "failure";
    out += "<p class=\"verdict ";
    out += cls;
    out += "\" id=\"verdict\">";
    if (!estimable) {
      out += "Additivity is not estimable: the error has no degrees of "
             "freedom (the factors take all eight), so its sum of squares, ";
      appendFixed(out, errorSquares, 5);
      out += ", is only what the two-decimal cut of the level averages "
             "leaves; the verdict of the reports (";
      out += verdict == Additivity::kExcellent ? "excellent"
             : verdict == Additivity::kPoor    ? "poor"
                                               : "failure";
      out += ", ";
      appendFixed(out, percent, 1);
      out += " %) says nothing about it.</p>\n";
    } else {
      out += verdict == Additivity::kExcellent ? "Additivity is excellent"
             : verdict == Additivity::kPoor
                 ? "Additivity is poor"
                 : "Additivity FAILED: some factors interact strongly or an "
                   "important factor is missing; the run was ended";
      out += ": the error mean square is ";
      appendFixed(out, percent, 1);
      out += " % of the factors' sum of squares (error ratio ";
      appendFixed(out, a.ERRRATIO, 4);
      out += ")";
      // Written when the share of the total can be formed; otherwise the sentence simply ends
      // after the error ratio.
      if (const std::optional<float> share = errorSharePercent(a)) {
        out += "; the error's sum of squares is ";
        appendFixed(out, *share, 2);
        out += " % of the total";
      }
      out += ".</p>\n";
    }
  }
}

void varianceSection(const RunResults& r, MarkupText& out) {
  out += "<section id=\"anova\">\n<h2>Analysis of variance</h2>\n";
  if (!reachedStage(r, RunStage::kVariance)) {
    missing(out, kNotReached);
    out += "</section>\n";
    return;
  }
  // textbookAnova works against the pooled error, so it is called from kPooled on. Until then the
  // rows get a default TextbookAnova, and the reports' columns can still be shown.
  const TextbookAnova textbook = reachedStage(r, RunStage::kPooled)
                                     ? textbookAnova(r.plan, r.effects, r.anova)
                                     : TextbookAnova{};
  out +=
      "<table>\n<caption>Analysis of variance of the S/N ratios: as the "
      "reports give it, and beside it as textbooks print it (F ratio and "
      "p-value against the pooled error, pure sum of squares S&#8242; and "
      "percent contribution)</caption>\n";
  colHeads(out, {"Source", "Degrees of freedom", "Sum of squares",
                 "Mean square", "Main effect %", "F", "Pooled", "F ratio", "p",
                 "S&#8242;", "Contribution %"});
  out += "<tbody>\n";
  for (int f = 1; f <= r.plan.controlFactorCount; ++f)
    varianceFactorRow(r, textbook, f, out);
  // Also closes the table body and the table opened above, so it has to follow the factor rows and
  // come before the two calls that write paragraphs.
  varianceErrorRows(r, textbook, out);
  varianceSums(r, textbook, out);
  additivityVerdict(r.anova, out);
  out += "</section>\n";
}

void optimumSection(const RunResults& r, MarkupText& out) {
  out += "<section id=\"optimum\">\n<h2>Optimum</h2>\n";
  // The optimum needs the whole analysis before it; a run that stopped earlier, for instance on
  // failed additivity, gets the notice here.
  if (!reachedStage(r, RunStage::kOptimum)) {
    missing(out, kNotReached);
    out += "</section>\n";
    return;
  }
  const AnovaResult& a = r.anova;
  out +=
      "<table>\n<caption>Optimum levels (a pooled factor stands at the "
      "overall mean, level 0)</caption>\n";
  colHeads(out, {"Factor", "Level", "Level name"});
  out += "<tbody>\n";
  for (int f = 1; f <= r.plan.controlFactorCount; ++f) {
    const int16_t level = a.OPTLEVEL[f];
    out += "<tr><th scope=\"row\">";
    factorLabel(out, r.plan.factors[f]);
    out += "</th>";
    num(out, level);
    // Level 0 stands for a pooled factor and has no name. The test keeps it from being used as an
    // index and puts words in the name cell, while the number cell still shows the 0.
    if (level >= 1 && level <= kMaxLevels)
      escCell(out, r.plan.factors[f].levelNames[level]);
    else
      cell(out, "pooled: overall mean");
    out += "</tr>\n";
  }
  out += "</tbody>\n</table>\n";
  out += "<p>Predicted S/N ratio at the optimum: <strong>";
  appendFixed(out, a.OPTSN, 2);
  out += " dB</strong>; effective number of replications ";
  appendFixed(out, a.NEFF, 3);
  out += ".</p>\n<p id=\"interval\">";
  // Two intervals are given side by side so that they are not taken for the same thing: the one
  // from Student's t and the reports' PREDERR. With OPTSN at 42.10 and a half width of 3.25, the
  // first reads from 38.85 to 45.35. Where no half width exists, only the reports' figure is
  // printed, with the reason it means little.
  if (const std::optional<float> half = predictionHalfWidth95(a)) {
    out += "The average of four confirmation runs falls, with 95 % "
           "confidence, within &#177; ";
    appendFixed(out, *half, 2);
    out += " dB of it (from ";
    appendFixed(out, a.OPTSN - *half, 2);
    out += " to ";
    appendFixed(out, a.OPTSN + *half, 2);
    out += " dB: Student's t on ";
    out.appendInteger(a.DOFERR);
    out += a.DOFERR == 1 ? " degree" : " degrees";
    out += " of freedom of the error). The reports' &#177; ";
    appendFixed(out, a.PREDERR, 2);
    out += " dB (from ";
    appendFixed(out, a.OPTSN - a.PREDERR, 2);
    out += " to ";
    appendFixed(out, a.OPTSN + a.PREDERR, 2);
    out += " dB), which they call the standard deviation of the prediction "
           "error, is two standard deviations of the difference between the "
           "prediction and that average, without a t quantile.";
  } else {
    out += "No interval can be given: the error has no degrees of freedom. "
           "The reports' &#177; ";
    appendFixed(out, a.PREDERR, 2);
    out += " dB stands on the rounding of the level averages only.";
  }
  out += "</p>\n</section>\n";
}

// Joins each factor's letter and level without a space, and the factors with one: levels 2, 1 and
// 3 of A, B and C read "A2 B1 C3".
void levelsCell(const RunResults& r, const FactorLevels& levels,
                MarkupText& out) {
  out += "<td class=\"text\">";
  for (int f = 1; f <= r.plan.controlFactorCount; ++f) {
    if (f > 1) out += ' ';
    esc(out, r.plan.factors[f].letter);
    out.appendInteger(levels[f]);
  }
  out += "</td>";
}

void settingsSection(const RunResults& r, int decimals, MarkupText& out) {
  out += "<section id=\"settings\">\n<h2>Settings</h2>\n";
  // The list of passes itself tells whether there is something to show, so no stage is asked.
  if (r.passes.empty()) {
    missing(out, "No settings were judged.");
    out += "</section>\n";
    return;
  }
  const bool nominalBest = r.options.snType == SnType::kNominalTheBest;
  out += "<table>\n<caption>Settings passes: predicted S/N ratio and ";
  if (nominalBest) {
    out += "fractional variation";
  } else {
    out += "value of ";
    esc(out, r.data.QCNAME);
  }
  out += "</caption>\n";
  // Nominal-the-best predicts a fractional variation (a ratio) and reads
  // its verification values in the characteristic's units.
  const std::string units = unitsSuffix(r.data.QCUNITS);
  // Both choices are finished markup: the fixed words need no escaping and `units` was escaped by
  // unitsSuffix.
  const std::string valueUnits =
      nominalBest ? std::string(" (stdev/mean)") : units;
  // Beside the value the S/N ratio stands for, the run mean the additive
  // model of the means predicts.
  colHeads(out, {"Pass", "Levels", "S/N (dB)", "Predicted" + valueUnits,
                 "Mean, additive model" + units, "Range" + valueUnits,
                 nominalBest ? "Improvement (times)" : "Improvement" + units,
                 "Verification readings" + units});
  out += "<tbody>\n";
  // The nominal value every judged pass's report gives, also where none
  // was judged.
  SettingsPrediction nominal;
  // These inputs are the same for the whole run. The S/N ratio that nominalValue also needs is
  // filled in when the loop meets pass 0.
  nominal.snType = r.options.snType;
  nominal.YIDEAL = r.data.YIDEAL;
  nominal.YMAX = r.data.YMAX;
  for (const SettingsPassResult& pass : r.passes) {
    out += "<tr>";
    // Pass 0 is the nominal setting and pass 1 the optimum; later ones are numbered from 1 again,
    // so pass 2 reads "new 1". The string made here lives until the call returns, long enough for
    // the view that rowHead takes.
    rowHead(out, pass.number == 0   ? "nominal"
                 : pass.number == 1 ? "optimum"
                                    : "new " + std::to_string(pass.number - 1));
    levelsCell(r, pass.levels, out);
    num(out, pass.snRatio, 3);
    const SettingsOutcome& o = pass.outcome;
    // Comes from the response table of the means and the pass's levels, not from its outcome, so
    // it can be shown also for passes that were not reported.
    const float mean = predictedRunMean(r.plan, r.meanResponses, pass.levels);
    // The nominal pass has no range, improvement or readings of its own. Its value is worked out
    // from its S/N ratio, and the cell stays empty where nominalValue gives none.
    if (pass.number == 0) {
      nominal.snNominal = pass.snRatio;
      if (const std::optional<float> value = nominalValue(nominal))
        num(out, *value, decimals);
      else
        cell(out, "", "num");
      num(out, mean, decimals);
      // Fills range, improvement and readings, so that the row reaches the eight columns of the
      // heads; the branch for unreported passes does the same.
      emptyCells(out, 2, true);
    } else if (!o.reported) {
      cell(out, "", "num");
      num(out, mean, decimals);
      emptyCells(out, 2, true);
    } else {
      num(out, o.settingsValue, decimals);
      num(out, mean, decimals);
      out += "<td class=\"num\">";
      appendFixed(out, o.rangeLow, decimals);
      out += " to ";
      appendFixed(out, o.rangeHigh, decimals);
      out += "</td>";
      num(out, o.improvement, decimals);
      out += "<td class=\"text\">";
      // Readings are separated by one space; with none the cell stays empty, but it is still
      // written.
      for (size_t k = 0; k < o.readings.size(); ++k) {
        if (k > 0) out += ' ';
        appendFixed(out, o.readings[k], decimals);
      }
      out += "</td>";
    }
    out += "</tr>\n";
  }
  out += "</tbody>\n</table>\n</section>\n";
}

void footer(const RunResults& r, MarkupText& out) {
  out += "<footer>\n<p>Made by l9static ";
  appendEscaped(out, r.programVersion);
  out += ". Report files:";
  for (const std::string& name : r.reportFiles) {
    out += ' ';
    appendEscaped(out, name);
  }
  out += ".</p>\n</footer>\n";
}

}  // namespace

std::string fixedText(float x, int decimals) {
  // Takes in NaN and both infinities, so an undefined figure reads as a dash in a cell or a
  // sentence. appendFixed sends these here, together with sizes from 1e15 on, and handles the
  // others itself, so a change of these limits has to be made in both.
  if (!std::isfinite(x)) return "-";
  // Beyond 15 integer digits the plain form with its exponent reads better.
  if (std::fabs(x) >= 1e15f) return trimmed(plainNumberText(x));
  return fixedForm(x, decimals);
}

void appendFixed(MarkupText& out, float x, int decimals) {
  // fixedText without its std::string: a page holds hundreds of numbers,
  // and nearly all of them take fixedForm's digits as they are made.
  if (std::isfinite(x) && std::fabs(x) < 1e15f)
    out += fixedChars(x, decimals).view();
  else
    out += fixedText(x, decimals);
}

// The same page for a caller that wants a string; writeResultsFiles appends to a buffer of its own
// instead.
std::string resultsHtmlText(const RunResults& r) {
  MarkupText page(kResultsHtmlRoom);
  appendResultsHtml(page, r);
  return page.take();
}

void appendResultsHtml(MarkupText& page, const RunResults& r) {
  // Worked out once before any section, so that the data, the response tables, the plots and the
  // settings show the same quantity with the same precision.
  const int decimals = unitDecimals(r);
  // The markup is meant to be well formed as XML too: keep empty elements closed with a slash, and
  // write special characters as numbered references, because XML itself knows just five named
  // ones.
  page +=
      "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" "
      "lang=\"en\" xml:lang=\"en\">\n<head>\n<meta charset=\"UTF-8\"/>\n"
      "<meta name=\"viewport\" content=\"width=device-width\"/>\n"
      "<meta name=\"generator\" content=\"l9static ";
  appendEscaped(page, r.programVersion);
  page += "\"/>\n<title>";
  esc(page, r.plan.experimentTitle);
  page += " - l9static results</title>\n<style>\n";
  page += kPageStyle;
  page += "</style>\n</head>\n<body>\n";
  // Comes before the main part, so a stop or the data file's warnings are read ahead of the
  // figures they affect.
  titleBlock(r, page);
  page += "<main>\n";
  // The factors and the layout side by side where the width allows.
  page += "<div class=\"side\">\n";
  factorsSection(r, page);
  layoutSection(r, page);
  page += "</div>\n";
  // From here on the order follows the analysis, from observations to settings, confirmation and
  // loss. The sections do not depend on each other's output, but each must leave its tags closed
  // for the next.
  dataSection(r, decimals, page);
  responseSections(r, decimals, page);
  varianceSection(r, page);
  optimumSection(r, page);
  settingsSection(r, decimals, page);
  appendConfirmationSection(r, decimals, page);
  appendLossSection(r, page);
  page += "</main>\n";
  footer(r, page);
  page += "</body>\n</html>\n";
}
