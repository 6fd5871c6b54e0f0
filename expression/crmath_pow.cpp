// pow, exp2, log2 and log10, correctly rounded as the functions of
// crmath.cpp are, on the same fixed-point kernels and the same rounding test.
#include <cstdint>

#include "big.h"
#include "crmath.h"
#include "crmath_internal.h"
#include "fixed.h"

namespace crmath_detail {
namespace {

using roots_big::Big;
using roots_big::roundToDouble;
using roots_fixed::Fix;
using roots_fixed::fixed;
using roots_fixed::ln2;
using roots_fixed::Parts;
using roots_fixed::split;

// A finite nonzero |x| as odd * 2^exponent.
Parts oddParts(double x)
{
    Parts p = split(x);
    while ((p.mantissa & 1) == 0) {
        p.mantissa >>= 1;
        p.exponent++;
    }
    return p;
}

bool whole(double y)
{
    return y == 0 || oddParts(y).exponent >= 0;
}

bool odd(double y)
{
    return y != 0 && oddParts(y).exponent == 0;
}

// e^t * 2^k for t in fixed point within errT units, |t| up to about 1,600:
// t = k ln 2 + r with |r| <= 0.35, where the series is quick.
Approx expOfFixed(const Fix& t, double errT, int g)
{
    const double estimate = approximate(t, g);
    const int k = static_cast<int>(estimate * 1.4426950408889634 + (estimate < 0 ? -0.5 : 0.5));
    const auto ak = static_cast<std::uint32_t>(k < 0 ? -k : k);
    const Fix r = t - Fix{ln2(g).m.multiplySmall(ak), k < 0};
    // r's error moves e^r by at most e^0.36 times it.
    const roots_fixed::Kernel e = roots_fixed::expSeries(r, g);
    return {e.v, e.err + 1.5 * (errT + ak), g, k};
}

// 2^x = 2^k e^(f ln 2), k the nearest integer to x, for x not whole.
Approx exp2Approx(double x, int g, int /*which*/)
{
    // x's whole part and the rest, each step exact (Sterbenz), then the rest
    // moved into [-1/2, 1/2]; in fixed point it is exact too (at most 106
    // bits after the point, for |x| >= 2^-54).
    auto k = static_cast<int>(x);
    double f = x - k;
    if (f > 0.5) {
        f -= 1;
        k++;
    } else if (f < -0.5) {
        f += 1;
        k--;
    }
    const Fix r = roots_fixed::multiply(fixed(f, g), ln2(g), g);
    const roots_fixed::Kernel e = roots_fixed::expSeries(r, g);
    return {e.v, e.err + 1.5 * 2, g, k};
}

// ln x over a constant's logarithm: log2 (which 2) or log10 (which 10).
Approx logBaseApprox(double x, int g, int which)
{
    const Approx l = logApprox(x, g);
    Fix base = ln2(g);
    double errBase = 1;
    if (which == 10) {
        const Approx ten = logApprox(10, g);
        base = ten.v;
        errBase = ten.err;
    }
    Approx a{{}, 0, g, 0};
    a.v = quotient(l.v, l.err, base, errBase, g, a.err);
    return a;
}

// |x|^y for finite |x| other than 0 and 1, finite y other than 0, where
// |y ln x| is at most about 1,600: e^(y ln x), ln x computed with enough
// bits that y's size does not spoil the product (at most 68 more: |ln x| is
// at least 2^-53 and |y ln x| at most 2^11).
Approx powApprox(double ax, double y, int g)
{
    const Parts py = split(y);
    const int extra = py.exponent + 57 > 0 ? py.exponent + 57 : 0;
    const int wide = g + extra;
    const Approx l = logApprox(ax, wide);
    // t = y ln x at g bits: ln x's error times |y| < 2^(exponent + 53), at
    // most 2^-4 units once shifted, and a unit for the truncation.
    const int shift = wide - g - py.exponent;
    Fix t{Big::multiply(l.v.m, Big::fromU64(py.mantissa)).shiftRight(shift), l.v.neg != negative(y)};
    const double errT = l.err / 16 + 1;
    return expOfFixed(t, errT, g);
}

// x^y exactly, where it has at most 2,048 bits: x^y is rational only where
// the 2^k-th root of x is (y = m / 2^k, m odd), and a double or a midpoint
// between two doubles only where it is rational; Ziv's test cannot decide
// those, any other value it can. Sign as the caller gives it.
bool exactPower(double ax, double y, bool minus, double& out)
{
    Parts x = oddParts(ax);
    Parts p = oddParts(y);
    // Halve k times: x must be an exact square at each.
    for (; p.exponent < 0; p.exponent++) {
        if (p.exponent < -11 || (x.exponent % 2) != 0) {
            return false;  // x = 2^e, |e| <= 1074, is no 2^12-th power but for 1
        }
        const Big root = Big::squareRoot(Big::fromU64(x.mantissa));
        if (Big::compare(Big::multiply(root, root), Big::fromU64(x.mantissa)) != 0) {
            return false;
        }
        x.mantissa = root.low64();
        x.exponent /= 2;
    }
    // x^n for the whole number n = y now; the caller has ruled out results
    // beyond about 2^2300, so with x a power of 2, |n| is small.
    const double n = negative(y) ? -static_cast<double>(p.mantissa) : static_cast<double>(p.mantissa);
    const double power = p.exponent > 40 ? kInf : n * static_cast<double>(std::uint64_t{1} << p.exponent);
    if (x.mantissa == 1) {
        if (magnitude(power) > 4096) {
            return false;
        }
        out = roundToDouble(Big::fromU64(1), static_cast<int>(power) * x.exponent, minus);
        return true;
    }
    int bits = 0;
    for (std::uint64_t m = x.mantissa; m != 0; m >>= 1) {
        bits++;
    }
    // A negative power of an odd number > 1 is no dyadic number.
    if (power < 0 || power * bits > 2048) {
        return false;
    }
    const Big factor = Big::fromU64(x.mantissa);
    Big product = factor;
    const int count = static_cast<int>(power);
    for (int i = 1; i < count; i++) {
        product = Big::multiply(product, factor);
    }
    out = roundToDouble(product, count * x.exponent, minus);
    return true;
}

// A lower bound on |ln x| for x > 0 finite, x != 1, good within a factor 2.
double lnLowerBound(double x)
{
    const int e = exponentOf(x);
    if (e >= 1) {
        return e * 0.6931;
    }
    if (e <= -2) {
        return (-e - 1) * 0.6931;
    }
    // ln x >= 1 - 1/x above 1, -ln x >= 1 - x below; less a rounding.
    return (x > 1 ? 1 - 1 / x : 1 - x) * 0.999;
}

}  // namespace
}  // namespace crmath_detail

namespace crmath {

// The helpers above and the ones the two files share.
using namespace crmath_detail;

double exp2(double x)
{
    if (isNan(x)) {
        return x;
    }
    if (x >= 1024) {
        return kInf;
    }
    if (x <= -1075) {
        return 0;  // at most half the least subnormal, a tie to 0
    }
    if (whole(x)) {
        return roundToDouble(Big::fromU64(1), static_cast<int>(x), false);
    }
    if (magnitude(x) < 0x1p-54) {
        return 1;
    }
    return correctlyRounded(exp2Approx, x);
}

double log2(double x)
{
    double known = 0;
    if (logKnown(x, known)) {
        return known;
    }
    const Parts p = oddParts(x);
    if (p.mantissa == 1) {
        return p.exponent;  // a power of 2, exactly
    }
    return correctlyRounded(logBaseApprox, x, 2);
}

double log10(double x)
{
    double known = 0;
    if (logKnown(x, known)) {
        return known;
    }
    return correctlyRounded(logBaseApprox, x, 10);
}

double pow(double x, double y)
{
    // As C's pow: y = 0 and x = 1 give 1 whatever the other, even a nan.
    if (y == 0 || x == 1) {
        return 1;
    }
    if (isNan(x) || isNan(y)) {
        return isNan(x) ? x : y;
    }
    const double ax = magnitude(x);
    if (isInf(y)) {
        if (ax == 1) {
            return 1;
        }
        return (ax < 1) == (y > 0) ? 0 : kInf;
    }
    // A negative x has a real power only for whole y, negative for odd y.
    const bool minus = negative(x) && odd(y);
    if (ax == 0 || isInf(ax)) {
        const bool large = (ax == 0) == (y < 0);
        const double m = large ? kInf : 0;
        return minus ? -m : m;
    }
    if (negative(x) && !whole(y)) {
        return kNan;
    }
    if (ax == 1) {
        return minus ? -1.0 : 1.0;
    }
    // Far beyond the doubles' range (e^709.8 overflows, e^-745.2 is below
    // half the least subnormal): infinity or 0 without computing.
    const bool up = (ax > 1) == (y > 0);
    if (magnitude(y) * lnLowerBound(ax) > 760) {
        const double m = up ? kInf : 0;
        return minus ? -m : m;
    }
    double out = 0;
    if (exactPower(ax, y, minus, out)) {
        return out;
    }
    Approx a = powApprox(ax, y, 128);
    a.v.neg = minus;
    for (int g = 256; !decide(a, out); g *= 2) {
        if (g > 1024) {
            return undecidedResult(a);
        }
        a = powApprox(ax, y, g);
        a.v.neg = minus;
    }
    return out;
}

}  // namespace crmath
