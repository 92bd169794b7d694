#ifndef L9STATIC_RESULTS_RUN_RESULTS_H_
#define L9STATIC_RESULTS_RUN_RESULTS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis_records.h"
#include "analysis/variation.h"
#include "confirmation/confirmation.h"
#include "loss/quality_loss.h"
#include "data/data_warnings.h"
#include "data/measured_data.h"
#include "plan/experiment_plan.h"
#include "run/run_options.h"
#include "settings/settings_pass.h"

// How far a run got. Each stage keeps the records of the stages before it;
// a stop inside a stage leaves what that stage had computed until then.
enum class RunStage : int16_t {
  kDataOpened = 0,  // the plan read, the data file open
  kSnTypeChosen,    // the data file's header read, the S/N type chosen
  kMeasured,        // every measured value read
  kSummarised,      // S/N ratios and run means (summaries.computed of them)
  // The level averages and both response tables made (nothing between
  // them stops a run), the analysis of variance under way, up to the verdict.
  kVariance,
  kMainEffects,     // main effects in percent
  kPooled,          // pooling, the error after it and the F values
  kOptimum,         // the optimum levels and their predicted S/N ratio
};

// How a run ended: completed (exit 0, or 3 when its confirmation runs did
// not confirm the prediction), stopped by one of the program's checks
// (exit 1), or ended by a failed file or console input (exit 2) or by a
// signal (exit 128 + the signal; on Windows the status Windows gives).
enum class RunStatus { kCompleted, kStopped, kEnded };

// What the phases of a run found, in the order they fill it; a stop
// leaves what was found before it. The driver's records of a run and the
// results files' records share it, so that the one is handed to the
// other whole.
struct RunFindings {
  std::string dateText;  // mm-dd-yyyy, the report header's clock
  std::string timeText;  // hh:mm:ss
  RunStage reached = RunStage::kDataOpened;

  ExperimentPlan plan;
  MeasuredData data;
  RunSummaries summaries;
  ResponseTable snResponses;
  ResponseTable meanResponses;
  RunVariation variation;  // s and ln s of the runs, their response tables
  FactorEffects effects;
  AnovaResult anova;
  std::vector<SettingsPassResult> passes;  // in order, the nominal first
  std::optional<Confirmation> confirmation;  // when confirmation runs were given
};

// Everything the results files show, as the run computed it. The driver
// fills it as the run goes; the results writers only read it.
struct RunResults : RunFindings {
  std::string programVersion;
  RunOptions options;
  std::optional<QualityLoss> loss;           // when the loss was asked for
  std::vector<DataWarning> dataWarnings;   // of the data file, in its order

  RunStatus status = RunStatus::kCompleted;
  int exitStatus = 0;
  std::vector<std::string> stopLines;  // the console lines of the stop
  std::string stopDetail;              // its line on the error stream
  std::string stopSignal;  // the signal that ended the run ("SIGTERM"), or ""
  std::string stopKind;    // the stop's kind: "" or "data warnings"

  std::vector<std::string> reportFiles;  // the files the run wrote
};

inline bool reachedStage(const RunResults& results, RunStage stage) {
  return static_cast<int16_t>(results.reached) >= static_cast<int16_t>(stage);
}

#endif  // L9STATIC_RESULTS_RUN_RESULTS_H_
