/*
 * Builds level averages from the run means, and turns level averages of either kind into a table
 * of spreads and ranks. runMeanLevelAverages supplies averages in the shape rankedResponses takes,
 * with dummy levels already merged. rankedResponses merges nothing itself, so averages from
 * elsewhere must arrive merged.
 */
#include "analysis/response_tables.h"

#include <string>

#include "analysis/level_averages.h"
#include "run/number_forms.h"

LevelAverages runMeanLevelAverages(const ExperimentPlan& plan,
                                   const RunMeans& EXPTMEAN) {
  LevelAverages averages{};
  for (int f = 1; f <= plan.controlFactorCount; ++f) {
    for (int l = 1; l <= plan.factors[f].levelCount; ++l) {
      float sum = 0;
      for (int16_t i : kLevelExperiments[f][l]) sum += EXPTMEAN[i];
      averages[f][l] = sum / 3.0f;
    }
    const ControlFactor& factor = plan.factors[f];
    if (factor.hasDummyLevel) {
      const int16_t p = factor.dummyLevels[0];
      const int16_t q = factor.dummyLevels[1];
      const float shared = (averages[f][p] + averages[f][q]) / 2;
      averages[f][p] = shared;
      averages[f][q] = shared;
    }
  }
  return averages;
}

ResponseTable rankedResponses(const ExperimentPlan& plan,
                              const LevelAverages& averages,
                              int rankDecimals) {
  ResponseTable table;
  const int n = plan.controlFactorCount;
  for (int f = 1; f <= n; ++f) {
    // Both extremes start from level 1 rather than 0 because S/N averages can all be negative:
    // -20, -18 and -23 give a DELTA of 5, where a start at 0 would give 23.
    float high = averages[f][1];
    float low = averages[f][1];
    for (int l = 1; l <= plan.factors[f].levelCount; ++l) {
      table.average[f][l] = averages[f][l];
      if (averages[f][l] > high) high = averages[f][l];
      if (averages[f][l] < low) low = averages[f][l];
    }
    table.DELTA[f] = high - low;
  }
  float sum = 0;
  float count = 0;
  for (int f = 1; f <= n; ++f) {
    for (int l = 1; l <= plan.factors[f].levelCount; ++l) {
      sum += averages[f][l];
      count += 1;
    }
  }
  // A merged pair still counts as two levels, so its shared average keeps the weight of six
  // experiments. Without factors the mean stays 0.
  if (count > 0) table.overall = sum / count;
  // Rank = 1 + the number of factors with a strictly larger DELTA, as
  // shown: 1.5999999 and 1.6 are both 1.60 and share a rank.
  std::array<double, kFactorSlots + 1> ranked{};
  // The exact DELTA is the fallback when ranking is unrounded or fixedForm returns no text, which
  // std::stod would reject with an exception.
  for (int f = 1; f <= n; ++f) {
    ranked[f] = table.DELTA[f];
    const std::string shown =
        rankDecimals >= 0 ? fixedForm(table.DELTA[f], rankDecimals) : "";
    if (!shown.empty()) ranked[f] = std::stod(shown);
  }
  // DELTAs of 3, 5, 5 and 1 get ranks 3, 1, 1 and 4: a tie uses up the rank after it.
  for (int f = 1; f <= n; ++f) {
    int16_t rank = 1;
    for (int g = 1; g <= n; ++g)
      if (ranked[g] > ranked[f]) ++rank;
    table.RANK[f] = rank;
  }
  return table;
}
