#include "plot/factor_effect_plot.h"

#include "report/console_channel.h"

void drawFactorEffectPlot(const ExperimentPlan&, const FactorEffects&,
                          const AnovaResult&, const RunOptions&,
                          ConsoleChannel&, FileSystem&) {}
