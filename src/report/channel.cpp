#include "report/channel.h"

#include <algorithm>

#include "run/number_forms.h"
#include "run/text_width.h"

namespace {

constexpr int kZoneWidth = 14;
constexpr int kConsoleWidth = 80;

// Blanks to put out in one piece; a constant, so that no call waits on the
// set-up of a static.
struct Blanks {
  constexpr Blanks() : text() {
    for (char& c : text) c = ' ';
  }
  char text[128];
};
constexpr Blanks kBlanks;
constexpr int kBlankRun = static_cast<int>(sizeof kBlanks.text);

}  // namespace

void ReportChannel::put(std::string_view text, int width) {
  emit(text);
  column_ += width;
}

void ReportChannel::putBlanksTo(int target) {
  // Count the blanks first: on the screen a tab beyond column 80 wraps its
  // blanks onto the next line, so the column never reaches the target.
  const int left = target - column_;
  if (left > kBlankRun) return putBlankRuns(left);
  if (left > 0)
    put(std::string_view(kBlanks.text, static_cast<size_t>(left)), left);
}

void ReportChannel::putBlankRuns(int left) {
  for (; left > 0; left -= kBlankRun) {
    const int count = std::min(left, kBlankRun);
    put(std::string_view(kBlanks.text, static_cast<size_t>(count)), count);
  }
}

void ReportChannel::writeText(std::string_view text) {
  const int width = textWidth(text);
  beginItem(width);
  put(text, width);
}

void ReportChannel::writeNumber(float x) {
  const NumberText number = printedNumberChars(x);
  const std::string_view text = number.view();
  beginItem(static_cast<int>(text.size()));
  put(text, static_cast<int>(text.size()));
}

void ReportChannel::writeNumber(int16_t n) {
  const NumberText number = printedNumberChars(n);
  const std::string_view text = number.view();
  beginItem(static_cast<int>(text.size()));
  put(text, static_cast<int>(text.size()));
}

void ReportChannel::writeUsing(std::string_view mask, float x) {
  std::string text = maskForm(mask, x);
  beginItem(static_cast<int>(text.size()));
  put(text, static_cast<int>(text.size()));
}

void ReportChannel::tabTo(int n) {
  int target = n < 1 ? 0 : n - 1;
  if (column_ > target) endLine();
  putBlanksTo(target);
}

void ReportChannel::nextZone() {
  int target = (column_ / kZoneWidth + 1) * kZoneWidth;
  if (zonesWrap() && target + kZoneWidth > kConsoleWidth) {
    endLine();
    return;
  }
  putBlanksTo(target);
}

void ReportChannel::writeLine(std::string_view text) {
  writeText(text);
  endLine();
}

void ReportChannel::endLine() {
  emitLineEnd();
  column_ = 0;
}
