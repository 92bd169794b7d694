#ifndef L9STATIC_ANALYSIS_SINGLE_MATH_H_
#define L9STATIC_ANALYSIS_SINGLE_MATH_H_

// The few mathematical functions whose last bit reaches a printed digit.
// Each is defined by the double-precision result of a single-precision
// argument, rounded once to single precision, so that every build of the
// program prints the same digits.
namespace single {

// The natural logarithm of x rounded to single precision, divided by the
// double-precision natural logarithm of 10, the quotient rounded to single
// precision. Zero gives minus infinity and a negative x NaN; the callers
// refuse those arguments first.
float log10(float x);

// Ten to the power x: the double-precision power, rounded to single.
float tenToThe(float x);

}  // namespace single

#endif  // L9STATIC_ANALYSIS_SINGLE_MATH_H_
