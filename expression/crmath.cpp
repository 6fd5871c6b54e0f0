#include "crmath.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include "big.h"

namespace {

using roots_big::Big;
using roots_big::roundToDouble;

#include "constants.inc"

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

const double kNan = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// A finite nonzero |x| as mantissa * 2^exponent, the mantissa below 2^53.
struct Parts {
    std::uint64_t mantissa;
    int exponent;
};

Parts split(double x)
{
    const std::uint64_t bits = bitsOf(x);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    const std::uint64_t fraction = bits & 0xfffffffffffff;
    if (biased == 0) {
        return {fraction, -1074};
    }
    return {fraction | (std::uint64_t{1} << 52), biased - 1075};
}

// Exponent of the leading bit: |x| lies in [2^e, 2^(e+1)).
int exponentOf(double x)
{
    const Parts p = split(x);
    int length = 0;
    for (std::uint64_t m = p.mantissa; m != 0; m >>= 1) {
        length++;
    }
    return p.exponent + length - 1;
}

// ---- signed fixed point: the value m * 2^-G ----

struct Fix {
    Big m;
    bool neg = false;
};

Fix operator-(Fix a)
{
    a.neg = !a.neg;
    return a;
}

Fix operator+(const Fix& a, const Fix& b)
{
    if (a.neg == b.neg) {
        return {Big::add(a.m, b.m), a.neg};
    }
    if (Big::compare(a.m, b.m) >= 0) {
        return {Big::subtract(a.m, b.m), a.neg};
    }
    return {Big::subtract(b.m, a.m), b.neg};
}

Fix operator-(const Fix& a, const Fix& b)
{
    return a + -b;
}

// The products and quotients are truncated: each is off by less than one
// unit of 2^-G.
Fix multiply(const Fix& a, const Fix& b, int g)
{
    return {Big::multiply(a.m, b.m).shiftRight(g), a.neg != b.neg};
}

Fix divide(const Fix& a, const Fix& b, int g)
{
    return {Big::divide(a.m.shiftLeft(g), b.m), a.neg != b.neg};
}

Fix divideSmall(const Fix& a, std::uint32_t n)
{
    return {a.m.divideSmall(n), a.neg};
}

Fix one(int g)
{
    return {Big::powerOfTwo(g), false};
}

// x in fixed point, truncated (exact where x has at most G bits after the point).
Fix fixed(double x, int g)
{
    const Parts p = split(x);
    const Big m = Big::fromU64(p.mantissa);
    const int shift = p.exponent + g;
    return {shift >= 0 ? m.shiftLeft(shift) : m.shiftRight(-shift), negative(x)};
}

// A constant from its table: its value times 2^intBits is 0.words..., rounded down.
Fix constant(const std::uint32_t* words, int g, int intBits)
{
    const int count = (g + intBits + 31) / 32 + 1;
    return {Big::fromWords(words, count).shiftRight(32 * count - g - intBits), false};
}

Fix halfPi(int g)
{
    return constant(kPiOver4, g, 1);
}

Fix pi(int g)
{
    return constant(kPiOver4, g, 2);
}

Fix ln2(int g)
{
    return constant(kLn2, g, 0);
}

double approximate(const Fix& a, int g)
{
    return roundToDouble(a.m, -g, a.neg);
}

// ---- an approximation and its rounding ----

// The exact value lies within err * 2^(scale - G) of v * 2^(scale - G).
struct Approx {
    Fix v;
    double err;
    int g;
    int scale;
};

bool decide(const Approx& a, double& out)
{
    if (!(a.err < 1e18)) {
        return false;
    }
    const Big err = Big::fromU64(static_cast<std::uint64_t>(a.err) + 1);
    if (Big::compare(a.v.m, err) <= 0) {
        return false;  // the interval reaches zero: not even the sign is known
    }
    const double low = roundToDouble(Big::subtract(a.v.m, err), a.scale - a.g, a.v.neg);
    const double high = roundToDouble(Big::add(a.v.m, err), a.scale - a.g, a.v.neg);
    out = low;
    return bitsOf(low) == bitsOf(high);
}

// Ziv's strategy: more bits until the rounding is decided.
template <typename Kernel>
double correctlyRounded(const Kernel& kernel)
{
    Approx a = kernel(128);
    double out = 0;
    for (int g = 256; !decide(a, out); g *= 2) {
        if (g > 1024) {
            return roundToDouble(a.v.m, a.scale - a.g, a.v.neg);
        }
        a = kernel(g);
    }
    return out;
}

// ---- the kernels ----

// e^x = E * 2^k, E near 1, for |x| up to 746.
Approx expKernel(double x, int g)
{
    // The nearest integer to x / ln 2 (or one next to it): |r| <= 0.35.
    const int k = static_cast<int>(x * 1.4426950408889634 + (x < 0 ? -0.5 : 0.5));
    const std::uint32_t ak = static_cast<std::uint32_t>(k < 0 ? -k : k);
    const Fix r = fixed(x, g) - Fix{ln2(g).m.multiplySmall(ak), k < 0};
    const double errR = 1 + ak;
    // |r| <= 0.35: each term's error stays below 3 units; the tail after the
    // first term that truncates to zero is below 4.
    Fix sum = one(g);
    Fix term = one(g);
    int n = 1;
    for (;; n++) {
        term = divideSmall(multiply(term, r, g), static_cast<std::uint32_t>(n));
        if (term.m.isZero()) {
            break;
        }
        sum = sum + term;
    }
    return {sum, 3.0 * n + 4 + 1.5 * errR, g, k};
}

// sin r and cos r for |r| <= pi/4 (and a little more), with their errors
// apart from r's own (through which each changes by at most as much).
void sinCosKernel(const Fix& r, int g, Fix& s, Fix& c, double& err)
{
    const Fix r2 = multiply(r, r, g);
    s = r;
    c = one(g);
    Fix ts = r;
    Fix tc = one(g);
    int n = 0;
    for (std::uint32_t k = 1;; k++, n++) {
        bool done = true;
        if (!ts.m.isZero()) {
            ts = -divideSmall(multiply(ts, r2, g), (2 * k) * (2 * k + 1));
            s = s + ts;
            done = false;
        }
        if (!tc.m.isZero()) {
            tc = -divideSmall(multiply(tc, r2, g), (2 * k - 1) * (2 * k));
            c = c + tc;
            done = false;
        }
        if (done) {
            break;
        }
    }
    err = 2.0 * n + 4;
}

// x * 2/pi reduced to the nearest multiple of 1: r = (x * 2/pi - q) * pi/2,
// q mod 4, for x > 0 finite. Only the bits of 2/pi that matter modulo 4 are
// used (Payne and Hanek): those of weight below 2^(1 - E) for x = M * 2^E.
struct Reduced {
    Fix r;
    double err;
    int quadrant;
};

Reduced reduce(double x, int g)
{
    const Parts p = split(x);
    int last = p.exponent + 53 + g + 4;  // bits beyond this one add < 2^-(G+4)
    if (last < 32) {
        last = 32;
    }
    const int lastWord = (last + 31) / 32;
    const int first = p.exponent - 1;  // bits up to this one give multiples of 4
    const int firstWord = first <= 1 ? 0 : (first - 1) / 32;
    const Big window = Big::fromWords(kTwoOverPi + firstWord, lastWord - firstWord);
    const Big product = Big::multiply(Big::fromU64(p.mantissa), window);
    const Big y = product.shiftRight(32 * lastWord - p.exponent - g).lowBits(g + 2);
    const Big q = Big::add(y, Big::powerOfTwo(g - 1)).shiftRight(g);
    const Fix t = Fix{y, false} - Fix{q.shiftLeft(g), false};
    // t is off by less than 1.07 units; r by 1.58 times that, plus the
    // truncation and half of pi/2's error.
    return {multiply(t, halfPi(g), g), 3.2, static_cast<int>(q.low64() & 3)};
}

// atan t for |t| <= 1 given with error errT: three halvings of the angle,
// atan t = 2 atan(t / (1 + sqrt(1 + t^2))), each of which at least halves
// the error it inherits, then the series.
Approx atanKernel(Fix t, double errT, int g)
{
    double err = errT;
    for (int i = 0; i < 3; i++) {
        const Fix root{Big::squareRoot((one(g) + multiply(t, t, g)).m.shiftLeft(g)), false};
        t = divide(t, one(g) + root, g);
        err = err / 2 + 1.4;
    }
    const Fix t2 = multiply(t, t, g);
    Fix sum = t;
    Fix power = t;
    int n = 0;
    for (std::uint32_t k = 1;; k++, n++) {
        power = -multiply(power, t2, g);
        const Fix term = divideSmall(power, 2 * k + 1);
        if (term.m.isZero()) {
            break;
        }
        sum = sum + term;
    }
    sum.m = sum.m.shiftLeft(3);
    return {sum, 8 * (err + 2.0 * n + 4), g, 0};
}

// The quotient a/b of two approximations, and its error.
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

Approx sinCos(double x, int g, int which)  // 0: sin, 1: cos, 2: tan
{
    const Reduced red = reduce(magnitude(x), g);
    Fix s;
    Fix c;
    double err = 0;
    sinCosKernel(red.r, g, s, c, err);
    err += red.err;
    const int q = red.quadrant;
    Approx a{{}, err, g, 0};
    if (which == 2) {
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

Approx atanApprox(double x, int g)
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
Approx asinAcos(double x, int g, bool cosine)
{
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
Approx sinhCosh(double x, int g, bool cosine)
{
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
Approx tanhApprox(double x, int g)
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
    return correctlyRounded([x](int g) { return expKernel(x, g); });
}

double log(double x)
{
    if (isNan(x) || x == kInf) {
        return x;
    }
    if (x == 0) {
        return -kInf;
    }
    if (x < 0) {
        return kNan;
    }
    if (x == 1) {
        return 0;
    }
    // x = m * 2^e with m in [sqrt(1/2), sqrt 2]; ln m = 2 atanh((m - 1) / (m + 1)).
    Parts p = split(x);
    int length = 0;
    for (std::uint64_t m = p.mantissa; m != 0; m >>= 1) {
        length++;
    }
    std::uint64_t mantissa = p.mantissa << (53 - length);
    int e = p.exponent - (53 - length) + 52;
    int fraction = 52;
    if (mantissa > 0x16a09e667f3bcc) {
        fraction = 53;
        e++;
    }
    return correctlyRounded([=](int g) {
        const Fix m{Big::fromU64(mantissa).shiftLeft(g - fraction), false};
        const Fix u = divide(m - one(g), m + one(g), g);
        const Fix u2 = multiply(u, u, g);
        Fix sum = u;
        Fix power = u;
        int n = 0;
        for (std::uint32_t k = 1;; k++, n++) {
            power = multiply(power, u2, g);
            const Fix term = divideSmall(power, 2 * k + 1);
            if (term.m.isZero()) {
                break;
            }
            sum = sum + term;
        }
        sum.m = sum.m.shiftLeft(1);
        const std::uint32_t ae = static_cast<std::uint32_t>(e < 0 ? -e : e);
        return Approx{sum + Fix{ln2(g).m.multiplySmall(ae), e < 0}, 4.0 * n + 8 + ae, g, 0};
    });
}

double sin(double x)
{
    if (isNan(x)) {
        return x;
    }
    if (isInf(x)) {
        return kNan;
    }
    if (tiny(x)) {
        return x;
    }
    return correctlyRounded([x](int g) { return sinCos(x, g, 0); });
}

double cos(double x)
{
    if (isNan(x)) {
        return x;
    }
    if (isInf(x)) {
        return kNan;
    }
    if (tiny(x)) {
        return 1;
    }
    return correctlyRounded([x](int g) { return sinCos(x, g, 1); });
}

double tan(double x)
{
    if (isNan(x)) {
        return x;
    }
    if (isInf(x)) {
        return kNan;
    }
    if (tiny(x)) {
        return x;
    }
    return correctlyRounded([x](int g) { return sinCos(x, g, 2); });
}

double asin(double x)
{
    if (isNan(x) || tiny(x)) {
        return x;
    }
    if (magnitude(x) > 1) {
        return kNan;
    }
    return correctlyRounded([x](int g) { return asinAcos(x, g, false); });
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
    return correctlyRounded([x](int g) { return asinAcos(x, g, true); });
}

double atan(double x)
{
    if (isNan(x) || tiny(x)) {
        return x;
    }
    return correctlyRounded([x](int g) { return atanApprox(x, g); });
}

double sinh(double x)
{
    if (isNan(x) || tiny(x)) {
        return x;
    }
    if (magnitude(x) > 746) {
        return negative(x) ? -kInf : kInf;
    }
    return correctlyRounded([x](int g) { return sinhCosh(x, g, false); });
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
    return correctlyRounded([x](int g) { return sinhCosh(x, g, true); });
}

double tanh(double x)
{
    if (isNan(x) || tiny(x)) {
        return x;
    }
    if (magnitude(x) > 22) {
        return negative(x) ? -1.0 : 1.0;
    }
    return correctlyRounded([x](int g) { return tanhApprox(x, g); });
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

}  // namespace crmath
