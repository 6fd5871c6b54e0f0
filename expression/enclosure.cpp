#include "enclosure.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "big.h"
#include "crmath.h"
#include "decimal.h"
#include "fixed.h"

namespace {

using roots_big::Big;
using roots_big::roundToDouble;
using roots_fixed::Fix;

// Bits after the point, and the largest magnitude kept: beyond it the
// products would not fit in a Big.
constexpr int G = 320;
constexpr int kMostBits = G + 1200;
// The root's enclosure is halved down to this width, 2^-200.
constexpr int kNarrowest = G - 200;

const double kInf = std::numeric_limits<double>::infinity();
// One unit of the last place, 2^-G, and the factors that keep a radius
// rounded to a double from shrinking.
const double kUnit = std::ldexp(1.0, -G);
constexpr double kUp = 1 + 0x1p-50;
constexpr double kDown = 1 - 0x1p-50;

double up(double r)
{
    return r * kUp;
}

// A real number within rad of m * 2^-G (negated where neg); ok false where
// nothing is known.
struct Ball {
    Big m;
    bool neg = false;
    double rad = 0;
    bool ok = true;
};

Ball unknown()
{
    Ball b;
    b.ok = false;
    return b;
}

Ball checked(Ball b)
{
    if (!b.ok || b.m.bitLength() > kMostBits || !(b.rad < kInf)) {
        return unknown();
    }
    return b;
}

// |m * 2^-G| rounded up and down as a double.
double magnitudeUp(const Big& m)
{
    return roundToDouble(m, -G, false) * (1 + 0x1p-51);
}

double magnitudeDown(const Big& m)
{
    return roundToDouble(m, -G, false) * (1 - 0x1p-51);
}

double midpoint(const Ball& b)
{
    return roundToDouble(b.m, -G, b.neg);
}

// Where the ball lies wholly: 1 above 0, -1 below, 0 where it is exactly 0,
// 2 where it holds 0 among other values or nothing is known.
int signOf(const Ball& b)
{
    if (!b.ok) {
        return 2;
    }
    if (b.m.isZero()) {
        return b.rad == 0 ? 0 : 2;
    }
    if (magnitudeDown(b.m) > b.rad) {
        return b.neg ? -1 : 1;
    }
    return 2;
}

Ball exact(const Big& m, bool neg)
{
    Ball b;
    b.m = m;
    b.neg = neg && !m.isZero();
    return b;
}

// The sum of two exact fixed-point values.
Ball sumOf(const Big& a, bool aNeg, const Big& b, bool bNeg)
{
    if (aNeg == bNeg) {
        return exact(Big::add(a, b), aNeg);
    }
    if (Big::compare(a, b) >= 0) {
        return exact(Big::subtract(a, b), aNeg);
    }
    return exact(Big::subtract(b, a), bNeg);
}

Ball operator-(Ball a)
{
    a.neg = !a.neg && !a.m.isZero();
    return a;
}

Ball operator+(const Ball& a, const Ball& b)
{
    if (!a.ok || !b.ok) {
        return unknown();
    }
    Ball r = sumOf(a.m, a.neg, b.m, b.neg);
    r.rad = up(a.rad + b.rad);
    return checked(r);
}

Ball operator-(const Ball& a, const Ball& b)
{
    return a + -b;
}

Ball operator*(const Ball& a, const Ball& b)
{
    if (!a.ok || !b.ok) {
        return unknown();
    }
    // A unit for the truncation only where it drops bits: products of
    // exact values stay exact, so that an exact root shows an exact 0.
    const Big product = Big::multiply(a.m, b.m);
    Ball r = exact(product.shiftRight(G), a.neg != b.neg);
    r.rad = up(magnitudeUp(a.m) * b.rad + magnitudeUp(b.m) * a.rad + a.rad * b.rad +
               (product.anyBitBelow(G) ? kUnit : 0));
    return checked(r);
}

// a/b, where b is known not to hold 0.
Ball operator/(const Ball& a, const Ball& b)
{
    if (!a.ok || !b.ok || b.m.isZero()) {
        return unknown();
    }
    const double low = (magnitudeDown(b.m) - b.rad) * kDown;
    if (!(low > 0)) {
        return unknown();
    }
    Big remainder;
    Ball r = exact(Big::divide(a.m.shiftLeft(G), b.m, &remainder), a.neg != b.neg);
    r.rad = up((a.rad + (magnitudeUp(r.m) + kUnit) * b.rad) / low + (remainder.isZero() ? 0 : kUnit));
    return checked(r);
}

// a * num / den for small integers, den > 0.
Ball scaled(const Ball& a, std::int64_t num, std::uint32_t den)
{
    if (!a.ok) {
        return unknown();
    }
    const auto n = static_cast<std::uint32_t>(num < 0 ? -num : num);
    std::uint32_t remainder = 0;
    Ball r = exact(a.m.multiplySmall(n).divideSmall(den, &remainder), a.neg != (num < 0));
    r.rad = up(a.rad * n / den + (remainder != 0 ? kUnit : 0));
    return checked(r);
}

Ball fromDouble(double x)
{
    if (!std::isfinite(x) || std::fabs(x) >= 0x1p1000) {
        return unknown();
    }
    if (x == 0) {
        return exact(Big(), false);
    }
    const Fix f = roots_fixed::fixed(x, G);
    Ball b = exact(f.m, f.neg);
    // A double below 2^-G's resolution loses bits.
    b.rad = roots_fixed::split(x).exponent + G >= 0 ? 0 : kUnit;
    return b;
}

Ball fromInteger(std::int64_t n)
{
    const auto magnitude = static_cast<std::uint64_t>(n < 0 ? -n : n);
    return exact(Big::fromU64(magnitude).shiftLeft(G), n < 0);
}

// A constant, truncated: off by less than a unit.
Ball constant(const Fix& c)
{
    Ball b = exact(c.m, false);
    b.rad = kUnit;
    return b;
}

Ball halfPi()
{
    return constant(roots_fixed::halfPi(G));
}

Ball ln2()
{
    return constant(roots_fixed::ln2(G));
}

Ball exactOf(const Fix& f)
{
    return exact(f.m, f.neg);
}

// Adds an error of `units` units and `extra` (absolute) to a ball.
Ball widened(Ball b, double units, double extra)
{
    b.rad = up(b.rad + units * kUnit + extra);
    return checked(b);
}

// ---- the functions at a ball's midpoint, then spread by their slope ----

Ball expOf(const Ball& a)
{
    // The slope bound below holds for balls no wider than this.
    if (!a.ok || a.rad > 0x1p-10) {
        return unknown();
    }
    const double x = midpoint(a);
    if (x > 800) {
        return unknown();
    }
    if (x < -800) {
        // Below 2^-1150, far under a unit.
        return widened(exact(Big(), false), 1, 0);
    }
    // r = x - k ln 2, |r| <= 0.35.
    const auto k = static_cast<std::int64_t>(std::floor(x / 0.6931471805599453 + 0.5));
    const Ball r = a - scaled(ln2(), k, 1);
    const auto ak = static_cast<double>(k < 0 ? -k : k);
    // The series at r's midpoint; r's own error (its radius and ln 2's
    // truncation) moves e^r by at most e^0.36 times it.
    const roots_fixed::Kernel series = roots_fixed::expSeries({r.m, r.neg}, G);
    const double error = series.err * kUnit + 1.5 * (r.rad + (ak + 1) * kUnit);
    Ball e = exactOf(series.v);
    double scale = 1;
    if (k >= 0) {
        e.m = e.m.shiftLeft(static_cast<int>(k));
        scale = std::ldexp(1.0, static_cast<int>(k));
    } else {
        e.m = e.m.shiftRight(static_cast<int>(-k));
        scale = std::ldexp(1.0, static_cast<int>(k));
    }
    e.rad = up(error * scale + kUnit);
    return checked(e);
}

Ball logOf(const Ball& a)
{
    if (!a.ok || a.neg || a.m.isZero()) {
        return unknown();
    }
    const double low = (magnitudeDown(a.m) - a.rad) * kDown;
    if (!(low > 0)) {
        return unknown();
    }
    // a = M * 2^e with M in [1, 2); ln M = 2 atanh((M - 1) / (M + 1)).
    const int e = a.m.bitLength() - 1 - G;
    const Big mantissa = e >= 0 ? a.m.shiftRight(e) : a.m.shiftLeft(-e);
    const roots_fixed::Kernel series = roots_fixed::logSeries({mantissa, false}, G);
    const auto ae = static_cast<std::uint32_t>(e < 0 ? -e : e);
    Ball result = sumOf(series.v.m, false, ln2().m.multiplySmall(ae), e < 0);
    // The series' error, ln 2's times |e|, and the mantissa cut to G bits
    // (with room to spare); then the ball's spread, through the slope 1/a.
    return widened(result, series.err + 4 + ae, a.rad / low);
}

// which: 0 for sin, 1 for cos.
Ball sinCosOf(const Ball& a, int which)
{
    if (!a.ok) {
        return unknown();
    }
    const double x = midpoint(a);
    // q below must fit the small multiplier of pi/2.
    if (!(std::fabs(x) < 0x1p30)) {
        return unknown();
    }
    const auto q = static_cast<std::int64_t>(std::floor(x / 1.5707963267948966 + 0.5));
    Ball r = a - scaled(halfPi(), q, 1);
    // The series at r's midpoint.
    Fix sine;
    Fix cosine;
    double units = 0;
    roots_fixed::sinCosSeries({r.m, r.neg}, G, sine, cosine, units);
    const Ball s = exactOf(sine);
    const Ball c = exactOf(cosine);
    const auto quadrant = static_cast<int>(((q % 4) + 4) % 4);
    const int turn = (quadrant + which) % 4;  // cos x = sin(x + pi/2)
    Ball v = turn == 0 ? s : turn == 1 ? c : turn == 2 ? -s : -c;
    // Both have slope at most 1: r's error (its radius, pi/2's truncation
    // times |q|) passes on at most as it is.
    return widened(v, units, r.rad);
}

// atan t at t's midpoint, 0 <= t <= 1.
Ball atanSeries(const Ball& t)
{
    const roots_fixed::Kernel series = roots_fixed::atanSeries({t.m, false}, 0, G);
    return widened(exactOf(series.v), series.err, 0);
}

Ball atanOf(const Ball& a)
{
    if (!a.ok) {
        return unknown();
    }
    const bool small = Big::compare(a.m, Big::powerOfTwo(G)) <= 0;
    Ball v;
    if (small) {
        Ball t = a;
        t.neg = false;
        v = atanSeries(t);
    } else {
        // atan |a| = pi/2 - atan(1/|a|).
        Ball inverse = fromInteger(1) / exact(a.m, false);
        v = halfPi() - atanSeries(inverse);
        v = widened(v, 1 + 2 * inverse.rad / kUnit, 0);
    }
    if (a.neg) {
        v = -v;
    }
    // Slope at most 1.
    return widened(v, 0, a.rad);
}

Ball sqrtOf(const Ball& a)
{
    if (!a.ok) {
        return unknown();
    }
    const double mid = a.neg ? -magnitudeUp(a.m) : magnitudeDown(a.m);
    const double low = (mid - a.rad) * (mid - a.rad > 0 ? kDown : kUp);
    if (a.m.isZero() && a.rad == 0) {
        return a;
    }
    if (!(low >= 0) || a.neg) {
        return unknown();
    }
    Ball r = exact(Big::squareRoot(a.m.shiftLeft(G)), false);
    // |sqrt(a) - sqrt(b)| <= sqrt(|a - b|), and <= |a - b| / (2 sqrt(low)).
    double spread = std::sqrt(a.rad) * kUp;
    if (low > 0) {
        spread = std::fmin(spread, a.rad / (2 * std::sqrt(low) * kDown));
    }
    return widened(r, 1, spread);
}

Ball cbrtOf(const Ball& a)
{
    if (!a.ok) {
        return unknown();
    }
    Ball r = exact(Big::cubeRoot(a.m.shiftLeft(2 * G)), a.neg);
    // |cbrt(a) - cbrt(b)| <= 2^(2/3) cbrt(|a - b|); away from 0, the slope
    // 1 / (3 a^(2/3)) bounds it.
    double spread = 1.6 * crmath::cbrt(a.rad) * kUp;
    const double low = (magnitudeDown(a.m) - a.rad) * kDown;
    if (low > 0) {
        const double c = crmath::cbrt(low) * kDown;
        spread = std::fmin(spread, a.rad / (3 * c * c * kDown));
    }
    return widened(r, 1, spread);
}

Ball absOf(Ball a)
{
    a.neg = false;
    return a;
}

Ball tanOf(const Ball& a)
{
    return sinCosOf(a, 0) / sinCosOf(a, 1);
}

Ball sinhOf(const Ball& a)
{
    const Ball e = expOf(a);
    return scaled(e - fromInteger(1) / e, 1, 2);
}

Ball coshOf(const Ball& a)
{
    const Ball e = expOf(a);
    return scaled(e + fromInteger(1) / e, 1, 2);
}

Ball tanhOf(const Ball& a)
{
    // 1 - 2 / (e^2a + 1), which stays within 1 however large a is.
    if (a.ok && std::fabs(midpoint(a)) > 200) {
        return widened(fromInteger(a.neg ? -1 : 1), 0, 0x1p-500);
    }
    const Ball one = fromInteger(1);
    return one - scaled(one / (expOf(scaled(a, 2, 1)) + one), 2, 1);
}

// asin a = atan(a / sqrt(1 - a^2)), for a ball within (-1, 1).
Ball asinOf(const Ball& a)
{
    const Ball one = fromInteger(1);
    const Ball root = sqrtOf(one - a * a);
    if (signOf(root) != 1) {
        return unknown();
    }
    return atanOf(a / root);
}

Ball acosOf(const Ball& a)
{
    return halfPi() - asinOf(a);
}

}  // namespace

namespace expression {

// The evaluators, on Expression's code.
class Enclosures {
public:
    // The Taylor coefficients c[0..order] of f(x + t) for x in the ball.
    // With roundLikeDoubles (order 0 only), each operation's result is also
    // widened by the rounding to a double that evaluate() applies, so that
    // the ball holds both f(x) and evaluate(x).
    static std::vector<Ball> taylor(const Expression& f, const Ball& x, int order, bool roundLikeDoubles);
};

}  // namespace expression

namespace {

using Series = std::vector<Ball>;

Series constantSeries(const Ball& c, int n)
{
    Series s(static_cast<std::size_t>(n), fromInteger(0));
    s[0] = c;
    return s;
}

Series multiplied(const Series& a, const Series& b)
{
    const std::size_t n = a.size();
    Series out(n);
    for (std::size_t k = 0; k < n; k++) {
        Ball s = a[0] * b[k];
        for (std::size_t i = 1; i <= k; i++) {
            s = s + a[i] * b[k - i];
        }
        out[k] = s;
    }
    return out;
}

Series divided(const Series& a, const Series& b)
{
    const std::size_t n = a.size();
    Series out(n);
    out[0] = a[0] / b[0];
    for (std::size_t k = 1; k < n; k++) {
        Ball s = a[k];
        for (std::size_t i = 1; i <= k; i++) {
            s = s - b[i] * out[k - i];
        }
        out[k] = s / b[0];
    }
    return out;
}

// b_k = (1/k) sum_{j=1..k} j a_j g_{k-j}: b with b' = a' g.
Ball chain(const Series& a, const Series& g, std::size_t k)
{
    Ball s = a[1] * g[k - 1];
    for (std::size_t j = 2; j <= k; j++) {
        s = s + scaled(a[j] * g[k - j], static_cast<std::int64_t>(j), 1);
    }
    return scaled(s, 1, static_cast<std::uint32_t>(k));
}

Series sqrtSeries(const Series& a)
{
    const std::size_t n = a.size();
    Series b(n);
    b[0] = sqrtOf(a[0]);
    const Ball twice = scaled(b[0], 2, 1);
    for (std::size_t k = 1; k < n; k++) {
        Ball s = a[k];
        for (std::size_t j = 1; j < k; j++) {
            s = s - b[j] * b[k - j];
        }
        b[k] = s / twice;
    }
    return b;
}

// The rounding of evaluate()'s double result: half a unit in its last
// place, at most 2^-53 of the largest value in the ball, and the smallest
// subnormal's half below 2^-1022.
Ball roundedLikeADouble(const Ball& b)
{
    if (!b.ok) {
        return b;
    }
    return widened(b, 0, (magnitudeUp(b.m) + b.rad) * 0x1p-53 + 0x1p-1074);
}

}  // namespace

namespace expression {

std::vector<Ball> Enclosures::taylor(const Expression& f, const Ball& x, int order, bool roundLikeDoubles)
{
    using Op = Expression::Op;
    const int n = order + 1;
    const auto width = static_cast<std::size_t>(n);
    std::vector<Series> stack;
    const Ball one = fromInteger(1);
    for (const Expression::Instruction& i : f.code_) {
        Series* a = stack.empty() ? nullptr : &stack.back();
        Series result;
        switch (i.op) {
            case Op::Number:
            case Op::X: {
                Series c = constantSeries(i.op == Op::X ? x : fromDouble(i.value), n);
                if (i.op == Op::X && n > 1) {
                    c[1] = one;
                }
                stack.push_back(c);
                continue;
            }
            case Op::Add:
            case Op::Subtract:
            case Op::Multiply:
            case Op::Divide: {
                const Series b = stack.back();
                stack.pop_back();
                Series& u = stack.back();
                if (i.op == Op::Multiply) {
                    result = multiplied(u, b);
                } else if (i.op == Op::Divide) {
                    result = divided(u, b);
                } else {
                    result = u;
                    for (std::size_t k = 0; k < width; k++) {
                        result[k] = i.op == Op::Add ? u[k] + b[k] : u[k] - b[k];
                    }
                }
                stack.pop_back();
                a = nullptr;
                break;
            }
            case Op::Negate:
                result = *a;
                for (Ball& c : result) {
                    c = -c;
                }
                break;
            case Op::Power: {
                const int count = i.exponent < 0 ? -i.exponent : i.exponent;
                Series p = constantSeries(one, n);
                if (count > 0) {
                    p = *a;
                    for (int r = 1; r < count; r++) {
                        p = multiplied(p, *a);
                        if (roundLikeDoubles) {
                            p[0] = roundedLikeADouble(p[0]);
                        }
                    }
                }
                result = i.exponent < 0 ? divided(constantSeries(one, n), p) : p;
                break;
            }
            case Op::Sqrt:
                result = sqrtSeries(*a);
                break;
            case Op::Abs:
                result = *a;
                if (signOf((*a)[0]) == -1) {
                    for (Ball& c : result) {
                        c = -c;
                    }
                } else if (signOf((*a)[0]) != 1) {
                    result[0] = absOf((*a)[0]);
                    for (std::size_t k = 1; k < width; k++) {
                        result[k] = unknown();
                    }
                }
                break;
            case Op::Cbrt: {
                // a b' = b a' / 3.
                const Series& u = *a;
                Series b(width);
                b[0] = cbrtOf(u[0]);
                for (std::size_t k = 1; k < width; k++) {
                    // (j/3 - (k - j)) in thirds: (j - 3(k - j)) / 3.
                    Ball s = scaled(u[k] * b[0], static_cast<std::int64_t>(k), 3);
                    for (std::size_t j = 1; j < k; j++) {
                        const auto thirds =
                            static_cast<std::int64_t>(j) - 3 * static_cast<std::int64_t>(k - j);
                        s = s + scaled(u[j] * b[k - j], thirds, 3);
                    }
                    b[k] = s / scaled(u[0], static_cast<std::int64_t>(k), 1);
                }
                result = b;
                break;
            }
            case Op::Exp: {
                Series b(width);
                b[0] = expOf((*a)[0]);
                for (std::size_t k = 1; k < width; k++) {
                    b[k] = chain(*a, b, k);
                }
                result = b;
                break;
            }
            case Op::Log:
            case Op::Atan:
            case Op::Asin:
            case Op::Acos: {
                const Series& u = *a;
                Series g;
                if (i.op == Op::Log) {
                    g = divided(constantSeries(one, n), u);
                } else {
                    Series s = multiplied(u, u);
                    for (std::size_t k = 0; k < width; k++) {
                        s[k] =
                            i.op == Op::Atan ? (k == 0 ? one + s[k] : s[k]) : (k == 0 ? one - s[k] : -s[k]);
                    }
                    if (i.op != Op::Atan) {
                        s = sqrtSeries(s);
                    }
                    g = divided(constantSeries(one, n), s);
                    if (i.op == Op::Acos) {
                        for (Ball& c : g) {
                            c = -c;
                        }
                    }
                }
                Series b(width);
                b[0] = i.op == Op::Log    ? logOf(u[0])
                       : i.op == Op::Atan ? atanOf(u[0])
                       : i.op == Op::Asin ? asinOf(u[0])
                                          : acosOf(u[0]);
                for (std::size_t k = 1; k < width; k++) {
                    b[k] = chain(u, g, k);
                }
                result = b;
                break;
            }
            case Op::Sin:
            case Op::Cos:
            case Op::Sinh:
            case Op::Cosh: {
                const bool hyperbolic = i.op == Op::Sinh || i.op == Op::Cosh;
                Series sine(width);
                Series cosine(width);
                sine[0] = hyperbolic ? sinhOf((*a)[0]) : sinCosOf((*a)[0], 0);
                cosine[0] = hyperbolic ? coshOf((*a)[0]) : sinCosOf((*a)[0], 1);
                for (std::size_t k = 1; k < width; k++) {
                    sine[k] = chain(*a, cosine, k);
                    cosine[k] = hyperbolic ? chain(*a, sine, k) : -chain(*a, sine, k);
                }
                result = i.op == Op::Sin || i.op == Op::Sinh ? sine : cosine;
                break;
            }
            case Op::Tan:
            case Op::Tanh: {
                // b' = a' (1 +- b^2).
                const bool tangent = i.op == Op::Tan;
                Series b(width);
                Series g(width);
                b[0] = tangent ? tanOf((*a)[0]) : tanhOf((*a)[0]);
                g[0] = tangent ? one + b[0] * b[0] : one - b[0] * b[0];
                for (std::size_t k = 1; k < width; k++) {
                    b[k] = chain(*a, g, k);
                    Ball square = b[0] * b[k];
                    for (std::size_t j = 1; j <= k; j++) {
                        square = square + b[j] * b[k - j];
                    }
                    g[k] = tangent ? square : -square;
                }
                result = b;
                break;
            }
        }
        // Every operation's double result is rounded, but a sign's and abs's.
        if (roundLikeDoubles && i.op != Op::Negate && i.op != Op::Abs) {
            result[0] = roundedLikeADouble(result[0]);
        }
        if (a != nullptr) {
            *a = result;
        } else {
            stack.push_back(result);
        }
    }
    return stack.empty() ? Series(width, unknown()) : stack.back();
}

}  // namespace expression

namespace {

using expression::Enclosures;
using expression::Expression;

// f^(d) at the point, as a ball: d! times the d-th coefficient.
Ball derivativeAt(const Expression& f, const Ball& x, int d)
{
    const std::vector<Ball> c = Enclosures::taylor(f, x, d, false);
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
    const std::vector<Ball> c = Enclosures::taylor(f, at, kMaxMultiplicity, false);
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
    const Ball v = Enclosures::taylor(f, fromDouble(x), 0, true)[0];
    if (!v.ok || !std::isfinite(f.evaluate(x))) {
        return kInf;
    }
    // Both lie in the ball.
    return up(2 * v.rad);
}

}  // namespace expression
