/*
 * Computes base-ten logarithms and powers in double precision, narrowing to float at fixed points
 * that decide the last bit.
 */
#include "analysis/single_math.h"

#include <cmath>

namespace single {

float log10(float x) {
  const float ln = static_cast<float>(std::log(static_cast<double>(x)));
  static const double kLn10 = std::log(10.0);
  return static_cast<float>(static_cast<double>(ln) / kLn10);
}

float tenToThe(float x) {
  return static_cast<float>(std::pow(10.0, static_cast<double>(x)));
}

}  // namespace single
