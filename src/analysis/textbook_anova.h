#ifndef L9STATIC_ANALYSIS_TEXTBOOK_ANOVA_H_
#define L9STATIC_ANALYSIS_TEXTBOOK_ANOVA_H_

#include <array>
#include <cstdint>
#include <optional>

#include "analysis/analysis_records.h"
#include "plan/experiment_plan.h"
#include "run/sizes.h"

// One row of the analysis of variance as textbooks print it. Each value is
// empty where it is not defined: a pooled factor's row is part of the
// error's, and without error degrees of freedom there is no error variance
// to judge a factor by.
struct TextbookRow {
  std::optional<float> F;                    // MEANSQ / Ve, unrounded
  std::optional<float> pValue;               // P(F' > F) on (dof, fe)
  std::optional<float> pureSumOfSquares;     // S' = SUMSQ - dof x Ve
  std::optional<float> contributionPercent;  // S' / TOTSUMSQ x 100
};

// The analysis of variance after pooling, with the pooled error's degrees
// of freedom fe (DOFERR) and variance Ve (MEANSQERR).
struct TextbookAnova {
  bool estimable = false;  // fe > 0: the error has degrees of freedom
  int16_t errorDof = 0;    // fe
  float errorVariance = 0; // Ve
  std::array<TextbookRow, kFactorSlots + 1> factors{};  // slots 1 to 4
  // The error's row: S' = the pooled error's sum of squares + the unpooled
  // factors' degrees of freedom x Ve, so that the contributions of the
  // factors and the error add up to 100 %.
  TextbookRow error;
};

// The textbook analysis of variance of a run whose pooling is done.
TextbookAnova textbookAnova(const ExperimentPlan& plan,
                            const FactorEffects& effects,
                            const AnovaResult& anova);

// Whether the additivity verdict means anything: the error before pooling
// has degrees of freedom. Without, its sum of squares is only what the
// two-decimal cut of the level averages leaves, and the verdict is not
// estimable.
bool additivityEstimable(const AnovaResult& anova);

// The error's sum of squares before pooling, |ERRSQ|, in per cent of the
// total sum of squares: the share the additivity verdict does not give.
std::optional<float> errorSharePercent(const AnovaResult& anova);

// The half-width of the 95 % interval, by Student's t, of the difference
// between the predicted S/N ratio and the average of four confirmation
// runs: t(0.975; fe) x sqrt(Ve (1/NEFF + 1/4)), which is t(0.975; fe) x
// PREDERR / 2. Empty without error degrees of freedom.
std::optional<float> predictionHalfWidth95(const AnovaResult& anova);

// A percentage with two decimals, as the results show a contribution: the
// value rounded to the nearest hundredth.
float twoDecimalPercent(float percent);

#endif  // L9STATIC_ANALYSIS_TEXTBOOK_ANOVA_H_
