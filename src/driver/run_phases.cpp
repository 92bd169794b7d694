/*
 * Carries an experiment through its phases: reading the parameter file, opening the data, writing
 * the report heads, reading the measurements, analysing them and saving the results. RunRecords is
 * the shared state; the phases fill it in turn, and its reached stage tells how far the run came.
 * Calculations hand back a stop as a value so that their findings can be stored and shown before
 * it is thrown. analyseExperiment fixes the order of the three middle phases, since the heads set
 * up the tables that the later ones use. resultsOf then turns the records, complete or cut short,
 * into the results to be saved.
 */
#include "driver/run_phases.h"

#include "analysis/level_averages.h"
#include "analysis/pooling.h"
#include "analysis/prediction.h"
#include "analysis/response_tables.h"
#include "analysis/sn_ratios.h"
#include "analysis/variance.h"
#include "analysis/variation.h"
#include "data/data_file.h"
#include "driver/data_file_given.h"
#include "items/item_reader.h"
#include "outputs/output_files.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/control_characters.h"
#include "platform/file_system.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "report/console_channel.h"
#include "report/report_files.h"
#include "report/report_header.h"
#include "results/results_files.h"
#include "run/run_answers.h"
#include "run/run_stopped.h"
#include "spreadsheet/spreadsheet_table.h"
#include "tables/analysis_dummy_levels.h"
#include "tables/analysis_pooling.h"
#include "tables/analysis_prediction.h"
#include "tables/analysis_sn_ratios.h"
#include "tables/analysis_variance.h"
#include "tables/data_measurements.h"
#include "tables/layout_tables.h"
#include "tables/plan_echo.h"

std::unique_ptr<InputFile> openInputOrFail(FileSystem& files,
                                           const std::string& name) {
  std::string reason = kControlCharacterReason;
  std::unique_ptr<InputFile> file;
  // An unusable name is never handed to the file system; the reason set above then stands in the
  // message. Otherwise openForReading supplies the reason.
  if (isUsableFileName(name)) file = files.openForReading(name, reason);
  if (!file)
    failRun("File not found",
            "l9static: cannot open " + shownName(name) + ": " + reason);
  return file;
}

std::unique_ptr<InputFile> openDataFile(Platform& platform, RunState& state) {
  std::unique_ptr<InputFile> file =
      openInputOrFail(platform.files, state.options.datFileName);
  // The date and time are recorded only once the file is open, so a failed opening leaves the
  // records and dataFileOpened as they were.
  state.records.dateText = platform.clock.dateText();
  state.records.timeText = platform.clock.timeText();
  state.dataFileOpened = true;
  return file;
}

DataInput openDataInput(Platform& platform, RunState& state) {
  DataInput input;
  // The file is kept in the input beside the reader built on it, so that it lasts as long as the
  // reader does.
  input.file = openDataFile(platform, state);
  const std::string& name = state.options.datFileName;
  if (isSpreadsheetName(name)) {
    // A spreadsheet is read against the plan, so the parameter file must have been read into the
    // records before this call.
    input.items = readSpreadsheetFile(*input.file, name, state.records.plan,
                                      state.records.data);
  } else {
    input.items = std::make_unique<ItemReader>(*input.file, name);
    readDataHeader(*input.items, state.records.data);
  }
  return input;
}

// Gives a failure to close as a value, so that it cannot replace the stop that is already ending
// the run; endingOf joins the two.
std::optional<RunStopped> closeReportsAfterStop(ReportFiles& reports) {
  try {
    reports.closeAll();
  } catch (const RunStopped& failure) {
    return failure;
  }
  return std::nullopt;
}

RunStopped endingOf(const RunStopped& stop,
                    const std::optional<RunStopped>& lost) {
  RunStopped ending = stop;
  if (lost) {
    // A report that could not be closed outranks the first stop's status. Its lines follow the
    // first stop's lines, but the detail, signal and kind stay those of the first stop.
    ending.status = kExitFailed;
    ending.lines.insert(ending.lines.end(), lost->lines.begin(),
                        lost->lines.end());
  }
  return ending;
}

ParameterFileOutcome readPlanFile(Platform& platform, ConsoleChannel& screen,
                                  const RunOptions& options,
                                  RunAnswers& answers,
                                  const std::function<void()>& lockReports) {
  std::unique_ptr<InputFile> parFile;
  try {
    parFile = openInputOrFail(platform.files, options.parFileName);
  } catch (const RunStopped&) {
    // USERNAME.OUT names the run even when its parameter file cannot be opened; the bare throw
    // then passes on the same stop.
    writeOneLineFile(platform.files, kUserNameFile, options.baseName);
    throw;
  }
  // A data file in its place would stop on its second item, which is no
  // count of factors: the run ends before the reports, saying so.
  if (fileBeginsLikeDataFile(platform.files, options.parFileName)) {
    writeOneLineFile(platform.files, kUserNameFile, options.baseName);
    throw RunStopped{
        kExitFailed,
        {},
        "l9static: " + dataFileGivenText(options.parFileName, platform.files),
        {}};
  }
  // Called once the file is known not to begin like a data file. If it throws, USERNAME.OUT has
  // not been written and no item of the plan has been read.
  lockReports();
  writeOneLineFile(platform.files, kUserNameFile, options.baseName);
  ItemReader parReader(*parFile, options.parFileName);
  return readAndShowParameterFile(parReader, options.seeMode, screen, answers);
}

ParameterFileOutcome readAndShowParameterFile(ItemReader& reader,
                                              bool seeMode,
                                              ConsoleChannel& screen,
                                              RunAnswers& answers) {
  // The reading ends in one of three ways: a stop, a request for another name, or a plan. The echo
  // and the ending are shown before they are told apart, so the user also sees what was read
  // before a stop.
  ParameterFileRead read = readParameterFile(reader, reader.name());
  if (seeMode) writeParameterFileEcho(read, screen);
  writeParameterFileEnding(read, screen);
  if (const RunStopped* stop = std::get_if<RunStopped>(&read.ending))
    throw *stop;
  // A rejected name is returned and not thrown, which leaves it to the caller to ask again.
  if (AskNameAgain* rejected = std::get_if<AskNameAgain>(&read.ending))
    return std::move(*rejected);
  ExperimentPlan plan = std::get<ExperimentPlan>(std::move(read.ending));
  if (read.noisePlanOffered) {
    writeNoisePlanQuestion(plan, screen);
    // The question is written first, then answered through RunAnswers, so where the answer comes
    // from does not matter here. The plan is changed before it is returned, and later phases see
    // only the chosen noise plan.
    applyNoisePlanChoice(plan, answers.factorialNoisePlan(plan.noisePlan));
  }
  return plan;
}

void readAndShowMeasurements(ItemSource& reader, const RunOptions& options,
                             const ExperimentPlan& plan,
                             const LayoutTables& tables, MeasuredData& data,
                             ConsoleChannel& screen, ReportFiles& reports,
                             DataWarningsRead& warnings) {
  const MeasurementsRead read = readMeasurements(reader, options, data);
  // The warnings are taken over only from a complete reading, and before the writing below, which
  // is given them.
  if (!read.stop) warnings.list = read.warnings;
  writeMeasurementsRead(read, options, plan, tables, data, warnings, screen,
                        reports);
  // Thrown after the writing, so that the values read up to the stop are shown. The consistency
  // check therefore sees only complete data.
  if (read.stop) throw *read.stop;
  if (const std::optional<DataInconsistency> inconsistency =
          checkDataConsistency(options.snType, data)) {
    writeDataInconsistency(*inconsistency, data, screen);
    // The pause leaves the explanation on the screen until a key is pressed; the run ends after
    // it.
    screen.waitForKey();
    stopRunAfterShowing(inconsistency->lines);
  }
  writeMeasuredRange(plan, data, screen, reports);
}

void analyseExperiment(Platform& platform, ConsoleChannel& screen,
                       const RunOptions& options, const std::string& todayText,
                       ItemSource& dataReader, RunRecords& records,
                       ReportFiles& reports) {
  writeReportHeads(platform, screen, options, todayText, records, reports);
  readExperimentData(platform, screen, options, dataReader, records, reports);
  analyseData(screen, options, records, reports);
}

void writeReportHeads(Platform& platform, ConsoleChannel& screen,
                      const RunOptions& options, const std::string& todayText,
                      RunRecords& records, ReportFiles& reports) {
  const ExperimentPlan& plan = records.plan;
  const MeasuredData& data = records.data;

  // Phase 1: the working tables and starting values.
  records.tables = setUpLayoutTables(plan);
  records.effects = startingEffects();

  // Phases 2 and 3: the report files and their title block.
  reports.open(platform.files, options.baseName);
  // Set only after open has returned. Were it set earlier, a failed opening would still list the
  // report files in the results.
  records.reportsOpened = true;
  records.dateText = platform.clock.dateText();
  records.timeText = platform.clock.timeText();
  const std::string header = buildReportHeader(
      options.snType, todayText, options.baseName, platform.clock);
  writeTitleBlock(reports, screen, header, plan.experimentTitle);

  // Phase 4: Table 4.1 and the heads of the other tables.
  codedToLevels(records.tables);
  writeLayoutHeaders(plan, data, records.tables, reports);
  writeTable45Header(plan, data, reports.file(5));
  writeTable46Header(data, reports.file(6));
  writeTable49Header(data, reports.file(9));
}

void readExperimentData(Platform& platform, ConsoleChannel& screen,
                        const RunOptions& options, ItemSource& dataReader,
                        RunRecords& records, ReportFiles& reports) {
  // The clock is read twice: the seed takes the later reading, the sign
  // the first.
  const std::string firstTime = platform.clock.timeText();
  const std::string againTime = platform.clock.timeText();
  platform.random.seed(timeSeed(firstTime, againTime));
  screen.clearScreen();
  readAndShowMeasurements(dataReader, options, records.plan, records.tables,
                          records.data, screen, reports,
                          records.dataWarnings);
  // Reached only when the measurements were complete and consistent, since readAndShowMeasurements
  // throws otherwise.
  records.reached = RunStage::kMeasured;
}

void analyseData(ConsoleChannel& screen, const RunOptions& options,
                 RunRecords& records, ReportFiles& reports) {
  const ExperimentPlan& plan = records.plan;

  // The spread inside the runs needs only the measured values.
  records.variation = analyseVariation(plan, records.data);
  // Set before the ratios are computed, so a run that stops in them is still recorded with the
  // variation found above.
  records.reached = RunStage::kSummarised;
  const SnRatioPhase ratios = computeSnRatios(records.data, options.snType);
  // The summaries are stored and the ratios written before the stop is thrown; a stopped run keeps
  // what was computed.
  records.summaries = ratios.summaries;
  writeSnRatios(ratios, screen, reports);
  if (ratios.stop) throw *ratios.stop;
  records.SNTCVALUE = records.summaries.SNTCVALUE;
  computeLevelAverages(records.SNTCVALUE, records.effects);
  // Dummy levels are merged after the level averages exist and before the responses are ranked, so
  // the ranking works on the merged averages.
  records.effects = mergeDummyLevels(plan, records.effects);
  writeDummyLevelNotes(plan, screen, reports);
  // The response tables take the level averages before pooling overwrites
  // them.
  records.snResponses =
      rankedResponses(plan, records.effects.MEANFACT, kSnRatioDecimals);
  records.meanResponses = rankedResponses(
      plan, runMeanLevelAverages(plan, records.summaries.EXPTMEAN));

  // This stage is marked before its calculation, unlike kMainEffects and kPooled, which are marked
  // only after their stops have been passed.
  records.reached = RunStage::kVariance;
  const VariancePhase variance =
      analyseVariance(plan, records.SNTCVALUE, records.effects);
  records.effects = variance.effects;
  records.anova = variance.anova;
  writeVarianceWorkSheet(plan, variance, screen, reports.file(7));
  // Other stops end the run at once. An additivity failure first waits for a key, as a run that
  // goes on does, so that the work sheet just written can be read.
  if (variance.stop &&
      variance.stoppedBy != VarianceCheck::kAdditivityFailure)
    throw *variance.stop;
  screen.waitForKey();
  if (variance.stop) throw *variance.stop;
  const MainEffectsPhase mainEffects = computeMainEffects(plan, records.anova);
  records.anova = mainEffects.anova;
  if (mainEffects.stop) throw *mainEffects.stop;
  records.reached = RunStage::kMainEffects;

  // A run ended in the pause before a pooled factor's note records the
  // factors whose notes it showed as pooled; the records take the whole
  // pooling once the notes are out.
  const PoolingPhase pooling = poolError(plan, records.effects, records.anova);
  for (const int16_t f : pooling.pooledFactors) {
    writePooledFactorNote(plan, pooling, f, screen, reports);
    records.anova.POOLED[f] = true;
  }
  writePooledErrorNote(pooling, screen, reports);
  records.effects = pooling.effects;
  records.anova = pooling.anova;
  // The pooled figures are already stored at this point, but a stop here leaves the reached stage
  // at kMainEffects.
  if (pooling.stop) throw *pooling.stop;
  records.reached = RunStage::kPooled;
  writeTable46Body(plan, records.effects, records.anova, reports.file(6));
  // The optimum is chosen from the pooled figures and goes into the records passed in. Table 4.9
  // and the prediction come after it for that reason.
  selectOptimum(plan, records.effects, records.anova);
  writeTable49Body(plan, records.effects, records.anova, reports.file(9));
  records.anova = predictOptimum(plan, records.effects, records.anova);
  writeOptimumPrediction(plan, records.anova, screen, reports);
  // resultsOf computes the loss only from this stage on, because it needs the OPTSN of a finished
  // prediction.
  records.reached = RunStage::kOptimum;
}

RunResults resultsOf(const RunRecords& records, const RunOptions& options,
                     const RunStopped* stop) {
  RunResults results;
  // The tests below read results and not records, so this assignment has to come first.
  static_cast<RunFindings&>(results) = records;
  results.programVersion = L9STATIC_VERSION;
  results.options = options;
  if (options.lossGiven && reachedStage(results, RunStage::kOptimum)) {
    std::vector<float> passSn;
    // The loss takes one S/N ratio per settings pass, in the order of the passes.
    for (const SettingsPassResult& pass : records.passes)
      passSn.push_back(pass.snRatio);
    results.loss = qualityLoss(options.snType, options.lossCost,
                               options.lossLimit, records.anova.OPTSN, passSn);
  }
  if (results.confirmation &&
      results.confirmation->verdict == ConfirmationVerdict::kNotConfirmed)
    results.exitStatus = kExitNotConfirmed;
  results.dataWarnings = records.dataWarnings.list;
  results.reportFiles = {kUserNameFile};
  // USERNAME.OUT is listed in any case, the numbered reports only if they were opened; their
  // numbers start at 1.
  if (records.reportsOpened)
    for (int n = 1; n <= kReportFileCount; ++n)
      results.reportFiles.push_back(reportFileName(options.baseName, n));
  if (records.pictureSaved)
    results.reportFiles.push_back(plotPictureName(options.baseName));
  if (stop) {
    // Only the status kExitStopped counts as stopped; a stop with another status is recorded as an
    // ended run.
    results.status = stop->status == kExitStopped ? RunStatus::kStopped
                                                  : RunStatus::kEnded;
    results.exitStatus = stop->status;
    // Lines already shown come first, then those still to be shown, which keeps the order in which
    // the user meets them.
    results.stopLines = stop->shownLines;
    results.stopLines.insert(results.stopLines.end(), stop->lines.begin(),
                             stop->lines.end());
    results.stopDetail = stop->detail;
    results.stopSignal = stop->signal;
    results.stopKind = stop->kind;
  }
  return results;
}

void saveResults(Platform& platform, RunRecords& records,
                 const RunOptions& options, const RunStopped* stop,
                 bool last) {
#ifndef L9STATIC_WITHOUT_RESULTS
  const int passes = static_cast<int>(records.passes.size());
  // The files are written again only for a stop or when the number of passes has changed since the
  // last save. A repeated call with nothing new keeps the failures of the previous writing.
  if (stop || passes != records.savedPasses) {
    records.resultsFailures =
        writeResultsFiles(resultsOf(records, options, stop), platform.files)
            .failures;
    records.savedPasses = passes;
  }
  // Earlier calls save silently. The last one reports, and the failures it prints are those of the
  // most recent writing, even if that was in an earlier call.
  if (!last) return;
  for (const std::string& line : records.resultsFailures)
    platform.console.writeError(line);
  if (records.resultsFailures.empty())
    platform.console.writeError(resultsNamesLine(options.baseName));
#else
  // A build for measuring what the results files cost a run.
  (void)platform, (void)records, (void)options, (void)stop, (void)last;
#endif
}
