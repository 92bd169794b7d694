#ifndef L9STATIC_PLATFORM_CLOCK_H_
#define L9STATIC_PLATFORM_CLOCK_H_

#include <string>

// Date and time as the reports show them. Tests use a fixed clock.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::string dateText() const = 0;  // mm-dd-yyyy
  virtual std::string timeText() const = 0;  // hh:mm:ss
};

#endif  // L9STATIC_PLATFORM_CLOCK_H_
