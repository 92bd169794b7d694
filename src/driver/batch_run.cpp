#include "driver/batch_run.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <variant>

#include "confirmation/confirmation.h"
#include "confirmation/confirmation_file.h"
#include "data/data_file.h"
#include "driver/batch_summary.h"
#include "driver/command_line.h"
#include "driver/questions.h"
#include "driver/run_phases.h"
#include "items/item_reader.h"
#include "outputs/output_files.h"
#include "platform/batch_console.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/control_characters.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "platform/platform.h"
#include "plot/factor_effect_plot.h"
#include "report/console_channel.h"
#include "report/report_files.h"
#include "report/report_lock.h"
#include "run/text_width.h"
#include "results/results_files.h"
#include "results/results_json.h"
#include "run/number_forms.h"
#include "run/run_answers.h"
#include "run/run_stopped.h"
#include "driver/settings_dialogue.h"
#include "spreadsheet/spreadsheet_table.h"

namespace {

// Reads where the user named the files; writes into the reports' folder.
class SplitFileSystem : public FileSystem {
 public:
  SplitFileSystem(FileSystem& inputs, FileSystem& outputs)
      : inputs_(inputs), outputs_(outputs) {}
  std::unique_ptr<InputFile> openForReading(const std::string& name,
                                            std::string& reason) override {
    return inputs_.openForReading(name, reason);
  }
  std::unique_ptr<OutputFile> create(const std::string& name,
                                     std::string& reason) override {
    return outputs_.create(name, reason);
  }
  bool writeWholeFile(const std::string& name, std::string_view contents,
                      std::string& reason) override {
    return outputs_.writeWholeFile(name, contents, reason);
  }
  LockAttempt tryLock(const std::string& name) override {
    return outputs_.tryLock(name);
  }

 private:
  FileSystem& inputs_;
  FileSystem& outputs_;
};

// The choices of the command line, handed to the phases when they ask.
class OptionAnswers : public RunAnswers {
 public:
  explicit OptionAnswers(const RunOptions& options) : options_(options) {}

  bool factorialNoisePlan(int16_t arrayPlan) override {
    (void)arrayPlan;
    noisePlanOffered = true;
    return options_.noisePlan == NoisePlanChoice::kFactorial;
  }

  std::optional<FactorLevels> settingLevels(
      int pass, int factorCount, const FactorLevels& optimum) override {
    if (pass < 0 || static_cast<size_t>(pass) >= options_.settingsPasses.size())
      return std::nullopt;
    // The passes of the command line, resolved against the parameter file.
    const SettingsPass& given = options_.settingsPasses[pass];
    FactorLevels levels{};
    if (given.optimum) {
      levels = optimum;
    } else {
      const std::optional<std::vector<int16_t>> items =
          integerListAnswer(given.levels, factorCount);
      // The counts were checked against the parameter file.
      if (!items) return std::nullopt;
      for (int f = 1; f <= factorCount; ++f)
        levels[static_cast<size_t>(f)] = (*items)[static_cast<size_t>(f - 1)];
    }
    return levels;
  }

  bool noisePlanOffered = false;

 private:
  const RunOptions& options_;
};

// The data file beside the parameter file: NAME.DAT, or else the
// spreadsheet NAME.CSV (or NAME.csv), with a note; when both are there the
// note says which was not read.
std::string dataFileBeside(const Experiment& experiment, FileSystem& files,
                           Console& console) {
  const std::string& dataFile = experiment.datFileName;
  const std::string stem = dataFile.substr(0, dataFile.size() - 4);
  std::string reason;
  const bool dataFileThere = files.openForReading(dataFile, reason) != nullptr;
  for (const char* extension : {".CSV", ".csv"}) {
    const std::string table = stem + extension;
    if (!files.openForReading(table, reason)) continue;
    console.writeError(
        "l9static: " + experiment.parFileName + ": " +
        (dataFileThere ? table + " was not read: " + dataFile +
                             " is the data file (--data " + table +
                             " reads the table)"
                       : "no " + dataFile + ": the data are read from " +
                             table));
    return dataFileThere ? dataFile : table;
  }
  return dataFile;
}

// A level list that does not fit the factors of the file fails the
// experiment before any report is written.
void checkLevelCounts(const Experiment& experiment, const RunOptions& options,
                      const ExperimentPlan& plan) {
  const int n = plan.controlFactorCount;
  for (size_t p = 0; p < options.settingsPasses.size(); ++p) {
    const SettingsPass& pass = options.settingsPasses[p];
    if (pass.optimum || integerListAnswer(pass.levels, n)) continue;
    throw RunStopped{
        kExitFailed,
        {},
        "l9static: " + experiment.parFileName + ": " +
            (p == 0 ? "--nominal" : "--evaluate") + " '" + pass.levels +
            "': expected " + trimmed(plainNumberText(static_cast<int16_t>(n))) +
            " levels, one for each factor of the file",
        {}};
  }
  const SettingsPass& at = options.confirmAt;
  if (!options.confirmFileName.empty() && !at.optimum &&
      !integerListAnswer(at.levels, n))
    throw RunStopped{
        kExitFailed,
        {},
        "l9static: " + experiment.parFileName + ": --confirm-at '" +
            at.levels + "': expected " +
            trimmed(plainNumberText(static_cast<int16_t>(n))) +
            " levels, one for each factor of the file",
        {}};
}

// A confirmation file is read whole; one this large holds no runs of an
// experiment of nine.
constexpr size_t kMaxConfirmationBytes = 1 << 20;

// A confirmation file that cannot be used: one line on the error stream.
[[noreturn]] void failConfirmation(const std::string& name,
                                   const std::string& fault) {
  throw RunStopped{kExitFailed, {}, "l9static: " + shownName(name) + ": " +
                   fault, {}};
}

// Reads the confirmation file as soon as the data file is open, before any
// report is written: a file that cannot be read, or an item that is not a
// number, fails the experiment naming the line.
std::vector<ConfirmationLine> readConfirmationRuns(FileSystem& files,
                                                   const std::string& name) {
  std::unique_ptr<InputFile> file = openInputOrFail(files, name);
  std::string text;
  char buffer[1 << 14];
  for (size_t got; (got = file->read(buffer, sizeof buffer)) > 0;) {
    text.append(buffer, got);
    if (text.size() > kMaxConfirmationBytes)
      failConfirmation(name,
                       "longer than 1 MB, too long for a confirmation file");
  }
  const ConfirmationFileRead read = readConfirmationFile(text);
  if (!read.fault.empty()) failConfirmation(name, read.fault);
  return read.runs;
}

// Once the measurements are read, before the analysis: each confirmation
// run has the experiment's number of observations and an S/N ratio.
void checkConfirmationRuns(const RunOptions& options, const MeasuredData& data,
                           const std::vector<ConfirmationLine>& runs) {
  const std::string& name = options.confirmFileName;
  const std::string fault = observationCountFault(runs, data.NOBS);
  if (!fault.empty()) failConfirmation(name, fault);
  for (const ConfirmationLine& run : runs) {
    const ConfirmationRatio ratio =
        confirmationRatio(run.observations, data.YIDEAL, options.snType);
    if (!ratio.undefined.empty())
      failConfirmation(name, "line " + std::to_string(run.line) +
                                 ": the S/N ratio of this confirmation run "
                                 "is undefined: " + ratio.undefined);
  }
}

// The settings the confirmation runs were made at.
FactorLevels confirmedLevels(const RunOptions& options,
                             const ExperimentPlan& plan,
                             const AnovaResult& anova) {
  if (options.confirmAt.optimum) return anova.OPTLEVEL;
  FactorLevels levels{};
  const int n = plan.controlFactorCount;
  const std::optional<std::vector<int16_t>> items =
      integerListAnswer(options.confirmAt.levels, n);
  if (items)
    for (int f = 1; f <= n; ++f)
      levels[static_cast<size_t>(f)] = (*items)[static_cast<size_t>(f - 1)];
  return levels;
}

struct ExperimentOutcome {
  int status = kExitDone;
  std::string summary;
  std::string json;  // one line, for --json -
};

// A stop's lines on the error stream, each naming the parameter file; a
// failure's own line names its file already.
void reportStop(const RunStopped& stop, const Experiment& experiment,
                Console& console) {
  if (!stop.detail.empty()) {
    console.writeError(stop.detail);
    return;
  }
  for (const std::vector<std::string>* lines : {&stop.shownLines, &stop.lines})
    for (const std::string& text : *lines)
      if (!trimmed(text).empty())
        console.writeError("l9static: " + experiment.parFileName + ": " +
                           trimmed(text));
}

// A data file whose items read as the dialogue reads them but hardly as
// they were meant (a run number at the start of each line, an empty line
// read as a value) stops the experiment before its reports are opened,
// unless the command line accepts the warnings; their lines go to the error
// stream either way. The file is read on a reader of its own for it.
void checkDataWarnings(const Experiment& experiment,
                       const BatchRequest& request, Platform& platform,
                       RunState& state) {
  const std::string& name = state.options.datFileName;
  // A spreadsheet's table was checked cell by cell as it was read.
  if (isSpreadsheetName(name)) return;
  std::unique_ptr<InputFile> again = openInputOrFail(platform.files, name);
  ItemReader reader(*again, name);
  DataWarningsRead& warnings = state.records.dataWarnings;
  warnings.list = scanDataWarnings(reader, name);
  warnings.reported = true;
  for (const DataWarning& warning : warnings.list)
    platform.console.writeError(dataWarningLine(warning));
  if (warnings.list.empty() || request.acceptDataWarnings) return;
  const size_t count = warnings.list.size();
  RunStopped stop;
  stop.status = kExitStopped;
  stop.detail = "l9static: " + experiment.parFileName + ": " + name +
                (count == 1 ? " has a warning" : " has warnings") +
                ": its values may not be what it means, so the experiment "
                "was not run (--accept-data-warnings runs it as read)";
  stop.kind = "data warnings";
  throw stop;
}

// The phases of the dialogue with the choices of the command line; the
// lock and the report files belong to the caller, so that the files are
// closed while the lock still holds.
void runPhases(const Experiment& experiment, const BatchRequest& request,
               Platform& platform, BatchConsole& console,
               RunState& state, OptionAnswers& answers,
               ReportFiles& reports, std::unique_ptr<FileLock>& lock) {
  ConsoleChannel screen(console);
  RunOptions& options = state.options;
  RunRecords& records = state.records;
  console.setEcho(request.options.seeMode);
  ParameterFileOutcome plan =
      readPlanFile(platform, screen, options, answers, [&] {
        lock = lockReports(platform.files, "", options.baseName, console);
      });
  console.setEcho(false);
  if (const AskNameAgain* rejected = std::get_if<AskNameAgain>(&plan))
    throw RunStopped{kExitStopped, rejected->lines, "", {}};
  records.plan = std::get<ExperimentPlan>(std::move(plan));
  const std::string twoLevels = twoLevelFactorNote(records.plan);
  if (!twoLevels.empty())
    console.writeError("l9static: " + experiment.parFileName + ": " +
                       twoLevels);
  if (request.noisePlanGiven && !answers.noisePlanOffered)
    console.writeError("l9static: " + experiment.parFileName +
                       ": --noise-plan is ignored: the file offers no choice "
                       "of noise plan");
  checkLevelCounts(experiment, options, records.plan);
  if (!experiment.dataGiven)
    options.datFileName = dataFileBeside(experiment, platform.files, console);

  const DataInput dataInput = openDataInput(platform, state);
  records.reached = RunStage::kSnTypeChosen;
  if (!options.confirmFileName.empty())
    records.confirmationLines =
        readConfirmationRuns(platform.files, options.confirmFileName);
  checkDataWarnings(experiment, request, platform, state);

  const std::string todayText = todayTextFrom(platform.clock.dateText());
  writeReportHeads(platform, screen, options, todayText, records, reports);
  console.setEcho(request.options.seeMode);
  readExperimentData(platform, screen, options, *dataInput.items, records,
                     reports);
  console.setEcho(false);
  if (!options.confirmFileName.empty())
    checkConfirmationRuns(options, records.data, records.confirmationLines);
  analyseData(screen, options, records, reports);
  if (!options.confirmFileName.empty())
    records.confirmation = confirmSettings(
        records.plan, records.data, options.snType, records.effects,
        records.anova, confirmedLevels(options, records.plan, records.anova),
        records.confirmationLines);

  if (request.options.plotMode != 0)
    records.pictureSaved = saveFactorEffectPlot(
        records.plan, records.effects, records.anova, options, screen,
        platform.files);
  runSettingsDialogue(
      records.plan, options.snType, records.data, records.effects,
      records.anova, screen, reports.file(7), platform.clock, platform.random,
      answers,
      [&records](const SettingsPassResult& pass) {
        records.passes.push_back(pass);
      });
  reports.closeAll();
}

// The results files of the experiment: the names written when both were,
// else none. A failure is a line on the error stream and changes nothing
// else.
std::vector<std::string> writeResults(Platform& platform,
                                      const RunResults& results) {
  ResultsWritten written = writeResultsFiles(results, platform.files);
  for (const std::string& line : written.failures)
    platform.console.writeError(line);
  if (!written.failures.empty()) return {};
  return std::move(written.names);
}

ExperimentOutcome runExperiment(const Experiment& experiment,
                                const BatchRequest& request, Platform& platform,
                                BatchConsole& console) {
  RunState state;
  RunOptions& options = state.options;
  options = request.options;
  options.baseName = experiment.baseName;
  options.parFileName = experiment.parFileName;
  options.datFileName = experiment.datFileName;
  OptionAnswers answers(options);
  ReportFiles reports;
  std::unique_ptr<FileLock> lock;
  ExperimentOutcome outcome;
  std::optional<RunStopped> stop;
  try {
    runPhases(experiment, request, platform, console, state, answers, reports,
              lock);
  } catch (const RunStopped& caught) {
    stop = caught;
  }
  console.setEcho(false);
  if (stop) {
    // What was written before the stop is kept, and a file that cannot take
    // it is a failure of its own.
    const std::optional<RunStopped> lost = closeReportsAfterStop(reports);
    reportStop(*stop, experiment, console);
    if (lost) reportStop(*lost, experiment, console);
    outcome.status = lost ? kExitFailed : stop->status;
    if (state.dataFileOpened) {
      const RunStopped ending = endingOf(*stop, lost);
      const RunResults results = resultsOf(state.records, options, &ending);
      writeResults(platform, results);
      if (request.json) outcome.json = resultsJsonText(results, -1);
    }
    return outcome;
  }
  // A picture asked for and not saved fails the experiment; its reports
  // stand.
  if (request.options.plotMode != 0 && !state.records.pictureSaved)
    outcome.status = kExitFailed;
  const RunResults results = resultsOf(state.records, options);
  if (outcome.status == kExitDone) outcome.status = results.exitStatus;
  const std::vector<std::string> resultsWritten = writeResults(platform, results);
  if (request.json) outcome.json = resultsJsonText(results, -1);

  // Their names in the reports' folder, which the summary names once.
  std::vector<std::string> written;
  for (int n = 1; n <= kReportFileCount; ++n)
    written.push_back(reportFileName(options.baseName, n));
  written.push_back(kUserNameFile);
  if (state.records.pictureSaved)
    written.push_back(plotPictureName(options.baseName));
  written.insert(written.end(), resultsWritten.begin(), resultsWritten.end());
  outcome.summary = experimentSummary(experiment, options, state.records,
                                      state.records.passes, written,
                                      results.loss);
  return outcome;
}

// The batch's status: a failure outweighs a stop, a stop a confirmation
// that failed, and that a completed run.
int combinedStatus(int status, int next) {
  auto weight = [](int s) {
    switch (s) {
      case kExitFailed:
        return 3;
      case kExitStopped:
        return 2;
      case kExitNotConfirmed:
        return 1;
      default:
        return 0;
    }
  };
  return weight(next) > weight(status) ? next : status;
}

}  // namespace

int runBatch(const BatchRequest& request, BatchPlatform& batch) {
  BatchConsole& console = batch.console;
  int status = kExitDone;
  std::string reason;
  if (!request.options.outFolder.empty() &&
      !makeFolders(request.options.outFolder, reason)) {
    console.writeError("l9static: --out: cannot make the folder " +
                       request.options.outFolder + ": " + reason);
    status = kExitFailed;
  } else if (!request.options.outFolder.empty() &&
             !canCreateFilesIn(request.options.outFolder, reason)) {
    // Told once, naming the folder, rather than for each file in it.
    console.writeError("l9static: --out: cannot write in the folder " +
                       request.options.outFolder + ": " + reason);
    status = kExitFailed;
  } else {
    SplitFileSystem files(batch.inputs, batch.outputs);
    Platform platform{console, files, batch.clock, batch.random};
    int completed = 0, stopped = 0, failed = 0;
    bool first = true;
    for (const Experiment& experiment : request.experiments) {
      const ExperimentOutcome outcome =
          runExperiment(experiment, request, platform, console);
      status = combinedStatus(status, outcome.status);
      if (outcome.status == kExitDone || outcome.status == kExitNotConfirmed)
        ++completed;
      else if (outcome.status == kExitStopped)
        ++stopped;
      else
        ++failed;
      if (request.json) {
        console.writeOutput(outcome.json);
      } else if (!outcome.summary.empty() && !request.quiet) {
        console.writeOutput((first ? "" : "\n") + outcome.summary);
        first = false;
      }
    }
    if (request.experiments.size() > 1)
      console.writeError(
          "l9static: " + std::to_string(request.experiments.size()) +
          " experiments: " + std::to_string(completed) + " completed, " +
          std::to_string(stopped) + " stopped, " + std::to_string(failed) +
          " failed");
  }
  if (!console.finishOutput()) status = combinedStatus(status, kExitFailed);
  return status;
}
