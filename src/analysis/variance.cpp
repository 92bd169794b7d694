#include "analysis/variance.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "run/number_forms.h"
#include "run/sizes.h"

const char kFailureLead[] = " ANOVA ERROR IS very very high ";
const char kFailureTail[] = "% INDICATING failure OF ADDITIVITY";
const char kInteractingLine[] =
    " SOME FACTORS ARE INTERACTING strongly  OR SOME IMPORTANT FACTOR IS not "
    "included";
const char kAbortedLine[] =
    " program is going to be aborted as error is TOO HIGH";

namespace {

// The verdict bounds are the single-precision values of 0.1 and 0.25.
constexpr float kExcellentBound = 0.1f;
constexpr float kPoorBound = 0.25f;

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

RunStopped checkStop(std::vector<std::string> lines) {
  return RunStopped{kExitStopped, std::move(lines), "", {}};
}

// The largest and smallest level average, for the work sheet, and the
// overall average: a two-level factor adds two terms, and the merged
// average of a factor with dummy levels counts at both of its levels.
void averageLevels(const ExperimentPlan& plan, const FactorEffects& effects,
                   AnovaResult& anova) {
  const auto& M = effects.MEANFACT;
  anova.MAXFACT = -1e12f;
  anova.MINFACT = 1e12f;
  float sum = 0;
  float count = 0;
  for (int f = 1; f <= plan.controlFactorCount; ++f) {
    for (int l = 1; l <= plan.factors[f].levelCount; ++l) {
      if (M[f][l] > anova.MAXFACT) anova.MAXFACT = M[f][l];
      if (M[f][l] < anova.MINFACT) anova.MINFACT = M[f][l];
    }
  }
  for (int f = 1; f <= plan.controlFactorCount; ++f) {
    for (int l = 1; l <= plan.factors[f].levelCount; ++l) {
      sum += M[f][l];
      count += 1;
    }
  }
  anova.OVMEAN = sum / count;
}

// The sums of squares of the factors and in total, the degrees of freedom
// and the error sum of squares.
void sumSquares(const ExperimentPlan& plan, const SnRatios& SNTCVALUE,
                const FactorEffects& effects, AnovaResult& anova) {
  const auto& M = effects.MEANFACT;
  const int n = plan.controlFactorCount;
  auto L = [&](int f) { return static_cast<int>(plan.factors[f].levelCount); };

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

VariancePhase analyseVariance(const ExperimentPlan& plan,
                              const SnRatios& SNTCVALUE,
                              FactorEffects effects) {
  VariancePhase phase;
  AnovaResult& anova = phase.anova;
  averageLevels(plan, effects, anova);

  // Level 0, and every slot without a control factor, stand for no effect.
  for (int f = 1; f <= kFactorSlots; ++f) {
    effects.MEANFACT[f][0] = anova.OVMEAN;
    if (f > plan.controlFactorCount)
      for (int l = 1; l <= kMaxLevels; ++l)
        effects.MEANFACT[f][l] = anova.OVMEAN;
  }
  sumSquares(plan, SNTCVALUE, effects, anova);
  phase.effects = effects;

  // The error mean square and the ratio that decides the verdict.
  if (anova.TOTFACTSQ == 0) {
    phase.stoppedBy = VarianceCheck::kNoFactorEffect;
    phase.stop = checkStop(
        {" ANALYSIS OF VARIANCE IS UNDEFINED: TOTFACTSQ = 0",
         " (ALL FACTOR-LEVEL AVERAGES ARE EQUAL: DIVISION BY ZERO)"});
    return phase;
  }
  anova.MEANSQERR = std::fabs(anova.ERRSQ);
  if (anova.DOFERR > 0) anova.MEANSQERR = std::fabs(anova.ERRSQ) / anova.DOFERR;
  anova.ERRRATIO = anova.MEANSQERR / anova.TOTFACTSQ;
  phase.percent = verdictPercent(anova.ERRRATIO);
  if (!std::isfinite(anova.TOTSUMSQ) || !std::isfinite(anova.TOTFACTSQ) ||
      !std::isfinite(phase.percent)) {
    phase.stoppedBy = VarianceCheck::kRatioNotFinite;
    phase.stop = checkStop(
        {" ANALYSIS OF VARIANCE IS UNDEFINED:",
         " THE ERROR RATIO MEANSQERR / TOTFACTSQ IS NOT A FINITE NUMBER"});
    return phase;
  }

  phase.verdict = additivityOf(anova.ERRRATIO);
  if (phase.verdict == Additivity::kFailure) {
    phase.stoppedBy = VarianceCheck::kAdditivityFailure;
    phase.stop = RunStopped{
        kExitStopped,
        {},
        "",
        {kFailureLead + printedNumberText(phase.percent) + kFailureTail,
         kInteractingLine, kAbortedLine}};
  }
  return phase;
}

MainEffectsPhase computeMainEffects(const ExperimentPlan& plan,
                                    AnovaResult anova) {
  MainEffectsPhase phase;
  if (anova.TOTSUMSQ == 0) {
    phase.stop = checkStop(
        {" MAIN EFFECTS ARE UNDEFINED: TOTSUMSQ = 0 (DIVISION BY ZERO)"});
    phase.anova = anova;
    return phase;
  }
  for (int f = 1; f <= plan.controlFactorCount; ++f) {
    if (!roundToInt16(anova.SUMSQ[f] * 100.0f / anova.TOTSUMSQ,
                      anova.PCTEFFECT[f])) {
      phase.undefinedFactor = static_cast<int16_t>(f);
      phase.stop = checkStop({" MAIN EFFECT OF FACTOR " +
                                  plan.factors[f].letter + " IS UNDEFINED:",
                              " SUMSQ x 100 / TOTSUMSQ DOES NOT FIT A PERCENTAGE"});
      break;
    }
  }
  phase.anova = anova;
  return phase;
}
