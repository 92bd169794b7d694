/*
 * Presents the analysis of variance in two places: a running work sheet on the console and in file
 * 7, and Table 4.6 in file 6. The work sheet takes its values from the VariancePhase and ends with
 * a verdict whose prompt matches the wait that follows. Table 4.6 is written in two calls, the
 * head first and the body once pooling has settled the F ratios and the error terms. All figures
 * arrive computed; the code here only chooses which of them to show, mainly by the stop state and
 * the error's degrees of freedom.
 */
#include "tables/analysis_variance.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "report/console_channel.h"
#include "run/number_forms.h"

namespace {

// The rule is 78 columns wide, which is why writeTable46Body puts the closing bar of each row in
// column 78.
const char kTable46Rule[] =
    "|----------------------------------------------------------------------"
    "------|";

// The line of the sums of squares, on the console and under Table 4.6.
void writeSumsLine(ReportChannel& channel, const AnovaResult& anova) {
  channel.writeText(" ERRSQ =");
  // The magnitude is printed, so a negative ERRSQ appears without its minus sign.
  channel.writeNumber(std::fabs(anova.ERRSQ));
  channel.writeText(" TOTSUMSQ =");
  channel.writeNumber(anova.TOTSUMSQ);
  channel.writeText(" TOTFACTSQ =");
  channel.writeNumber(anova.TOTFACTSQ);
  channel.endLine();
}

// The plus signs stand between two blank lines, so a verdict enclosed by two calls is set off from
// the text around it.
void writeFrame(ConsoleChannel& screen) {
  screen.endLine();
  screen.writeLine(" +++++++");
  screen.endLine();
}

void writeVerdict(ConsoleChannel& screen, const std::string& lead,
                  float percent, const std::string& tail) {
  screen.writeText(lead);
  screen.writeNumber(percent);
  screen.writeText(tail);
  screen.endLine();
}

void writeMaxMin(ReportChannel& channel, const AnovaResult& anova) {
  channel.writeText("  MAXFACT =");
  channel.writeNumber(anova.MAXFACT);
  channel.writeText("   MINFACT =");
  channel.writeNumber(anova.MINFACT);
  channel.endLine();
}

// Factor and level go out in the printed form of real numbers, so that
// each stands between blanks: " MEANFACT( 1 , 2 )=".
void writeAverage(ReportChannel& channel, const FactorEffects& effects, int f,
                  int l) {
  channel.writeText(" MEANFACT(");
  channel.writeNumber(static_cast<float>(f));
  channel.writeText(",");
  channel.writeNumber(static_cast<float>(l));
  channel.writeText(")=");
  channel.writeNumber(effects.MEANFACT[f][l]);
  channel.endLine();
}

void writeOverall(ReportChannel& channel, const AnovaResult& anova) {
  channel.writeLine(" ");
  channel.writeText(" OVERALL AVERAGE = ");
  channel.writeNumber(anova.OVMEAN);
  channel.endLine();
}

// The verdict on the console, with the prompt of the wait after it.
void writeVerdictLines(const VariancePhase& phase, ConsoleChannel& screen) {
  writeFrame(screen);
  if (phase.verdict == Additivity::kExcellent) {
    writeVerdict(screen, " ANOVA ERROR IS very low ", phase.percent,
                 "% INDICATING excellent ADDITIVITY");
  } else if (phase.verdict == Additivity::kPoor) {
    writeVerdict(screen, " ANOVA ERROR IS rather high ", phase.percent,
                 "% INDICATING poor ADDITIVITY");
  } else {
    // Any verdict other than excellent or poor ends up here. This branch returns early because its
    // prompt asks for the Enter key, while the two accepted verdicts share the space bar prompt at
    // the end.
    writeVerdict(screen, kFailureLead, phase.percent, kFailureTail);
    screen.writeLine(kInteractingLine);
    writeFrame(screen);
    screen.writeLine(kAbortedLine);
    screen.writeLine(" TYPE <CR> OR <ENTER> ");
    return;
  }
  writeFrame(screen);
  screen.writeLine(" TYPE <SPACEBAR> TO PROCEED");
}

}  // namespace

void writeTable46Header(const MeasuredData& data, ReportChannel& file6) {
  file6.writeLine(" ");
  // The name is inserted between fixed texts, so the length of this title varies with it; the
  // heading lines below are fixed.
  file6.writeLine(".                  TABLE 4.6 ANALYSIS OF  " + data.QCNAME +
                  "  DATA                       ");
  file6.writeLine(kTable46Rule);
  file6.writeLine(
      "|                        Average n by                          "
      "              |");
  file6.writeLine(
      "|                        Factor Level     Degrees   Sum        "
      "     Main-    |");
  file6.writeLine(
      "|                           (dB)            of       of     Mea"
      "n   Effect    |");
  file6.writeLine(
      "|   Factor            1       2       3   Freedom  Squares  Squ"
      "are   %     F |");
  file6.writeLine(kTable46Rule);
}

void writeVarianceWorkSheet(const ExperimentPlan& plan,
                            const VariancePhase& phase, ConsoleChannel& screen,
                            ReportChannel& file7) {
  const AnovaResult& anova = phase.anova;
  file7.endLine();
  // The extremes and averages go to both channels in step, while everything after the overall
  // average goes to the console alone.
  writeMaxMin(file7, anova);
  file7.endLine();
  writeMaxMin(screen, anova);
  file7.writeLine(" ");
  screen.writeLine(" ");

  for (int f = 1; f <= plan.controlFactorCount; ++f) {
    // The loop stops at the factor's own level count, so a two-level factor gets two lines here,
    // although its row in Table 4.6 has three level cells.
    for (int l = 1; l <= plan.factors[f].levelCount; ++l) {
      writeAverage(screen, phase.effects, f, l);
      writeAverage(file7, phase.effects, f, l);
    }
  }
  writeOverall(screen, anova);
  writeOverall(file7, anova);
  // A failed additivity check is itself one of the verdicts, so it must pass this test to have its
  // percentage and abort message shown. Any other stop came before the verdict, and the output
  // ends with the averages.
  if (phase.stop && phase.stoppedBy != VarianceCheck::kAdditivityFailure)
    return;

  writeSumsLine(screen, anova);
  screen.writeText(" DEGREES OF FREEDOM USED BY THE EXPT =");
  screen.writeNumber(anova.DOFUSED);
  screen.writeText(" DEGREES OF FREEDOM FOR ERROR =");
  screen.writeNumber(anova.DOFERR);
  screen.endLine();
  // The mean square is the error divided by its degrees of freedom, so with none left there is no
  // value to show.
  if (anova.DOFERR > 0) {
    screen.writeText(" MEANSQERR (PER DEGREE OF FREEDOM) =");
    screen.writeNumber(anova.MEANSQERR);
    screen.endLine();
  }
  // This must stay the last output, since it ends with the prompt for the key the run then waits
  // for.
  writeVerdictLines(phase, screen);
}

void writeTable46Body(const ExperimentPlan& plan, const FactorEffects& effects,
                      const AnovaResult& anova, ReportChannel& file6) {
  const auto& M = effects.MEANFACT;
  for (int f = 1; f <= plan.controlFactorCount; ++f) {
    const ControlFactor& factor = plan.factors[f];
    file6.writeText("|  " + factor.letter + "." + factor.name);
    // The level cells start in columns 20, 28 and 36, eight apart, which just holds an
    // eight-character ratio: a full cell from 20 ends in 27. The sums and mean squares at 52 and
    // 60 are spaced the same way.
    file6.tabTo(20);
    file6.writeText(formatRatio8Chars(M[f][1]).view());
    file6.tabTo(28);
    file6.writeText(formatRatio8Chars(M[f][2]).view());
    file6.tabTo(36);
    file6.writeText(formatRatio8Chars(M[f][3]).view());
    file6.tabTo(46);
    file6.writeNumber(effects.DOF[f]);
    file6.tabTo(52);
    file6.writeText(formatRatio8Chars(anova.SUMSQ[f]).view());
    file6.tabTo(60);
    file6.writeText(formatRatio8Chars(anova.MEANSQ[f]).view());
    file6.tabTo(68);
    file6.writeNumber(anova.PCTEFFECT[f]);
    // An F ratio compares a factor with the error, so without error degrees of freedom both the
    // ratio and the pooling mark stay blank, while the row still gets its closing bar.
    if (anova.DOFERR > 0) {
      file6.tabTo(72);
      file6.writeNumber(anova.FRATIO[f]);
      if (anova.POOLED[f]) {
        file6.tabTo(75);
        file6.writeText("@");
      }
    }
    file6.tabTo(78);
    file6.writeLine("|");
    file6.writeLine(kTable46Rule);
  }

  file6.endLine();
  file6.writeText(" OVMEAN =");
  file6.writeNumber(anova.OVMEAN);
  file6.endLine();
  writeSumsLine(file6, anova);
  file6.endLine();
  // The same two fields serve both cases, and POOLDONE changes only the wording. Without degrees
  // of freedom for error the whole line is left out.
  if (anova.DOFERR > 0) {
    file6.writeText(" DEG-FREE FOR ERROR =");
    file6.writeNumber(anova.DOFERR);
    file6.writeText(anova.POOLDONE ? " POOLED ERRSQ =" : " UNPOOLED ERRSQ =");
    file6.writeText(formatRatio8Chars(anova.POOLERRSQ).view());
    file6.tabTo(50);
    file6.writeText(anova.POOLDONE ? "MEAN (POOLED) SQ ERR ="
                                   : "MEAN (UNPOOLED) SQ ERR =");
    file6.writeText(formatRatio8Chars(anova.MEANSQERR).view());
    file6.endLine();
  }
  file6.endLine();
  file6.endLine();
}
