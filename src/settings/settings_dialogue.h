#ifndef L9STATIC_SETTINGS_SETTINGS_DIALOGUE_H_
#define L9STATIC_SETTINGS_SETTINGS_DIALOGUE_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis_records.h"
#include "data/measured_data.h"
#include "run/run_options.h"
#include "plan/experiment_plan.h"
#include "settings/settings_report.h"

class Clock;
class ConsoleChannel;
class Random;
class ReportChannel;
class RunAnswers;

// Typed levels; a fourth slot without a factor stays 0.
using SettingLevels = FactorLevels;

// One settings pass: pass 0 the nominal settings (no report of its own),
// pass 1 the optimum pass, 2 and up the new settings.
struct SettingsPassResult {
  int16_t number = 0;
  SettingLevels levels{};
  float snRatio = 0;  // the additive model's S/N ratio in dB
  SettingsOutcome outcome;
};

// Called after each pass is complete: its report written.
using SettingsPassDone = std::function<void(const SettingsPassResult&)>;

// Nominal, optimum and new settings with their prediction reports on the
// screen and in report file 7. Each pass shows its prompt and takes its
// levels from `answers`; returns when they end the passes (the dialogue's
// all zeros for the optimum or new settings).
void runSettingsDialogue(const ExperimentPlan& plan, SnType snType,
                         const MeasuredData& data, const FactorEffects& effects,
                         const AnovaResult& anova, ConsoleChannel& screen,
                         ReportChannel& file7, const Clock& clock,
                         Random& random, RunAnswers& answers,
                         const SettingsPassDone& passDone = nullptr);

// The refusal of typed levels outside 0 to 3, which no factor-level average
// stands behind; nothing when every level is one of them.
std::optional<std::string> levelRefusal(const std::vector<int16_t>& levels);

// For each of the `factorCount` factors its letter, the last character of
// the level's plain form and one blank: "A1 B2 C3 D1 ".
std::string levelText(const ExperimentPlan& plan, int factorCount,
                      const SettingLevels& levels);

#endif  // L9STATIC_SETTINGS_SETTINGS_DIALOGUE_H_
