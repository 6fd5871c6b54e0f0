// What the correctly rounded functions' two files (crmath.cpp, crmath_pow.cpp)
// share: doubles' bits, an approximation with its error bound, the test that
// decides its rounding, Ziv's loop, and the kernels both use.
#ifndef ROOTS_EXPRESSION_CRMATH_INTERNAL_H
#define ROOTS_EXPRESSION_CRMATH_INTERNAL_H

#include <cstdint>
#include <limits>

#include "fixed.h"

namespace crmath_detail {

using roots_fixed::Fix;

std::uint64_t bitsOf(double x);
double fromBits(std::uint64_t bits);
bool isNan(double x);
bool isInf(double x);
bool negative(double x);
double magnitude(double x);
// Exponent of the leading bit: |x| lies in [2^e, 2^(e+1)).
int exponentOf(double x);

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The nearest double to a.
double approximate(const Fix& a, int g);

// The exact value lies within err * 2^(scale - G) of v * 2^(scale - G).
struct Approx {
    Fix v;
    double err;
    int g;
    int scale;
};

// Whether the whole interval rounds to one double, that double in `out`.
bool decide(const Approx& a, double& out);

// The nearest double to an approximation that 1,024 bits left undecided,
// counted for undecided().
double undecidedResult(const Approx& a);

// A function's approximation at x with g bits after the point; `which`
// picks one of a family (sin, cos or tan; asin or acos; sinh or cosh).
using Compute = Approx (*)(double x, int g, int which);

// Ziv's strategy: more bits until the rounding is decided, up to 1,024.
double correctlyRounded(Compute kernel, double x, int which = 0);

// Where a logarithm of any base is known without computing it: nan and
// infinity stay, log 0 is -infinity, a negative x has none (nan), log 1 is 0.
bool logKnown(double x, double& out);

// ln x for x > 0 finite, x != 1.
Approx logApprox(double x, int g, int which = 0);

// The quotient a/b of two approximations, and its error.
Fix quotient(const Fix& a, double errA, const Fix& b, double errB, int g, double& err);

}  // namespace crmath_detail

#endif
