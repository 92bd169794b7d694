#include "driver/run_program.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <variant>

#include "data/data_file.h"
#include "driver/closing_screen.h"
#include "driver/dialogue_answers.h"
#include "driver/opening_dialogue.h"
#include "driver/run_phases.h"
#include "driver/show_reports.h"
#include "items/item_reader.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "plot/factor_effect_plot.h"
#include "report/console_channel.h"
#include "report/report_files.h"
#include "report/report_lock.h"
#include "run/run_stopped.h"
#include "driver/settings_dialogue.h"

namespace {

// The report files and the lock on their base name belong to the caller, so
// that the files are closed, and any failure of theirs reported, while the
// lock still holds.
void run(Platform& platform, ConsoleChannel& screen, ReportFiles& reports,
         std::unique_ptr<FileLock>& reportLock, RunState& state) {
  // Start-up.
  screen.clearScreen();
  const std::string todayText = todayTextFrom(platform.clock.dateText());
  printBanner(screen, todayText);

  // The opening dialogue.
  RunOptions& options = state.options;
  DialogueAnswers answers(screen, options);
  options.seeMode = askSeeMode(screen);
  options.plotMode = askPlotMode(screen);
  RunRecords& records = state.records;
  // The lock moves with the base name when another parameter file is named.
  std::optional<std::string> lockedBaseName;
  for (;;) {
    options.baseName = askParameterFileName(screen, platform.files);
    options.parFileName = options.baseName + ".PAR";
    ParameterFileOutcome outcome =
        readPlanFile(platform, screen, options, answers, [&] {
          if (options.baseName == lockedBaseName) return;
          // The new lock first: between the two, no other run gets either.
          std::unique_ptr<FileLock> next = lockReports(
              platform.files, "", options.baseName, platform.console);
          reportLock = std::move(next);
          lockedBaseName = options.baseName;
        });
    if (std::holds_alternative<ExperimentPlan>(outcome)) {
      records.plan = std::get<ExperimentPlan>(std::move(outcome));
      break;
    }
  }
  for (const std::string& line : twoLevelFactorLines(records.plan))
    screen.writeLine(line);
  options.datFileName = askDataFileName(
      screen, defaultDataFileName(platform.files, options.baseName));
  const DataInput dataInput = openDataInput(platform, state);
  options.snType = askSnType(screen, records.plan.experimentTitle);
  records.reached = RunStage::kSnTypeChosen;

  // Phases 1 to 12.
  analyseExperiment(platform, screen, options, todayText, *dataInput.items,
                    records, reports);

  // Phase 13: the plot.
  if (options.plotMode != 0)
    records.pictureSaved =
        drawFactorEffectPlot(records.plan, records.effects, records.anova,
                             options, screen, platform.files);

  // Phase 14: the reports on the screen.
  screen.pause(2);
  showReports(options.baseName, reports, platform.files, screen);

  // Phases 15 and 16: the settings dialogue and the closing screen.
  // The results files are written after each settings pass and, unless the
  // last pass left them so, before the closing screen waits.
  runSettingsDialogue(records.plan, options.snType, records.data,
                      records.effects, records.anova, screen, reports.file(7),
                      platform.clock, platform.random, answers,
                      [&](const SettingsPassResult& pass) {
                        records.passes.push_back(pass);
                        if (pass.number > 0)
                          saveResults(platform, records, options, nullptr,
                                      false);
                      });
  saveResults(platform, records, options, nullptr, true);
  showClosingScreen(screen, options.baseName);
}

void showStop(const RunStopped& stop, ConsoleChannel& screen) {
  // A signal leaves the prompt it ended with a line of its own.
  if ((!stop.lines.empty() || !stop.signal.empty()) && screen.column() != 0)
    screen.endLine();
  for (const std::string& text : stop.lines) {
    screen.writeText(text);
    screen.endLine();
  }
  if (!stop.detail.empty()) screen.console().writeError(stop.detail);
}

// The run, then the report files closed: at its end, or after a stop with
// what was written before it. A file that cannot take its last lines is a
// failure of its own, shown after the stop. Returns the exit status.
int runAndClose(Platform& platform, ConsoleChannel& screen) {
  RunState state;
  std::unique_ptr<FileLock> reportLock;
  // The report files reach the disk whenever a person may stop the run,
  // and when it ends; in between they are written in large blocks.
  ReportFiles reports;
  screen.setBeforeWaiting([&reports] { reports.flush(); });
  std::optional<RunStopped> stop;
  try {
    run(platform, screen, reports, reportLock, state);
    reports.closeAll();
  } catch (const RunStopped& caught) {
    stop = caught;
  }
  screen.setBeforeWaiting(nullptr);
  if (!stop) return kExitDone;
  const std::optional<RunStopped> lost = closeReportsAfterStop(reports);
  showStop(*stop, screen);
  if (lost) showStop(*lost, screen);
  if (state.dataFileOpened) {
    const RunStopped ending = endingOf(*stop, lost);
    saveResults(platform, state.records, state.options, &ending, true);
  }
  return lost ? kExitFailed : stop->status;
}

}  // namespace

int runProgram(Platform& platform) {
  ConsoleChannel screen(platform.console);
  int status = runAndClose(platform, screen);
  // Console output that did not arrive is a failure like a report file
  // that could not be written.
  if (!platform.console.finishOutput()) status = std::max(status, kExitFailed);
  return status;
}
