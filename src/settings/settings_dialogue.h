#ifndef L9STATIC_SETTINGS_SETTINGS_DIALOGUE_H_
#define L9STATIC_SETTINGS_SETTINGS_DIALOGUE_H_

#include "analysis/analysis_records.h"
#include "data/measured_data.h"
#include "driver/run_options.h"
#include "plan/experiment_plan.h"

class Clock;
class ConsoleChannel;
class Random;
class ReportChannel;

// Nominal, optimum and new settings with their prediction reports on the
// screen and in report file 7; returns when the user types all zeros.
void runSettingsDialogue(const ExperimentPlan& plan, SnType snType,
                         const MeasuredData& data,
                         const FactorEffects& effects,
                         const AnovaResult& anova, ConsoleChannel& screen,
                         ReportChannel& file7, const Clock& clock,
                         Random& random);

#endif  // L9STATIC_SETTINGS_SETTINGS_DIALOGUE_H_
