#ifndef L9STATIC_LOSS_QUALITY_LOSS_H_
#define L9STATIC_LOSS_QUALITY_LOSS_H_

#include <cstdint>
#include <vector>

#include "run/run_options.h"

// The loss in money of one set of levels: k times the mean squared
// deviation (smaller-the-better) or the mean of 1 / y squared
// (larger-the-better) that its predicted S/N ratio stands for.
struct LossAt {
  float snRatio = 0;
  float perPart = 0;
  // Against the nominal settings: their loss less this one, and this one
  // over theirs; NaN without nominal settings.
  float saving = 0;
  float ratio = 0;
};

// The quality loss of a run. For smaller-the-better `cost` is the cost of
// a part at the tolerance limit and `limit` that tolerance from the ideal
// value, k = cost / limit squared; for larger-the-better `limit` is the
// smallest acceptable value and k = cost x limit squared.
struct QualityLoss {
  float cost = 0;
  float limit = 0;
  float k = 0;
  LossAt optimum;
  bool hasNominal = false;
  // One for each settings pass, in order, the nominal first.
  std::vector<LossAt> passes;
};

// Whether the loss is formed for the S/N type: smaller- and
// larger-the-better only.
bool lossDefinedFor(SnType snType);

// Only for a type the loss is formed for.
float lossCoefficient(SnType snType, float cost, float limit);

// k x 10 to the power (-S/N / 10).
float lossPerPart(float k, float snRatio);

// The loss at the optimum (its predicted S/N ratio `optimumSn`) and at each
// pass (`passSn`, the nominal first).
QualityLoss qualityLoss(SnType snType, float cost, float limit,
                        float optimumSn, const std::vector<float>& passSn);

#endif  // L9STATIC_LOSS_QUALITY_LOSS_H_
