#include "driver/run_phases.h"

#include "analysis/level_averages.h"
#include "analysis/pooling.h"
#include "analysis/prediction.h"
#include "analysis/sn_ratios.h"
#include "analysis/variance.h"
#include "data/data_file.h"
#include "plan/item_reader.h"
#include "platform/clock.h"
#include "platform/control_characters.h"
#include "platform/file_system.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "report/console_channel.h"
#include "report/report_files.h"
#include "report/report_header.h"
#include "run/run_stopped.h"

namespace {

constexpr char kUserNameFile[] = "USERNAME.OUT";

}  // namespace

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

ParameterFileOutcome readPlanFile(Platform& platform, ConsoleChannel& screen,
                                  const RunOptions& options,
                                  RunAnswers& answers) {
  writeOneLineFile(platform.files, kUserNameFile, options.baseName);
  std::unique_ptr<InputFile> parFile =
      openInputOrFail(platform.files, options.parFileName);
  ItemReader parReader(*parFile, options.parFileName);
  return readParameterFile(parReader, options.seeMode, screen, answers);
}

void analyseExperiment(Platform& platform, ConsoleChannel& screen,
                       const RunOptions& options, const std::string& todayText,
                       ItemReader& dataReader, RunRecords& records,
                       ReportFiles& reports) {
  const ExperimentPlan& plan = records.plan;
  MeasuredData& data = records.data;
  FactorEffects& effects = records.effects;
  AnovaResult& anova = records.anova;

  // Phase 1: the working tables and starting values.
  records.tables = setUpLayoutTables(plan);
  effects = startingEffects();

  // Phases 2 and 3: the report files and their title block.
  reports.open(platform.files, options.baseName);
  const std::string header = buildReportHeader(
      options.snType, todayText, options.baseName, platform.clock);
  writeTitleBlock(reports, screen, header, plan.experimentTitle);

  // Phase 4: Table 4.1 and the heads of the other tables.
  codedToLevels(records.tables);
  writeLayoutHeaders(plan, data, records.tables, reports);
  writeTable45Header(plan, data, reports.file(5));
  writeTable46Header(data, reports.file(6));
  writeTable49Header(data, reports.file(9));

  // Phases 5 to 7: the measurements.
  platform.random.seed(timeSeed(platform.clock));
  screen.clearScreen();
  readMeasurements(dataReader, options, plan, records.tables, data, screen,
                   reports);

  // Phases 8 to 12: the analysis.
  records.SNTCVALUE = computeSnRatios(data, options.snType, screen, reports);
  computeLevelAverages(records.SNTCVALUE, effects);
  mergeDummyLevels(plan, effects, screen, reports);
  anova = analyseVariance(plan, records.SNTCVALUE, effects, screen, reports);
  poolError(plan, effects, anova, screen, reports);
  writeTable46Body(plan, effects, anova, reports.file(6));
  selectOptimum(plan, effects, anova);
  writeTable49Body(plan, effects, anova, reports.file(9));
  predictOptimum(plan, effects, anova, screen, reports);
}
