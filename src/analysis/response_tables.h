#ifndef L9STATIC_ANALYSIS_RESPONSE_TABLES_H_
#define L9STATIC_ANALYSIS_RESPONSE_TABLES_H_

#include "analysis/analysis_records.h"
#include "plan/experiment_plan.h"

// The average run mean of every control factor at every level, over the
// three experiments of the level in single precision (not cut to two
// decimals: means may be small), the two levels of a dummy-level factor
// given the mean of their two averages.
LevelAverages runMeanLevelAverages(const ExperimentPlan& plan,
                                   const RunMeans& EXPTMEAN);

// The response table of the given level averages: DELTA over the levels a
// factor has, RANK among the plan's control factors. With `rankDecimals`
// of 0 or more, DELTAs are ranked as they are shown, rounded to that many
// decimals, so that two shown alike share a rank; below 0, as they are.
ResponseTable rankedResponses(const ExperimentPlan& plan,
                              const LevelAverages& averages,
                              int rankDecimals = -1);

// The decimals the S/N ratio's response table is shown with, and ranked at.
constexpr int kSnRatioDecimals = 2;

#endif  // L9STATIC_ANALYSIS_RESPONSE_TABLES_H_
