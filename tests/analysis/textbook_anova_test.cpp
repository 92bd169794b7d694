#include "analysis/textbook_anova.h"

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/level_averages.h"
#include "analysis_fixture.h"

namespace {

// An analysis after pooling, from the factors' sums of squares and degrees
// of freedom, the pooled ones marked, and the error before pooling.
struct Pooled {
  ExperimentPlan plan;
  FactorEffects effects = startingEffects();
  AnovaResult anova;
};

Pooled pooledAnalysis(ExperimentPlan plan, std::vector<float> SUMSQ,
                      std::vector<float> DOF, std::vector<bool> pooled,
                      float ERRSQ, int16_t errorDof) {
  Pooled r;
  r.plan = plan;
  r.anova.ERRSQ = ERRSQ;
  r.anova.POOLERRSQ = ERRSQ;
  r.anova.DOFERR = errorDof;
  r.anova.TOTSUMSQ = ERRSQ;
  for (size_t k = 0; k < SUMSQ.size(); ++k) {
    const size_t f = k + 1;
    r.effects.DOF[f] = DOF[k];
    r.anova.SUMSQ[f] = SUMSQ[k];
    r.anova.MEANSQ[f] = SUMSQ[k] / DOF[k];
    r.anova.TOTSUMSQ += SUMSQ[k];
    r.anova.POOLED[f] = pooled[k];
    if (pooled[k]) {
      r.anova.POOLERRSQ += SUMSQ[k];
      r.anova.DOFERR = static_cast<int16_t>(r.anova.DOFERR + DOF[k]);
    }
  }
  r.anova.MEANSQERR = r.anova.DOFERR > 0 ? r.anova.POOLERRSQ / r.anova.DOFERR
                                         : std::fabs(ERRSQ);
  return r;
}

// The example: D (a dummy level, 1 degree of freedom) pooled with the error
// of 1 degree of freedom, fe = 2 and Ve = 2.0229537. The values expected are
// R's: F, pf(F, 2, 2, lower.tail = FALSE) and S' / total in per cent.
TEST(TextbookAnovaTest, TheExample) {
  const Pooled r = pooledAnalysis(
      fourFactorPlan(), {9.828607f, 33.795006f, 15.905403f, 3.8642554f},
      {2, 2, 2, 1}, {false, false, false, true}, 0.18165207f, 1);
  const TextbookAnova table = textbookAnova(r.plan, r.effects, r.anova);
  ASSERT_TRUE(table.estimable);
  EXPECT_EQ(table.errorDof, 2);
  EXPECT_FLOAT_EQ(table.errorVariance, 2.0229537f);
  const float F[] = {2.4293f, 8.3529f, 3.9312f};
  const float p[] = {0.29161f, 0.10692f, 0.20279f};
  const float percent[] = {9.10f, 46.79f, 18.65f};
  for (int f = 1; f <= 3; ++f) {
    const TextbookRow& row = table.factors[f];
    ASSERT_TRUE(row.F && row.pValue && row.contributionPercent) << f;
    EXPECT_NEAR(*row.F, F[f - 1], 1e-4) << f;
    EXPECT_NEAR(*row.pValue, p[f - 1], 1e-5) << f;
    EXPECT_FLOAT_EQ(twoDecimalPercent(*row.contributionPercent),
                    percent[f - 1])
        << f;
  }
  // The pooled factor is part of the error's row.
  const TextbookRow& D = table.factors[4];
  EXPECT_FALSE(D.F || D.pValue || D.pureSumOfSquares || D.contributionPercent);
  ASSERT_TRUE(table.error.contributionPercent);
  EXPECT_FLOAT_EQ(twoDecimalPercent(*table.error.contributionPercent), 25.46f);
  EXPECT_NEAR(*table.error.pureSumOfSquares, 4.0459075f + 6 * 2.0229537f,
              1e-4);
}

// A factor weaker than the error has a negative S', shown as it is; the
// shares still add up to 100. On (2, 2) degrees of freedom the p-value is
// 1 / (1 + F).
TEST(TextbookAnovaTest, NegativePureSumOfSquaresAndSharesAddUp) {
  const Pooled r = pooledAnalysis(threeFactorPlan(), {1, 10, 20}, {2, 2, 2},
                                  {false, false, false}, 4, 2);
  const TextbookAnova table = textbookAnova(r.plan, r.effects, r.anova);
  ASSERT_TRUE(table.estimable);
  const float F[] = {0.25f, 2.5f, 5};
  const float pure[] = {-3, 6, 16};
  float total = *table.error.contributionPercent;
  for (int f = 1; f <= 3; ++f) {
    const TextbookRow& row = table.factors[f];
    EXPECT_FLOAT_EQ(*row.F, F[f - 1]);
    EXPECT_NEAR(*row.pValue, 1 / (1 + F[f - 1]), 1e-6);
    EXPECT_FLOAT_EQ(*row.pureSumOfSquares, pure[f - 1]);
    EXPECT_NEAR(*row.contributionPercent, pure[f - 1] / 35 * 100, 1e-4);
    total += *row.contributionPercent;
  }
  EXPECT_FLOAT_EQ(*table.error.pureSumOfSquares, 16);
  EXPECT_NEAR(total, 100, 1e-4);
}

// Four three-level factors, none pooled: no error degrees of freedom, so
// nothing is estimable and the distributions are not asked.
TEST(TextbookAnovaTest, NoErrorDegreesOfFreedom) {
  Pooled r = pooledAnalysis(fourFactorPlan(), {9, 30, 15, 6}, {2, 2, 2, 2},
                            {false, false, false, false}, 1e-6f, 0);
  r.anova.NEFF = 1;
  const TextbookAnova table = textbookAnova(r.plan, r.effects, r.anova);
  EXPECT_FALSE(table.estimable);
  for (int f = 1; f <= 4; ++f) {
    const TextbookRow& row = table.factors[f];
    EXPECT_FALSE(row.F || row.pValue || row.pureSumOfSquares ||
                 row.contributionPercent);
  }
  EXPECT_FALSE(table.error.pureSumOfSquares || table.error.contributionPercent);
  EXPECT_FALSE(predictionHalfWidth95(r.anova));
}

// The t-based interval of the example: t(0.975; 2) x sqrt(Ve (7/9 + 1/4)),
// the confirmation interval of four runs (half-width 6.204 dB).
TEST(TextbookAnovaTest, PredictionIntervalOfTheExample) {
  AnovaResult anova;
  anova.DOFERR = 2;
  anova.MEANSQERR = 2.0229537f;
  anova.NEFF = 9.0f / 7;
  const std::optional<float> half = predictionHalfWidth95(anova);
  ASSERT_TRUE(half);
  EXPECT_NEAR(*half, 6.2041f, 1e-3);
}

// The error's share of the total: |ERRSQ| / TOTSUMSQ, whatever the sign.
TEST(TextbookAnovaTest, ErrorShare) {
  AnovaResult anova;
  anova.ERRSQ = -2;
  anova.TOTSUMSQ = 8;
  EXPECT_FLOAT_EQ(*errorSharePercent(anova), 25);
  anova.TOTSUMSQ = 0;
  EXPECT_FALSE(errorSharePercent(anova));
}

}  // namespace
