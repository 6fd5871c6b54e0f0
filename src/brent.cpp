// Brent's method: R. P. Brent, Algorithms for Minimization without
// Derivatives, Prentice-Hall, 1973, chapter 4, the procedure zero, as
// published there, step for step. It keeps a bracket [b, c] on which f
// changes sign, b the end with the smaller |f| (the best estimate), and a,
// the b before. Each step is inverse quadratic interpolation through a, b
// and c (x as a quadratic in y, evaluated at y = 0), or the secant through
// a and b where a = c; the step is taken only if it falls well inside the
// bracket (less than three quarters of the way from b to c) and is less
// than half the step before last, and otherwise b moves to the midpoint of
// b and c. A step shorter than tol moves b by tol toward c instead. Here
// tol = 2 * macheps * |b| + t, with t the program's tolerance 1e-10 and
// macheps 2^-52, the spacing of doubles at 1.
//
// Bisection's guarantee with interpolation's speed: it never needs more
// than about the square of bisection's number of evaluations, needs far
// fewer on smooth functions (order about 1.84 near a simple root, one
// evaluation of f a step), and ends, by Brent's proof, when the bracket
// [b, c] is no more than 2 tol wide or f(b) = 0, which is why libraries
// choose it. No single order describes a run, so each step tells the
// observer which kind it took.
//
// It needs f(a) and f(b) of opposite signs, as false position does, and
// without them takes no step and says so in words; with an end at a root
// the published procedure would return that end at once, so the words name
// it. Each line prints the new b; where the last step's point is not the one
// returned (its |f| is the larger), one more line prints the returned b.
#include <cmath>
#include <limits>

#include "bracket.h"
#include "solvers.h"

namespace {

// Half of c - b. Where the bracket is wider than the largest double, c - b
// overflows, and inf would move b to an infinity for ever; halving first is
// exact there and gives the same half.
double halfWidth(double b, double c)
{
    const double m = 0.5 * (c - b);
    return std::isfinite(m) ? m : 0.5 * c - 0.5 * b;
}

// Whether x lies in the bracket between b and c. Brent's acceptance test
// keeps an interpolated step inside it, unless its products overflow.
bool within(double x, double b, double c)
{
    return std::fmin(b, c) <= x && x <= std::fmax(b, c);
}

class Brent final : public BracketIteration {
public:
    Brent(const Function& f, double a, double b) : BracketIteration(Method::Brent, f, a, b) {}

private:
    std::optional<Step> step() override
    {
        if (first) {
            first = false;
            if (!startsWithSignChange()) {
                return std::nullopt;
            }
        }
        if (newBracket) {
            c = a;
            fc = fa;
            d = e = b - a;
        }
        // Brent's label ext: b is the end where |f| is smaller.
        const bool swapped = std::fabs(fc) < std::fabs(fb);
        if (swapped) {
            a = b;
            b = c;
            c = a;
            fa = fb;
            fb = fc;
            fc = fa;
        }
        const double tol = 2 * macheps * std::fabs(b) + t;
        const double m = halfWidth(b, c);
        if (!(std::fabs(m) > tol && fb != 0)) {
            end(fb == 0 ? Ending::ExactRoot : std::isnan(m) ? Ending::NotANumber : Ending::Converged);
            if (stepped && swapped && ending() == Ending::Converged) {
                return returned();
            }
            return std::nullopt;
        }
        Step s = fromBracket(interpolate(m, tol));
        s.point = a;
        s.fpoint = fa;
        a = b;
        fa = fb;
        if (std::fabs(d) > tol) {
            b = b + d;
        } else {
            s.kind = StepKind::Minimal;
            b = b + (m > 0 ? tol : -tol);
        }
        fb = f(b);
        s.x = b;
        s.fx = f(b);
        newBracket = (fb > 0) == (fc > 0);
        stepped = true;
        return s;
    }

    // The line of the point that he returns, b, where his last step's point
    // became c by having the larger |f|: without it the section would end on
    // that point, often a nudge of tol away from the answer.
    Step returned() const
    {
        Step s = fromBracket(StepKind::Returned);
        s.x = b;
        s.fx = fb;
        return s;
    }

    // A step of this kind from the bracket [b, c] and f there.
    Step fromBracket(StepKind kind) const
    {
        Step s;
        s.kind = kind;
        s.a = b;
        s.b = c;
        s.fa = fb;
        s.fb = fc;
        return s;
    }

    // Sets the step d (and e, the step before) by inverse quadratic
    // interpolation, the secant, or bisection, and says which.
    StepKind interpolate(double m, double tol)
    {
        if (std::fabs(e) < tol || std::fabs(fa) <= std::fabs(fb)) {
            d = e = m;
            return StepKind::Bisection;
        }
        StepKind kind = StepKind::Secant;
        double s = fb / fa;
        double p = 0;
        double q = 0;
        if (a == c) {
            p = 2 * m * s;
            q = 1 - s;
        } else {
            kind = StepKind::InverseQuadratic;
            q = fa / fc;
            const double r = fb / fc;
            p = s * (2 * m * q * (q - r) - (b - a) * (r - 1));
            q = (q - 1) * (r - 1) * (s - 1);
        }
        if (p > 0) {
            q = -q;
        } else {
            p = -p;
        }
        s = e;
        e = d;
        // On a bracket near the largest double the interpolation's terms
        // overflow and the test can pass a step to an infinity or out of the
        // bracket; b then moves to the midpoint, as when the step is refused.
        if (2 * p < 3 * m * q - std::fabs(tol * q) && p < std::fabs(0.5 * s * q) && std::isfinite(p / q) &&
            within(b + p / q, b, c)) {
            d = p / q;
            return kind;
        }
        d = e = m;
        return StepKind::Bisection;
    }

    static constexpr double macheps = std::numeric_limits<double>::epsilon();
    const double t = tolerans;
    double c = 0;
    double fc = 0;
    double d = 0;
    double e = 0;
    bool first = true;
    // Whether a step has been printed, after which the returned point may
    // need a line of its own.
    bool stepped = false;
    // Brent's label int: c takes the b before, and the bracket [b, c] is new.
    bool newBracket = true;
};

}  // namespace

std::unique_ptr<Iteration> beginBrent(const Function& f, const MethodStart& start)
{
    return std::make_unique<Brent>(f, start.x, start.other);
}
