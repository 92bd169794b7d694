// The quality loss in money from predicted S/N ratios.

#include "loss/quality_loss.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(QualityLoss, TheExampleAtTheOptimumAndTheNominal) {
  // k = 10 / 1^2; the optimum's -0.43 dB and the nominal's -1.93 dB.
  const QualityLoss loss =
      qualityLoss(SnType::kSmallerTheBetter, 10, 1, -0.43166733f,
                  {-1.9316676f, -0.43166733f});
  EXPECT_FLOAT_EQ(10, loss.k);
  EXPECT_NEAR(11.05, loss.optimum.perPart, 0.005);
  ASSERT_EQ(2u, loss.passes.size());
  EXPECT_NEAR(15.60, loss.passes[0].perPart, 0.005);
  EXPECT_NEAR(0.708, loss.optimum.ratio, 0.0005);
  EXPECT_NEAR(15.6015 - 11.0450, loss.optimum.saving, 0.001);
  EXPECT_FLOAT_EQ(0, loss.passes[0].saving);
  EXPECT_FLOAT_EQ(1, loss.passes[0].ratio);
  EXPECT_EQ(loss.optimum.perPart, loss.passes[1].perPart);
}

TEST(QualityLoss, CoefficientsAndTheLimitItself) {
  // Smaller-the-better: a mean squared deviation of LIMIT^2 costs COST; so
  // does a mean of 1 / y^2 of 1 / LIMIT^2 for larger-the-better.
  EXPECT_FLOAT_EQ(0.5f, lossCoefficient(SnType::kSmallerTheBetter, 2, 2));
  EXPECT_FLOAT_EQ(8, lossCoefficient(SnType::kLargerTheBetter, 2, 2));
  const float sn1 = -10 * std::log10(4.0f);   // MSD 4
  const float sn2 = -10 * std::log10(0.25f);  // mean of 1/y^2: 1/4
  EXPECT_NEAR(
      2, lossPerPart(lossCoefficient(SnType::kSmallerTheBetter, 2, 2), sn1),
      1e-5);
  EXPECT_NEAR(2,
              lossPerPart(lossCoefficient(SnType::kLargerTheBetter, 2, 2), sn2),
              1e-5);
  EXPECT_TRUE(lossDefinedFor(SnType::kSmallerTheBetter));
  EXPECT_TRUE(lossDefinedFor(SnType::kLargerTheBetter));
  for (SnType type : {SnType::kNominalTheBest, SnType::kMean, SnType::kFifth})
    EXPECT_FALSE(lossDefinedFor(type));

  // Without nominal settings there is nothing to save against.
  const QualityLoss alone =
      qualityLoss(SnType::kLargerTheBetter, 2, 2, sn2, {});
  EXPECT_FALSE(alone.hasNominal);
  EXPECT_TRUE(alone.passes.empty());
  EXPECT_TRUE(std::isnan(alone.optimum.saving));
  EXPECT_TRUE(std::isnan(alone.optimum.ratio));
}

}  // namespace
