#include "ball.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "crmath.h"
#include "fixed.h"

namespace roots_ball {

using roots_big::roundToDouble;
using roots_fixed::Fix;

namespace {

// The largest magnitude kept: beyond it the products would not fit in a Big.
constexpr int kMostBits = G + 1200;
const double kInf = std::numeric_limits<double>::infinity();
constexpr double kDown = 1 - 0x1p-50;

}  // namespace

double up(double r)
{
    return r * kUp;
}

Ball unknown()
{
    Ball b;
    b.ok = false;
    return b;
}

namespace {

Ball checked(Ball b)
{
    if (!b.ok || b.m.bitLength() > kMostBits || !(b.rad < kInf)) {
        return unknown();
    }
    return b;
}

}  // namespace

double magnitudeUp(const Big& m)
{
    return roundToDouble(m, -G, false) * (1 + 0x1p-51);
}

namespace {

// |m * 2^-G| rounded down as a double.
double magnitudeDown(const Big& m)
{
    return roundToDouble(m, -G, false) * (1 - 0x1p-51);
}

}  // namespace

double midpoint(const Ball& b)
{
    return roundToDouble(b.m, -G, b.neg);
}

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

namespace {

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

}  // namespace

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

namespace {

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

}  // namespace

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

namespace {

// atan t at t's midpoint, 0 <= t <= 1.
Ball atanSeries(const Ball& t)
{
    const roots_fixed::Kernel series = roots_fixed::atanSeries({t.m, false}, 0, G);
    return widened(exactOf(series.v), series.err, 0);
}

}  // namespace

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

Ball exp2Of(const Ball& a)
{
    return expOf(a * ln2());
}

Ball log2Of(const Ball& a)
{
    return logOf(a) / ln2();
}

Ball log10Of(const Ball& a)
{
    return logOf(a) / logOf(fromInteger(10));
}

Ball powOf(const Ball& a, const Ball& b)
{
    if (signOf(a) != 1) {
        return unknown();
    }
    return expOf(b * logOf(a));
}

}  // namespace roots_ball

namespace expression {

using roots_ball::Ball;

Side Arithmetic<Ball>::side(const Ball& a)
{
    const int sign = roots_ball::signOf(a);
    return sign == -1 ? Side::Below : sign == 1 ? Side::Above : Side::AtZero;
}

Ball Arithmetic<Ball>::function(Op op, const Ball& a)
{
    switch (op) {
        case Op::Sqrt:
            return roots_ball::sqrtOf(a);
        case Op::Cbrt:
            return roots_ball::cbrtOf(a);
        case Op::Exp:
            return roots_ball::expOf(a);
        case Op::Log:
            return roots_ball::logOf(a);
        case Op::Sin:
            return roots_ball::sinCosOf(a, 0);
        case Op::Cos:
            return roots_ball::sinCosOf(a, 1);
        case Op::Tan:
            return roots_ball::tanOf(a);
        case Op::Asin:
            return roots_ball::asinOf(a);
        case Op::Acos:
            return roots_ball::acosOf(a);
        case Op::Atan:
            return roots_ball::atanOf(a);
        case Op::Sinh:
            return roots_ball::sinhOf(a);
        case Op::Cosh:
            return roots_ball::coshOf(a);
        case Op::Tanh:
            return roots_ball::tanhOf(a);
        case Op::Exp2:
            return roots_ball::exp2Of(a);
        case Op::Log2:
            return roots_ball::log2Of(a);
        case Op::Log10:
            return roots_ball::log10Of(a);
        default:
            return roots_ball::unknown();  // not a function; the evaluator passes none
    }
}

}  // namespace expression
