#ifndef L9STATIC_PLOT_FACTOR_EFFECT_PLOT_H_
#define L9STATIC_PLOT_FACTOR_EFFECT_PLOT_H_

#include "analysis/analysis_records.h"
#include "driver/run_options.h"
#include "plan/experiment_plan.h"

class ConsoleChannel;
class FileSystem;

// Draws the factor effect plot, waits for a key and returns to text mode.
void drawFactorEffectPlot(const ExperimentPlan& plan,
                          const FactorEffects& effects,
                          const AnovaResult& anova, const RunOptions& options,
                          ConsoleChannel& screen, FileSystem& files);

#endif  // L9STATIC_PLOT_FACTOR_EFFECT_PLOT_H_
