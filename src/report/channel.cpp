#include "report/channel.h"

#include "report/number_forms.h"
#include "report/text_width.h"

namespace {

constexpr int kZoneWidth = 14;
constexpr int kConsoleWidth = 80;

}  // namespace

void ReportChannel::put(std::string_view text) {
  emit(text);
  column_ += textWidth(text);
}

void ReportChannel::writeText(std::string_view text) {
  beginItem(textWidth(text));
  put(text);
}

void ReportChannel::writeNumber(float x) {
  std::string text = printedNumberText(x);
  beginItem(static_cast<int>(text.size()));
  put(text);
}

void ReportChannel::writeNumber(int16_t n) {
  std::string text = printedNumberText(n);
  beginItem(static_cast<int>(text.size()));
  put(text);
}

void ReportChannel::writeUsing(std::string_view mask, float x) {
  std::string text = maskForm(mask, x);
  beginItem(static_cast<int>(text.size()));
  put(text);
}

void ReportChannel::tabTo(int n) {
  int target = n < 1 ? 0 : n - 1;
  if (column_ > target) endLine();
  if (target > column_)
    put(std::string(static_cast<size_t>(target - column_), ' '));
}

void ReportChannel::nextZone() {
  int target = (column_ / kZoneWidth + 1) * kZoneWidth;
  if (zonesWrap() && target + kZoneWidth > kConsoleWidth) {
    endLine();
    return;
  }
  put(std::string(static_cast<size_t>(target - column_), ' '));
}

void ReportChannel::endLine() {
  emitLineEnd();
  column_ = 0;
}
