#ifndef L9STATIC_PLATFORM_RANDOM_H_
#define L9STATIC_PLATFORM_RANDOM_H_

// Uniform pseudo-random numbers from 0 up to, not including, 1.
class Random {
 public:
  virtual ~Random() = default;
  // The seeds used are whole numbers: the clock's seconds, or their signed
  // square.
  virtual void seed(double value) = 0;
  virtual float next() = 0;
};

#endif  // L9STATIC_PLATFORM_RANDOM_H_
