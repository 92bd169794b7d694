#ifndef L9STATIC_PLATFORM_SPLIT_MIX64_H_
#define L9STATIC_PLATFORM_SPLIT_MIX64_H_

#include <cstdint>

#include "platform/random.h"

// SplitMix64, fixed so that the verification readings are the same in every
// build. Seeding sets the 64-bit state to the seed as a two's-complement
// integer; a draw keeps the top 24 bits of the mixed state, so every number
// is exact in single precision.
class SplitMix64 : public Random {
 public:
  void seed(double value) override;
  float next() override;

 private:
  uint64_t state_ = 0;
};

#endif  // L9STATIC_PLATFORM_SPLIT_MIX64_H_
