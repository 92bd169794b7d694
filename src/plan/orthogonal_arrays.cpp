#include "plan/orthogonal_arrays.h"

const std::array<std::array<int16_t, 5>, 10> L9 = {{
    {0, 0, 0, 0, 0},
    {0, 1, 1, 1, 1},
    {0, 1, 2, 2, 2},
    {0, 1, 3, 3, 3},
    {0, 2, 1, 2, 3},
    {0, 2, 2, 3, 1},
    {0, 2, 3, 1, 2},
    {0, 3, 1, 3, 2},
    {0, 3, 2, 1, 3},
    {0, 3, 3, 2, 1},
}};

const std::array<std::array<int16_t, 4>, 5> L4 = {{
    {0, 0, 0, 0},
    {0, 1, 1, 1},
    {0, 1, 2, 2},
    {0, 2, 1, 2},
    {0, 2, 2, 1},
}};

int16_t codedL9(int e, int c) {
  return static_cast<int16_t>(L9[static_cast<size_t>(e)][static_cast<size_t>(c)] - 2);
}

void assignDummyLevel(ExperimentPlan& plan, int i) {
  (void)plan;
  (void)i;
}

std::vector<NoiseCondition> listNoiseConditions(const ExperimentPlan& plan,
                                                int e) {
  (void)plan;
  (void)e;
  return {};
}
