#ifndef L9STATIC_SETTINGS_VERIFICATION_READINGS_H_
#define L9STATIC_SETTINGS_VERIFICATION_READINGS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "run/run_options.h"

class Clock;
class Random;
class ReportChannel;

// What one block of verification readings is drawn from.
struct VerificationInputs {
  int16_t count = 8;
  SnType snType = 1;
  float s = 0;  // snSettings: the predicted S/N ratio in dB
  float d = 0;  // PREDERR: two standard deviations of the prediction error
  // Smaller-the-better: YIDEAL; nominal-the-best: YIDEALFILE; else unused.
  float ideal = 0;
  // Smaller-the-better: -1 when the values lay at or below the ideal value,
  // +1 above it; nominal-the-best -1; mean +1; larger-the-better unused.
  float sign = 1;
  std::string units;  // nominal-the-best only: QCUNITS
};

// The frame line around a block of readings: a blank and 77 asterisks.
extern const char kReadingsFrame[];

// Re-seeds `random` with the seconds of the clock, then writes the block to
// the screen and to report file 7, line for line: the frame, the heading, an
// empty line, the readings (formatValue8 and two blanks each, all on one
// line) and the frame again. S/N types other than 1 to 4 have no readings
// and write nothing. Returns the readings as computed.
std::vector<float> verificationReadings(const VerificationInputs& inputs,
                          ReportChannel& screen, ReportChannel& file7,
                          const Clock& clock, Random& random);

// The readings' seed: the last two characters of hh:mm:ss as a number, 0 to
// 59; 0 when they are not two digits.
int secondsSeed(const std::string& timeText);

// One reading for a draw r from -1 up to 1, in single precision.
float verificationReading(const VerificationInputs& inputs, float r);

#endif  // L9STATIC_SETTINGS_VERIFICATION_READINGS_H_
