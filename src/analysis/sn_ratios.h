#ifndef L9STATIC_ANALYSIS_SN_RATIOS_H_
#define L9STATIC_ANALYSIS_SN_RATIOS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis_records.h"
#include "analysis/sn_types.h"
#include "data/measured_data.h"
#include "run/run_options.h"
#include "plan/experiment_plan.h"
#include "run/run_stopped.h"

// One experiment reduced to its mean and S/N ratio, all in single
// precision. SNTCVALUE is meaningful only when `fault` is kNone.
struct ExperimentSummary {
  float EXPTMEAN = 0;
  float EXPTVAR = 0;
  float SNTCVALUE = 0;
  SnFault fault = SnFault::kNone;
};

// The S/N ratio of experiment i (1 to 9) by the formula of `snType`, from
// the stored values TCVALUE (i, 1..NOBS).
ExperimentSummary summariseExperiment(const MeasuredData& data, SnType snType,
                                      int i);

// The console lines that stop the run for an experiment without a ratio.
std::vector<std::string> undefinedRatioLines(int i, SnFault fault);

// The S/N ratios and run means of the experiments in order, up to the
// first that has no ratio: that one's number and fault, and the stop with
// its console lines. Without a stop every experiment has its ratio.
struct SnRatioPhase {
  RunSummaries summaries;
  int16_t undefinedExperiment = 0;
  SnFault fault = SnFault::kNone;
  std::optional<RunStopped> stop;
};

// The mean of the measured values as Table 4.5 shows it, recovered from the
// stored deviations from YIDEAL.
float shownMean(const MeasuredData& data, float EXPTMEAN);

SnRatioPhase computeSnRatios(const MeasuredData& data, SnType snType);

#endif  // L9STATIC_ANALYSIS_SN_RATIOS_H_
