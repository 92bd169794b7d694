/*
 * Checks typed factor levels against the range 0 to 3 and writes a set of levels as one short line
 * of text.
 */
#include "settings/settings_pass.h"

#include "run/number_forms.h"

namespace {

constexpr int16_t kHighestLevel = 3;

}  // namespace

std::optional<std::string> levelRefusal(const std::vector<int16_t>& levels) {
  for (int16_t level : levels)
    if (level < 0 || level > kHighestLevel)
      return std::string(
          " LEVELS ARE 0 TO 3 (0 LEAVES A FACTOR AT THE OVERALL MEAN)");
  return std::nullopt;
}

std::string levelText(const ExperimentPlan& plan, int factorCount,
                      const FactorLevels& levels) {
  std::string text;
  // Factors and levels count from 1; slot 0 is not read, and zero factors give an empty text.
  for (int f = 1; f <= factorCount; ++f) {
    const std::string digits = plainNumberText(levels[static_cast<size_t>(f)]);
    text += plan.factors[static_cast<size_t>(f)].letter + digits.back() + " ";
  }
  return text;
}
