#ifndef L9STATIC_ANALYSIS_LEVEL_AVERAGES_H_
#define L9STATIC_ANALYSIS_LEVEL_AVERAGES_H_

#include <array>
#include <cstdint>

#include "analysis/analysis_records.h"
#include "plan/experiment_plan.h"
#include "run/sizes.h"

// The experiments in which an L9 column stands at one level: three of the
// nine.
constexpr int16_t kRunsPerLevel = kExperiments / kMaxLevels;
using LevelExperiments = std::array<int16_t, kRunsPerLevel>;

// The experiments in which L9 column f (1 to 4) stands at level l (1 to 3):
// kLevelExperiments[f][l], the same rows as the L9 itself.
extern const std::array<std::array<LevelExperiments, kMaxLevels + 1>,
                        kFactorSlots + 1>
    kLevelExperiments;

// NREP 3 and DOF 2 for the four L9 columns, before any data are read.
FactorEffects startingEffects();

// The mean of `values` over the first `count` listed experiments, rounded
// down to two decimals in single precision: the product with 100 is rounded
// to single, its floor divided by 100 (-12.345 gives -12.35, a mean of 0.29
// stays 0.29).
float levelAverage(const SnRatios& values,
                   const LevelExperiments& experiments, int count);

// MEANFACT (f, l) for f = 1 to 4 and l = 1 to 3, each over NREP (f)
// experiments.
void computeLevelAverages(const SnRatios& SNTCVALUE, FactorEffects& effects);

// Gives the two levels of a factor that share a level name their common
// average and the factor one degree of freedom.
FactorEffects mergeDummyLevels(const ExperimentPlan& plan,
                               FactorEffects effects);

#endif  // L9STATIC_ANALYSIS_LEVEL_AVERAGES_H_
