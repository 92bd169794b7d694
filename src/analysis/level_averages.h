#ifndef L9STATIC_ANALYSIS_LEVEL_AVERAGES_H_
#define L9STATIC_ANALYSIS_LEVEL_AVERAGES_H_

#include "analysis/analysis_records.h"
#include "plan/experiment_plan.h"

class ConsoleChannel;
class ReportFiles;

// NREP 3 and DOF 2 for the four L9 columns, before any data are read.
FactorEffects startingEffects();

// MEANFACT (f, l) for f = 1 to 4 and l = 1 to 3.
void computeLevelAverages(const SnRatios& SNTCVALUE, FactorEffects& effects);

// Merges the two levels of a factor that share a level name, with the notes
// on the console and in report file 8.
void mergeDummyLevels(const ExperimentPlan& plan, FactorEffects& effects,
                      ConsoleChannel& screen, ReportFiles& reports);

#endif  // L9STATIC_ANALYSIS_LEVEL_AVERAGES_H_
