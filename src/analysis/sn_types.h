#ifndef L9STATIC_ANALYSIS_SN_TYPES_H_
#define L9STATIC_ANALYSIS_SN_TYPES_H_

#include <cstdint>
#include <optional>
#include <vector>

#include "run/run_options.h"

// Every S/N type is one row of one table: its number, its names wherever
// the program shows one, and the functions that differ from type to type.
// A new type is a new row and its functions; what else it touches is
// listed in docs/adding-an-sn-type.md.

// Why an experiment has no S/N ratio.
enum class SnFault {
  kNone,
  kZeroMeanSquare,  // smaller-the-better: the logarithm of 0
  kZeroValue,       // larger-the-better, type 5: 1 / 0
  kOneObservation,  // nominal-the-best with NOBS 1: the variance stays 0
  kZeroVariance,    // nominal-the-best: division by a variance of 0
  kZeroMean,        // nominal-the-best, mean: the logarithm of 0
  kNotFinite,       // a sum or the ratio overflowed or underflowed
};

// The means of one experiment's stored values TCVALUE (i, 1..NOBS) that
// the ratios are formed from, all finite when a row's ratio is asked.
struct ExperimentMoments {
  int16_t NOBS = 0;
  float sum = 0;  // of the stored values
  float EXPTMEAN = 0;
  float EXPTMEANSQ = 0;
  float EXPTINVMEAN = 0;  // only for a row that uses the inverses
  float EXPTINVSQ = 0;    // likewise
  float EXPTVAR = 0;      // 0 when NOBS is 1
};

// A ratio in dB, meaningful only when `fault` is kNone.
struct SnRatio {
  float SNTCVALUE = 0;
  SnFault fault = SnFault::kNone;
};

// What the consistency check of the data file finds for a type.
enum class DataConsistency {
  kConsistent,
  kIdealInsideRange,  // the ideal value lies strictly inside YMIN to YMAX
  kAllAtIdeal,        // every value equals the ideal value in force
};

struct SnTypeRow {
  SnType type;
  // The choice on the dialogue's menu: its cell on the line of names and
  // on the line of keys, with the blanks the screen is laid out by; both
  // nullptr for a type accepted by its number but not offered.
  const char* menuName;
  const char* menuKey;
  const char* reportName;   // in the report header, with its blanks
  const char* optionWord;   // --sn WORD; nullptr: by its number only
  const char* summaryName;  // in the batch summary, after the number
  const char* jsonName;     // the results file's snType name
  // The stored values are the distances of the measured values from the
  // data file's ideal value, which becomes YIDEAL; otherwise YIDEAL is 0
  // and they are the absolute measured values.
  bool fromIdeal;
  // The ratio takes the means of 1 / y and 1 / y squared, and a stored 0
  // has none.
  bool usesInverses;
  SnRatio (*ratio)(const ExperimentMoments& moments);
  // The data file's check against the type, from the range of the
  // measured values and the ideal value in force.
  DataConsistency (*consistency)(float YMIN, float YMAX, float YIDEAL);
  // The settings report's inverse: the value that a predicted ratio
  // stands for (smaller-the-better: the root-mean-square distance from the
  // ideal value; nominal-the-best: the fractional variation). nullptr: the
  // type has none, and its passes show their settings only.
  float (*valueOf)(float snRatio);
  // One verification reading for a draw r from -1 up to 1 about the
  // predicted ratio s with two standard deviations d of its error; `ideal`
  // and `sign` as the settings report gives them. Only with valueOf.
  float (*reading)(float s, float d, float r, float ideal, float sign);
  // k of the loss in money, from the cost of a part at the limit and the
  // limit; nullptr where the loss is not formed.
  float (*lossCoefficient)(float cost, float limit);
};

// The rows in the order of their numbers, 1 first.
const std::vector<SnTypeRow>& snTypeRows();
const SnTypeRow& snTypeRow(SnType type);

// The number the user chooses a type by, and the type of a number; none
// for a number without a row.
int16_t snTypeNumber(SnType type);
std::optional<SnType> snTypeNumbered(int number);

// The type an empty answer and a run without --sn take.
constexpr SnType kDefaultSnType = SnType::kSmallerTheBetter;

#endif  // L9STATIC_ANALYSIS_SN_TYPES_H_
