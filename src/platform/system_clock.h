#ifndef L9STATIC_PLATFORM_SYSTEM_CLOCK_H_
#define L9STATIC_PLATFORM_SYSTEM_CLOCK_H_

#include <ctime>
#include <optional>
#include <string>

#include "platform/clock.h"

// The local time of day, or, when SOURCE_DATE_EPOCH holds a whole number of
// seconds, that instant read in UTC for every use, so that two runs give the
// same report files.
class SystemClock : public Clock {
 public:
  // `sourceDateEpoch` is the variable's text, or nothing when it is unset.
  explicit SystemClock(std::optional<std::string> sourceDateEpoch);
  static SystemClock fromEnvironment();

  std::string dateText() const override;
  std::string timeText() const override;

 private:
  std::tm now() const;
  std::optional<std::time_t> frozen_;
};

#endif  // L9STATIC_PLATFORM_SYSTEM_CLOCK_H_
