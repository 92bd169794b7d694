#ifndef L9STATIC_TESTS_ANALYSIS_ANALYSIS_FIXTURE_H_
#define L9STATIC_TESTS_ANALYSIS_ANALYSIS_FIXTURE_H_

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "analysis/analysis_records.h"
#include "analysis/level_averages.h"
#include "analysis/pooling.h"
#include "analysis/prediction.h"
#include "analysis/sn_ratios.h"
#include "analysis/variance.h"
#include "data/measured_data.h"
#include "outputs/output_files.h"
#include "run/run_stopped.h"
#include "plan/experiment_plan.h"
#include "report/console_channel.h"
#include "report/report_files.h"
#include "support/fake_platform.h"
#include "tables/analysis_dummy_levels.h"
#include "tables/analysis_pooling.h"
#include "tables/analysis_prediction.h"
#include "tables/analysis_sn_ratios.h"
#include "tables/analysis_variance.h"

// A control factor as the parameter file reader stores it: the name and
// level names already cut and padded to 12 and 6 characters.
inline ControlFactor controlFactor(const std::string& letter,
                                   const std::string& name,
                                   std::vector<std::string> levelNames) {
  ControlFactor factor;
  factor.letter = letter;
  factor.name = name;
  factor.levelCount = static_cast<int16_t>(levelNames.size());
  factor.levelNames = {"", "", "", ""};
  for (size_t l = 0; l < levelNames.size(); ++l)
    factor.levelNames[l + 1] = levelNames[l];
  return factor;
}

// A plan of the given factors in slots 1 up, with the column labels the
// reader derives from them; slot 4 of a three-factor plan stays blank.
inline ExperimentPlan planOf(std::vector<ControlFactor> factors) {
  ExperimentPlan plan;
  plan.experimentTitle = "ANALYSIS TEST";
  plan.controlFactorCount = static_cast<int16_t>(factors.size());
  for (size_t f = 0; f < factors.size(); ++f) {
    plan.factors[f + 1] = factors[f];
    plan.columnLabels[f + 1].letter = factors[f].letter;
    plan.columnLabels[f + 1].name = factors[f].name;
  }
  return plan;
}

// Four plain three-level factors A to D.
inline ExperimentPlan fourFactorPlan() {
  return planOf(
      {controlFactor("A", "  TEMPERATUR", {"LOW   ", "MID   ", "HIGH  "}),
       controlFactor("B", "  PRESSURE  ", {"1     ", "2     ", "3     "}),
       controlFactor("C", "  TIME      ", {"SHORT ", "MEDIUM", "LONG  "}),
       controlFactor("D", "  SPEED     ", {"SLOW  ", "NORMAL", "FAST  "})});
}

inline ExperimentPlan threeFactorPlan() {
  ExperimentPlan plan = fourFactorPlan();
  plan.controlFactorCount = 3;
  plan.factors[4] = ControlFactor{};
  plan.columnLabels[4] = ColumnLabel{};
  return plan;
}

// Measurements whose stored values (TCVALUE) are the given rows, one row of
// NOBS values per experiment, with YIDEAL 0.
inline MeasuredData dataOf(const std::vector<std::vector<float>>& rows) {
  MeasuredData data;
  data.QCNAME = "  STRENGTH  ";
  data.QCUNITS = " MPA        ";
  data.NOBS = static_cast<int16_t>(rows.at(0).size());
  for (int i = 1; i <= 9; ++i) {
    const std::vector<float>& row = rows.at(rows.size() == 1 ? 0 : i - 1);
    for (int j = 1; j <= data.NOBS; ++j) {
      data.TCVALUE[i][j] = row.at(j - 1);
      data.measured[i][j] = row.at(j - 1);
      if (row[j - 1] > data.YMAX) data.YMAX = row[j - 1];
      if (row[j - 1] < data.YMIN) data.YMIN = row[j - 1];
    }
  }
  return data;
}

inline SnRatios ratiosOf(std::initializer_list<float> values) {
  SnRatios ratios{};
  int i = 1;
  for (float value : values) ratios[i++] = value;
  return ratios;
}

// `width` characters of `line` from column `column` (counted from 1).
inline std::string cell(const std::string& line, int column, int width) {
  if (static_cast<int>(line.size()) < column) return "";
  return line.substr(static_cast<size_t>(column - 1),
                     static_cast<size_t>(width));
}

// The phases as a run goes through them: computed, written to the console
// and the report files, then the wait or the stop.
inline SnRatios runSnRatios(const MeasuredData& data, SnType snType,
                            ConsoleChannel& screen, ReportFiles& reports) {
  const SnRatioPhase phase = computeSnRatios(data, snType);
  writeSnRatios(phase, screen, reports);
  if (phase.stop) throw *phase.stop;
  return phase.summaries.SNTCVALUE;
}

inline void runDummyLevels(const ExperimentPlan& plan, FactorEffects& effects,
                           ConsoleChannel& screen, ReportFiles& reports) {
  effects = mergeDummyLevels(plan, effects);
  writeDummyLevelNotes(plan, screen, reports);
}

inline AnovaResult runVariance(const ExperimentPlan& plan,
                               const SnRatios& SNTCVALUE,
                               FactorEffects& effects, ConsoleChannel& screen,
                               ReportFiles& reports) {
  const VariancePhase phase = analyseVariance(plan, SNTCVALUE, effects);
  effects = phase.effects;
  writeVarianceWorkSheet(plan, phase, screen, reports.file(7));
  if (phase.stop && phase.stoppedBy != VarianceCheck::kAdditivityFailure)
    throw *phase.stop;
  screen.waitForKey();
  if (phase.stop) throw *phase.stop;
  const MainEffectsPhase mainEffects = computeMainEffects(plan, phase.anova);
  if (mainEffects.stop) throw *mainEffects.stop;
  return mainEffects.anova;
}

inline void runPooling(const ExperimentPlan& plan, FactorEffects& effects,
                       AnovaResult& anova, ConsoleChannel& screen,
                       ReportFiles& reports) {
  const PoolingPhase phase = poolError(plan, effects, anova);
  writePoolingNotes(plan, phase, screen, reports);
  effects = phase.effects;
  anova = phase.anova;
  if (phase.stop) throw *phase.stop;
}

inline void runPrediction(const ExperimentPlan& plan,
                          const FactorEffects& effects, AnovaResult& anova,
                          ConsoleChannel& screen, ReportFiles& reports) {
  anova = predictOptimum(plan, effects, anova);
  writeOptimumPrediction(plan, anova, screen, reports);
}

// The console, the report files (base name "T") and the vocabulary to read
// them back.
class AnalysisTest : public ::testing::Test {
 protected:
  AnalysisTest() : screen(fake.console) { reports.open(fake.files, "T"); }

  // The lines of report file n so far, without their CR LF.
  std::vector<std::string> reportFile(int n) const {
    return splitLines(fake.files.contents(reportFileName("T", n)),
                      "\r\n");
  }
  std::vector<std::string> consoleLines() const {
    return splitLines(fake.console.transcript());
  }
  // The message lines of the stop that `action` ends in; a failure when it
  // returns or ends in another way.
  template <typename Action>
  std::vector<std::string> stopLines(Action action) {
    try {
      action();
    } catch (const RunStopped& stop) {
      EXPECT_EQ(kExitStopped, stop.status);
      return stop.lines;
    }
    ADD_FAILURE() << "the run was not stopped";
    return {};
  }

  FakePlatform fake;
  ConsoleChannel screen;
  ReportFiles reports;
};

#endif  // L9STATIC_TESTS_ANALYSIS_ANALYSIS_FIXTURE_H_
