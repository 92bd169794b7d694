/*
 * Writes the block of verification readings to the screen and to file 7, step by step in parallel
 * so that both get the same lines. The heading names the ideal value only for nominal-the-best.
 */
#include "tables/settings_readings.h"

#include <string>

#include "report/channel.h"
#include "run/number_forms.h"

const char kReadingsFrame[] =
    " *****************************************************************"
    "************";

namespace {

void writeHeading(ReportChannel& channel, const VerificationInputs& inputs) {
  channel.writeText(" ");
  channel.writeNumber(inputs.count);
  if (inputs.snType == SnType::kNominalTheBest) {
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

void writeVerificationReadings(const VerificationInputs& inputs,
                               const std::vector<float>& values,
                               ReportChannel& screen, ReportChannel& file7) {
  // The count comes from the inputs and not from the size of values; at zero neither channel gets
  // even a frame.
  if (readingCount(inputs) == 0) return;
  screen.writeLine(kReadingsFrame);
  file7.writeLine(kReadingsFrame);
  writeHeading(screen, inputs);
  writeHeading(file7, inputs);
  screen.endLine();
  file7.endLine();
  for (const float value : values) {
    // Eight readings of ten characters fill an 80-column line exactly.
    const std::string text = formatValue8(value) + "  ";
    screen.writeText(text);
    file7.writeText(text);
  }
  // The readings leave their line open, so it is ended here before the closing frame.
  screen.endLine();
  screen.writeLine(kReadingsFrame);
  file7.endLine();
  file7.writeLine(kReadingsFrame);
}
