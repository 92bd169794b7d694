#include "analysis/distributions.h"

#include <cerrno>
#include <cmath>

#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/students_t.hpp>

namespace distributions {

namespace {

// Errors come back as NaN or infinity with errno set instead of being
// thrown; the arguments are checked first anyway. The double arguments are
// not promoted to long double, whose width differs between compilers, so
// that every build gives the same digits.
using Policy = boost::math::policies::policy<
    boost::math::policies::domain_error<
        boost::math::policies::errno_on_error>,
    boost::math::policies::pole_error<boost::math::policies::errno_on_error>,
    boost::math::policies::overflow_error<
        boost::math::policies::errno_on_error>,
    boost::math::policies::evaluation_error<
        boost::math::policies::errno_on_error>,
    boost::math::policies::promote_double<false>>;

bool isProbability(double p) { return p > 0 && p < 1; }

std::optional<double> finite(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  return x;
}

}  // namespace

std::optional<double> fQuantile(double p, int numeratorDof,
                                int denominatorDof) {
  if (numeratorDof < 1 || denominatorDof < 1 || !isProbability(p))
    return std::nullopt;
  const boost::math::fisher_f_distribution<double, Policy> f(numeratorDof,
                                                             denominatorDof);
  return finite(boost::math::quantile(f, p));
}

std::optional<double> fUpperTail(double F, int numeratorDof,
                                 int denominatorDof) {
  if (numeratorDof < 1 || denominatorDof < 1 || !std::isfinite(F) || F < 0)
    return std::nullopt;
  const boost::math::fisher_f_distribution<double, Policy> f(numeratorDof,
                                                             denominatorDof);
  return finite(boost::math::cdf(boost::math::complement(f, F)));
}

std::optional<double> tQuantile(double p, int dof) {
  if (dof < 1 || !isProbability(p)) return std::nullopt;
  const boost::math::students_t_distribution<double, Policy> t(dof);
  return finite(boost::math::quantile(t, p));
}

}  // namespace distributions
