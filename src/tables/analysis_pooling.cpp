/*
 * Prints the outcome of an analysis of variance that has already been worked out; apart from
 * number formatting, nothing is computed here. The pooling notes go to both the console and report
 * file 8, while Table 4.9 goes to the channel the caller passes. The table comes in two parts, so
 * the header must be written before the body on the same channel, and the body draws the closing
 * rule. Factors and levels are counted from 1 throughout.
 */
#include "tables/analysis_pooling.h"

#include <cstdint>
#include <string>

#include "report/console_channel.h"
#include "report/report_files.h"
#include "run/number_forms.h"

namespace {

const char kTable49Rule[] =
    "    |------------------------------------------------------------------"
    "-----------|";

// Takes the general channel type, so the console and file 8 get the same wording from one place.
void writePooledNote(ReportChannel& channel, const ControlFactor& factor,
                     int16_t PCTEFFECT) {
  channel.writeText(" FACTOR " + factor.letter + "-" + factor.name);
  channel.tabTo(30);
  channel.writeNumber(PCTEFFECT);
  channel.writeText("%  IS TAKEN AS POOLED ERROR");
  channel.endLine();
}

void writePooledErrorLine(ReportChannel& channel, const AnovaResult& anova) {
  channel.writeText(" DEG-FREE FOR ERROR =");
  channel.writeNumber(anova.DOFERR);
  channel.writeText(" POOLED ERRSQ =");
  channel.writeText(formatRatio8Chars(anova.POOLERRSQ).view());
  channel.tabTo(50);
  channel.writeText("MEAN (POOLED) SQ ERR =");
  channel.writeText(formatRatio8Chars(anova.MEANSQERR).view());
  channel.endLine();
}

// Prints the same two fields as the pooled line, POOLERRSQ and MEANSQERR; only the labels and the
// spacing differ, with fixed blanks instead of a tab stop.
void writeUnpooledErrorLine(ReportChannel& channel, const AnovaResult& anova) {
  channel.writeText(" DEG-FREE FOR ERROR =");
  channel.writeNumber(anova.DOFERR);
  channel.writeText(" UNPOOLED ERRSQ =");
  channel.writeText(formatRatio8Chars(anova.POOLERRSQ).view());
  channel.writeText("   MEAN (UNPOOLED) SQ ERR =");
  channel.writeText(formatRatio8Chars(anova.MEANSQERR).view());
  channel.endLine();
}

}  // namespace

void writeTable49Header(const MeasuredData& data, ReportChannel& file9) {
  file9.writeLine(" ");
  file9.writeLine(
      " .                     TABLE 4.9 SUMMARY OF FACTOR EFFECTS      "
      "                  ");
  file9.writeLine(kTable49Rule);
  // QCNAME goes in without padding or cutting, so its length decides where the closing bar of this
  // row falls.
  file9.writeLine(
      "    |                                                       " +
      data.QCNAME + "          |");
  file9.writeLine(
      "    |                                                          "
      "                   |");
  file9.writeLine(
      "    |                                 POOLING          n      M"
      "ean     Main       |");
  file9.writeLine(
      "    |        Factor      Level        OF ERROR       (dB)    Sq"
      "uares  Effect%  F  |");
  file9.writeLine(kTable49Rule);
}

void writePooledFactorNote(const ExperimentPlan& plan,
                           const PoolingPhase& phase, int16_t f,
                           ConsoleChannel& screen, ReportFiles& reports) {
  // The pause comes before the note, so three pooled factors hold the console for 6 seconds in
  // all.
  screen.pause(2);
  writePooledNote(screen, plan.factors[f], phase.anova.PCTEFFECT[f]);
  writePooledNote(reports.file(8), plan.factors[f], phase.anova.PCTEFFECT[f]);
}

void writePooledErrorNote(const PoolingPhase& phase, ConsoleChannel& screen,
                          ReportFiles& reports) {
  const AnovaResult& anova = phase.anova;
  ReportChannel& file8 = reports.file(8);
  // The order of the tests matters: POOLDONE wins whatever DOFERR is, and the zero-freedom message
  // appears only when nothing was pooled. The last case therefore has error freedom of its own,
  // and its figures are printed as unpooled.
  if (anova.POOLDONE) {
    writePooledErrorLine(screen, anova);
    writePooledErrorLine(file8, anova);
  } else if (anova.DOFERR <= 0) {
    // The console and file texts differ by one blank.
    screen.writeLine(" NO POOLING OF ERRORS ??????   DEG-FREE FOR ERR = 0");
    file8.writeLine(" NO POOLING OF ERRORS ??????    DEG-FREE FOR ERR = 0");
  } else {
    screen.writeLine(
        " POOLING OF ERRORS IS     N O T     RECOMMENDED !!!!!!  ");
    file8.writeLine(
        " POOLING OF ERRORS IS      N O T     RECOMMENDED !!!!!!  ");
    writeUnpooledErrorLine(screen, anova);
    writeUnpooledErrorLine(file8, anova);
  }
  // Ends the note with an extra line end in file 8 only; the console gets none.
  file8.endLine();
}

void writePoolingNotes(const ExperimentPlan& plan, const PoolingPhase& phase,
                       ConsoleChannel& screen, ReportFiles& reports) {
  // Factor notes come first, in the order of pooledFactors, then the error summary; with an empty
  // list only the summary is written.
  for (int16_t f : phase.pooledFactors)
    writePooledFactorNote(plan, phase, f, screen, reports);
  writePooledErrorNote(phase, screen, reports);
}

// Each factor takes three lines, one per level, and the middle one also carries the figures that
// belong to the whole factor. Cells must be written from left to right, since the tab columns rise
// along the line: 25, 40, 53, 62, 72, 78, 83.
void writeTable49Body(const ExperimentPlan& plan, const FactorEffects& effects,
                      const AnovaResult& anova, ReportChannel& file9) {
  const auto& M = effects.MEANFACT;
  for (int f = 1; f <= plan.controlFactorCount; ++f) {
    const ControlFactor& factor = plan.factors[f];
    auto levelCells = [&](int l) {
      file9.tabTo(25);
      file9.writeText(anova.STARMARK[f][l] + factor.levelNames[l]);
    };
    auto averageCell = [&](int l) {
      file9.tabTo(53);
      file9.writeText(formatRatio8Chars(M[f][l]).view());
    };
    auto lineEnd = [&]() {
      file9.tabTo(83);
      file9.writeLine("|");
    };

    file9.writeText("    |  " + factor.letter + "." + factor.name);
    levelCells(1);
    averageCell(1);
    lineEnd();

    file9.writeText("    |  ");
    levelCells(2);
    // The POOLED flag counts only when the error has degrees of freedom. With DOFERR = 2 a flagged
    // factor shows "POOLED" here and "-" under F; with DOFERR = 0 it shows neither.
    const bool pooledWithError = anova.DOFERR > 0 && anova.POOLED[f];
    if (pooledWithError) {
      file9.tabTo(40);
      file9.writeText("POOLED");
    }
    averageCell(2);
    file9.tabTo(62);
    file9.writeText(formatRatio8Chars(anova.MEANSQ[f]).view());
    file9.tabTo(72);
    file9.writeNumber(anova.PCTEFFECT[f]);
    file9.writeText("%");
    file9.tabTo(78);
    // FRATIO is printed only for a factor kept out of the error while DOFERR is above zero;
    // otherwise the cell holds blanks or a dash.
    if (anova.DOFERR <= 0)
      file9.writeText("  ");
    else if (pooledWithError)
      file9.writeText("-");
    else
      file9.writeNumber(anova.FRATIO[f]);
    lineEnd();

    file9.writeText("    |  ");
    levelCells(3);
    averageCell(3);
    lineEnd();
  }
  file9.writeLine(kTable49Rule);
  file9.writeLine(" ");
}
