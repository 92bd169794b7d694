#ifndef L9STATIC_DRIVER_SETTINGS_DIALOGUE_H_
#define L9STATIC_DRIVER_SETTINGS_DIALOGUE_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis_records.h"
#include "data/measured_data.h"
#include "run/run_options.h"
#include "plan/experiment_plan.h"
#include "settings/settings_pass.h"
#include "settings/settings_report.h"

class Clock;
class ConsoleChannel;
class Random;
class ReportChannel;
class RunAnswers;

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

// The uniform draws of one block of verification readings: `random`
// re-seeded with the seconds of the clock, then one draw per reading (none
// for S/N types without readings).
std::vector<float> verificationDraws(const VerificationInputs& inputs,
                                     const Clock& clock, Random& random);

// The verification readings drawn, computed and written to the screen and
// report file 7; returns them.
std::vector<float> verificationReadings(const VerificationInputs& inputs,
                                        ReportChannel& screen,
                                        ReportChannel& file7,
                                        const Clock& clock, Random& random);

// One pass's prediction report: its readings drawn, its values computed,
// then written to the screen and report file 7; returns the values.
SettingsOutcome predictForSettings(const SettingsPrediction& prediction,
                                   ReportChannel& screen, ReportChannel& file7,
                                   const Clock& clock, Random& random);

#endif  // L9STATIC_DRIVER_SETTINGS_DIALOGUE_H_
