// What the step graph draws beyond the steps, evaluated in the module so
// that the page's scripts do no arithmetic on f or the iterates: Halley's
// hyperbola, Brent's inverse quadratic, the roots it marks, and the figures
// of a step's formula.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "function.h"
#include "page_function.h"

// A figure of a step, for the page's formula with its numbers substituted:
// form 0 as the report's lines write x and f(x) ("%.15f", every nan as
// "-nan"), so that a number of the formula is found in the report as it
// stands there; form 1 with 17 significant digits, which reads back as the
// same double, for a figure that the report does not print (f' at a point).
ROOTS_EXPORT("roots_number") void rootsNumber(double value, int form)
{
    if (std::isnan(value)) {
        std::printf("-nan\n");
    } else {
        std::printf(form == 0 ? "%.15f\n" : "%.17g\n", value);
    }
    std::fflush(stdout);
}

// Halley's osculating hyperbola at x0, where f, f' and f'' are f0, d1 and
// d2: the curve (f0 + A t) / (1 + B t), t = x - x0, that matches f, f' and
// f'' there, written over 2 f' so that its numerator's zero is his step in
// his own form: -2 f f' / (2 f'^2 - f f'').
ROOTS_EXPORT("roots_hyperbola") double rootsHyperbola(double x0, double f0, double d1, double d2, double x)
{
    const double t = x - x0;
    return (2 * f0 * d1 + (2 * d1 * d1 - f0 * d2) * t) / (2 * d1 - d2 * t);
}

// Brent's inverse quadratic interpolation: x as the quadratic in y through
// (fa, a), (fb, b) and (fc, c), at y. At y = 0 it is his step's x.
ROOTS_EXPORT("roots_inverse_quadratic")
double rootsInverseQuadratic(double a, double fa, double b, double fb, double c, double fc, double y)
{
    return a * ((y - fb) * (y - fc)) / ((fa - fb) * (fa - fc)) +
           b * ((y - fa) * (y - fc)) / ((fb - fa) * (fb - fc)) +
           c * ((y - fa) * (y - fb)) / ((fc - fa) * (fc - fb));
}

namespace {

// Doubles as integers in the same order, neighbours one apart, so that a
// search between two doubles ends in at most 64 halvings whatever their size.
std::int64_t ordered(double x)
{
    std::int64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    return bits < 0 ? -(bits & INT64_MAX) : bits;
}

double fromOrdered(std::int64_t key)
{
    const std::int64_t bits = key < 0 ? (-key) | INT64_MIN : key;
    double x = 0;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

// Where g changes sign between a and b (g nonzero at both, of opposite
// signs): the double where g is 0, or of the two neighbouring doubles around
// the change the one where |g| is least; nothing if g is not a number on
// the way.
template <typename G>
std::optional<double> signChange(const G& g, double a, double b)
{
    std::int64_t lo = ordered(std::min(a, b));
    std::int64_t hi = ordered(std::max(a, b));
    const bool loNegative = g(fromOrdered(lo)) < 0;
    // In unsigned arithmetic: the keys of two doubles far apart differ by
    // more than an int64_t holds.
    const auto gap = [&] { return static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo); };
    while (gap() > 1) {
        const std::int64_t mid = lo + static_cast<std::int64_t>(gap() / 2);
        const double value = g(fromOrdered(mid));
        if (value == 0) {
            return fromOrdered(mid);
        }
        if (std::isnan(value)) {
            return std::nullopt;
        }
        ((value < 0) == loNegative ? lo : hi) = mid;
    }
    const double l = fromOrdered(lo);
    const double h = fromOrdered(hi);
    return std::fabs(g(l)) <= std::fabs(g(h)) ? l : h;
}

// A sign change of g near x (g(x) not 0): looked for at x -/+ d, d doubling
// from one unit in the last place to a millionth of x's size (at least of 1).
template <typename G>
std::optional<double> signChangeNear(const G& g, double x)
{
    const double gx = g(x);
    if (gx == 0 || !std::isfinite(gx)) {
        return std::nullopt;
    }
    const double reach = std::max(std::fabs(x), 1.0) * 0x1p-20;
    for (double d = std::max(std::fabs(x) * 0x1p-52, 0x1p-100); d <= reach; d *= 2) {
        for (const double y : {x - d, x + d}) {
            const double gy = g(y);
            if (gy == 0) {
                return y;
            }
            if (!std::isnan(gy) && (gy < 0) != (gx < 0)) {
                return signChange(g, x, y);
            }
        }
    }
    return std::nullopt;
}

// A root of f found where a run ended at x, refined as far as the doubles
// go: a double where f is 0, or where f changes sign between neighbouring
// doubles and |f| is no larger than at x (at a pole, which bisection closes
// in on as it would on a root, |f| grows toward the change); or, where f
// does not change sign (a double root), a double where f' does and f is 0.
// Nothing if none is near.
std::optional<double> rootNear(const Function& f, double x)
{
    if (!std::isfinite(x)) {
        return std::nullopt;
    }
    const double fx = f(x);
    if (fx == 0) {
        return x;
    }
    if (const auto r = signChangeNear(f, x)) {
        if (std::fabs(f(*r)) <= std::fabs(fx)) {
            return r;
        }
        return std::nullopt;
    }
    const auto slope = [&f](double y) { return f.derivative(y); };
    if (const auto r = signChangeNear(slope, x)) {
        if (f(*r) == 0) {
            return r;
        }
    }
    return std::nullopt;
}

std::vector<double> marks;

}  // namespace

// The roots that the graph marks, for the run that has just ended. Each
// roots_mark_near(x) takes where a section ended, its last iterate; then
// roots_marks writes one line per root, least first: its value ("%.17g",
// which reads back as the same double) and its name, a tab between. For
// the cubic they are its three roots, -sqrt(2), -1 and sqrt(2), as the
// nearest doubles, wherever the runs ended; for a typed function, the roots
// near where the runs ended, named by their first digits.
ROOTS_EXPORT("roots_marks_clear") void rootsMarksClear()
{
    marks.clear();
}

ROOTS_EXPORT("roots_mark_near") void rootsMarkNear(double x)
{
    const TypedFunction* const typed = typedFunction();
    if (typed == nullptr) {
        return;
    }
    const auto r = rootNear(*typed, x);
    if (!r) {
        return;
    }
    // Kept in order as they come (a root is a finite double): a search and
    // an insertion cost the module far less than std::sort. -0 and 0 are
    // one root, named 0.
    const double root = *r == 0 ? 0.0 : *r;
    const auto at = std::lower_bound(marks.begin(), marks.end(), root);
    if (at == marks.end() || *at != root) {
        marks.insert(at, root);
    }
}

ROOTS_EXPORT("roots_marks") void rootsMarks()
{
    if (typedFunction() == nullptr) {
        std::printf("%.17g\t\u2212\u221a2\n%.17g\t\u22121\n%.17g\t\u221a2\n", -std::sqrt(2.0), -1.0,
                    std::sqrt(2.0));
    } else {
        std::string last;
        for (const double r : marks) {
            char name[32];
            std::snprintf(name, sizeof name, "%.6g", r);
            // The minus sign, as the page writes numbers.
            const std::string shown = name[0] == '-' ? "\u2212" + std::string(name + 1) : std::string(name);
            // Roots of one name are one mark: where f is flat, as
            // x^2 - 2x + 1 is near 1, a stretch of doubles gives f = 0.
            if (shown != last) {
                std::printf("%.17g\t%s\n", r, shown.c_str());
            }
            last = shown;
        }
    }
    std::fflush(stdout);
}
