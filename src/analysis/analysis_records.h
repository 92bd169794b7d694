#ifndef L9STATIC_ANALYSIS_ANALYSIS_RECORDS_H_
#define L9STATIC_ANALYSIS_ANALYSIS_RECORDS_H_

#include <array>
#include <cstdint>
#include <string>

#include "run/sizes.h"

// S/N ratio in dB of experiments 1 to 9 (index 0 unused).
using SnRatios = std::array<float, kExperiments + 1>;

// The mean of the measured values of experiments 1 to 9 as Table 4.5 shows
// them (index 0 unused).
using RunMeans = std::array<float, kExperiments + 1>;

// The S/N ratios and run means of the experiments summarised so far: 1 to
// `computed` (9 once every ratio was formed).
struct RunSummaries {
  SnRatios SNTCVALUE{};
  RunMeans EXPTMEAN{};
  int16_t computed = 0;
};

// Level averages by factor slot 1 to 4 and level 1 to 3.
using LevelAverages =
    std::array<std::array<float, kMaxLevels + 1>, kFactorSlots + 1>;

// A response table: the real level averages of every factor before pooling,
// the two levels of a dummy-level factor merged; DELTA the largest less the
// smallest average of a factor; RANK 1 for the largest DELTA, equal DELTAs
// sharing the smaller rank. Slots past the control factors stay 0.
struct ResponseTable {
  LevelAverages average{};
  // The mean of every factor's level averages, level by level in factor
  // order: for the S/N ratios the same value as OVMEAN.
  float overall = 0;
  std::array<float, kFactorSlots + 1> DELTA{};
  std::array<int16_t, kFactorSlots + 1> RANK{};
};

// Factor slots 1 to 4 are L9 columns 1 to 4; levels 1 to 3. Level 0 of
// MEANFACT holds OVMEAN once the analysis of variance has run, so level 0
// stands for a factor without effect in every later use.
struct FactorEffects {
  std::array<std::array<float, kMaxLevels + 1>, kFactorSlots + 1> MEANFACT{};
  std::array<float, kFactorSlots + 1> NREP = {0, 3, 3, 3, 3};
  std::array<float, kFactorSlots + 1> DOF = {0, 2, 2, 2, 2};
};

struct AnovaResult {
  std::array<float, kFactorSlots + 1> SUMSQ{};
  std::array<float, kFactorSlots + 1> MEANSQ{};
  std::array<int16_t, kFactorSlots + 1> PCTEFFECT{};
  std::array<bool, kFactorSlots + 1> POOLED{};
  std::array<int16_t, kFactorSlots + 1> FRATIO{};
  std::array<float, kFactorSlots + 1> SEMEAN{};
  FactorLevels OPTLEVEL{};
  // "*" at the optimum level, one blank at the others; [factor][level].
  std::array<std::array<std::string, kMaxLevels + 1>, kFactorSlots + 1>
      STARMARK{};

  float MAXFACT = 0;
  float MINFACT = 0;
  float OVMEAN = 0;
  float TOTSUMSQ = 0;
  float TOTFACTSQ = 0;
  float ERRSQ = 0;  // kept with its sign; every use takes |ERRSQ|
  int16_t DOFUSED = 0;
  int16_t DOFERR = 0;
  float MEANSQERR = 0;
  float ERRRATIO = 0;

  float POOLERRSQ = 0;
  bool POOLDONE = false;
  int16_t NUNPOOLED = 0;

  float OPTSN = 0;
  float NEFF = 0;
  float PREDERR = 0;
  float PREDERRRATIO = 0;
  std::string OPTLEVELTEXT;  // "A2 B1 C3 D0"
};

#endif  // L9STATIC_ANALYSIS_ANALYSIS_RECORDS_H_
