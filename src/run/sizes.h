#ifndef L9STATIC_RUN_SIZES_H_
#define L9STATIC_RUN_SIZES_H_

#include <array>
#include <cstdint>

// The sizes the whole program counts by, each defined here once. Indices
// count from 1, as the user sees them, so an array indexed by one of these
// has a slot more than the count, and slot 0 stays unused unless it means
// something.

// The runs of the L9, experiments 1 to 9; the L9 row order fixes their
// numbers. (The report files, also nine, are counted by kReportFileCount
// beside their names.)
constexpr int16_t kExperiments = 9;

// The control factor slots 1 to 4, one for each column of the L9.
constexpr int16_t kFactorSlots = 4;

// The levels 1 to 3 of a factor. In an array by level, slot 0 holds the
// overall mean, so that level 0 stands for a factor without effect.
constexpr int16_t kMaxLevels = 3;

// A level for each factor slot 1 to 4 (slot 0 unused), 0 to 3; level 0
// leaves the factor at the overall mean. The same type serves the levels
// typed in a settings pass, the optimum levels and those a confirmation
// ran at.
using FactorLevels = std::array<int16_t, kFactorSlots + 1>;

#endif  // L9STATIC_RUN_SIZES_H_
