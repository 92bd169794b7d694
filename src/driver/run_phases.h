#ifndef L9STATIC_DRIVER_RUN_PHASES_H_
#define L9STATIC_DRIVER_RUN_PHASES_H_

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis_records.h"
#include "confirmation/confirmation.h"
#include "data/data_file.h"
#include "data/layout_tables.h"
#include "data/measured_data.h"
#include "plan/experiment_plan.h"
#include "plan/parameter_file.h"
#include "results/run_results.h"
#include "run/run_options.h"
#include "driver/settings_dialogue.h"

class ConsoleChannel;
class FileSystem;
class InputFile;
class ItemReader;
class ItemSource;
class ReportFiles;
class RunAnswers;
struct Platform;
struct RunStopped;

// What a run has found so far; the phases fill it in order, so that what
// was computed before a stop is still there after it. The findings the
// results files show are its RunFindings; the rest serves the run itself.
struct RunRecords : RunFindings {
  DataWarningsRead dataWarnings;
  LayoutTables tables;
  SnRatios SNTCVALUE{};
  // The confirmation runs as read; their judgement, once the analysis has
  // predicted the settings they ran at, is the findings' confirmation.
  std::vector<ConfirmationLine> confirmationLines;
  bool reportsOpened = false;
  bool pictureSaved = false;
  // What the results files last written hold: the passes then known (-1
  // before the first write) and the lines of the files that failed.
  int savedPasses = -1;
  std::vector<std::string> resultsFailures;
};

// What a run has found, kept past a stop for the results files, which are
// due from the moment the data file is open.
struct RunState {
  RunOptions options;
  RunRecords records;
  bool dataFileOpened = false;
};

// Opens the data file options.datFileName; the report header's clock is
// read then, and from then on the results files are due.
std::unique_ptr<InputFile> openDataFile(Platform& platform, RunState& state);

// The open data file and its items, the header read.
struct DataInput {
  std::unique_ptr<InputFile> file;
  std::unique_ptr<ItemSource> items;
};

// Opens the data file as openDataFile does and reads its header; a
// spreadsheet's table (a name ending in ".csv" in any case) is read whole
// then, against the plan in state.records, and any fault in it stops the
// run before a report is written.
DataInput openDataInput(Platform& platform, RunState& state);

// Closes the report files after a stop; a failure of theirs is a stop of
// its own, given back.
std::optional<RunStopped> closeReportsAfterStop(ReportFiles& reports);

// The stop the results files record: `stop`, or, where closing the reports
// failed too (`lost`), a failure with the lines of both.
RunStopped endingOf(const RunStopped& stop,
                    const std::optional<RunStopped>& lost);

// The results files' record of the run so far, ended with `stop` when it
// did not complete.
RunResults resultsOf(const RunRecords& records, const RunOptions& options,
                     const RunStopped* stop = nullptr);

// Writes NAME.JSON and NAME.HTML of the run so far, ended by `stop` when
// it did not complete, unless the files last written hold the same (no
// stop, no new settings pass). The last time in a run the error stream
// names them, or says which could not be saved; earlier writes are quiet.
void saveResults(Platform& platform, RunRecords& records,
                 const RunOptions& options, const RunStopped* stop, bool last);

// Opens an input file; one that cannot be opened ends the run with "File
// not found" and the system's reason on the error stream.
std::unique_ptr<InputFile> openInputOrFail(FileSystem& files,
                                           const std::string& name);

// Reads the parameter file, then shows what the reading found: the echo of
// its items when seeMode is true, and the lines of a rejection; where the
// file offers the choice of noise plan, shows the question and takes the
// answer from `answers`. A stop of the reading ends the run (RunStopped)
// after its echo.
ParameterFileOutcome readAndShowParameterFile(ItemReader& reader,
                                              bool seeMode,
                                              ConsoleChannel& screen,
                                              RunAnswers& answers);

// Opens the parameter file options.parFileName, calls `lockReports` (which
// takes the lock on the base name's reports or stops the run), writes
// USERNAME.OUT with the base name, then reads the parameter file. A
// parameter file that does not open takes no lock, so that a mistyped name
// leaves no lock file; USERNAME.OUT is written all the same.
ParameterFileOutcome readPlanFile(Platform& platform, ConsoleChannel& screen,
                                  const RunOptions& options,
                                  RunAnswers& answers,
                                  const std::function<void()>& lockReports);

// Reads the measurements after the data file's header, then writes what
// the reading found (the echo or the progress lines, the work sheet, the
// rows of Tables 4.2 to 4.4 and the warnings, into `warnings`), then checks
// the data against the S/N type and writes the measured range and the
// tables' closings. A stop of the reading ends the run (RunStopped) where
// its lines were written; data that contradict the S/N type stop it after
// their lines and a key.
void readAndShowMeasurements(ItemSource& reader, const RunOptions& options,
                             const ExperimentPlan& plan,
                             const LayoutTables& tables, MeasuredData& data,
                             ConsoleChannel& screen, ReportFiles& reports,
                             DataWarningsRead& warnings);

// Phases 1 to 12, from the working tables to the predicted optimum: the
// three below in turn.
void analyseExperiment(Platform& platform, ConsoleChannel& screen,
                       const RunOptions& options, const std::string& todayText,
                       ItemSource& dataReader, RunRecords& records,
                       ReportFiles& reports);

// Phases 1 to 4: the working tables, the nine report files opened in
// `reports` with their title block, Table 4.1 and the heads of the others.
void writeReportHeads(Platform& platform, ConsoleChannel& screen,
                      const RunOptions& options, const std::string& todayText,
                      RunRecords& records, ReportFiles& reports);

// Phases 5 to 7: the measurements from `dataReader`, whose header has been
// read into records.data.
void readExperimentData(Platform& platform, ConsoleChannel& screen,
                        const RunOptions& options, ItemSource& dataReader,
                        RunRecords& records, ReportFiles& reports);

// Phases 8 to 12: from the S/N ratios to the predicted optimum.
void analyseData(ConsoleChannel& screen, const RunOptions& options,
                 RunRecords& records, ReportFiles& reports);

#endif  // L9STATIC_DRIVER_RUN_PHASES_H_
