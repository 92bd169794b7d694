#include "analysis/pooling.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "run/run_stopped.h"
#include "report/console_channel.h"
#include "report/number_forms.h"
#include "report/report_files.h"

namespace {

const char kTable49Rule[] =
    "    |------------------------------------------------------------------"
    "-----------|";

// Pooling compares the whole-number main effect with the real bound, so
// that with four factors 7 per cent is pooled and 8 per cent is not.
bool isPoolingCandidate(int16_t PCTEFFECT, int n) {
  const float percent = static_cast<float>(PCTEFFECT);
  return percent < 30.0f / static_cast<float>(n) || percent < 5.0f;
}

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
  channel.writeText(formatRatio8(anova.POOLERRSQ));
  channel.tabTo(50);
  channel.writeText("MEAN (POOLED) SQ ERR =");
  channel.writeText(formatRatio8(anova.MEANSQERR));
  channel.endLine();
}

void writeUnpooledErrorLine(ReportChannel& channel, const AnovaResult& anova) {
  channel.writeText(" DEG-FREE FOR ERROR =");
  channel.writeNumber(anova.DOFERR);
  channel.writeText(" UNPOOLED ERRSQ =");
  channel.writeText(formatRatio8(anova.POOLERRSQ));
  channel.writeText("   MEAN (UNPOOLED) SQ ERR =");
  channel.writeText(formatRatio8(anova.MEANSQERR));
  channel.endLine();
}

// F values exist only with error degrees of freedom; they use the final
// MEANSQERR.
void formFValues(const ExperimentPlan& plan, AnovaResult& anova) {
  if (anova.DOFERR <= 0) return;
  if (anova.MEANSQERR == 0)
    stopRun({" F VALUES ARE UNDEFINED: MEANSQERR = 0 (DIVISION BY ZERO)",
             " (THE ERROR SUM OF SQUARES IS 0)"});
  for (int f = 1; f <= plan.controlFactorCount; ++f) {
    const float F = std::nearbyint(anova.MEANSQ[f] / anova.MEANSQERR);
    if (!(F >= -32768.0f && F <= 32767.0f))
      stopRun(
          {" F VALUE OF FACTOR " + plan.factors[f].letter + " IS UNDEFINED:",
           " MEANSQ / MEANSQERR DOES NOT FIT A 16-BIT INTEGER"});
    anova.FRATIO[f] = static_cast<int16_t>(F);
  }
}

}  // namespace

void writeTable49Header(const MeasuredData& data, ReportChannel& file9) {
  file9.writeLine(" ");
  file9.writeLine(
      " .                     TABLE 4.9 SUMMARY OF FACTOR EFFECTS      "
      "                  ");
  file9.writeLine(kTable49Rule);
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

void poolError(const ExperimentPlan& plan, FactorEffects& effects,
               AnovaResult& anova, ConsoleChannel& screen,
               ReportFiles& reports) {
  const int n = plan.controlFactorCount;
  ReportChannel& file8 = reports.file(8);
  anova.POOLERRSQ = std::fabs(anova.ERRSQ);
  anova.NUNPOOLED = static_cast<int16_t>(n);
  anova.POOLDONE = false;

  for (int f = 1; f <= n; ++f) {
    if (!isPoolingCandidate(anova.PCTEFFECT[f], n)) continue;
    screen.pause(2);
    anova.POOLED[f] = true;
    anova.POOLDONE = true;
    --anova.NUNPOOLED;
    for (int l = 0; l <= 3; ++l) effects.MEANFACT[f][l] = anova.OVMEAN;
    writePooledNote(screen, plan.factors[f], anova.PCTEFFECT[f]);
    writePooledNote(file8, plan.factors[f], anova.PCTEFFECT[f]);
    anova.DOFERR = static_cast<int16_t>(
        std::nearbyint(static_cast<float>(anova.DOFERR) + effects.DOF[f]));
    anova.POOLERRSQ += anova.SUMSQ[f];
    anova.OPTLEVEL[f] = 0;
  }

  if (anova.DOFERR <= 0)
    anova.MEANSQERR = std::fabs(anova.ERRSQ);
  else
    anova.MEANSQERR = anova.POOLERRSQ / anova.DOFERR;
  for (int f = 1; f <= n; ++f)
    anova.SEMEAN[f] = std::sqrt(anova.MEANSQERR / effects.NREP[f]);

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
  file8.endLine();

  formFValues(plan, anova);
}

void selectOptimum(const ExperimentPlan& plan, const FactorEffects& effects,
                   AnovaResult& anova) {
  for (int f = 1; f <= plan.controlFactorCount; ++f) {
    float best = -10000;
    for (int l = 0; l <= 3; ++l) anova.STARMARK[f][l] = " ";
    for (int l = 1; l <= plan.factors[f].levelCount; ++l) {
      // Strictly greater: among equal averages the lowest level wins.
      if (effects.MEANFACT[f][l] > best) {
        best = effects.MEANFACT[f][l];
        if (!anova.POOLED[f]) anova.OPTLEVEL[f] = static_cast<int16_t>(l);
      }
    }
    if (!anova.POOLED[f]) anova.STARMARK[f][anova.OPTLEVEL[f]] = "*";
  }
}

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
      file9.writeText(formatRatio8(M[f][l]));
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
    const bool pooledWithError = anova.DOFERR > 0 && anova.POOLED[f];
    if (pooledWithError) {
      file9.tabTo(40);
      file9.writeText("POOLED");
    }
    averageCell(2);
    file9.tabTo(62);
    file9.writeText(formatRatio8(anova.MEANSQ[f]));
    file9.tabTo(72);
    file9.writeNumber(anova.PCTEFFECT[f]);
    file9.writeText("%");
    file9.tabTo(78);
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
