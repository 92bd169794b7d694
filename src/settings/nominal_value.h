#ifndef L9STATIC_SETTINGS_NOMINAL_VALUE_H_
#define L9STATIC_SETTINGS_NOMINAL_VALUE_H_

#include <optional>

#include "settings/settings_report.h"

// The value of the quality characteristic that the nominal settings'
// predicted S/N ratio (`snNominal`) stands for, as every pass's report gives
// it: smaller-the-better the root-mean-square deviation taken from the ideal
// value on the side where the measured values lay, larger-the-better and
// the mean the value itself, nominal-the-best the fractional variation. It
// needs no judged pass, so a run that gave only its nominal settings has it
// too. The fifth type has none.
std::optional<float> nominalValue(const SettingsPrediction& prediction);

#endif  // L9STATIC_SETTINGS_NOMINAL_VALUE_H_
