#include "settings/verification_readings.h"

#include <cmath>

#include "analysis/single_math.h"

namespace {

float signOf(float r) { return r > 0 ? 1.0f : r < 0 ? -1.0f : 0.0f; }

}  // namespace

int secondsSeed(const std::string& timeText) {
  if (timeText.size() < 2) return 0;
  const char tens = timeText[timeText.size() - 2];
  const char ones = timeText[timeText.size() - 1];
  if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return 0;
  return (tens - '0') * 10 + (ones - '0');
}

float verificationReading(const VerificationInputs& inputs, float r) {
  const float s = inputs.s;
  const float d = inputs.d;
  switch (inputs.snType) {
    case 1:
      return std::fabs(inputs.ideal +
                       inputs.sign * single::tenToThe((-s + d * r) / 20));
    case 2:
      return 1 / single::tenToThe((-s + d * r) / 20);
    case 3: {
      // The fractional variation of the disturbed S/N ratio, taken above or
      // below the ideal value by the sign of the draw.
      const float f = single::tenToThe((s + d * r) * inputs.sign / 20);
      return (signOf(r) * f + 1) * inputs.ideal;
    }
    case 4:
      return single::tenToThe((s + d * r) * inputs.sign / 20);
    default:
      return 0;
  }
}

int readingCount(const VerificationInputs& inputs) {
  if (inputs.snType < 1 || inputs.snType > 4) return 0;
  return inputs.count;
}

std::vector<float> verificationValues(const VerificationInputs& inputs,
                                      const std::vector<float>& draws) {
  std::vector<float> values;
  if (readingCount(inputs) == 0) return values;
  for (const float u : draws) {
    const float r = (u - 0.5f) / 0.5f;
    values.push_back(verificationReading(inputs, r));
  }
  return values;
}
