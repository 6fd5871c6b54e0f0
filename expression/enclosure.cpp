#include "enclosure.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "ball.h"
#include "big.h"
#include "decimal.h"
#include "evaluator.h"
#include "plain.h"
#include "series.h"

namespace {

using expression::Expression;
using expression::Op;
using roots_ball::Ball;
using roots_ball::Big;
using roots_ball::fromDouble;
using roots_ball::G;
using roots_ball::kUnit;
using roots_ball::magnitudeUp;
using roots_ball::midpoint;
using roots_ball::scaled;
using roots_ball::signOf;
using roots_ball::up;

// The root's enclosure is halved down to this width, 2^-200.
constexpr int kNarrowest = G - 200;

// The Taylor coefficients c[0..order] of f(x + t) for x in the ball.
std::vector<Ball> coefficients(const Expression& f, const Ball& x, int order)
{
    expression::Series<Ball> numbers(x, order);
    return expression::runProgram(f.program(), numbers);
}

// The rounding of evaluate()'s double result: half a unit in its last
// place, at most 2^-53 of the largest value in the ball, and the smallest
// subnormal's half below 2^-1022.
Ball roundedLikeADouble(const Ball& b)
{
    if (!b.ok) {
        return b;
    }
    return roots_ball::widened(b, 0, (magnitudeUp(b.m) + b.rad) * 0x1p-53 + 0x1p-1074);
}

// Balls that hold both f(x) and f.evaluate(x): each operation's result also
// widened by the rounding to a double that evaluate() applies, but a sign's
// and abs's, which are exact; a power's at each product it is written out
// as, and at its end.
class RoundedBalls {
public:
    using Value = Ball;
    using Result = Ball;

    explicit RoundedBalls(const Ball& x) : exact_(x) {}

    std::vector<Ball> stack(std::size_t size) const { return exact_.stack(size); }
    static Ball result(const Ball& v) { return v; }
    Ball emptyResult() const { return exact_.emptyResult(); }

    void constant(Ball& v, double value) const { exact_.constant(v, value); }
    void variable(Ball& v) const { exact_.variable(v); }
    void one(Ball& v) const { exact_.one(v); }
    static void copy(Ball& to, const Ball& from) { to = from; }

    static void add(Ball& u, const Ball& a) { u = roundedLikeADouble(u + a); }
    static void subtract(Ball& u, const Ball& a) { u = roundedLikeADouble(u - a); }
    static void multiply(Ball& u, const Ball& a) { u = roundedLikeADouble(u * a); }
    static void divide(Ball& u, const Ball& a) { u = roundedLikeADouble(u / a); }
    void negate(Ball& a) const { exact_.negate(a); }
    // Rounded with the power it ends.
    void reciprocal(Ball& a) const { exact_.reciprocal(a); }
    void power(Ball& a, int n)
    {
        Ball p;
        expression::raise(*this, a, n, p);
        a = roundedLikeADouble(a);
    }
    void abs(Ball& a) const { exact_.abs(a); }
    void pow(Ball& u, const Ball& a) const
    {
        exact_.pow(u, a);
        u = roundedLikeADouble(u);
    }
    void function(Op op, Ball& a) const
    {
        exact_.function(op, a);
        a = roundedLikeADouble(a);
    }

private:
    expression::Plain<Ball> exact_;
};

// f^(d) at the point, as a ball: d! times the d-th coefficient.
Ball derivativeAt(const Expression& f, const Ball& x, int d)
{
    const std::vector<Ball> c = coefficients(f, x, d);
    Ball v = c[static_cast<std::size_t>(d)];
    for (int k = 2; k <= d; k++) {
        v = scaled(v, k, 1);
    }
    return v;
}

// (lo + hi) / 2, exactly where the sum is even.
Ball middle(const Ball& lo, const Ball& hi)
{
    Ball s = lo + hi;
    s.m = s.m.shiftRight(1);
    s.rad = 0;
    return s;
}

// The width hi - lo, in units.
Big widthOf(const Ball& lo, const Ball& hi)
{
    return (hi - lo).m;
}

// Halves [lo, hi], whose ends give the d-th derivative opposite signs, until
// it is 2^-200 wide or the sign at the middle cannot be told; an exact zero
// at the middle ends it there.
void narrow(const Expression& f, int d, Ball& lo, Ball& hi, int loSign)
{
    const Big narrowest = Big::powerOfTwo(kNarrowest);
    while (Big::compare(widthOf(lo, hi), narrowest) > 0) {
        const Ball mid = middle(lo, hi);
        const int s = signOf(derivativeAt(f, mid, d));
        if (s == 0) {
            lo = mid;
            hi = mid;
            return;
        }
        if (s != 2) {
            (s == loSign ? lo : hi) = mid;
            continue;
        }
        // f^(d) too near 0 at the middle to tell its sign (an exact root
        // there, or one within the arithmetic's error): the quarter points
        // lie farther from it.
        const Ball q1 = middle(lo, mid);
        const Ball q3 = middle(mid, hi);
        const int s1 = signOf(derivativeAt(f, q1, d));
        const int s3 = signOf(derivativeAt(f, q3, d));
        if (s1 == 0 || s3 == 0) {
            lo = s1 == 0 ? q1 : q3;
            hi = lo;
            return;
        }
        if (s1 == -loSign) {
            hi = q1;
        } else if (s3 == loSign) {
            lo = q3;
        } else if (s1 == loSign && s3 == -loSign) {
            lo = q1;
            hi = q3;
        } else {
            return;
        }
    }
}

// The ball that covers [lo, hi].
Ball covering(const Ball& lo, const Ball& hi)
{
    Ball c = middle(lo, hi);
    const Big half = widthOf(lo, hi).shiftRight(1);
    c.rad = up(magnitudeUp(half) + 2 * kUnit);
    return c;
}

// The exact decimal digits of a ball's midpoint, cut to `decimals`.
std::string decimalOf(const Ball& b, int decimals)
{
    return Decimal::ofBinary(b.m, G, b.neg).truncated(decimals).fixed(decimals);
}

// Looks for a sign change of f^(d) between x - h and x + h, h doubling from
// about an ulp of x to `within`.
bool bracket(const Expression& f, int d, double x, double within, Ball& lo, Ball& hi, int& loSign)
{
    const Ball centre = fromDouble(x);
    const int s0 = signOf(derivativeAt(f, centre, d));
    if (s0 == 0) {
        lo = centre;
        hi = centre;
        loSign = 0;
        return true;
    }
    double h = std::fmax(std::fabs(x) * 0x1p-52, 0x1p-200);
    for (; h <= within; h *= 2) {
        const Ball step = fromDouble(h);
        const Ball left = centre - step;
        const Ball right = centre + step;
        const int sl = signOf(derivativeAt(f, left, d));
        const int sr = signOf(derivativeAt(f, right, d));
        if (sl == 0 || sr == 0) {
            lo = sl == 0 ? left : right;
            hi = lo;
            loSign = 0;
            return true;
        }
        if (sl != 2 && sr != 2 && sl != sr) {
            lo = left;
            hi = right;
            loSign = sl;
            return true;
        }
    }
    return false;
}

}  // namespace

namespace expression {

RootEnclosure encloseRoot(const Expression& f, double x, double within)
{
    RootEnclosure root;
    if (!std::isfinite(x) || std::fabs(x) >= 0x1p1000) {
        return root;
    }
    Ball lo;
    Ball hi;
    int loSign = 0;
    // A root of odd multiplicity shows a sign change of f; one of even
    // multiplicity a sign change of f', where f must vanish too.
    int d = 0;
    if (!bracket(f, 0, x, within, lo, hi, loSign)) {
        d = 1;
        if (!bracket(f, 1, x, within, lo, hi, loSign)) {
            return root;
        }
    }
    if (loSign != 0) {
        narrow(f, d, lo, hi, loSign);
        // A root that is a double (1 for x^2 - 2x + 1) is that double
        // exactly, where f^(d) is exactly 0 there: the errors of iterates
        // against it may be exact ties, which only the exact root rounds
        // right.
        const Ball candidate = fromDouble(midpoint(middle(lo, hi)));
        if (candidate.rad == 0 && !(candidate - lo).neg && !(hi - candidate).neg &&
            signOf(derivativeAt(f, candidate, d)) == 0) {
            lo = candidate;
            hi = candidate;
        }
    }
    const Ball at = covering(lo, hi);
    const std::vector<Ball> c = coefficients(f, at, kMaxMultiplicity);
    // The sign change proves a root only where f (or f') is continuous on
    // the whole enclosure: where the arithmetic evaluates it over the
    // enclosure, every operation is (no division by a ball about 0, no
    // function outside its domain); 1/x changes sign about 0 with no root.
    if (!c[0].ok || (d == 1 && !c[1].ok)) {
        return root;
    }
    if (d == 1 && signOf(c[0]) != 0 && signOf(c[0]) != 2) {
        // A turning point of f away from 0: no root.
        return root;
    }
    root.found = true;
    for (int k = 1; k <= kMaxMultiplicity && root.multiplicity == 0; k++) {
        const int s = signOf(c[static_cast<std::size_t>(k)]);
        if (s == 1 || s == -1) {
            root.multiplicity = k;
        }
    }
    root.decimal = decimalOf(middle(lo, hi), kRootDecimals);
    root.width = magnitudeUp(widthOf(lo, hi));
    return root;
}

double evaluationErrorBound(const Expression& f, double x)
{
    RoundedBalls numbers(fromDouble(x));
    const Ball v = expression::runProgram(f.program(), numbers);
    if (!v.ok || !std::isfinite(f.evaluate(x))) {
        return std::numeric_limits<double>::infinity();
    }
    // Both lie in the ball.
    return up(2 * v.rad);
}

}  // namespace expression

namespace expression {

namespace {

// A ball's values as doubles, rounded outward: its midpoint is within half a
// unit of the nearest double, and the sums below within another.
Range rangeOf(const Ball& b)
{
    if (!b.ok) {
        return {};
    }
    const double mid = midpoint(b);
    const double spread = up(up(b.rad) + std::fabs(mid) * 0x1p-51 + 0x1p-1073);
    if (!std::isfinite(mid) || !std::isfinite(spread)) {
        return {};
    }
    return {true, mid - spread, mid + spread};
}

}  // namespace

std::vector<Range> rangesOver(const Expression& f, double x, double r, int order)
{
    const Ball around = roots_ball::widened(fromDouble(x), 0, r);
    RoundedBalls numbers(around);
    std::vector<Range> out = {rangeOf(expression::runProgram(f.program(), numbers))};
    if (order > 0) {
        const std::vector<Ball> c = coefficients(f, around, order);
        for (int d = 1; d <= order; d++) {
            Ball v = c[static_cast<std::size_t>(d)];
            for (int k = 2; k <= d; k++) {
                v = scaled(v, k, 1);
            }
            out.push_back(rangeOf(v));
        }
    }
    return out;
}

}  // namespace expression
