#ifndef L9STATIC_TESTS_RESULTS_RESULTS_FIXTURE_H_
#define L9STATIC_TESTS_RESULTS_RESULTS_FIXTURE_H_

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "analysis/level_averages.h"
#include "analysis/pooling.h"
#include "analysis/prediction.h"
#include "analysis/response_tables.h"
#include "analysis/sn_ratios.h"
#include "analysis/variance.h"
#include "analysis/variation.h"
#include "data/data_file.h"
#include "data/layout_tables.h"
#include "driver/run_phases.h"
#include "items/item_reader.h"
#include "outputs/output_files.h"
#include "plan/parameter_file.h"
#include "report/console_channel.h"
#include "report/report_files.h"
#include "results/run_results.h"
#include "run/run_answers.h"
#include "run/run_stopped.h"
#include "support/fake_platform.h"
#include "tables/layout_tables.h"

// A shipped example's file, found from this source file's place in the tree.
inline std::string exampleFile(const std::string& name) {
  const std::string here = __FILE__;
  const std::string root = here.substr(0, here.rfind("/tests/"));
  std::ifstream in(root + "/examples/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Four three-level factors whose effects are all too large to be pooled:
// the error keeps no degrees of freedom. S/N ratios of about -6 dB plus
// A 0, -2, -4; B 0, -3, 0; C -2, 0, -1; D 0, -1, -3 (smaller-the-better).
inline const char kSaturatedPlan[] =
    "SATURATED\r\n4\r\n"
    "A, MELT, 3, 1, 2, 3\r\nB, SPEED, 3, 1, 2, 3\r\n"
    "C, DIE, 3, 1, 2, 3\r\nD, ALLOY, 3, 1, 2, 3\r\n0\r\n";
inline const char kSaturatedData[] =
    "GAP\r\nMM\r\n2, 0\r\n2.5119, 2.5621\r\n3.1623, 3.2255\r\n"
    "3.1623, 3.2255\r\n3.5481, 3.6191\r\n3.9811, 4.0607\r\n"
    "3.5481, 3.6191\r\n3.9811, 4.0607\r\n7.9433, 8.1021\r\n"
    "3.1623, 3.2255\r\n";

// The run's later choices, fixed: the noise plan, and no settings passes.
class FixedAnswers : public RunAnswers {
 public:
  bool factorialNoisePlan(int16_t) override { return factorial; }
  std::optional<FactorLevels> settingLevels(int, int,
                                            const FactorLevels&) override {
    return std::nullopt;
  }
  bool factorial = false;
};

// The phases of a run on an example, in the driver's order, their records
// kept in `results` as the driver keeps them.
class ResultsTest : public ::testing::Test {
 protected:
  ResultsTest() : screen(fake.console) {}

  // Reads NAME.PAR and NAME.DAT (`parText` and `datText` when given) and
  // analyses them up to the optimum, with the factorial noise plan where
  // the file offers the choice and `factorial` is true. Returns false on a
  // stop,
  // which is kept in results as the driver keeps it.
  bool analyse(const std::string& base, SnType snType, bool factorial = false,
               const std::string& parText = "",
               const std::string& datText = "") {
    fake.files.put(base + ".PAR",
                   parText.empty() ? exampleFile(base + ".PAR") : parText);
    fake.files.put(base + ".DAT",
                   datText.empty() ? exampleFile(base + ".DAT") : datText);
    FixedAnswers answers;
    answers.factorial = factorial;
    results.programVersion = "9.8.7";
    results.dateText = "06-15-1997";
    results.timeText = "14:05:30";
    RunOptions& options = results.options;
    options.baseName = base;
    options.parFileName = base + ".PAR";
    options.datFileName = base + ".DAT";
    options.snType = snType;
    results.reportFiles = {"USERNAME.OUT"};
    for (int n = 1; n <= 9; ++n)
      results.reportFiles.push_back(reportFileName(base, n));
    try {
      std::string reason;
      std::unique_ptr<InputFile> par =
          fake.files.openForReading(options.parFileName, reason);
      ItemReader parReader(*par, options.parFileName);
      ParameterFileOutcome outcome =
          readAndShowParameterFile(parReader, false, screen, answers);
      results.plan = std::get<ExperimentPlan>(outcome);
      const ExperimentPlan& plan = results.plan;
      std::unique_ptr<InputFile> dat =
          fake.files.openForReading(options.datFileName, reason);
      ItemReader dataReader(*dat, options.datFileName);
      readDataHeader(dataReader, results.data);
      results.reached = RunStage::kSnTypeChosen;
      LayoutTables tables = setUpLayoutTables(plan);
      codedToLevels(tables);
      reports.open(fake.files, base);
      writeLayoutHeaders(plan, results.data, tables, reports);
      DataWarningsRead warnings;
      readAndShowMeasurements(dataReader, options, plan, tables, results.data, screen,
                       reports, warnings);
      results.dataWarnings = warnings.list;
      results.reached = RunStage::kSummarised;
      const SnRatioPhase ratios = computeSnRatios(results.data, snType);
      results.summaries = ratios.summaries;
      if (ratios.stop) throw *ratios.stop;
      FactorEffects& effects = results.effects;
      effects = startingEffects();
      computeLevelAverages(results.summaries.SNTCVALUE, effects);
      effects = mergeDummyLevels(plan, effects);
      results.snResponses = rankedResponses(plan, effects.MEANFACT, kSnRatioDecimals);
      results.meanResponses = rankedResponses(
          plan, runMeanLevelAverages(plan, results.summaries.EXPTMEAN));
      results.variation = analyseVariation(plan, results.data);
      results.reached = RunStage::kVariance;
      const VariancePhase variance =
          analyseVariance(plan, results.summaries.SNTCVALUE, effects);
      effects = variance.effects;
      results.anova = variance.anova;
      if (variance.stop) throw *variance.stop;
      const MainEffectsPhase mainEffects =
          computeMainEffects(plan, results.anova);
      results.anova = mainEffects.anova;
      if (mainEffects.stop) throw *mainEffects.stop;
      results.reached = RunStage::kMainEffects;
      const PoolingPhase pooling = poolError(plan, effects, results.anova);
      effects = pooling.effects;
      results.anova = pooling.anova;
      if (pooling.stop) throw *pooling.stop;
      results.reached = RunStage::kPooled;
      selectOptimum(plan, effects, results.anova);
      results.anova = predictOptimum(plan, effects, results.anova);
      results.reached = RunStage::kOptimum;
      return true;
    } catch (const RunStopped& stop) {
      results.status =
          stop.status == kExitStopped ? RunStatus::kStopped : RunStatus::kEnded;
      results.exitStatus = stop.status;
      results.stopLines = stop.shownLines;
      results.stopLines.insert(results.stopLines.end(), stop.lines.begin(),
                               stop.lines.end());
      return false;
    }
  }

  FakePlatform fake;
  ConsoleChannel screen;
  ReportFiles reports;
  RunResults results;
};

#endif  // L9STATIC_TESTS_RESULTS_RESULTS_FIXTURE_H_
