#include "analysis/sn_types.h"

#include <cassert>
#include <cmath>

#include "analysis/single_math.h"

namespace {

// factor x log10 of a positive, finite argument; kNotFinite otherwise, the
// zero arguments whose cause is known having been named before.
SnRatio decibels(float factor, float argument) {
  SnRatio ratio;
  if (!std::isfinite(argument) || argument <= 0) {
    ratio.fault = SnFault::kNotFinite;
    return ratio;
  }
  ratio.SNTCVALUE = factor * single::log10(argument);
  if (!std::isfinite(ratio.SNTCVALUE)) ratio.fault = SnFault::kNotFinite;
  return ratio;
}

SnRatio fault(SnFault why) { return SnRatio{0, why}; }

SnRatio smallerTheBetterRatio(const ExperimentMoments& m) {
  // Stored values are distances from YIDEAL and never negative, so a zero
  // sum means every observation equals the ideal value.
  if (m.sum == 0) return fault(SnFault::kZeroMeanSquare);
  return decibels(-10, m.EXPTMEANSQ);
}

SnRatio largerTheBetterRatio(const ExperimentMoments& m) {
  return decibels(-10, m.EXPTINVSQ);
}

SnRatio nominalTheBestRatio(const ExperimentMoments& m) {
  if (m.NOBS == 1) return fault(SnFault::kOneObservation);
  if (m.EXPTVAR == 0) return fault(SnFault::kZeroVariance);
  if (m.EXPTMEAN == 0) return fault(SnFault::kZeroMean);
  return decibels(10, m.EXPTMEAN * m.EXPTMEAN / m.EXPTVAR);
}

SnRatio meanRatio(const ExperimentMoments& m) {
  if (m.EXPTMEAN == 0) return fault(SnFault::kZeroMean);
  return decibels(10, m.EXPTMEAN * m.EXPTMEAN);
}

SnRatio fifthRatio(const ExperimentMoments& m) {
  return decibels(-10, m.EXPTINVMEAN);
}

// Every value equals the ideal value in force: nothing to take a ratio of.
DataConsistency allAtIdeal(float YMIN, float YMAX, float YIDEAL) {
  return YMAX <= YIDEAL && YIDEAL <= YMIN ? DataConsistency::kAllAtIdeal
                                          : DataConsistency::kConsistent;
}

// A distance to the ideal value, which cannot lie inside the measured
// range.
DataConsistency idealOutsideRange(float YMIN, float YMAX, float YIDEAL) {
  if (YMIN < YIDEAL && YIDEAL < YMAX) return DataConsistency::kIdealInsideRange;
  return allAtIdeal(YMIN, YMAX, YIDEAL);
}

DataConsistency anyRange(float, float, float) {
  return DataConsistency::kConsistent;
}

float tenToTheMinusTwentieth(float sn) { return single::tenToThe(-sn / 20); }
float inverseOfTenToTheMinusTwentieth(float sn) {
  return 1 / single::tenToThe(-sn / 20);
}
float tenToTheTwentieth(float sn) { return single::tenToThe(sn / 20); }

float signOf(float r) { return r > 0 ? 1.0f : r < 0 ? -1.0f : 0.0f; }

// Smaller-the-better: the distance the disturbed ratio stands for, taken
// below (sign -1) or above (+1) the ideal value.
float distanceReading(float s, float d, float r, float ideal, float sign) {
  return std::fabs(ideal + sign * single::tenToThe((-s + d * r) / 20));
}

float largerReading(float s, float d, float r, float, float) {
  return 1 / single::tenToThe((-s + d * r) / 20);
}

// The fractional variation of the disturbed ratio, taken above or below
// the ideal value by the sign of the draw.
float nominalReading(float s, float d, float r, float ideal, float sign) {
  const float f = single::tenToThe((s + d * r) * sign / 20);
  return (signOf(r) * f + 1) * ideal;
}

float meanReading(float s, float d, float r, float, float sign) {
  return single::tenToThe((s + d * r) * sign / 20);
}

float costOverLimitSquared(float cost, float limit) {
  return cost / (limit * limit);
}
float costTimesLimitSquared(float cost, float limit) {
  return cost * (limit * limit);
}

}  // namespace

const std::vector<SnTypeRow>& snTypeRows() {
  static const std::vector<SnTypeRow> rows = {
      {SnType::kSmallerTheBetter, "(1) SMALLER-THE-BETTER  ",
       "TYPE --> 1 (DEFAULT)    ", " SMALLER-THE-BETTER ", "smaller",
       "smaller-the-better", "SMALLER-THE-BETTER", true, false,
       smallerTheBetterRatio, idealOutsideRange, tenToTheMinusTwentieth,
       distanceReading, costOverLimitSquared},
      {SnType::kLargerTheBetter, "(2) LARGER-THE-BETTER ",
       "TYPE --> 2            ", " LARGER-THE-BETTER ", "larger",
       "larger-the-better", "LARGER-THE-BETTER", false, true,
       largerTheBetterRatio, allAtIdeal, inverseOfTenToTheMinusTwentieth,
       largerReading, costTimesLimitSquared},
      {SnType::kNominalTheBest, "(3) NOMINAL-THE-BEST ",
       "TYPE --> 3           ", " NOMINAL-THE-BEST ", "nominal",
       "nominal-the-best", "NOMINAL-THE-BEST", false, false,
       nominalTheBestRatio, anyRange, tenToTheMinusTwentieth, nominalReading,
       nullptr},
      {SnType::kMean, "(4) MEAN OR AVEARGE  ", "TYPE --> 4",
       " MEAN (FOR ADJ FACTOR)", "mean", "mean (for an adjustment factor)",
       "MEAN (FOR ADJ FACTOR)", false, false, meanRatio, allAtIdeal,
       tenToTheTwentieth, meanReading, nullptr},
      {SnType::kFifth, nullptr, nullptr, " CASE # 5 (NAME)", nullptr,
       "the fifth type", "CASE # 5 (NAME)", false, true, fifthRatio, allAtIdeal,
       nullptr, nullptr, nullptr},
  };
  return rows;
}

const SnTypeRow& snTypeRow(SnType type) {
  const std::vector<SnTypeRow>& rows = snTypeRows();
  const int number = snTypeNumber(type);
  assert(number >= 1 && number <= static_cast<int>(rows.size()));
  assert(rows[static_cast<size_t>(number - 1)].type == type);
  return rows[static_cast<size_t>(number - 1)];
}

int16_t snTypeNumber(SnType type) { return static_cast<int16_t>(type); }

std::optional<SnType> snTypeNumbered(int number) {
  const std::vector<SnTypeRow>& rows = snTypeRows();
  if (number < 1 || number > static_cast<int>(rows.size())) return std::nullopt;
  return rows[static_cast<size_t>(number - 1)].type;
}
