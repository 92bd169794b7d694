#include "plan/orthogonal_arrays.h"

#include <string>

const std::array<std::array<int16_t, kFactorSlots + 1>, kExperiments + 1> L9 =
    {{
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
  return static_cast<int16_t>(
      L9[static_cast<size_t>(e)][static_cast<size_t>(c)] - 2);
}

void assignDummyLevel(ExperimentPlan& plan, int i) {
  ControlFactor& factor = plan.factors[static_cast<size_t>(i)];
  const std::array<std::string, kMaxLevels + 1>& names = factor.levelNames;
  // The stored names are already cut to 6 characters, so "MEDIUM1" and
  // "MEDIUM2" are one setting here. The empty third name of a two-level
  // factor never equals a stored name.
  static constexpr int kPairs[3][2] = {{1, 2}, {1, 3}, {2, 3}};
  for (const auto& pair : kPairs) {
    if (names[pair[0]] == names[pair[1]]) {
      factor.hasDummyLevel = true;
      factor.dummyLevels = {static_cast<int16_t>(pair[0]),
                            static_cast<int16_t>(pair[1])};
      return;
    }
  }
  factor.hasDummyLevel = false;
  factor.dummyLevels = {0, 0};
}

std::vector<NoiseCondition> listNoiseConditions(const ExperimentPlan& plan,
                                                int e) {
  std::vector<NoiseCondition> conditions;
  int testPoint = plan.testPointBase * e;
  auto add = [&](int level1, int level2, int level3) {
    NoiseCondition condition;
    condition.testPoint = static_cast<int16_t>(++testPoint);
    condition.levels = {0, static_cast<int16_t>(level1),
                        static_cast<int16_t>(level2),
                        static_cast<int16_t>(level3)};
    conditions.push_back(condition);
  };
  switch (plan.noisePlan) {
    case 4:
      for (size_t r = 1; r <= 4; ++r) add(L4[r][1], L4[r][2], L4[r][3]);
      break;
    case 9:
      // Column 4 of the L9 carries no noise factor.
      for (size_t r = 1; r <= kExperiments; ++r)
        add(L9[r][1], L9[r][2], L9[r][3]);
      break;
    case 49: {
      // Noise factor 3 changes fastest; slots the file leaves unused have
      // one level and so stay at level 1.
      const int count1 = plan.noiseFactors[1].levelCount;
      const int count2 = plan.noiseFactors[2].levelCount;
      const int count3 = plan.noiseFactors[3].levelCount;
      for (int level1 = 1; level1 <= count1; ++level1)
        for (int level2 = 1; level2 <= count2; ++level2)
          for (int level3 = 1; level3 <= count3; ++level3)
            add(level1, level2, level3);
      break;
    }
    default:
      break;
  }
  return conditions;
}
