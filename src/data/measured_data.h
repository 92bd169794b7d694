#ifndef L9STATIC_DATA_MEASURED_DATA_H_
#define L9STATIC_DATA_MEASURED_DATA_H_

#include <array>
#include <cstdint>
#include <string>

#include "run/sizes.h"

// At most 10 observations per experiment.
constexpr int kMaxObservations = 10;

// The data file's contents. Experiments count 1 to 9 and observations 1 to
// NOBS; index 0 is unused.
struct MeasuredData {
  std::string QCNAME = std::string(12, ' ');   // 12 characters, centred
  std::string QCUNITS = std::string(12, ' ');  // a blank and 11 characters
  int16_t NOBS = 0;
  float YIDEALFILE = 0;  // the ideal value as read
  float YIDEAL = 0;      // YIDEALFILE for smaller-the-better, else 0
  // |YIDEAL - y| of every measured value y.
  std::array<std::array<float, kMaxObservations + 1>, kExperiments + 1>
      TCVALUE{};
  // Every measured value as read, for the measurement table.
  std::array<std::array<float, kMaxObservations + 1>, kExperiments + 1>
      measured{};
  float YMAX = -1e15f;
  float YMIN = 1e15f;
};

#endif  // L9STATIC_DATA_MEASURED_DATA_H_
