// Binary fixed point on the big integers of big.h, and the kernels of the
// elementary functions computed in it, each with a proven bound on its
// error: the one implementation behind both the correctly rounded doubles
// (crmath.cpp, at a precision that Ziv's strategy raises until the bound
// decides the rounding) and the balls of the enclosures (ball.cpp, at 320 bits,
// where the bound becomes part of a ball's radius).
//
// A value is m * 2^-g, negated where `neg`, for the precision g that the
// caller chooses and passes to every operation; errors are counted in units
// of 2^-g. Sums and differences are exact; products and quotients are
// truncated, off by less than a unit. A kernel takes its argument as exact
// (an error the argument carries is the caller's to pass on, through the
// function's slope) and returns its value with the bound on its own error.
#ifndef ROOTS_EXPRESSION_FIXED_H
#define ROOTS_EXPRESSION_FIXED_H

#include <cstdint>

#include "big.h"

namespace roots_fixed {

using roots_big::Big;

struct Fix {
    Big m;
    bool neg = false;
};

Fix operator-(Fix a);
Fix operator+(const Fix& a, const Fix& b);
Fix operator-(const Fix& a, const Fix& b);
Fix multiply(const Fix& a, const Fix& b, int g);
Fix divide(const Fix& a, const Fix& b, int g);
Fix divideSmall(const Fix& a, std::uint32_t n);
Fix one(int g);

// A finite nonzero |x| as mantissa * 2^exponent, the mantissa below 2^53.
struct Parts {
    std::uint64_t mantissa;
    int exponent;
};
Parts split(double x);

// A finite x in fixed point, truncated: exact where x has at most g bits
// after the point, that is where split(x).exponent + g >= 0.
Fix fixed(double x, int g);

// The constants, truncated: each off by less than a unit.
Fix halfPi(int g);
Fix pi(int g);
Fix ln2(int g);

// A value and the bound on its error, in units.
struct Kernel {
    Fix v;
    double err;
};

// e^r for |r| <= 0.35.
Kernel expSeries(const Fix& r, int g);

// ln m for m in [1/2, 2], as 2 atanh((m - 1) / (m + 1)).
Kernel logSeries(const Fix& m, int g);

// sin r and cos r for |r| <= pi/4 and a little more, with one bound for both.
void sinCosSeries(const Fix& r, int g, Fix& s, Fix& c, double& err);

// atan t for 0 <= t <= 1 where t carries an error of errT units, which the
// bound includes (the halvings of the angle at least halve it).
Kernel atanSeries(Fix t, double errT, int g);

// x * 2/pi reduced to the nearest integer q: r = (x * 2/pi - q) * pi/2, and
// q mod 4, for x = mantissa * 2^exponent > 0 of any size (Payne and Hanek:
// only the bits of 2/pi that matter modulo 4 are used).
struct Reduced {
    Fix r;
    double err;
    int quadrant;
};
Reduced reduceHalfPi(std::uint64_t mantissa, int exponent, int g);

}  // namespace roots_fixed

#endif
