#include "settings/nominal_value.h"

#include <cmath>

#include "analysis/single_math.h"

std::optional<float> nominalValue(const SettingsPrediction& p) {
  const float power = single::tenToThe(-p.snNominal / 20);
  switch (static_cast<int>(p.snType)) {
    case 1:
      // Below the ideal value when every value lay at or below it, as the
      // report decides it.
      return p.YIDEAL >= p.YMAX ? std::fabs(p.YIDEAL - power)
                                : std::fabs(p.YIDEAL + power);
    case 2:
      return 1 / power;
    case 3:
      return power;
    case 4:
      return single::tenToThe(p.snNominal / 20);
    default:
      return std::nullopt;
  }
}
