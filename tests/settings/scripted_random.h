#ifndef L9STATIC_TESTS_SETTINGS_SCRIPTED_RANDOM_H_
#define L9STATIC_TESTS_SETTINGS_SCRIPTED_RANDOM_H_

#include <cstddef>
#include <vector>

#include "platform/random.h"

// Draws that a test chooses, over and over, and the seeds it was given.
class ScriptedRandom : public Random {
 public:
  explicit ScriptedRandom(std::vector<float> draws) : draws_(draws) {}
  void seed(double value) override {
    seeds.push_back(value);
    next_ = 0;
  }
  float next() override {
    float u = draws_[next_ % draws_.size()];
    ++next_;
    return u;
  }
  std::vector<double> seeds;

 private:
  std::vector<float> draws_;
  size_t next_ = 0;
};

#endif  // L9STATIC_TESTS_SETTINGS_SCRIPTED_RANDOM_H_
