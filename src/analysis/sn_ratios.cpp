/*
 * Reduces the observations of each experiment to a mean, a variance and an S/N ratio, stopping at
 * the first experiment that has no ratio. summariseExperiment gathers the moments and leaves the
 * formula to the row of the chosen S/N type. computeSnRatios runs it for experiments 1 to 9 in
 * order, stores the results and turns a fault into console lines. The ratio is formed from the
 * stored values, while the mean kept in the summaries is the one converted by shownMean.
 */
#include "analysis/sn_ratios.h"

#include <cmath>
#include <cstdint>

#include "run/number_forms.h"
#include "run/sizes.h"

namespace {

bool finite(float x) { return std::isfinite(x); }

ExperimentSummary withFault(ExperimentSummary summary, SnFault fault) {
  summary.fault = fault;
  return summary;
}

}  // namespace

float shownMean(const MeasuredData& data, float EXPTMEAN) {
  // An ideal value at or above YMAX means the data lay below it, so the distance is subtracted:
  // YIDEAL 10, YMAX 9 and a stored mean of 2 give 8. With YMAX 15 the same figures give 12.
  if (data.YIDEAL >= data.YMAX) return std::fabs(data.YIDEAL - EXPTMEAN);
  return std::fabs(EXPTMEAN + data.YIDEAL);
}

ExperimentSummary summariseExperiment(const MeasuredData& data, SnType snType,
                                      int i) {
  ExperimentSummary summary;
  const int16_t NOBS = data.NOBS;
  const float count = static_cast<float>(NOBS);
  const auto& values = data.TCVALUE[i];

  float sum = 0;
  float sumOfSquares = 0;
  for (int j = 1; j <= NOBS; ++j) {
    const float y = values[j];
    sum += y;
    sumOfSquares += y * y;
  }
  // NOBS must be at least 1 here. The mean is set before any fault can be returned, so a faulty
  // summary still carries it.
  summary.EXPTMEAN = sum / count;

  ExperimentMoments moments;
  moments.NOBS = NOBS;
  moments.sum = sum;
  moments.EXPTMEAN = summary.EXPTMEAN;
  moments.EXPTMEANSQ = sumOfSquares / count;

  const SnTypeRow& row = snTypeRow(snType);
  // Only types that need inverses refuse a zero observation; the others accept it. The zero test
  // has to come before the divisions so that the fault names the cause instead of an infinity.
  if (row.usesInverses) {
    float sumOfInverses = 0;
    float sumOfInverseSquares = 0;
    for (int j = 1; j <= NOBS; ++j) {
      const float y = values[j];
      if (y == 0) return withFault(summary, SnFault::kZeroValue);
      sumOfInverses += 1 / y;
      sumOfInverseSquares += 1 / (y * y);
    }
    moments.EXPTINVMEAN = sumOfInverses / count;
    moments.EXPTINVSQ = sumOfInverseSquares / count;
  }

  // A second pass is needed because the deviations are taken from the finished mean.
  float sumOfDeviations = 0;
  for (int j = 1; j <= NOBS; ++j) {
    const float d = values[j] - summary.EXPTMEAN;
    sumOfDeviations += d * d;
  }
  // Values 1, 2 and 3 have squared deviations adding up to 2, and 2 / (3 - 1) gives a variance of
  // 1. A single observation keeps the variance 0 instead of forming 0 / 0.
  if (NOBS != 1) summary.EXPTVAR = sumOfDeviations / (count - 1);
  moments.EXPTVAR = summary.EXPTVAR;

  // Squares can overflow single precision although the values fit: 1e20 squared is infinite.
  // Checking before the formula runs reports this as kNotFinite.
  if (!finite(summary.EXPTMEAN) || !finite(moments.EXPTMEANSQ) ||
      !finite(summary.EXPTVAR))
    return withFault(summary, SnFault::kNotFinite);

  const SnRatio ratio = row.ratio(moments);
  summary.SNTCVALUE = ratio.SNTCVALUE;
  summary.fault = ratio.fault;
  return summary;
}

std::vector<std::string> undefinedRatioLines(int i, SnFault fault) {
  std::vector<std::string> lines = {" S/N RATIO OF EXPERIMENT" +
                                    printedNumberText(static_cast<int16_t>(i)) +
                                    "IS UNDEFINED"};
  switch (fault) {
    case SnFault::kZeroMeanSquare:
      lines.push_back(" ITS MEAN SQUARE IS 0: LOGARITHM OF ZERO");
      lines.push_back(" (EVERY OBSERVATION EQUALS THE IDEAL VALUE)");
      break;
    case SnFault::kZeroValue:
      lines.push_back(" A MEASURED VALUE IS 0: DIVISION BY ZERO");
      break;
    case SnFault::kOneObservation:
      lines.push_back(" ONE OBSERVATION ONLY: THE VARIANCE IS 0");
      lines.push_back(" NOMINAL-THE-BEST NEEDS AT LEAST 2 OBSERVATIONS");
      break;
    case SnFault::kZeroVariance:
      lines.push_back(" ITS VARIANCE IS 0: DIVISION BY ZERO");
      lines.push_back(" (ALL ITS OBSERVATIONS ARE EQUAL)");
      break;
    case SnFault::kZeroMean:
      lines.push_back(" ITS MEAN IS 0: LOGARITHM OF ZERO");
      break;
    case SnFault::kNotFinite:
    // computeSnRatios asks for lines only when there is a fault, so kNone does not arrive from
    // there; its label completes the switch.
    case SnFault::kNone:
      lines.push_back(
          " ITS VALUES ARE TOO LARGE OR TOO SMALL FOR SINGLE PRECISION");
      break;
  }
  return lines;
}

SnRatioPhase computeSnRatios(const MeasuredData& data, SnType snType) {
  SnRatioPhase phase;
  RunSummaries& summaries = phase.summaries;
  for (int i = 1; i <= kExperiments; ++i) {
    const ExperimentSummary summary = summariseExperiment(data, snType, i);
    // The faulty experiment is not stored: a fault in experiment 4 leaves `computed` at 3 and
    // entries 4 to 9 at 0.
    if (summary.fault != SnFault::kNone) {
      phase.undefinedExperiment = static_cast<int16_t>(i);
      phase.fault = summary.fault;
      phase.stop =
          RunStopped{kExitStopped, undefinedRatioLines(i, summary.fault), "", {}};
      return phase;
    }
    summaries.SNTCVALUE[i] = summary.SNTCVALUE;
    summaries.EXPTMEAN[i] = shownMean(data, summary.EXPTMEAN);
    summaries.computed = static_cast<int16_t>(i);
  }
  return phase;
}
