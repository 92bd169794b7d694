/*
 * Turns uniform draws into verification readings with the function in the S/N type's row, and
 * takes a seed from the seconds of a time text.
 */
#include "settings/verification_readings.h"

#include "analysis/sn_types.h"

int secondsSeed(const std::string& timeText) {
  if (timeText.size() < 2) return 0;
  const char tens = timeText[timeText.size() - 2];
  const char ones = timeText[timeText.size() - 1];
  if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return 0;
  return (tens - '0') * 10 + (ones - '0');
}

float verificationReading(const VerificationInputs& inputs, float r) {
  const auto reading = snTypeRow(inputs.snType).reading;
  if (!reading) return 0;
  return reading(inputs.s, inputs.d, r, inputs.ideal, inputs.sign);
}

int readingCount(const VerificationInputs& inputs) {
  return snTypeRow(inputs.snType).reading ? inputs.count : 0;
}

std::vector<float> verificationValues(const VerificationInputs& inputs,
                                      const std::vector<float>& draws) {
  std::vector<float> values;
  // The count only decides whether there are readings; how many follows from the draws.
  if (readingCount(inputs) == 0) return values;
  for (const float u : draws) {
    // A draw of 0 gives -1, 0.5 gives 0 and 0.75 gives 0.5.
    const float r = (u - 0.5f) / 0.5f;
    values.push_back(verificationReading(inputs, r));
  }
  return values;
}
