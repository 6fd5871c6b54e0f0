#include "fixed.h"

#include <cmath>
#include <cstring>

namespace roots_fixed {

namespace {

#include "constants.inc"

// A constant from its table: its value times 2^intBits is 0.words..., rounded down.
Fix constant(const std::uint32_t* words, int g, int intBits)
{
    const int count = (g + intBits + 31) / 32 + 1;
    return {Big::fromWords(words, count).shiftRight(32 * count - g - intBits), false};
}

}  // namespace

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

Parts split(double x)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    const std::uint64_t fraction = bits & 0xfffffffffffff;
    if (biased == 0) {
        return {fraction, -1074};
    }
    return {fraction | (std::uint64_t{1} << 52), biased - 1075};
}

Fix fixed(double x, int g)
{
    const Parts p = split(x);
    const Big m = Big::fromU64(p.mantissa);
    const int shift = p.exponent + g;
    return {shift >= 0 ? m.shiftLeft(shift) : m.shiftRight(-shift), std::signbit(x)};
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

Kernel expSeries(const Fix& r, int g)
{
    // Each term's error stays below 3 units; the tail after the first term
    // that truncates to zero is below 4.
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
    return {sum, 3.0 * n + 4};
}

Kernel logSeries(const Fix& m, int g)
{
    // |u| <= 1/3: u is off by less than a unit, u^2 and each power by less
    // than 1.7, each term by less than 1.6, and the tail from the first term
    // that truncates to zero is below 1.8: doubled, 3.2n + 5.6 at most.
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
    return {sum, 4.0 * n + 8};
}

void sinCosSeries(const Fix& r, int g, Fix& s, Fix& c, double& err)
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

Kernel atanSeries(Fix t, double errT, int g)
{
    // Three halvings of the angle, atan t = 2 atan(t / (1 + sqrt(1 + t^2))),
    // each of which at least halves the error it inherits, then the series.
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
    return {sum, 8 * (err + 2.0 * n + 4)};
}

Reduced reduceHalfPi(std::uint64_t mantissa, int exponent, int g)
{
    int last = exponent + 53 + g + 4;  // bits beyond this one add < 2^-(G+4)
    if (last < 32) {
        last = 32;
    }
    const int lastWord = (last + 31) / 32;
    const int first = exponent - 1;  // bits up to this one give multiples of 4
    const int firstWord = first <= 1 ? 0 : (first - 1) / 32;
    const Big window = Big::fromWords(kTwoOverPi + firstWord, lastWord - firstWord);
    const Big product = Big::multiply(Big::fromU64(mantissa), window);
    const Big y = product.shiftRight(32 * lastWord - exponent - g).lowBits(g + 2);
    const Big q = Big::add(y, Big::powerOfTwo(g - 1)).shiftRight(g);
    const Fix t = Fix{y, false} - Fix{q.shiftLeft(g), false};
    // t is off by less than 1.07 units; r by 1.58 times that, plus the
    // truncation and half of pi/2's error.
    return {multiply(t, halfPi(g), g), 3.2, static_cast<int>(q.low64() & 3)};
}

}  // namespace roots_fixed
