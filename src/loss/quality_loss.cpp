/*
 * Turns predicted S/N ratios into money: the table of S/N types gives k, and each ratio becomes a
 * loss per part that is set against the first pass.
 */
#include "loss/quality_loss.h"

#include <limits>

#include "analysis/single_math.h"
#include "analysis/sn_types.h"

namespace {

// NaN, since a 0 would read as a real saving of nothing.
const float kNotFormed = std::numeric_limits<float>::quiet_NaN();

LossAt lossAt(float k, float snRatio, const LossAt* nominal) {
  LossAt at;
  at.snRatio = snRatio;
  at.perPart = lossPerPart(k, snRatio);
  at.saving = nominal ? nominal->perPart - at.perPart : kNotFormed;
  at.ratio = nominal ? at.perPart / nominal->perPart : kNotFormed;
  return at;
}

}  // namespace

bool lossDefinedFor(SnType snType) {
  return snTypeRow(snType).lossCoefficient != nullptr;
}

float lossCoefficient(SnType snType, float cost, float limit) {
  // The pointer is null for a type that lossDefinedFor refuses, so ask that first.
  return snTypeRow(snType).lossCoefficient(cost, limit);
}

float lossPerPart(float k, float snRatio) {
  // With k = 4 a ratio of 20 gives 4 x 0.01 = 0.04.
  return k * single::tenToThe(-snRatio / 10);
}

QualityLoss qualityLoss(SnType snType, float cost, float limit,
                        float optimumSn, const std::vector<float>& passSn) {
  QualityLoss loss;
  loss.cost = cost;
  loss.limit = limit;
  loss.k = lossCoefficient(snType, cost, limit);
  loss.hasNominal = !passSn.empty();
  const LossAt nominal =
      loss.hasNominal ? lossAt(loss.k, passSn.front(), nullptr) : LossAt{};
  const LossAt* against = loss.hasNominal ? &nominal : nullptr;
  loss.optimum = lossAt(loss.k, optimumSn, against);
  // The nominal meets itself here: a loss of 5 gives saving 0 and ratio 1.
  for (float sn : passSn) loss.passes.push_back(lossAt(loss.k, sn, against));
  return loss;
}
