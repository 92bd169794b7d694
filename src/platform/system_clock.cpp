/*
 * Turns one broken-down time into the date and time texts. The constructor alone decides where
 * that time comes from: a fixed instant, or the system clock read again at each call. Text it does
 * not accept raises no error and leaves the clock running.
 */
#include "platform/system_clock.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The thread-safe forms of gmtime and localtime: POSIX names them _r, the
// Windows C library _s with the arguments the other way round.
void utcParts(std::time_t t, std::tm& parts) {
#ifdef _WIN32
  gmtime_s(&parts, &t);
#else
  gmtime_r(&t, &parts);
#endif
}

void localParts(std::time_t t, std::tm& parts) {
#ifdef _WIN32
  localtime_s(&parts, &t);
#else
  localtime_r(&t, &parts);
#endif
}

}  // namespace

SystemClock::SystemClock(std::optional<std::string> sourceDateEpoch) {
  if (!sourceDateEpoch || sourceDateEpoch->empty()) return;
  const std::string& text = *sourceDateEpoch;
  // A sign, a space or a decimal point is enough to reject the whole text.
  for (char c : text)
    if (c < '0' || c > '9') return;
  // Eighteen digits stay below the 64-bit limit of about 9.22e18, so strtoll cannot overflow.
  if (text.size() > 18) return;
  frozen_ = static_cast<std::time_t>(std::strtoll(text.c_str(), nullptr, 10));
}

SystemClock SystemClock::fromEnvironment() {
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  if (epoch == nullptr) return SystemClock(std::nullopt);
  return SystemClock(std::string(epoch));
}

std::tm SystemClock::now() const {
  std::tm parts{};
  if (frozen_) {
    utcParts(*frozen_, parts);
  } else {
    localParts(std::time(nullptr), parts);
  }
  return parts;
}

std::string SystemClock::dateText() const {
  std::tm t = now();
  char text[32];
  // tm_mon counts from 0 and tm_year from 1900: instant 0 gives 01-01-1970.
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", t.tm_mon + 1, t.tm_mday,
                t.tm_year + 1900);
  return text;
}

std::string SystemClock::timeText() const {
  std::tm t = now();
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.tm_hour, t.tm_min,
                t.tm_sec);
  return text;
}
