#ifndef L9STATIC_TESTS_DATA_DATA_FIXTURE_H_
#define L9STATIC_TESTS_DATA_DATA_FIXTURE_H_

#include <string>
#include <vector>

#include "plan/experiment_plan.h"
#include "report/report_files.h"
#include "support/fake_platform.h"

// Plans built by hand, stored as the parameter file reader stores them:
// factor names of 12 characters, level names of 6.
//
//   A  TEMPERATUR  LOW    MID    HIGH
//   B  PRESSURE    P1     P2     P3
//   C  SPEED       SLOW   MEDIUM FAST
//   D  COATING     THIN   THICK  THIN
inline ExperimentPlan handPlan(int controlFactorCount) {
  ExperimentPlan plan;
  plan.experimentTitle = "CASTING TRIAL";
  plan.controlFactorCount = static_cast<int16_t>(controlFactorCount);
  const char* letters[] = {"", "A", "B", "C", "D"};
  const char* names[] = {"", "  TEMPERATUR", "  PRESSURE  ", "  SPEED     ",
                         "  COATING   "};
  const char* levels[5][4] = {{},
                              {"", "LOW   ", "MID   ", "HIGH  "},
                              {"", "P1    ", "P2    ", "P3    "},
                              {"", "SLOW  ", "MEDIUM", "FAST  "},
                              {"", "THIN  ", "THICK ", "THIN  "}};
  for (int f = 1; f <= controlFactorCount; ++f) {
    ControlFactor& factor = plan.factors[f];
    factor.letter = letters[f];
    factor.name = names[f];
    for (int l = 1; l <= 3; ++l) factor.levelNames[l] = levels[f][l];
    plan.columnLabels[f] = {factor.letter, factor.name};
  }
  return plan;
}

// Adds noise factor k in `column` with two levels; an own column (above
// the control factors) is labelled with its digit and the noise name.
inline void addNoise(ExperimentPlan& plan, int k, const std::string& name,
                     int column, const std::string& level1,
                     const std::string& level2) {
  plan.noiseFactorCount = static_cast<int16_t>(k);
  NoiseFactor& noise = plan.noiseFactors[k];
  noise.name = name;
  noise.column = static_cast<int16_t>(column);
  noise.levelCount = 2;
  plan.noiseLevelNames[column][1] = level1;
  plan.noiseLevelNames[column][2] = level2;
  if (column > plan.controlFactorCount) {
    plan.columnLabels[column] = {std::to_string(column), name};
    if (column > plan.logColumnCount)
      plan.logColumnCount = static_cast<int16_t>(column);
  }
  plan.noisePlan = 4;
  plan.noiseCombinationCount = static_cast<int16_t>(1 << k);
  plan.testPointBase = 10;
  if (plan.logColumnCount < plan.controlFactorCount)
    plan.logColumnCount = plan.controlFactorCount;
}

// Report files in memory under the base name "T", written without their
// title block, so that line 0 is the first line of a table.
class ReportFilesInMemory {
 public:
  ReportFilesInMemory() { reports.open(files, "T"); }
  std::vector<std::string> lines(int n) const {
    return splitLines(files.contents("T" + std::to_string(n) + ".OUT"), "\r\n");
  }
  MemoryFileSystem files;
  ReportFiles reports;
};

#endif  // L9STATIC_TESTS_DATA_DATA_FIXTURE_H_
