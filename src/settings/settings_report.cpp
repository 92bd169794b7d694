#include "settings/settings_report.h"

#include <cmath>

#include "analysis/sn_types.h"

const char kRatioLabel[] = "  stdev/u RATIO";

namespace {

// Smaller-the-better: the S/N ratio stands for a root-mean-square deviation
// from the ideal value, which the measured values lay below or above.
SettingsOutcome smallerTheBetter(const SettingsPrediction& p) {
  const float ideal = p.YIDEAL;
  const float k = p.PREDERRRATIO;
  const auto valueOf = snTypeRow(p.snType).valueOf;
  const float dn = valueOf(p.snNominal);
  const float dO = valueOf(p.snSettings);
  // The data check has stopped any run with the ideal value strictly inside
  // the measured range; on the upper bound both cases hold and the lower one
  // is taken.
  const bool below = ideal >= p.YMAX;
  float an, ao, low, high, mean;
  if (below) {
    an = std::fabs(ideal - dn);
    ao = std::fabs(ideal - dO);
    low = std::fabs(ideal - dO * k);
    high = std::fabs(ideal - dO / k);
    mean = ideal - valueOf(p.OVMEAN);
  } else {
    an = std::fabs(ideal + dn);
    ao = std::fabs(ideal + dO);
    low = std::fabs(dO / k + ideal);
    high = std::fabs(k * dO + ideal);
    mean = valueOf(p.OVMEAN) + ideal;
  }
  return SettingsOutcome{true, an, ao, low, high, dn - dO, mean, {}};
}

// Larger-the-better: the S/N ratio stands for a value of the quality
// characteristic itself.
SettingsOutcome largerTheBetter(const SettingsPrediction& p) {
  const float k = p.PREDERRRATIO;
  const auto valueOf = snTypeRow(p.snType).valueOf;
  const float vn = valueOf(p.snNominal);
  const float vo = valueOf(p.snSettings);
  const float mean = valueOf(p.OVMEAN);
  return SettingsOutcome{true, vn, vo, vo / k, k * vo, vo - vn, mean, {}};
}

// Nominal-the-best: the S/N ratio stands for a fractional variation, the
// standard deviation over the mean. The improvement is the nominal
// variation over the judged one: how many times smaller the spread becomes.
SettingsOutcome nominalTheBest(const SettingsPrediction& p) {
  const float k = p.PREDERRRATIO;
  const auto valueOf = snTypeRow(p.snType).valueOf;
  const float fn = valueOf(p.snNominal);
  const float fo = valueOf(p.snSettings);
  const float mean = valueOf(p.OVMEAN);
  return SettingsOutcome{true, fn, fo, fo / k, k * fo, fn / fo, mean, {}};
}

// Mean (for the adjustment factor): the S/N ratio stands for the mean.
SettingsOutcome meanValue(const SettingsPrediction& p) {
  const float k = p.PREDERRRATIO;
  const auto valueOf = snTypeRow(p.snType).valueOf;
  const float vn = valueOf(p.snNominal);
  const float vo = valueOf(p.snSettings);
  const float mean = valueOf(p.OVMEAN);
  return SettingsOutcome{true, vn, vo, vo / k, k * vo, vo - vn, mean, {}};
}

}  // namespace

VerificationInputs readingsInputs(const SettingsPrediction& p) {
  VerificationInputs inputs;
  inputs.snType = p.snType;
  inputs.s = p.snSettings;
  inputs.d = p.PREDERR;
  if (snTypeRow(p.snType).fromIdeal) {
    inputs.ideal = p.YIDEAL;
    inputs.sign = p.YIDEAL >= p.YMAX ? -1.0f : 1.0f;
  } else if (p.snType == SnType::kNominalTheBest) {
    inputs.ideal = p.YIDEALFILE;
    inputs.sign = -1;
    inputs.units = p.QCUNITS;
  }
  return inputs;
}

SettingsOutcome settingsOutcome(const SettingsPrediction& prediction,
                                const std::vector<float>& draws) {
  SettingsOutcome outcome;
  // A type without an inverse has no conversion back to the quality
  // characteristic; its pass shows the settings block only.
  if (!snTypeRow(prediction.snType).valueOf) return SettingsOutcome{};
  switch (prediction.snType) {
    case SnType::kSmallerTheBetter:
      outcome = smallerTheBetter(prediction);
      break;
    case SnType::kLargerTheBetter:
      outcome = largerTheBetter(prediction);
      break;
    case SnType::kNominalTheBest:
      outcome = nominalTheBest(prediction);
      break;
    case SnType::kMean:
      outcome = meanValue(prediction);
      break;
    case SnType::kFifth:
      return SettingsOutcome{};
  }
  outcome.readings = verificationValues(readingsInputs(prediction), draws);
  return outcome;
}
