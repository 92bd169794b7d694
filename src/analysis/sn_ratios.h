#ifndef L9STATIC_ANALYSIS_SN_RATIOS_H_
#define L9STATIC_ANALYSIS_SN_RATIOS_H_

#include <string>
#include <vector>

#include "analysis/analysis_records.h"
#include "data/measured_data.h"
#include "run/run_options.h"
#include "plan/experiment_plan.h"

class ConsoleChannel;
class ReportChannel;
class ReportFiles;

// Why an experiment has no S/N ratio.
enum class SnFault {
  kNone,
  kZeroMeanSquare,  // smaller-the-better: the logarithm of 0
  kZeroValue,       // larger-the-better, type 5: 1 / 0
  kOneObservation,  // nominal-the-best with NOBS 1: the variance stays 0
  kZeroVariance,    // nominal-the-best: division by a variance of 0
  kZeroMean,        // nominal-the-best, mean: the logarithm of 0
  kNotFinite,       // a sum or the ratio overflowed or underflowed
};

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

// The head of Table 4.5, written before the data are read.
void writeTable45Header(const ExperimentPlan& plan, const MeasuredData& data,
                        ReportChannel& file5);

// The S/N ratio of every experiment, with its console and work-sheet lines
// and the rows and closing lines of Table 4.5. An undefined ratio stops the
// run after the lines of the experiments before it.
SnRatios computeSnRatios(const MeasuredData& data, SnType snType,
                         ConsoleChannel& screen, ReportFiles& reports);
// The same, filling `summaries` as each experiment is summarised, so that a
// stop leaves the ratios and means of the experiments before it there.
void computeSnRatios(const MeasuredData& data, SnType snType,
                     ConsoleChannel& screen, ReportFiles& reports,
                     RunSummaries& summaries);

#endif  // L9STATIC_ANALYSIS_SN_RATIOS_H_
