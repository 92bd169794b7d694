#ifndef L9STATIC_RUN_NUMBER_FORMS_H_
#define L9STATIC_RUN_NUMBER_FORMS_H_

#include <cstdint>
#include <string>
#include <string_view>

// The text forms of numbers. Digits are made here and nowhere else.

// A number's text held in place, for writers that take a string_view: the
// forms below without a std::string, which costs more than the digits when
// a table writes hundreds of numbers.
class NumberText {
 public:
  class Writer;
  std::string_view view() const;

 private:
  // Where the writer starts: it writes digits backwards from here and
  // blanks forwards.
  static constexpr int kStart = 32;
  char chars_[48] = {};
  unsigned char first_ = kStart;
  unsigned char end_ = kStart;
};

// Plain form of a single-precision value: a sign place ("-" or a blank),
// then at most 7 significant digits taken from the exact decimal value with
// a half rounding away from zero; fixed form while the digits stay within 7
// places of the point, else an exponent form ("1E+07", "1.5E-07").
std::string plainNumberText(float x);
// Plain form of a 16-bit integer: the sign place, then the digits.
std::string plainNumberText(int16_t n);
// Plain form of a double: the same rules with 16 significant digits and the
// exponent letter D. Used inside the formatters only.
std::string plainNumberText(double x);
// Every other type must be converted first, so that no count is printed as
// a real value by accident.
template <typename T>
std::string plainNumberText(T) = delete;

// Printed form: the plain form and one blank.
std::string printedNumberText(float x);
std::string printedNumberText(int16_t n);
template <typename T>
std::string printedNumberText(T) = delete;
NumberText printedNumberChars(float x);
NumberText printedNumberChars(int16_t n);
template <typename T>
NumberText printedNumberChars(T) = delete;

// x through a mask of "#" characters around a point ("#####.##"): rounded to
// the mask's decimals (halves away from zero), right-aligned, a "0" before
// the point when a place is free, "%" and the full number when the integer
// digits do not fit. Infinities and NaN fill the field with asterisks.
std::string maskForm(std::string_view mask, float x);

// Six characters for S/N ratios and analysis-of-variance values; the
// exponent forms for 1E+05 and up take eight.
std::string formatRatio8(float x);
NumberText formatRatio8Chars(float x);

// Eight characters for measured values and settings-report values.
std::string formatValue8(float x);
NumberText formatValue8Chars(float x);

// x with `decimals` (0 to 7) fixed decimals and no padding, for the results
// page: "-6.45", "0.13", a half rounding away from zero on the exact value.
// Nothing for a value of 1E+15 or more in size, or not finite.
std::string fixedForm(float x, int decimals);
NumberText fixedChars(float x, int decimals);

// The same forms from the exact decimal expansion alone, which glibc prints
// in full. The forms above take quicker ways where those are sure to give
// the same text; these are what they are held to.
std::string exactPlainNumberText(float x);
std::string exactMaskForm(std::string_view mask, float x);

#endif  // L9STATIC_RUN_NUMBER_FORMS_H_
