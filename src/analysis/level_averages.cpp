#include "analysis/level_averages.h"

#include "report/console_channel.h"
#include "report/report_files.h"

FactorEffects startingEffects() { return FactorEffects{}; }

void computeLevelAverages(const SnRatios&, FactorEffects&) {}

void mergeDummyLevels(const ExperimentPlan&, FactorEffects&, ConsoleChannel&,
                      ReportFiles&) {}
