#ifndef L9STATIC_DRIVER_BATCH_SUMMARY_H_
#define L9STATIC_DRIVER_BATCH_SUMMARY_H_

#include <optional>
#include <string>
#include <vector>

#include "driver/run_phases.h"
#include "loss/quality_loss.h"
#include "driver/settings_dialogue.h"

struct Experiment;

// What a person reads of one finished experiment in a few seconds: title,
// S/N type, the nine S/N ratios, the response table of the S/N ratio with
// Delta and Rank, the additivity verdict, the optimum with its predicted
// S/N ratio and band, the predicted S/N ratio of each settings pass, and
// the files written; with confirmation runs, their verdict, and with the
// quality loss, the loss per part of the optimum and of each pass.
// `passes` are the settings passes, nominal first; `filesWritten` are
// names in the folder of options.outFolder. Lines end with "\n".
std::string experimentSummary(const Experiment& experiment,
                              const RunOptions& options,
                              const RunRecords& records,
                              const std::vector<SettingsPassResult>& passes,
                              const std::vector<std::string>& filesWritten,
                              const std::optional<QualityLoss>& loss =
                                  std::nullopt);

#endif  // L9STATIC_DRIVER_BATCH_SUMMARY_H_
