// A typed function's roots and values known far beyond a double's precision,
// with proof: the expression evaluated in ball arithmetic (ball.h: a value
// and a bound on its error, on fixed-point numbers of 320 bits after the
// point, with integers alone), so that every platform finds the same digits,
// by the same walk of its program as the doubles' (evaluator.h).
//
// The convergence tool measures each run against the root found here: its
// errors |x - r| are then exact to about 60 decimals, where the tables print
// four digits of errors down to 5e-16.
#ifndef ROOTS_EXPRESSION_ENCLOSURE_H
#define ROOTS_EXPRESSION_ENCLOSURE_H

#include <string>
#include <vector>

#include "expression.h"

namespace expression {

// How many derivatives a root's multiplicity is looked for in.
constexpr int kMaxMultiplicity = 8;
// The decimals of a root's digits: its enclosure is at most 2^-200 (6e-61)
// wide where the arithmetic can tell the signs apart so far.
constexpr int kRootDecimals = 64;

struct RootEnclosure {
    bool found = false;
    // 1 for a simple root; m where f and its first m - 1 derivatives vanish
    // at the root, as far as 320 bits tell, and the m-th does not; 0 where
    // none of the first kMaxMultiplicity derivatives is seen not to vanish.
    int multiplicity = 0;
    // The middle of the enclosure, exactly, cut to kRootDecimals decimals
    // ("-0.739..."), and the enclosure's width, rounded up.
    std::string decimal;
    double width = 0;
};

// A root of f within `within` of x, proven by a sign change of f at the ends
// of an interval about x (the smallest of widths doubling from about one
// unit in the last place of x), then halved until its width is 2^-200 or
// the signs can no longer be told. Where f keeps one sign, a root of even
// multiplicity is looked for the same way as a sign change of f', at which
// f must then vanish as far as 320 bits tell: such a root is known to the
// arithmetic's precision, not proven. Not found where neither shows one, or
// where the arithmetic cannot evaluate f near x (its values beyond 2^1200, a
// function outside its domain).
RootEnclosure encloseRoot(const Expression& f, double x, double within);

// A bound on |f.evaluate(x) - f(x)|: on how far the roundings of the double
// evaluation, each operation's result rounded to a double, can take the
// value from the exact one. Infinity where it cannot be bounded.
double evaluationErrorBound(const Expression& f, double x);

// What f and its first `order` derivatives take at every point within r of
// x: f as evaluate() rounds it and as it is exactly, the derivatives exactly;
// each as [lo, hi], or not known where the arithmetic cannot tell (beyond
// its range, outside a function's domain).
struct Range {
    bool known = false;
    double lo = 0;
    double hi = 0;
};
std::vector<Range> rangesOver(const Expression& f, double x, double r, int order);

}  // namespace expression

#endif
