#ifndef L9STATIC_SETTINGS_SETTINGS_REPORT_H_
#define L9STATIC_SETTINGS_SETTINGS_REPORT_H_

#include <string>
#include <vector>

#include "run/run_options.h"

#include "settings/verification_readings.h"

// The label of the fractional variation of nominal-the-best.
extern const char kRatioLabel[];

// What the prediction report of one pass is made from.
struct SettingsPrediction {
  SnType snType = SnType::kSmallerTheBetter;
  float YIDEALFILE = 0;
  float YIDEAL = 0;
  float YMAX = 0;
  float YMIN = 0;
  float snNominal = 0;   // predicted S/N ratio in dB, nominal levels
  float snSettings = 0;  // predicted S/N ratio in dB, the judged levels
  float OVMEAN = 0;
  std::string QCNAME;
  std::string QCUNITS;
  std::string ratioLabel = kRatioLabel;
  float PREDERRRATIO = 1;
  float PREDERR = 0;
};

// The values a pass's report shows, in the units of the quality
// characteristic (nominal-the-best: its fractional variation, the
// improvement then the nominal variation over the judged one).
struct SettingsOutcome {
  bool reported = false;  // false for S/N type 5, which has no report
  float nominalValue = 0;
  float settingsValue = 0;
  float rangeLow = 0;
  float rangeHigh = 0;
  float improvement = 0;
  float overallMeanValue = 0;  // the value OVMEAN stands for
  std::vector<float> readings;
};

// What the prediction report of one pass shows: the value of the quality
// characteristic that each predicted S/N ratio stands for, the range the
// prediction error allows, the verification readings (one for each uniform
// draw in [0, 1) of `draws`), the improvement and the value of the overall
// mean. S/N type 5 has no report.
SettingsOutcome settingsOutcome(const SettingsPrediction& prediction,
                                const std::vector<float>& draws);

// What the verification readings of a pass are drawn from: smaller-the-
// better about YIDEAL, on the side of the measured values; nominal-the-best
// about YIDEALFILE.
VerificationInputs readingsInputs(const SettingsPrediction& prediction);

#endif  // L9STATIC_SETTINGS_SETTINGS_REPORT_H_
