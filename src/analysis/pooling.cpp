/*
 * Moves weak factors into the error term, derives the error mean square and F values from the
 * result, and picks the best level of each remaining factor. poolError works on its own copies of
 * the effects and the analysis and hands both back in the phase, together with a stop if an F
 * value cannot be formed. selectOptimum reads the POOLED flags, so it must be given the analysis
 * as poolError left it.
 */
#include "analysis/pooling.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace {

// Pooling compares the whole-number main effect with the real bound, so
// that with four factors 7 per cent is pooled and 8 per cent is not.
bool isPoolingCandidate(int16_t PCTEFFECT, int n) {
  const float percent = static_cast<float>(PCTEFFECT);
  return percent < 30.0f / static_cast<float>(n) || percent < 5.0f;
}

RunStopped checkStop(std::vector<std::string> lines) {
  return RunStopped{kExitStopped, std::move(lines), "", {}};
}

// F values exist only with error degrees of freedom; they use the final
// MEANSQERR.
void formFValues(const ExperimentPlan& plan, PoolingPhase& phase) {
  AnovaResult& anova = phase.anova;
  // Having no error degrees of freedom is not a failure: FRATIO stays as it came in and no stop is
  // set.
  if (anova.DOFERR <= 0) return;
  if (anova.MEANSQERR == 0) {
    phase.stop =
        checkStop({" F VALUES ARE UNDEFINED: MEANSQERR = 0 (DIVISION BY ZERO)",
                   " (THE ERROR SUM OF SQUARES IS 0)"});
    return;
  }
  for (int f = 1; f <= plan.controlFactorCount; ++f) {
    const float F = std::nearbyint(anova.MEANSQ[f] / anova.MEANSQERR);
    // The negated form also catches NaN, which fails both comparisons. The test has to precede the
    // cast, because converting a float outside the 16-bit range is undefined.
    if (!(F >= -32768.0f && F <= 32767.0f)) {
      phase.undefinedFactor = static_cast<int16_t>(f);
      phase.stop = checkStop(
          {" F VALUE OF FACTOR " + plan.factors[f].letter + " IS UNDEFINED:",
           " MEANSQ / MEANSQERR DOES NOT FIT A 16-BIT INTEGER"});
      return;
    }
    anova.FRATIO[f] = static_cast<int16_t>(F);
  }
}

}  // namespace

PoolingPhase poolError(const ExperimentPlan& plan, FactorEffects effects,
                       AnovaResult anova) {
  PoolingPhase phase;
  const int n = plan.controlFactorCount;
  anova.POOLERRSQ = std::fabs(anova.ERRSQ);
  anova.NUNPOOLED = static_cast<int16_t>(n);
  anova.POOLDONE = false;

  for (int f = 1; f <= n; ++f) {
    if (!isPoolingCandidate(anova.PCTEFFECT[f], n)) continue;
    phase.pooledFactors.push_back(static_cast<int16_t>(f));
    anova.POOLED[f] = true;
    anova.POOLDONE = true;
    --anova.NUNPOOLED;
    // Level 0 is filled as well, since OPTLEVEL becomes 0 below and the prediction then reads that
    // entry.
    for (int l = 0; l <= kMaxLevels; ++l) effects.MEANFACT[f][l] = anova.OVMEAN;
    anova.DOFERR = static_cast<int16_t>(
        std::nearbyint(static_cast<float>(anova.DOFERR) + effects.DOF[f]));
    anova.POOLERRSQ += anova.SUMSQ[f];
    anova.OPTLEVEL[f] = 0;
  }

  // POOLERRSQ already holds |ERRSQ| plus the pooled sums of squares. With |ERRSQ| 2, DOFERR 0 and
  // one pooled factor of SUMSQ 4 and DOF 2, this gives 6 / 2 = 3. Without degrees of freedom the
  // bare |ERRSQ| stands in, which avoids a division by zero.
  if (anova.DOFERR <= 0)
    anova.MEANSQERR = std::fabs(anova.ERRSQ);
  else
    anova.MEANSQERR = anova.POOLERRSQ / anova.DOFERR;
  for (int f = 1; f <= n; ++f)
    anova.SEMEAN[f] = std::sqrt(anova.MEANSQERR / effects.NREP[f]);

  // The phase must hold the finished analysis before formFValues runs, as that reads MEANSQERR
  // from phase.anova and writes FRATIO there.
  phase.effects = effects;
  phase.anova = anova;
  formFValues(plan, phase);
  return phase;
}

void selectOptimum(const ExperimentPlan& plan, const FactorEffects& effects,
                   AnovaResult& anova) {
  for (int f = 1; f <= plan.controlFactorCount; ++f) {
    float best = -10000;
    for (int l = 0; l <= kMaxLevels; ++l) anova.STARMARK[f][l] = " ";
    for (int l = 1; l <= plan.factors[f].levelCount; ++l) {
      // Strictly greater: among equal averages the lowest level wins.
      if (effects.MEANFACT[f][l] > best) {
        best = effects.MEANFACT[f][l];
        if (!anova.POOLED[f]) anova.OPTLEVEL[f] = static_cast<int16_t>(l);
      }
    }
    // A pooled factor keeps blanks at all levels and the OPTLEVEL of 0 that poolError gave it.
    if (!anova.POOLED[f]) anova.STARMARK[f][anova.OPTLEVEL[f]] = "*";
  }
}

