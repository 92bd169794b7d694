#include "settings/settings_dialogue.h"

#include "report/console_channel.h"

void runSettingsDialogue(const ExperimentPlan&, SnType, const MeasuredData&,
                         const FactorEffects&, const AnovaResult&,
                         ConsoleChannel&, ReportChannel&, const Clock&,
                         Random&) {}
