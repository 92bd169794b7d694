#ifndef L9STATIC_PLAN_EXPERIMENT_PLAN_H_
#define L9STATIC_PLAN_EXPERIMENT_PLAN_H_

#include <array>
#include <cstdint>
#include <string>

#include "run/sizes.h"

// Noise plan codes: 0 no noise conditions, 4 the noise array L4, 9 the noise
// array L9, 49 all factorial combinations of the noise factors' levels.
using NoisePlan = int16_t;

// A control factor in its L9 column. Slot 4 of a three-factor plan holds the
// blank factor: letter " ", name of 12 blanks, three levels of 6 blanks.
struct ControlFactor {
  std::string letter = " ";                 // 1 character
  std::string name = std::string(12, ' ');  // two blanks and 10 characters
  int16_t levelCount = 3;                   // 2 (slot 1 only) or 3
  // Slots 1 to 3, 6 characters each; the third of a two-level factor is "".
  // The parameter file reader gives a two-level factor three levels, the
  // third repeating the first (twoLevelsGiven).
  std::array<std::string, kMaxLevels + 1> levelNames = {"", std::string(6, ' '),
                                                       std::string(6, ' '),
                                                       std::string(6, ' ')};
  bool hasDummyLevel = false;
  // The two level numbers that share a name, lower first; (0, 0) without.
  std::array<int16_t, 2> dummyLevels = {0, 0};
  // The file gave two levels (slot 1 only): the reader made the factor a
  // three-level one whose third level name repeats the first.
  bool twoLevelsGiven = false;
};

// The letter and 12-character name shown over a layout column.
struct ColumnLabel {
  std::string letter = " ";
  std::string name = std::string(12, ' ');
};

struct NoiseFactor {
  std::string name = std::string(12, ' ');  // 12 characters
  int16_t column = 0;      // layout column, after the column placement
  int16_t levelCount = 1;  // 2 or 3; 1 in the slots the file leaves unused
};

// The experiment as the parameter file describes it. Slots and columns count
// from 1; index 0 is unused.
struct ExperimentPlan {
  std::string experimentTitle;
  int16_t controlFactorCount = 0;  // 3 or 4
  std::array<ControlFactor, kFactorSlots + 1> factors;  // slots 1 to 4
  std::array<ColumnLabel, 8> columnLabels;   // layout columns 1 to 7
  int16_t noiseFactorCount = 0;
  std::array<NoiseFactor, 4> noiseFactors;   // slots 1 to 3
  // Noise level names by layout column (1 to 7) and level (1 to 3).
  std::array<std::array<std::string, 4>, 8> noiseLevelNames;
  NoisePlan noisePlan = 0;
  int16_t noiseCombinationCount = 1;
  int16_t testPointBase = 10;   // 10, or 100 for more than 9 combinations
  int16_t logColumnCount = 0;   // layout columns in the experimenter's log
};

#endif  // L9STATIC_PLAN_EXPERIMENT_PLAN_H_
