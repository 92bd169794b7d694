#ifndef L9STATIC_ANALYSIS_DISTRIBUTIONS_H_
#define L9STATIC_ANALYSIS_DISTRIBUTIONS_H_

#include <optional>

// The F and t distributions of the analysis of variance and the prediction
// intervals, in double precision. Each gives nothing where the value is
// undefined: fewer than 1 degree of freedom, a probability outside (0, 1),
// or an F ratio that is negative or not finite. The distributions are never
// asked for those cases, so that no exception can leave them.
namespace distributions {

// The F ratio below which the F distribution on (numeratorDof,
// denominatorDof) degrees of freedom has probability p: fQuantile(0.95, 1,
// 2) is 18.51282.
std::optional<double> fQuantile(double p, int numeratorDof,
                                int denominatorDof);

// The probability that an F ratio on (numeratorDof, denominatorDof) degrees
// of freedom is above F: the p-value of an F test.
std::optional<double> fUpperTail(double F, int numeratorDof,
                                 int denominatorDof);

// The value below which Student's t distribution on `dof` degrees of
// freedom has probability p: tQuantile(0.975, 2) is 4.302653.
std::optional<double> tQuantile(double p, int dof);

}  // namespace distributions

#endif  // L9STATIC_ANALYSIS_DISTRIBUTIONS_H_
