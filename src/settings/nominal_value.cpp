#include "settings/nominal_value.h"

#include <cmath>

#include "analysis/sn_types.h"

std::optional<float> nominalValue(const SettingsPrediction& p) {
  const SnTypeRow& row = snTypeRow(p.snType);
  if (!row.valueOf) return std::nullopt;
  const float value = row.valueOf(p.snNominal);
  if (!row.fromIdeal) return value;
  // A distance from the ideal value: below it when every value lay at or
  // below it, as the report decides it.
  return p.YIDEAL >= p.YMAX ? std::fabs(p.YIDEAL - value)
                            : std::fabs(p.YIDEAL + value);
}
