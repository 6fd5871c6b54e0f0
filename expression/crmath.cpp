#include "crmath.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <limits>

#include "big.h"
#include "crmath_internal.h"
#include "fixed.h"

namespace crmath_detail {

using roots_big::Big;
using roots_big::roundToDouble;
using roots_fixed::divide;
using roots_fixed::ln2;
using roots_fixed::Parts;
using roots_fixed::split;

// ---- doubles and their bits ----

std::uint64_t bitsOf(double x)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

double fromBits(std::uint64_t bits)
{
    double x = 0;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

bool isNan(double x)
{
    return (bitsOf(x) & 0x7fffffffffffffff) > 0x7ff0000000000000;
}

bool isInf(double x)
{
    return (bitsOf(x) & 0x7fffffffffffffff) == 0x7ff0000000000000;
}

bool negative(double x)
{
    return (bitsOf(x) >> 63) != 0;
}

double magnitude(double x)
{
    return fromBits(bitsOf(x) & 0x7fffffffffffffff);
}

int exponentOf(double x)
{
    const Parts p = split(x);
    int length = 0;
    for (std::uint64_t m = p.mantissa; m != 0; m >>= 1) {
        length++;
    }
    return p.exponent + length - 1;
}

double approximate(const Fix& a, int g)
{
    return roundToDouble(a.m, -g, a.neg);
}

// ---- an approximation and its rounding ----

// A bound of any size as a whole number of units, no smaller: next to a
// pole tan's error is up to about 2^130 units of 2^-G, small beside its
// value (see sinCos).
Big unitsAbove(double err)
{
    if (err < 0x1p63) {
        return Big::fromU64(static_cast<std::uint64_t>(err) + 1);
    }
    const Parts p = split(err);  // a whole number: its last bit is 2^11 or more
    return Big::fromU64(p.mantissa).shiftLeft(p.exponent);
}

bool decide(const Approx& a, double& out)
{
    if (!(a.err < kInf)) {
        return false;
    }
    const Big err = unitsAbove(a.err);
    if (Big::compare(a.v.m, err) <= 0) {
        return false;  // the interval reaches zero: not even the sign is known
    }
    const double low = roundToDouble(Big::subtract(a.v.m, err), a.scale - a.g, a.v.neg);
    const double high = roundToDouble(Big::add(a.v.m, err), a.scale - a.g, a.v.neg);
    out = low;
    return bitsOf(low) == bitsOf(high);
}

// The results returned undecided, for undecided().
std::atomic<unsigned long> undecidedCount{0};

double undecidedResult(const Approx& a)
{
    undecidedCount.fetch_add(1, std::memory_order_relaxed);
    return roundToDouble(a.v.m, a.scale - a.g, a.v.neg);
}

// Ziv's strategy: more bits until the rounding is decided. Through a
// pointer rather than a template over the kernel: one copy of the loop
// serves every function, which keeps the page's module smaller.
double correctlyRounded(Compute kernel, double x, int which)
{
    Approx a = kernel(x, 128, which);
    double out = 0;
    for (int g = 256; !decide(a, out); g *= 2) {
        if (g > 1024) {
            return undecidedResult(a);
        }
        a = kernel(x, g, which);
    }
    return out;
}

Approx logApprox(double x, int g, int /*which*/)
{
    // x = m * 2^e with m in [sqrt(1/2), sqrt 2], where the series is quickest.
    const Parts p = split(x);
    int length = 0;
    for (std::uint64_t m = p.mantissa; m != 0; m >>= 1) {
        length++;
    }
    const std::uint64_t mantissa = p.mantissa << (53 - length);
    int e = p.exponent - (53 - length) + 52;
    int fraction = 52;
    if (mantissa > 0x16a09e667f3bcc) {
        fraction = 53;
        e++;
    }
    const Fix m{Big::fromU64(mantissa).shiftLeft(g - fraction), false};
    const roots_fixed::Kernel lnM = roots_fixed::logSeries(m, g);
    const std::uint32_t ae = static_cast<std::uint32_t>(e < 0 ? -e : e);
    return Approx{lnM.v + Fix{ln2(g).m.multiplySmall(ae), e < 0}, lnM.err + ae, g, 0};
}

Fix quotient(const Fix& a, double errA, const Fix& b, double errB, int g, double& err)
{
    Fix q = divide(a, b, g);
    // 2^-G where that is a normal double; beyond, the 1% below covers it.
    const double unit = g <= 1022 ? fromBits(std::uint64_t(1023 - g) << 52) : 0;
    const double low = approximate(b, g) * (b.neg ? -1 : 1) - errB * unit;
    if (!(low > 0)) {
        err = kInf;
        return q;
    }
    const double size = approximate(q, g) * (q.neg ? -1 : 1);
    err = (errA + (size + 1) * errB) / low * 1.01 + 2;
    return q;
}

bool logKnown(double x, double& out)
{
    if (isNan(x) || x == kInf || x == 0 || x < 0 || x == 1) {
        out = isNan(x) || x == kInf ? x : x == 0 ? -kInf : x < 0 ? kNan : 0;
        return true;
    }
    return false;
}

}  // namespace crmath_detail

namespace {

using crmath_detail::Approx;
using crmath_detail::approximate;
using crmath_detail::correctlyRounded;
using crmath_detail::exponentOf;
using crmath_detail::isInf;
using crmath_detail::isNan;
using crmath_detail::kInf;
using crmath_detail::kNan;
using crmath_detail::logApprox;
using crmath_detail::magnitude;
using crmath_detail::negative;
using crmath_detail::quotient;
using roots_big::Big;
using roots_big::roundToDouble;
using roots_fixed::divide;
using roots_fixed::Fix;
using roots_fixed::fixed;
using roots_fixed::halfPi;
using roots_fixed::ln2;
using roots_fixed::one;
using roots_fixed::Parts;
using roots_fixed::pi;
using roots_fixed::split;

// ---- the kernels ----

// e^x = E * 2^k, E near 1, for |x| up to 746.
Approx expKernel(double x, int g, int /*which*/ = 0)
{
    // The nearest integer to x / ln 2 (or one next to it): |r| <= 0.35.
    const int k = static_cast<int>(x * 1.4426950408889634 + (x < 0 ? -0.5 : 0.5));
    const std::uint32_t ak = static_cast<std::uint32_t>(k < 0 ? -k : k);
    const Fix r = fixed(x, g) - Fix{ln2(g).m.multiplySmall(ak), k < 0};
    const double errR = 1 + ak;
    // r's error moves e^r by at most e^0.36 times it.
    const roots_fixed::Kernel e = roots_fixed::expSeries(r, g);
    return {e.v, e.err + 1.5 * errR, g, k};
}

// atan t for 0 <= t <= 1 given with error errT.
Approx atanKernel(const Fix& t, double errT, int g)
{
    const roots_fixed::Kernel a = roots_fixed::atanSeries(t, errT, g);
    return {a.v, a.err, g, 0};
}

Approx sinCos(double x, int g, int which)  // 0: sin, 1: cos, 2: tan
{
    // sin r and cos r change by at most as much as r's own error.
    const Parts p = split(x);
    const roots_fixed::Reduced red = roots_fixed::reduceHalfPi(p.mantissa, p.exponent, g);
    Fix s;
    Fix c;
    double err = 0;
    roots_fixed::sinCosSeries(red.r, g, s, c, err);
    err += red.err;
    const int q = red.quadrant;
    Approx a{{}, err, g, 0};
    if (which == 2) {
        // Next to a pole (q odd, r small) tan x = -cos r / sin r, and the
        // quotient's bound, about err / r^2 units, grows as tan^2 x: it is the
        // true spread of the value, large only in units of 2^-G. Relative to
        // |tan x| = 1/|r| it is err * 2^-G / |r|, which no double makes larger
        // than err * 2^(61-G): none comes nearer a multiple of pi/2 than
        // 2^-61 (6381956970095103 * 2^797 is the nearest). The quotient's
        // lower bound on |sin r| stays sound there (|r| is 2^67 units or
        // more, its error a few hundred at most), and decide takes an error
        // of any size.
        if (q % 2 == 0) {
            a.v = quotient(s, err, c, err, g, a.err);
        } else {
            a.v = -quotient(c, err, s, err, g, a.err);
        }
        if (negative(x)) {
            a.v = -a.v;
        }
        return a;
    }
    const int turn = (q + which) % 4;  // cos x = sin(x + pi/2)
    a.v = turn == 0 ? s : turn == 1 ? c : turn == 2 ? -s : -c;
    if (which == 0 && negative(x)) {
        a.v = -a.v;
    }
    return a;
}

Approx atanApprox(double x, int g, int /*which*/)
{
    const double ax = magnitude(x);
    Approx a;
    if (ax <= 1) {
        a = atanKernel(fixed(ax, g), 1, g);
    } else {
        const Fix t = exponentOf(ax) >= g ? Fix{} : divide(one(g), fixed(ax, g), g);
        a = atanKernel(t, 1, g);
        a.v = halfPi(g) - a.v;
        a.err += 1;
    }
    if (negative(x)) {
        a.v = -a.v;
    }
    return a;
}

// asin or acos of |x| <= 1 through atan of the ratio of x and sqrt(1 - x^2),
// the smaller over the larger, so that neither the ratio nor its error grows.
Approx asinAcos(double x, int g, int which)  // 0: asin, 1: acos
{
    const bool cosine = which == 1;
    const double ax = magnitude(x);
    const Fix xf = fixed(ax, g);
    const bool exact = exponentOf(ax) - 52 >= -g;
    // 1 - x^2 exactly, with 2G bits after the point; its root truncated to G.
    const Fix root{Big::squareRoot(Big::subtract(Big::powerOfTwo(2 * g), Big::multiply(xf.m, xf.m))), false};
    const bool small = Big::compare(xf.m, root.m) <= 0;  // |x| <= 1/sqrt 2
    double errQ = 0;
    const Fix q = small ? quotient(xf, 1, root, 1, g, errQ) : quotient(root, 1, xf, 1, g, errQ);
    Approx a = atanKernel(q, errQ, g);
    if (small == cosine) {
        a.v = halfPi(g) - a.v;
        a.err += 1;
    }
    a.err += exact ? 0 : 1.1;
    if (negative(x)) {
        if (cosine) {
            a.v = pi(g) - a.v;
            a.err += 1;
        } else {
            a.v = -a.v;
        }
    }
    return a;
}

// sinh or cosh of |x| in [2^-27, 746]: (e^x -+ e^-x) / 2.
Approx sinhCosh(double x, int g, int which)  // 0: sinh, 1: cosh
{
    const bool cosine = which == 1;
    const Approx e = expKernel(magnitude(x), g);
    Fix inverse;
    double errInverse = 1;
    if (2 * e.scale <= g + 8) {
        // e^-x = 2^-k / E, scaled to E's 2^k.
        inverse = divide(one(g), e.v, g);
        inverse.m = inverse.m.shiftRight(2 * e.scale);
        errInverse = (2.05 * e.err + 1) /
                         static_cast<double>(std::uint64_t{1} << (2 * e.scale > 60 ? 60 : 2 * e.scale)) +
                     1;
    }
    Approx a{cosine ? e.v + inverse : e.v - inverse, e.err + errInverse, g, e.scale - 1};
    if (!cosine && negative(x)) {
        a.v = -a.v;
    }
    return a;
}

// tanh |x| for |x| in [2^-27, 22]: (1 - e^-2x) / (1 + e^-2x).
Approx tanhApprox(double x, int g, int /*which*/)
{
    const Approx e = expKernel(-2 * magnitude(x), g);
    const int shift = -e.scale;
    Fix d{e.v.m.shiftRight(shift), false};
    const double errD = e.err / static_cast<double>(std::uint64_t{1} << (shift > 60 ? 60 : shift)) + 1;
    double err = 0;
    Approx a{quotient(one(g) - d, errD, one(g) + d, errD, g, err), 0, g, 0};
    a.err = err;
    if (negative(x)) {
        a.v = -a.v;
    }
    return a;
}

bool tiny(double x)
{
    return magnitude(x) < 0x1p-27;
}

// sin, cos and tan as sinCos numbers them.
constexpr int kSin = 0;
constexpr int kCos = 1;
constexpr int kTan = 2;

// What sin, cos and tan share: nan stays nan, an infinity has no angle, and
// below 2^-27 the series' first term is already the correctly rounded value
// (x for sin and tan, 1 for cos: the next term is below half an ulp).
double circular(double x, int which)
{
    if (isNan(x)) {
        return x;
    }
    if (isInf(x)) {
        return kNan;
    }
    if (tiny(x)) {
        return which == kCos ? 1 : x;
    }
    return correctlyRounded(sinCos, x, which);
}

}  // namespace

namespace crmath {

double exp(double x)
{
    if (isNan(x)) {
        return x;
    }
    if (x >= 710) {
        return kInf;
    }
    if (x <= -746) {
        return 0;
    }
    if (magnitude(x) < 0x1p-54) {
        return 1;
    }
    return correctlyRounded(expKernel, x);
}

double log(double x)
{
    double known = 0;
    if (crmath_detail::logKnown(x, known)) {
        return known;
    }
    return correctlyRounded(logApprox, x);
}

double sin(double x)
{
    return circular(x, kSin);
}

double cos(double x)
{
    return circular(x, kCos);
}

double tan(double x)
{
    return circular(x, kTan);
}

double asin(double x)
{
    if (isNan(x) || tiny(x)) {
        return x;
    }
    if (magnitude(x) > 1) {
        return kNan;
    }
    return correctlyRounded(asinAcos, x, 0);
}

double acos(double x)
{
    if (isNan(x)) {
        return x;
    }
    if (magnitude(x) > 1) {
        return kNan;
    }
    if (x == 1) {
        return 0;
    }
    return correctlyRounded(asinAcos, x, 1);
}

double atan(double x)
{
    if (isNan(x) || tiny(x)) {
        return x;
    }
    return correctlyRounded(atanApprox, x);
}

double sinh(double x)
{
    if (isNan(x) || tiny(x)) {
        return x;
    }
    if (magnitude(x) > 746) {
        return negative(x) ? -kInf : kInf;
    }
    return correctlyRounded(sinhCosh, x, 0);
}

double cosh(double x)
{
    if (isNan(x)) {
        return x;
    }
    if (tiny(x)) {
        return 1;
    }
    if (magnitude(x) > 746) {
        return kInf;
    }
    return correctlyRounded(sinhCosh, x, 1);
}

double tanh(double x)
{
    if (isNan(x) || tiny(x)) {
        return x;
    }
    if (magnitude(x) > 22) {
        return negative(x) ? -1.0 : 1.0;
    }
    return correctlyRounded(tanhApprox, x);
}

double cbrt(double x)
{
    if (isNan(x) || isInf(x) || x == 0) {
        return x;
    }
    // x = M * 2^E; N = M * 2^(E + 3s) is an integer whose cube root has at
    // least 55 bits, so that root and whether it is exact decide the
    // rounding: no cube root of a double lies halfway between two doubles.
    const Parts p = split(x);
    int length = 0;
    for (std::uint64_t m = p.mantissa; m != 0; m >>= 1) {
        length++;
    }
    const int need = 168 - length - p.exponent;
    const int s = need >= 0 ? (need + 2) / 3 : -((-need) / 3);
    const Big n = Big::fromU64(p.mantissa).shiftLeft(p.exponent + 3 * s);
    const Big root = Big::cubeRoot(n);
    const bool exact = Big::compare(Big::multiply(Big::multiply(root, root), root), n) == 0;
    return roundToDouble(Big::add(root.shiftLeft(1), Big::fromU64(exact ? 0 : 1)), -s - 1, negative(x));
}

unsigned long undecided()
{
    return crmath_detail::undecidedCount.load(std::memory_order_relaxed);
}

}  // namespace crmath
