#include "driver/run_program.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <variant>

#include "analysis/level_averages.h"
#include "analysis/pooling.h"
#include "analysis/prediction.h"
#include "analysis/sn_ratios.h"
#include "analysis/variance.h"
#include "data/data_file.h"
#include "data/layout_tables.h"
#include "driver/closing_screen.h"
#include "driver/opening_dialogue.h"
#include "run/run_stopped.h"
#include "driver/show_reports.h"
#include "plan/item_reader.h"
#include "plan/parameter_file.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/control_characters.h"
#include "platform/file_system.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "plot/factor_effect_plot.h"
#include "report/console_channel.h"
#include "report/report_files.h"
#include "report/report_header.h"
#include "report/report_lock.h"
#include "settings/settings_dialogue.h"

namespace {

constexpr char kUserNameFile[] = "USERNAME.OUT";

std::unique_ptr<InputFile> openInputOrFail(FileSystem& files,
                                           const std::string& name) {
  std::string reason = kControlCharacterReason;
  std::unique_ptr<InputFile> file;
  if (isUsableFileName(name)) file = files.openForReading(name, reason);
  if (!file)
    failRun("File not found",
            "l9static: cannot open " + shownName(name) + ": " + reason);
  return file;
}

void run(Platform& platform, ConsoleChannel& screen) {
  // Start-up.
  screen.clearScreen();
  const std::string todayText = todayTextFrom(platform.clock.dateText());
  printBanner(screen, todayText);

  // The opening dialogue.
  RunOptions options;
  options.seeMode = askSeeMode(screen);
  options.plotMode = askPlotMode(screen);
  ExperimentPlan plan;
  // Held to the end of the run; it moves with the base name when another
  // parameter file is named.
  std::unique_ptr<FileLock> reportLock;
  std::optional<std::string> lockedBaseName;
  for (;;) {
    options.baseName = askParameterFileName(screen);
    if (options.baseName != lockedBaseName) {
      // The new lock first: between the two, no other run gets either.
      std::unique_ptr<FileLock> next =
          lockReports(platform.files, "", options.baseName, platform.console);
      reportLock = std::move(next);
      lockedBaseName = options.baseName;
    }
    options.parFileName = options.baseName + ".PAR";
    writeOneLineFile(platform.files, kUserNameFile, options.baseName);
    std::unique_ptr<InputFile> parFile =
        openInputOrFail(platform.files, options.parFileName);
    ItemReader parReader(*parFile, options.parFileName);
    ParameterFileOutcome outcome =
        readParameterFile(parReader, options.seeMode, screen);
    if (std::holds_alternative<ExperimentPlan>(outcome)) {
      plan = std::get<ExperimentPlan>(std::move(outcome));
      break;
    }
  }
  options.datFileName = askDataFileName(screen, options.baseName);
  std::unique_ptr<InputFile> datFile =
      openInputOrFail(platform.files, options.datFileName);
  ItemReader dataReader(*datFile, options.datFileName);
  MeasuredData data;
  readDataHeader(dataReader, data);
  options.snType = askSnType(screen, plan.experimentTitle);

  // Phase 1: the working tables and starting values.
  LayoutTables tables = setUpLayoutTables(plan);
  FactorEffects effects = startingEffects();

  // Phases 2 and 3: the report files and their title block.
  ReportFiles reports;
  reports.open(platform.files, options.baseName);
  const std::string header = buildReportHeader(
      options.snType, todayText, options.baseName, platform.clock);
  writeTitleBlock(reports, screen, header, plan.experimentTitle);

  // Phase 4: Table 4.1 and the heads of the other tables.
  codedToLevels(tables);
  writeLayoutHeaders(plan, data, tables, reports);
  writeTable45Header(plan, data, reports.file(5));
  writeTable46Header(data, reports.file(6));
  writeTable49Header(data, reports.file(9));

  // Phases 5 to 7: the measurements.
  platform.random.seed(timeSeed(platform.clock));
  screen.clearScreen();
  readMeasurements(dataReader, options, plan, tables, data, screen, reports);

  // Phases 8 to 12: the analysis.
  const SnRatios SNTCVALUE =
      computeSnRatios(data, options.snType, screen, reports);
  computeLevelAverages(SNTCVALUE, effects);
  mergeDummyLevels(plan, effects, screen, reports);
  AnovaResult anova = analyseVariance(plan, SNTCVALUE, effects, screen,
                                      reports);
  poolError(plan, effects, anova, screen, reports);
  writeTable46Body(plan, effects, anova, reports.file(6));
  selectOptimum(plan, effects, anova);
  writeTable49Body(plan, effects, anova, reports.file(9));
  predictOptimum(plan, effects, anova, screen, reports);

  // Phase 13: the plot.
  if (options.plotMode != 0)
    drawFactorEffectPlot(plan, effects, anova, options, screen,
                         platform.files);

  // Phase 14: the reports on the screen.
  screen.pause(2);
  showReports(options.baseName, reports, platform.files, screen);

  // Phases 15 and 16: the settings dialogue and the closing screen.
  runSettingsDialogue(plan, options.snType, data, effects, anova, screen,
                      reports.file(7), platform.clock, platform.random);
  showClosingScreen(screen, options.baseName);
}

}  // namespace

int runProgram(Platform& platform) {
  ConsoleChannel screen(platform.console);
  int status = kExitDone;
  try {
    run(platform, screen);
  } catch (const RunStopped& stop) {
    if (!stop.lines.empty() && screen.column() != 0) screen.endLine();
    for (const std::string& text : stop.lines) {
      screen.writeText(text);
      screen.endLine();
    }
    if (!stop.detail.empty()) platform.console.writeError(stop.detail);
    status = stop.status;
  }
  // Console output that did not arrive is a failure like a report file
  // that could not be written.
  if (!platform.console.finishOutput()) status = std::max(status, kExitFailed);
  return status;
}
