// What the evaluator's numbers (plain.h, series.h) ask of their
// coefficients beyond + - * / and a sign: Arithmetic<C>, here for doubles
// (IEEE's basic operations and the correctly rounded functions of crmath.h)
// and in ball.h for balls.
#ifndef ROOTS_EXPRESSION_ARITHMETIC_H
#define ROOTS_EXPRESSION_ARITHMETIC_H

#include <cmath>
#include <limits>

#include "crmath.h"
#include "program.h"

namespace expression {

// numerator / denominator - minus: the weight of a product in a series'
// recurrence. Doubles compute it as 1.0 / denominator * numerator - minus,
// rounded as the recurrences always rounded it; balls exactly.
struct Weight {
    int numerator;
    int denominator;
    int minus;
};

// Where a value lies about 0, for abs: its series is negated below, kept
// above, and has no derivative where it may touch 0.
enum class Side { Below, AtZero, Above };

template <typename C>
struct Arithmetic;

template <>
struct Arithmetic<double> {
    static double zero() { return 0; }
    static double one() { return 1; }
    // A coefficient that does not exist (abs's derivatives at 0).
    static double unknown() { return std::numeric_limits<double>::quiet_NaN(); }
    // An empty program's value (a default Expression): 0, as it always was.
    static double emptyValue() { return 0; }
    static double fromDouble(double value) { return value; }

    // sign * a for a sign of 1 or -1: a product, as the recurrence always
    // computed it (a nan keeps its sign, where -a would turn it).
    static double withSign(int sign, double a) { return sign * a; }
    static double timesInteger(double a, int k) { return k * a; }
    static double overInteger(double a, int k) { return a / k; }
    static double weightedProduct(Weight w, double a, double b)
    {
        return (1.0 / w.denominator * w.numerator - w.minus) * a * b;
    }

    // A nan keeps its series as it is.
    static Side side(double a) { return a < 0 ? Side::Below : a == 0 ? Side::AtZero : Side::Above; }
    static double abs(double a) { return std::fabs(a); }

    static double pow(double a, double b) { return crmath::pow(a, b); }

    // The function of `op` (Sqrt to Log10), sqrt IEEE's, the others correctly rounded.
    static double function(Op op, double a)
    {
        switch (op) {
            case Op::Sqrt:
                return std::sqrt(a);
            case Op::Cbrt:
                return crmath::cbrt(a);
            case Op::Exp:
                return crmath::exp(a);
            case Op::Log:
                return crmath::log(a);
            case Op::Sin:
                return crmath::sin(a);
            case Op::Cos:
                return crmath::cos(a);
            case Op::Tan:
                return crmath::tan(a);
            case Op::Asin:
                return crmath::asin(a);
            case Op::Acos:
                return crmath::acos(a);
            case Op::Atan:
                return crmath::atan(a);
            case Op::Sinh:
                return crmath::sinh(a);
            case Op::Cosh:
                return crmath::cosh(a);
            case Op::Tanh:
                return crmath::tanh(a);
            case Op::Exp2:
                return crmath::exp2(a);
            case Op::Log2:
                return crmath::log2(a);
            case Op::Log10:
                return crmath::log10(a);
            default:
                return a;  // not a function; the evaluator passes none
        }
    }
};

}  // namespace expression

#endif
