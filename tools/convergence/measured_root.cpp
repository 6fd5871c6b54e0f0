#include "measured_root.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "analysis.h"
#include "crmath.h"
#include "enclosure.h"
#include "expression.h"
#include "number_text.h"
#include "theory.h"

namespace {

// 10^-n for 1 <= n <= 30, as the compiler reads the literals: the nearest
// doubles, the same everywhere, where the C library's pow need not be (and
// would bring its tables into the page's module).
double tenToTheMinus(int n)
{
    static const double powers[] = {1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,  1e-8,  1e-9,  1e-10,
                                    1e-11, 1e-12, 1e-13, 1e-14, 1e-15, 1e-16, 1e-17, 1e-18, 1e-19, 1e-20,
                                    1e-21, 1e-22, 1e-23, 1e-24, 1e-25, 1e-26, 1e-27, 1e-28, 1e-29, 1e-30};
    return powers[n - 1];
}

// sqrt(2) to 100 decimals (cut, not rounded). An error |x - sqrt(2)| is then
// known within 1e-100, and no printed figure can depend on more: a printed
// figure turns on which side of a rational boundary (a rounding point of
// the figure, a threshold, the point where the nearest double changes) the
// error lies, and sqrt(2) is never nearer than 1/(3 q^2) to a fraction p/q;
// here q is at most 2^98 * 5^15 (below 10^40), which keeps sqrt(2) at least
// 1e-81 from every boundary.
const Decimal sqrt2 = decimalOf(
    "1.4142135623730950488016887242096980785696718753769480731766797379907324784621070388503875343276415727");
const Decimal one = decimalOf("1");
}  // namespace

// f = (x + 1)(x^2 - 2). The report's runs close in on sqrt(2), but other
// start values lead to the other two. -1 is nearest to both square roots.
Root nearestCubicRoot(const Decimal& x)
{
    const Decimal nearMinusOne = (sqrt2 - one).half();
    const Root roots[] = {{"-sqrt(2)", -sqrt2, nearMinusOne, true, 1, false, {}},
                          {"-1", -one, nearMinusOne, true, 1, false, {}},
                          {"sqrt(2)", sqrt2, (sqrt2 + one).half(), true, 1, false, {}}};
    const Root* nearest = &roots[0];
    for (const Root& r : roots) {
        if ((x - r.value).abs() < (x - nearest->value).abs()) {
            nearest = &r;
        }
    }
    return *nearest;
}

namespace {

// A distance beyond every error these reports print.
const char* const unbounded = "1000000000000000000000000000000";

// Near a root of multiplicity m, f is c (x - r)^m, and where that is within
// a hundredfold of f's rounding the iterates follow the rounding, not the
// method: their errors count only above that level, to two digits. Zero
// where it lies below 5e-14 (or beyond 1000, past any error near a root); at
// a high multiplicity typed expanded it lies far above 1e-6, where such a
// run then ends (hiddenByRounding).
Decimal roundingFloor(const MethodRun& run, double x, int multiplicity, const Decimal& root)
{
    const std::vector<double> d = run.typed->f.derivatives(x, multiplicity);
    double c = std::fabs(d[static_cast<size_t>(multiplicity)]);
    for (int k = 2; k <= multiplicity; k++) {
        c = c / k;
    }
    const double rounding = expression::evaluationErrorBound(run.typed->f, root.toDouble());
    const double floor = crmath::exp(crmath::log(100 * rounding / c) / multiplicity);
    Decimal level;
    if (std::isfinite(floor) && floor > 5e-14 && floor < 1e3) {
        char text[64];
        std::snprintf(text, sizeof text, "%.1e", floor);
        // "3.3e-07" as a plain decimal.
        double rounded = 0;
        std::string unused;
        expression::parseNumber(text, rounded, unused);
        std::snprintf(text, sizeof text, "%.20f", rounded);
        Decimal::parse(text, level);
    }
    return level;
}

// 1/(2C) for Newton's constant C at a simple root, to 6 decimals: within
// it the quadratic term at most halves the error. Unbounded where C is 0
// or beyond the doubles.
Decimal quadraticReach(const MethodRun& run, const Decimal& root)
{
    Decimal reach = decimalOf(unbounded);
    const double c = errorConstant(run, root);
    if (c > 0 && c < 1e300 && 0.5 / c < 1e30) {
        char text[64];
        std::snprintf(text, sizeof text, "%.6f", 0.5 / c);
        Decimal::parse(text, reach);
    }
    return reach;
}

// How far from x a root of multiplicity k can lie while f at x is within
// `rounding` of 0: near it f(x + t) ~ a_k t^k, which stays within the
// rounding up to (rounding / |a_k|)^(1/k). The largest over k from 2 to
// kMaxMultiplicity, with a_k from f's derivatives at x, doubled for the
// change of a_k between x and the root.
double multipleRootReach(const MethodRun& run, double x, double rounding)
{
    const std::vector<double> d = run.typed->f.derivatives(x, expression::kMaxMultiplicity);
    double reach = 0;
    double factorial = 1;
    for (int k = 2; k <= expression::kMaxMultiplicity; k++) {
        factorial *= k;
        const double a = std::fabs(d[static_cast<size_t>(k)]) / factorial;
        if (a > 0 && std::isfinite(a)) {
            reach = std::fmax(reach, crmath::exp(crmath::log(rounding / a) / k));
        }
    }
    return 2 * reach;
}

}  // namespace

Root typedRoot(const MethodRun& run, double x)
{
    Root r;
    r.typed = true;
    r.known = false;
    if (!std::isfinite(x)) {
        return r;
    }
    const expression::Expression& f = run.typed->f;
    expression::RootEnclosure e = expression::encloseRoot(f, x, 2 * convergedWithin);
    // At a root of multiplicity m, f's rounding hides it from about
    // eps^(1/m) away, and a run can stop that far off: where f at x is lost
    // in its rounding, a multiple root is looked for as far as that reaches.
    const double rounding = expression::evaluationErrorBound(f, x);
    const bool hidden = std::isfinite(rounding) && std::fabs(f.evaluate(x)) <= rounding;
    if (!e.found && hidden) {
        const double reach = multipleRootReach(run, x, rounding);
        if (reach > 2 * convergedWithin) {
            e = expression::encloseRoot(f, x, reach);
            // A simple root that far off is not one the run reached.
            e.found = e.found && e.multiplicity != 1;
        }
    }
    if (!e.found || !Decimal::parse(e.decimal, r.value)) {
        return r;
    }
    r.known = true;
    r.multiplicity = e.multiplicity;
    r.hidingRounding = hidden && e.multiplicity != 1 ? rounding : 0;
    // As many decimals as the enclosure settles, at most 30: all 30 for a
    // simple root (2^-200 wide), fewer where a multiple root's flat f hides
    // its sign sooner (about 31 at a triple root).
    while (r.decimals > 1 && !(e.width * 10 < tenToTheMinus(r.decimals))) {
        r.decimals--;
    }
    r.name = "r = " + r.value.fixed(15);
    r.near = e.multiplicity == 1 ? quadraticReach(run, r.value) : decimalOf(unbounded);
    if (e.multiplicity > 1) {
        r.hiddenBelow = roundingFloor(run, x, e.multiplicity, r.value);
    }
    return r;
}

bool hiddenByRounding(const Root& root)
{
    return root.known && root.hidingRounding > 0;
}
