/*
 * Turns the S/N ratios of the nine experiments into one average per factor and level, through a
 * fixed table of which experiments hold each column at each level. NREP must be set before
 * computeLevelAverages, which takes it as the number of experiments to read. mergeDummyLevels
 * rewrites finished averages, so it has to come after that step.
 */
#include "analysis/level_averages.h"

#include <cmath>

const std::array<std::array<LevelExperiments, kMaxLevels + 1>, kFactorSlots + 1>
    kLevelExperiments = {{
        {},
        {{{}, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}}},
        {{{}, {1, 4, 7}, {2, 5, 8}, {3, 6, 9}}},
        {{{}, {1, 6, 8}, {2, 4, 9}, {3, 5, 7}}},
        {{{}, {1, 5, 9}, {2, 6, 7}, {3, 4, 8}}},
    }};

FactorEffects startingEffects() {
  FactorEffects effects;
  for (int f = 1; f <= kFactorSlots; ++f) {
    effects.NREP[f] = 3;
    effects.DOF[f] = 2;
  }
  return effects;
}

float levelAverage(const SnRatios& values,
                   const LevelExperiments& experiments, int count) {
  float sum = 0;
  // `count` must be 1 to 3: 0 would divide by zero below, and more would read past the three
  // listed experiments.
  for (int k = 0; k < count; ++k) sum += values[experiments[k]];
  const float mean = sum / static_cast<float>(count);
  const float hundredfold = mean * 100.0f;
  return std::floor(hundredfold) / 100.0f;
}

void computeLevelAverages(const SnRatios& SNTCVALUE, FactorEffects& effects) {
  for (int f = 1; f <= kFactorSlots; ++f) {
    const int count = static_cast<int>(effects.NREP[f]);
    for (int l = 1; l <= kMaxLevels; ++l)
      effects.MEANFACT[f][l] =
          levelAverage(SNTCVALUE, kLevelExperiments[f][l], count);
  }
}

FactorEffects mergeDummyLevels(const ExperimentPlan& plan,
                               FactorEffects effects) {
  for (int16_t f = 1; f <= plan.controlFactorCount; ++f) {
    const ControlFactor& factor = plan.factors[f];
    if (!factor.hasDummyLevel) continue;
    const int16_t p = factor.dummyLevels[0];
    const int16_t q = factor.dummyLevels[1];

    // Two distinct levels remain, hence 2 - 1 = 1; poolError adds this figure to DOFERR if the
    // factor is pooled.
    effects.DOF[f] = 1;
    // The shared level stands for six experiments: the mean of its two
    // three-experiment averages, not cut again.
    const float shared = (effects.MEANFACT[f][p] + effects.MEANFACT[f][q]) / 2;
    effects.MEANFACT[f][p] = shared;
    effects.MEANFACT[f][q] = shared;
  }
  return effects;
}
