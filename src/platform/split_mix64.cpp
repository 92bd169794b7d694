#include "platform/split_mix64.h"

#include <cmath>

void SplitMix64::seed(double value) {
  // The seeds are whole numbers far inside the 64-bit range; anything else
  // is brought there first so that the conversion is defined.
  double whole = std::trunc(value);
  if (!(std::fabs(whole) < 9.2e18)) whole = 0;
  state_ = static_cast<uint64_t>(static_cast<int64_t>(whole));
}

float SplitMix64::next() {
  state_ += 0x9E3779B97F4A7C15ULL;
  uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z = z ^ (z >> 31);
  return static_cast<float>(z >> 40) / 16777216.0f;
}
