#ifndef L9STATIC_SETTINGS_SETTINGS_PASS_H_
#define L9STATIC_SETTINGS_SETTINGS_PASS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis_records.h"
#include "plan/experiment_plan.h"
#include "settings/settings_report.h"

// One settings pass: pass 0 the nominal settings (no report of its own),
// pass 1 the optimum pass, 2 and up the new settings.
struct SettingsPassResult {
  int16_t number = 0;
  FactorLevels levels{};  // a fourth slot without a factor stays 0
  float snRatio = 0;  // the additive model's S/N ratio in dB
  SettingsOutcome outcome;
};

// The refusal of typed levels outside 0 to 3, which no factor-level average
// stands behind; nothing when every level is one of them.
std::optional<std::string> levelRefusal(const std::vector<int16_t>& levels);

// For each of the `factorCount` factors its letter, the last character of
// the level's plain form and one blank: "A1 B2 C3 D1 ".
std::string levelText(const ExperimentPlan& plan, int factorCount,
                      const FactorLevels& levels);

#endif  // L9STATIC_SETTINGS_SETTINGS_PASS_H_
