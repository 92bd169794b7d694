/*
 * Writes a run sheet to fill in, as a CSV file named after the experiment's data file. The
 * parameter file goes through the reader that can also ask questions, with an answer object
 * standing in for the user, and yields the plan. The column count is then checked against that
 * plan, and an existing sheet is refused before anything is written. Failures become lines on the
 * error output and an exit status.
 */
#include "driver/csv_template.h"

#include <memory>
#include <string>
#include <variant>

#include "driver/batch_run.h"
#include "driver/command_line.h"
#include "driver/run_phases.h"
#include "items/item_reader.h"
#include "plan/orthogonal_arrays.h"
#include "plan/parameter_file.h"
#include "platform/batch_console.h"
#include "platform/file_system.h"
#include "report/console_channel.h"
#include "run/text_width.h"
#include "run/run_answers.h"
#include "run/run_stopped.h"
#include "spreadsheet/run_sheet.h"

namespace {

// The noise plan of the command line; nothing else is asked.
class NoisePlanAnswer : public RunAnswers {
 public:
  explicit NoisePlanAnswer(NoisePlanChoice choice) : choice_(choice) {}
  bool factorialNoisePlan(int16_t) override {
    offered = true;
    return choice_ == NoisePlanChoice::kFactorial;
  }
  std::optional<FactorLevels> settingLevels(int, int,
                                            const FactorLevels&) override {
    return std::nullopt;
  }
  // Set only when the reader asks for the noise plan, so it is meaningful only after the parameter
  // file has been read.
  bool offered = false;  // the parameter file offered the choice

 private:
  NoisePlanChoice choice_;
};

int fail(BatchConsole& console, const std::string& line) {
  console.writeError("l9static: " + line);
  return kExitFailed;
}

}  // namespace

int writeCsvTemplate(const BatchRequest& request, BatchPlatform& platform) {
  BatchConsole& console = platform.console;
  FileSystem& files = platform.inputs;
  const Experiment& experiment = request.experiments.front();
  const std::string& parFileName = experiment.parFileName;
  // Cuts exactly four characters, so the name must end in an extension of that length: TEST.DAT
  // gives TEST.CSV. This holds because the command line builds the name with .DAT and refuses
  // --data together with --csv-template.
  const std::string sheetName =
      experiment.datFileName.substr(0, experiment.datFileName.size() - 4) +
      ".CSV";

  ExperimentPlan plan;
  try {
    std::string reason;
    std::unique_ptr<InputFile> file = files.openForReading(parFileName, reason);
    if (!file)
      return fail(console, "cannot open " + parFileName + ": " + reason);
    ItemReader reader(*file, parFileName);
    ConsoleChannel screen(console);
    NoisePlanAnswer answer(request.options.noisePlan);
    ParameterFileOutcome outcome =
        readAndShowParameterFile(reader, false, screen, answer);
    // A rejected file cannot lead to a new question here, so it is turned into a stop that the
    // handler below reports like the others.
    if (const AskNameAgain* rejected = std::get_if<AskNameAgain>(&outcome))
      throw RunStopped{kExitStopped, rejected->lines, "", {}};
    plan = std::get<ExperimentPlan>(std::move(outcome));
    // The sheet fixes the level that runs 7 to 9 are run at.
    const std::string twoLevels = twoLevelFactorNote(plan);
    if (!twoLevels.empty())
      console.writeError("l9static: " + parFileName + ": " + twoLevels);
    if (request.noisePlanGiven && !answer.offered)
      console.writeError("l9static: " + parFileName +
                         ": --noise-plan is ignored: the file offers no "
                         "choice of noise plan");
  } catch (const RunStopped& stop) {
    // A detail line is written as it stands and replaces the other lines; without one, each line
    // that is not blank is written with the file name in front.
    if (!stop.detail.empty()) console.writeError(stop.detail);
    for (const auto* lines : {&stop.shownLines, &stop.lines})
      for (const std::string& text : *lines)
        if (stop.detail.empty() && !trimmed(text).empty())
          console.writeError("l9static: " + parFileName + ": " + trimmed(text));
    return stop.status;
  }

  const int columns = request.csvTemplateColumns;
  // Each condition needs the same number of repetitions: with 4 conditions, 8 columns give 2 each,
  // while 6 are refused. Zero conditions skip the test, which would otherwise divide by zero.
  const int conditions = static_cast<int>(listNoiseConditions(plan, 1).size());
  if (conditions > 0 && columns % conditions != 0)
    return fail(console,
                parFileName + ": --csv-template " + std::to_string(columns) +
                    ": the " + std::to_string(conditions) +
                    " noise conditions take a multiple of " +
                    std::to_string(conditions) +
                    " observation columns (their repetitions in turn)");
  std::string reason;
  // A sheet that can be opened counts as existing, so observations already filled in are not
  // replaced.
  if (files.openForReading(sheetName, reason))
    return fail(console, sheetName +
                             " is there already: it is not "
                             "overwritten");
  if (!files.writeWholeFile(
          sheetName, runSheetText(plan, columns, request.csvDelimiter), reason))
    return fail(console, "cannot write " + sheetName + ": " + reason);
  console.writeError("l9static: " + sheetName + " written: the run sheet of " +
                     parFileName + ", 9 runs with " + std::to_string(columns) +
                     " observation columns to fill in");
  return console.finishOutput() ? kExitDone : kExitFailed;
}
