#ifndef L9STATIC_SETTINGS_VERIFICATION_READINGS_H_
#define L9STATIC_SETTINGS_VERIFICATION_READINGS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "run/run_options.h"

// What one block of verification readings is drawn from.
struct VerificationInputs {
  int16_t count = 8;
  SnType snType = SnType::kSmallerTheBetter;
  float s = 0;  // snSettings: the predicted S/N ratio in dB
  float d = 0;  // PREDERR: two standard deviations of the prediction error
  // Smaller-the-better: YIDEAL; nominal-the-best: YIDEALFILE; else unused.
  float ideal = 0;
  // Smaller-the-better: -1 when the values lay at or below the ideal value,
  // +1 above it; nominal-the-best -1; mean +1; larger-the-better unused.
  float sign = 1;
  std::string units;  // nominal-the-best only: QCUNITS
};

// The number of readings of a block: none for an S/N type without a
// settings inverse.
int readingCount(const VerificationInputs& inputs);

// One reading for each uniform draw u in [0, 1) of `draws`, taken as the
// draw r = (u - 0.5) / 0.5 from -1 up to 1; none where readingCount is 0.
std::vector<float> verificationValues(const VerificationInputs& inputs,
                                      const std::vector<float>& draws);

// The readings' seed: the last two characters of hh:mm:ss as a number, 0 to
// 59; 0 when they are not two digits.
int secondsSeed(const std::string& timeText);

// One reading for a draw r from -1 up to 1, in single precision.
float verificationReading(const VerificationInputs& inputs, float r);

#endif  // L9STATIC_SETTINGS_VERIFICATION_READINGS_H_
