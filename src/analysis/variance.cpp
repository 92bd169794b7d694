#include "analysis/variance.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "run/run_stopped.h"
#include "report/console_channel.h"
#include "report/number_forms.h"
#include "report/report_files.h"

namespace {

constexpr int kExperiments = 9;
// The verdict bounds are the single-precision values of 0.1 and 0.25.
constexpr float kExcellentBound = 0.1f;
constexpr float kPoorBound = 0.25f;

const std::string kFailureLead = " ANOVA ERROR IS very very high ";
const std::string kFailureTail = "% INDICATING failure OF ADDITIVITY";
const std::string kInteractingLine =
    " SOME FACTORS ARE INTERACTING strongly  OR SOME IMPORTANT FACTOR IS not "
    "included";
const std::string kAbortedLine =
    " program is going to be aborted as error is TOO HIGH";

const char kTable46Rule[] =
    "|----------------------------------------------------------------------"
    "------|";

// A real value that becomes a whole number is rounded to the nearest one, a
// half going to the even neighbour; false when the result would not fit a
// 16-bit integer (or the value is not finite).
bool roundToInt16(float x, int16_t& result) {
  if (!std::isfinite(x)) return false;
  const float whole = std::nearbyint(x);
  if (whole < -32768.0f || whole > 32767.0f) return false;
  result = static_cast<int16_t>(whole);
  return true;
}

// The line of the sums of squares, on the console and under Table 4.6.
void writeSumsLine(ReportChannel& channel, const AnovaResult& anova) {
  channel.writeText(" ERRSQ =");
  channel.writeNumber(std::fabs(anova.ERRSQ));
  channel.writeText(" TOTSUMSQ =");
  channel.writeNumber(anova.TOTSUMSQ);
  channel.writeText(" TOTFACTSQ =");
  channel.writeNumber(anova.TOTFACTSQ);
  channel.endLine();
}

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

}  // namespace

// A huge ratio gives a huge percentage in the plain form, never a wrapped
// integer.
float verdictPercent(float ERRRATIO) {
  const float thousandfold = ERRRATIO * 1000.0f;
  return std::floor(thousandfold) / 10.0f;
}

Additivity additivityOf(float ERRRATIO) {
  if (ERRRATIO <= kExcellentBound) return Additivity::kExcellent;
  if (ERRRATIO <= kPoorBound) return Additivity::kPoor;
  return Additivity::kFailure;
}

void writeTable46Header(const MeasuredData& data, ReportChannel& file6) {
  file6.writeLine(" ");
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

AnovaResult analyseVariance(const ExperimentPlan& plan,
                            const SnRatios& SNTCVALUE, FactorEffects& effects,
                            ConsoleChannel& screen, ReportFiles& reports) {
  AnovaResult anova;
  analyseVariance(plan, SNTCVALUE, effects, screen, reports, anova);
  return anova;
}

void analyseVariance(const ExperimentPlan& plan, const SnRatios& SNTCVALUE,
                     FactorEffects& effects, ConsoleChannel& screen,
                     ReportFiles& reports, AnovaResult& anova) {
  anova = AnovaResult{};
  auto& M = effects.MEANFACT;
  const int n = plan.controlFactorCount;
  auto L = [&](int f) { return static_cast<int>(plan.factors[f].levelCount); };
  ReportChannel& file7 = reports.file(7);

  // The largest and smallest level average, for the work sheet.
  anova.MAXFACT = -1e12f;
  anova.MINFACT = 1e12f;
  for (int f = 1; f <= n; ++f) {
    for (int l = 1; l <= L(f); ++l) {
      if (M[f][l] > anova.MAXFACT) anova.MAXFACT = M[f][l];
      if (M[f][l] < anova.MINFACT) anova.MINFACT = M[f][l];
    }
  }
  auto writeMaxMin = [&](ReportChannel& channel) {
    channel.writeText("  MAXFACT =");
    channel.writeNumber(anova.MAXFACT);
    channel.writeText("   MINFACT =");
    channel.writeNumber(anova.MINFACT);
    channel.endLine();
  };
  file7.endLine();
  writeMaxMin(file7);
  file7.endLine();
  writeMaxMin(screen);
  file7.writeLine(" ");
  screen.writeLine(" ");

  // The overall average: a two-level factor adds two terms, and the merged
  // average of a factor with dummy levels counts at both of its levels.
  // Factor and level go out in the printed form of real numbers, so that
  // each stands between blanks: " MEANFACT( 1 , 2 )=".
  auto writeAverage = [&](ReportChannel& channel, int f, int l) {
    channel.writeText(" MEANFACT(");
    channel.writeNumber(static_cast<float>(f));
    channel.writeText(",");
    channel.writeNumber(static_cast<float>(l));
    channel.writeText(")=");
    channel.writeNumber(M[f][l]);
    channel.endLine();
  };
  float sum = 0;
  float count = 0;
  for (int f = 1; f <= n; ++f) {
    for (int l = 1; l <= L(f); ++l) {
      sum += M[f][l];
      count += 1;
      writeAverage(screen, f, l);
      writeAverage(file7, f, l);
    }
  }
  anova.OVMEAN = sum / count;
  auto writeOverall = [&](ReportChannel& channel) {
    channel.writeLine(" ");
    channel.writeText(" OVERALL AVERAGE = ");
    channel.writeNumber(anova.OVMEAN);
    channel.endLine();
  };
  writeOverall(screen);
  writeOverall(file7);

  // Level 0, and every slot without a control factor, stand for no effect.
  for (int f = 1; f <= 4; ++f) {
    M[f][0] = anova.OVMEAN;
    if (f > n)
      for (int l = 1; l <= 3; ++l) M[f][l] = anova.OVMEAN;
  }

  // The total sum of squares about OVMEAN itself. The shortcut of the sum of
  // squares minus 9 OVMEAN squared holds only for the exact mean of the
  // nine ratios; OVMEAN is the mean of cut averages and sits a little
  // below it, which the shortcut multiplies into a large error term.
  anova.TOTSUMSQ = 0;
  for (int k = 1; k <= kExperiments; ++k) {
    const float d = SNTCVALUE[k] - anova.OVMEAN;
    anova.TOTSUMSQ += d * d;
  }

  anova.TOTFACTSQ = 0;
  anova.DOFUSED = 1;
  for (int f = 1; f <= n; ++f) {
    float SUMSQ = 0;
    for (int l = 1; l <= L(f); ++l) {
      const float d = M[f][l] - anova.OVMEAN;
      SUMSQ += effects.NREP[f] * (d * d);
    }
    anova.SUMSQ[f] = SUMSQ;
    anova.MEANSQ[f] = SUMSQ / effects.DOF[f];
    anova.TOTFACTSQ += SUMSQ;
    anova.DOFUSED = static_cast<int16_t>(
        std::nearbyint(static_cast<float>(anova.DOFUSED) + effects.DOF[f]));
  }
  // Level averages that are all equal within every factor leave the
  // factors no effect at all; OVMEAN, their mean in single precision, may
  // still differ from them in the last bit, and that residue must not pass
  // for an effect (an error ratio of 10^8 % would follow).
  bool flat = true;
  for (int f = 1; f <= n; ++f)
    for (int l = 2; l <= L(f); ++l)
      if (M[f][l] != M[f][1]) flat = false;
  if (flat) {
    for (int f = 1; f <= n; ++f) {
      anova.SUMSQ[f] = 0;
      anova.MEANSQ[f] = 0;
    }
    anova.TOTFACTSQ = 0;
  }
  anova.DOFERR = static_cast<int16_t>(kExperiments - anova.DOFUSED);
  anova.ERRSQ = anova.TOTSUMSQ - anova.TOTFACTSQ;

  // The error mean square and the ratio that decides the verdict.
  if (anova.TOTFACTSQ == 0)
    stopRun({" ANALYSIS OF VARIANCE IS UNDEFINED: TOTFACTSQ = 0",
             " (ALL FACTOR-LEVEL AVERAGES ARE EQUAL: DIVISION BY ZERO)"});
  anova.MEANSQERR = std::fabs(anova.ERRSQ);
  if (anova.DOFERR > 0) anova.MEANSQERR = std::fabs(anova.ERRSQ) / anova.DOFERR;
  anova.ERRRATIO = anova.MEANSQERR / anova.TOTFACTSQ;
  const float percent = verdictPercent(anova.ERRRATIO);
  if (!std::isfinite(anova.TOTSUMSQ) || !std::isfinite(anova.TOTFACTSQ) ||
      !std::isfinite(percent))
    stopRun({" ANALYSIS OF VARIANCE IS UNDEFINED:",
             " THE ERROR RATIO MEANSQERR / TOTFACTSQ IS NOT A FINITE NUMBER"});

  writeSumsLine(screen, anova);
  screen.writeText(" DEGREES OF FREEDOM USED BY THE EXPT =");
  screen.writeNumber(anova.DOFUSED);
  screen.writeText(" DEGREES OF FREEDOM FOR ERROR =");
  screen.writeNumber(anova.DOFERR);
  screen.endLine();
  if (anova.DOFERR > 0) {
    screen.writeText(" MEANSQERR (PER DEGREE OF FREEDOM) =");
    screen.writeNumber(anova.MEANSQERR);
    screen.endLine();
  }

  // The additivity verdict, on the console only.
  writeFrame(screen);
  const Additivity verdict = additivityOf(anova.ERRRATIO);
  if (verdict == Additivity::kExcellent) {
    writeVerdict(screen, " ANOVA ERROR IS very low ", percent,
                 "% INDICATING excellent ADDITIVITY");
  } else if (verdict == Additivity::kPoor) {
    writeVerdict(screen, " ANOVA ERROR IS rather high ", percent,
                 "% INDICATING poor ADDITIVITY");
  } else {
    writeVerdict(screen, kFailureLead, percent, kFailureTail);
    screen.writeLine(kInteractingLine);
    writeFrame(screen);
    screen.writeLine(kAbortedLine);
    screen.writeLine(" TYPE <CR> OR <ENTER> ");
    screen.waitForKey();
    stopRunAfterShowing(
        {kFailureLead + printedNumberText(percent) + kFailureTail,
         kInteractingLine, kAbortedLine});
  }
  writeFrame(screen);
  screen.writeLine(" TYPE <SPACEBAR> TO PROCEED");
  screen.waitForKey();

  // Main effects in percent of the total sum of squares.
  if (anova.TOTSUMSQ == 0)
    stopRun({" MAIN EFFECTS ARE UNDEFINED: TOTSUMSQ = 0 (DIVISION BY ZERO)"});
  for (int f = 1; f <= n; ++f) {
    if (!roundToInt16(anova.SUMSQ[f] * 100.0f / anova.TOTSUMSQ,
                      anova.PCTEFFECT[f]))
      stopRun({" MAIN EFFECT OF FACTOR " + plan.factors[f].letter +
                   " IS UNDEFINED:",
               " SUMSQ x 100 / TOTSUMSQ DOES NOT FIT A PERCENTAGE"});
  }
}

void writeTable46Body(const ExperimentPlan& plan, const FactorEffects& effects,
                      const AnovaResult& anova, ReportChannel& file6) {
  const auto& M = effects.MEANFACT;
  for (int f = 1; f <= plan.controlFactorCount; ++f) {
    const ControlFactor& factor = plan.factors[f];
    file6.writeText("|  " + factor.letter + "." + factor.name);
    file6.tabTo(20);
    file6.writeText(formatRatio8(M[f][1]));
    file6.tabTo(28);
    file6.writeText(formatRatio8(M[f][2]));
    file6.tabTo(36);
    file6.writeText(formatRatio8(M[f][3]));
    file6.tabTo(46);
    file6.writeNumber(effects.DOF[f]);
    file6.tabTo(52);
    file6.writeText(formatRatio8(anova.SUMSQ[f]));
    file6.tabTo(60);
    file6.writeText(formatRatio8(anova.MEANSQ[f]));
    file6.tabTo(68);
    file6.writeNumber(anova.PCTEFFECT[f]);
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
  if (anova.DOFERR > 0) {
    file6.writeText(" DEG-FREE FOR ERROR =");
    file6.writeNumber(anova.DOFERR);
    file6.writeText(anova.POOLDONE ? " POOLED ERRSQ =" : " UNPOOLED ERRSQ =");
    file6.writeText(formatRatio8(anova.POOLERRSQ));
    file6.tabTo(50);
    file6.writeText(anova.POOLDONE ? "MEAN (POOLED) SQ ERR ="
                                   : "MEAN (UNPOOLED) SQ ERR =");
    file6.writeText(formatRatio8(anova.MEANSQERR));
    file6.endLine();
  }
  file6.endLine();
  file6.endLine();
}
