#include "analysis/distributions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Reference values from R: qf(p, d1, d2), pf(F, d1, d2, lower.tail = FALSE)
// and qt(p, dof), to 12 significant digits.
TEST(DistributionsTest, AgreeWithR) {
  struct Case {
    const char* what;
    std::optional<double> value;
    double expected;
  };
  const Case cases[] = {
      {"qf(0.95, 1, 2)", distributions::fQuantile(0.95, 1, 2), 18.5128205128},
      {"qf(0.95, 2, 2)", distributions::fQuantile(0.95, 2, 2), 19.0},
      {"qf(0.95, 1, 8)", distributions::fQuantile(0.95, 1, 8), 5.31765507158},
      {"pf(2.4293, 2, 2)", distributions::fUpperTail(2.4293, 2, 2),
       0.291604700668},
      {"pf(8.3529, 2, 2)", distributions::fUpperTail(8.3529, 2, 2),
       0.106918709705},
      {"pf(3.9312, 2, 2)", distributions::fUpperTail(3.9312, 2, 2),
       0.202790395847},
      {"pf(250.5, 3, 5)", distributions::fUpperTail(250.5, 3, 5),
       7.21780417913e-06},
      {"pf(1e6, 1, 1)", distributions::fUpperTail(1e6, 1, 1),
       6.36619560161e-04},
      {"pf(0, 1, 3)", distributions::fUpperTail(0, 1, 3), 1.0},
      {"qt(0.975, 1)", distributions::tQuantile(0.975, 1), 12.7062047362},
      {"qt(0.975, 2)", distributions::tQuantile(0.975, 2), 4.30265272975},
      {"qt(0.975, 4)", distributions::tQuantile(0.975, 4), 2.77644510520},
      {"qt(0.975, 30)", distributions::tQuantile(0.975, 30), 2.04227245630},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(c.value.has_value()) << c.what;
    EXPECT_NEAR(*c.value, c.expected, 1e-10 * std::fabs(c.expected))
        << c.what;
  }
}

// The squared t quantile at 0.975 is the F quantile at 0.95 on (1, dof):
// the two forms of the confirmation interval must agree.
TEST(DistributionsTest, SquaredTQuantileIsFQuantileOnOneDof) {
  for (int dof = 1; dof <= 8; ++dof) {
    const double t = *distributions::tQuantile(0.975, dof);
    EXPECT_NEAR(t * t, *distributions::fQuantile(0.95, 1, dof), 1e-9 * t * t)
        << dof;
  }
}

// No degrees of freedom (an error that has none), a probability that is no
// quantile's, and an F ratio of a zero or undefined error mean square give
// nothing rather than a number or an exception.
TEST(DistributionsTest, UndefinedCasesGiveNothing) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(distributions::fQuantile(0.95, 1, 0));
  EXPECT_FALSE(distributions::fQuantile(0.95, 0, 2));
  EXPECT_FALSE(distributions::fQuantile(0.0, 1, 2));
  EXPECT_FALSE(distributions::fQuantile(1.0, 1, 2));
  EXPECT_FALSE(distributions::fQuantile(nan, 1, 2));
  EXPECT_FALSE(distributions::fUpperTail(2.0, 2, 0));
  EXPECT_FALSE(distributions::fUpperTail(2.0, -1, 2));
  EXPECT_FALSE(distributions::fUpperTail(inf, 2, 2));
  EXPECT_FALSE(distributions::fUpperTail(nan, 2, 2));
  EXPECT_FALSE(distributions::fUpperTail(-0.5, 2, 2));
  EXPECT_FALSE(distributions::tQuantile(0.975, 0));
  EXPECT_FALSE(distributions::tQuantile(1.5, 3));
}

}  // namespace
