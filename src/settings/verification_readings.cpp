#include "settings/verification_readings.h"

#include <cmath>

#include "analysis/single_math.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "report/channel.h"
#include "report/number_forms.h"

const char kReadingsFrame[] =
    " *****************************************************************"
    "************";

namespace {

float signOf(float r) { return r > 0 ? 1.0f : r < 0 ? -1.0f : 0.0f; }

void writeHeading(ReportChannel& channel, const VerificationInputs& inputs) {
  channel.writeText(" ");
  channel.writeNumber(inputs.count);
  if (inputs.snType == 3) {
    channel.writeText(
        " (RANDOM) VERIFICATION READINGS ARE GIVEN FOR IDEAL-VALUE =");
    channel.writeText(plainNumberText(inputs.ideal));
    channel.writeText(inputs.units);
  } else {
    channel.writeText(" (RANDOM) VERIFICATION READINGS ARE GIVEN BELOW ");
  }
  channel.endLine();
}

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

std::vector<float> verificationReadings(const VerificationInputs& inputs,
                                        ReportChannel& screen,
                                        ReportChannel& file7,
                                        const Clock& clock, Random& random) {
  std::vector<float> values;
  if (inputs.snType < 1 || inputs.snType > 4) return values;
  // Re-seeded on every call, so two passes in the same second agree.
  random.seed(secondsSeed(clock.timeText()));

  screen.writeLine(kReadingsFrame);
  file7.writeLine(kReadingsFrame);
  writeHeading(screen, inputs);
  writeHeading(file7, inputs);
  screen.endLine();
  file7.endLine();
  for (int i = 1; i <= inputs.count; ++i) {
    const float u = random.next();
    const float r = (u - 0.5f) / 0.5f;
    values.push_back(verificationReading(inputs, r));
    // Eight readings of ten characters fill an 80-column line exactly.
    const std::string text = formatValue8(values.back()) + "  ";
    screen.writeText(text);
    file7.writeText(text);
  }
  screen.endLine();
  screen.writeLine(kReadingsFrame);
  file7.endLine();
  file7.writeLine(kReadingsFrame);
  return values;
}
