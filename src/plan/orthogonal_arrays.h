#ifndef L9STATIC_PLAN_ORTHOGONAL_ARRAYS_H_
#define L9STATIC_PLAN_ORTHOGONAL_ARRAYS_H_

#include <array>
#include <cstdint>
#include <vector>

#include "plan/experiment_plan.h"
#include "run/sizes.h"

// The L9 row order fixes the experiment numbers; every table relies on it.
// L9[e][c]: experiment e = 1 to 9, column c = 1 to 4, levels 1 to 3.
extern const std::array<std::array<int16_t, kFactorSlots + 1>, kExperiments + 1>
    L9;
// L4[r][c]: row r = 1 to 4, column c = 1 to 3, levels 1 and 2.
extern const std::array<std::array<int16_t, 4>, 5> L4;

// The L9 in coded form: level - 2 (-1, 0, +1).
int16_t codedL9(int e, int c);

// Sets hasDummyLevel and dummyLevels of factor slot i from its three stored
// level names: the first equal pair of (1, 2), (1, 3), (2, 3) wins.
void assignDummyLevel(ExperimentPlan& plan, int i);

// One noise condition of an experiment: its test point number and the level
// of noise factors 1 to 3 (index 0 unused).
struct NoiseCondition {
  int16_t testPoint = 0;
  std::array<int16_t, 4> levels = {0, 1, 1, 1};
};

// The noise conditions of experiment e in order; none for noise plan 0.
std::vector<NoiseCondition> listNoiseConditions(const ExperimentPlan& plan,
                                                int e);

#endif  // L9STATIC_PLAN_ORTHOGONAL_ARRAYS_H_
