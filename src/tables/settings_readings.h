#ifndef L9STATIC_TABLES_SETTINGS_READINGS_H_
#define L9STATIC_TABLES_SETTINGS_READINGS_H_

#include <vector>

#include "settings/verification_readings.h"

class ReportChannel;

// The frame line around a block of readings: a blank and 77 asterisks.
extern const char kReadingsFrame[];

// The block of readings on the screen and in report file 7, line for line:
// the frame, the heading, an empty line, the readings (formatValue8 and two
// blanks each, all on one line) and the frame again. S/N types other than 1
// to 4 have no readings and write nothing.
void writeVerificationReadings(const VerificationInputs& inputs,
                               const std::vector<float>& values,
                               ReportChannel& screen, ReportChannel& file7);

#endif  // L9STATIC_TABLES_SETTINGS_READINGS_H_
