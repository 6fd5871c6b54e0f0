// Ball arithmetic: a value and a bound on its error, on fixed-point numbers
// of G = 320 bits after the point, with integers alone (big.h), so that every
// platform finds the same digits. Every operation's error is bounded:
// truncations by one unit of 2^-G, the functions' series by the bounds of
// their terms and tails (the kernels of fixed.h, which the correctly rounded
// functions use too), and the spread of an argument that is itself a ball by
// a bound on the function's slope (or, for sqrt and cbrt at 0, its Hoelder
// bound). The radii are doubles, each rounded so that it only grows (a
// factor 1 + 2^-50 after every few operations), with IEEE's basic operations
// and the correctly rounded functions of crmath.h: the same bits on every
// platform too.
//
// Arithmetic<Ball> at the end makes balls the coefficients of the
// evaluator's numbers (plain.h, series.h), for the enclosures.
#ifndef ROOTS_EXPRESSION_BALL_H
#define ROOTS_EXPRESSION_BALL_H

#include <cstdint>

#include "arithmetic.h"
#include "big.h"
#include "program.h"

namespace roots_ball {

using roots_big::Big;

// Bits after the point.
constexpr int G = 320;
// One unit of the last place, 2^-G, and the factor that keeps a radius
// rounded to a double from shrinking.
constexpr double kUnit = 0x1p-320;
constexpr double kUp = 1 + 0x1p-50;

// A real number within rad of m * 2^-G (negated where neg); ok false where
// nothing is known.
struct Ball {
    Big m;
    bool neg = false;
    double rad = 0;
    bool ok = true;
};

// r rounded up a little, as every radius is after an operation.
double up(double r);

Ball unknown();

// |m * 2^-G| rounded up as a double.
double magnitudeUp(const Big& m);
// The midpoint rounded to the nearest double.
double midpoint(const Ball& b);
// Where the ball lies wholly: 1 above 0, -1 below, 0 where it is exactly 0,
// 2 where it holds 0 among other values or nothing is known.
int signOf(const Ball& b);

Ball operator-(Ball a);
Ball operator+(const Ball& a, const Ball& b);
Ball operator-(const Ball& a, const Ball& b);
Ball operator*(const Ball& a, const Ball& b);
// a/b, where b is known not to hold 0 (unknown otherwise).
Ball operator/(const Ball& a, const Ball& b);
// a * num / den for small integers, den > 0.
Ball scaled(const Ball& a, std::int64_t num, std::uint32_t den);

// A double, exactly where it has at most G bits after the point; unknown
// beyond 2^1000 or where it is not finite.
Ball fromDouble(double x);
Ball fromInteger(std::int64_t n);
// Adds an error of `units` units and `extra` (absolute) to a ball.
Ball widened(Ball b, double units, double extra);

// The functions at a ball's midpoint, then spread by their slope; unknown
// where the arithmetic cannot tell (outside the domain, too large).
Ball expOf(const Ball& a);
Ball logOf(const Ball& a);
// which: 0 for sin, 1 for cos.
Ball sinCosOf(const Ball& a, int which);
Ball tanOf(const Ball& a);
Ball asinOf(const Ball& a);
Ball acosOf(const Ball& a);
Ball atanOf(const Ball& a);
Ball sinhOf(const Ball& a);
Ball coshOf(const Ball& a);
Ball tanhOf(const Ball& a);
Ball sqrtOf(const Ball& a);
Ball cbrtOf(const Ball& a);
Ball absOf(Ball a);
Ball exp2Of(const Ball& a);
Ball log2Of(const Ball& a);
Ball log10Of(const Ball& a);
// a^b = e^(b ln a) for a ball wholly above 0; unknown otherwise.
Ball powOf(const Ball& a, const Ball& b);

}  // namespace roots_ball

namespace expression {

template <>
struct Arithmetic<roots_ball::Ball> {
    using Ball = roots_ball::Ball;

    static Ball zero() { return roots_ball::fromInteger(0); }
    static Ball one() { return roots_ball::fromInteger(1); }
    static Ball unknown() { return roots_ball::unknown(); }
    // Nothing is known of an empty program.
    static Ball emptyValue() { return roots_ball::unknown(); }
    static Ball fromDouble(double value) { return roots_ball::fromDouble(value); }

    static Ball withSign(int sign, const Ball& a) { return sign < 0 ? -a : a; }
    static Ball timesInteger(const Ball& a, int k) { return roots_ball::scaled(a, k, 1); }
    static Ball overInteger(const Ball& a, int k)
    {
        return roots_ball::scaled(a, 1, static_cast<std::uint32_t>(k));
    }
    static Ball weightedProduct(Weight w, const Ball& a, const Ball& b)
    {
        return roots_ball::scaled(a * b, w.numerator - w.denominator * w.minus,
                                  static_cast<std::uint32_t>(w.denominator));
    }

    // A ball that may hold 0, or of which nothing is known, is at 0.
    static Side side(const Ball& a);
    static Ball abs(const Ball& a) { return roots_ball::absOf(a); }

    static Ball pow(const Ball& a, const Ball& b) { return roots_ball::powOf(a, b); }

    // The function of `op` (Sqrt to Log10).
    static Ball function(Op op, const Ball& a);
};

}  // namespace expression

#endif
