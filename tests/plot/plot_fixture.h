#ifndef L9STATIC_TESTS_PLOT_PLOT_FIXTURE_H_
#define L9STATIC_TESTS_PLOT_PLOT_FIXTURE_H_

#include <array>
#include <string>

#include "analysis/analysis_records.h"
#include "run/run_options.h"
#include "plan/experiment_plan.h"

// The records the plot reads, built by hand.
struct PlotRecords {
  ExperimentPlan plan;
  FactorEffects effects;
  AnovaResult anova;
  RunOptions options;

  // n factors with the letters A, B, C, D, three levels each, no dummy
  // levels; the run SPLD4, smaller-the-better, plot mode 2.
  explicit PlotRecords(int n, float OVMEAN = -20) {
    plan.controlFactorCount = static_cast<int16_t>(n);
    const char* letters[] = {"", "A", "B", "C", "D"};
    for (int f = 1; f <= n; ++f) plan.factors[f].letter = letters[f];
    anova.OVMEAN = OVMEAN;
    for (int f = 0; f <= 4; ++f) effects.MEANFACT[f].fill(OVMEAN);
    options.baseName = "SPLD4";
    options.snType = SnType::kSmallerTheBetter;
    options.plotMode = 2;
  }

  void set(int f, float m1, float m2, float m3, float SEMEAN) {
    effects.MEANFACT[f] = {anova.OVMEAN, m1, m2, m3};
    anova.SEMEAN[f] = SEMEAN;
  }
  void dummy(int f, int16_t p, int16_t q) {
    plan.factors[f].hasDummyLevel = true;
    plan.factors[f].dummyLevels = {p, q};
  }
  void pool(int f) {
    effects.MEANFACT[f].fill(anova.OVMEAN);
    anova.POOLED[f] = true;
  }
};

// Three factors around -20 dB with standard errors of 1.456 dB: the
// extremes -16.544 and -23.456, so the half range is 3.456 and R is 6.9.
// B is pooled.
//   level      1      2      3      y of the levels     error bar
//   A        -18    -20    -22      25, 60, 95          35 to 85
//   B        -20    -20    -20      60, 60, 60          35 to 85
//   C        -21    -19    -20      77, 43, 60          17 to 68
inline PlotRecords exampleRecords() {
  PlotRecords r(3);
  r.set(1, -18, -20, -22, 1.456f);
  r.set(2, -20, -20, -20, 1.456f);
  r.set(3, -21, -19, -20, 1.456f);
  r.pool(2);
  return r;
}

#endif  // L9STATIC_TESTS_PLOT_PLOT_FIXTURE_H_
