/*
 * Predicts the S/N ratio at the optimum levels and the uncertainty of that prediction. OPTLEVEL,
 * NUNPOOLED and MEANSQERR must be final first, so pooling and the choice of levels come before it.
 */
#include "analysis/prediction.h"

#include <cmath>
#include <string>

#include "analysis/single_math.h"
#include "run/number_forms.h"
#include "run/sizes.h"

float predictedSnRatio(const FactorEffects& effects, float OVMEAN,
                       int factorCount, const FactorLevels& levels) {
  float sn = OVMEAN;
  for (int f = 1; f <= factorCount; ++f) {
    const size_t level = static_cast<size_t>(levels[static_cast<size_t>(f)]);
    sn += effects.MEANFACT[static_cast<size_t>(f)][level] - OVMEAN;
  }
  return sn;
}

AnovaResult predictOptimum(const ExperimentPlan& plan,
                           const FactorEffects& effects, AnovaResult anova) {
  const int n = plan.controlFactorCount;
  anova.OPTLEVELTEXT.clear();
  for (int f = 1; f <= n; ++f) {
    if (f > 1) anova.OPTLEVELTEXT += " ";
    // A level is a single digit from 0 to 3, so the last character of its text is the whole
    // number.
    anova.OPTLEVELTEXT +=
        plan.factors[f].letter + plainNumberText(anova.OPTLEVEL[f]).back();
  }

  // A pooled factor stands at level 0, which holds OVMEAN: it adds nothing.
  anova.OPTSN = predictedSnRatio(effects, anova.OVMEAN, n, anova.OPTLEVEL);

  // Each unpooled factor adds 1 / NREP - 1/9 to the 1/9 of the mean.
  const float ninth = 1.0f / kExperiments;
  // With three unpooled factors and NREP 3 the sum is 1/9 + 3 x 2/9 = 7/9, so NEFF is 9/7, about
  // 1.29.
  float inverse = ninth;
  for (int k = 1; k <= anova.NUNPOOLED; ++k)
    inverse += 1 / effects.NREP[k] - ninth;
  anova.NEFF = 1 / inverse;

  anova.PREDERR = 2 * std::sqrt((1 / anova.NEFF + 1.0f / 4) * anova.MEANSQERR);
  // Dividing by 20 turns decibels into a ratio of amplitudes: a PREDERR of 6 gives about 2.
  anova.PREDERRRATIO = single::tenToThe(anova.PREDERR / 20);
  return anova;
}
