// The expression language: what it reads and how it evaluates (roots' own f
// and f' bit for bit among the rest), its derivatives against hand-written
// ones, and the messages for what it refuses.
#include "expression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "ball.h"
#include "crmath.h"
#include "evaluator.h"
#include "series.h"
#include "solvers.h"
#include "support/double_bits.h"

namespace {

using expression::Expression;
using expression::ParseError;

// A refusal is reported with the text and the parser's message, but the test goes on with the
// default-constructed expression. It has to be EXPECT_TRUE: gtest's ASSERT macros expand to a
// plain return, which does not compile in a function that returns a value. Calling it and dropping
// the result is enough to check that a text is accepted.
Expression parsed(const std::string& text)
{
    Expression e;
    ParseError error;
    EXPECT_TRUE(Expression::parse(text, e, error)) << text << ": " << error.message;
    return e;
}

// Arguments of every kind: the specials, the extremes, subnormals, random
// bit patterns, and many near the cubic's roots and turning points.
std::vector<double> manyDoubles()
{
    const double inf = std::numeric_limits<double>::infinity();
    // The pair 6.9e102 and 5.6e102 straddles the overflow of the cube: 6.9e102 cubed is about
    // 3.3e308, past the largest double, while 5.6e102 cubed is about 1.76e308 and still finite.
    // The list also has the smallest subnormal with both signs and the smallest normal number,
    // where a product underflows.
    std::vector<double> xs = {0.0,
                              -0.0,
                              inf,
                              -inf,
                              std::numeric_limits<double>::quiet_NaN(),
                              1e308,
                              -1e308,
                              1.7976931348623157e308,
                              4.9e-324,
                              -4.9e-324,
                              2.2250738585072014e-308,
                              1.4142135623730951,
                              -1.4142135623730951,
                              -1.0,
                              1e-10,
                              6.9e102,
                              -6.9e102,
                              5.6e102,
                              2.0,
                              10.0,
                              11.0};
    // The fixed seed makes the bit patterns the same on each run, so a failure can be repeated.
    std::mt19937_64 random(20240601);
    std::uniform_real_distribution<double> near(-3, 3);
    // Each pass adds one raw bit pattern, which may be a nan, an infinity or a subnormal, and one
    // value from -3 to 3, a range that holds the cubic's three roots -1 and ±√2. With the 21
    // values above that makes 200021 arguments.
    for (int i = 0; i < 100000; i++) {
        xs.push_back(fromBits(random()));
        xs.push_back(near(random));
    }
    return xs;
}

// roots' f and f' typed as a learner would type them.
TEST(ExpressionTest, TheProgramsFunctionAndDerivativeBitForBit)
{
    const std::vector<double> xs = manyDoubles();
    // The four spellings cover explicit products, carets with an implicit product, superscript
    // digits with the Unicode minus, and spaces only at the ends. All must come down to the same
    // operations in the same order, or the last bits would differ.
    for (const char* text :
         {"x*x*x + x*x - 2*x - 2", "x^3 + x^2 - 2x - 2", "x³ + x² − 2x − 2", " x^3+x^2-2*x-2 "}) {
        const Expression e = parsed(text);
        for (const double x : xs) {
            // Bits are compared instead of values because == takes -0.0 for 0.0 and fails for nan
            // against nan. ASSERT stops at the first mismatch, which spares the log up to 200021
            // reports per spelling.
            ASSERT_EQ(bits(e.evaluate(x)), bits(f(x))) << text << " at " << x;
            // Coefficient 0 of the series is the value itself, so the Taylor path must round
            // exactly as evaluate does, even when higher orders are asked for.
            ASSERT_EQ(bits(e.taylor(x, 2)[0]), bits(f(x))) << text << " at " << x;
        }
    }
    // Products group from the left: both texts mean (3*x)*x, which can round differently from
    // 3*(x*x). The second shows that the implicit product in 3x keeps that grouping.
    for (const char* text : {"3*x*x + 2*x - 2", "3x*x + 2x - 2"}) {
        const Expression e = parsed(text);
        for (const double x : xs) {
            ASSERT_EQ(bits(e.evaluate(x)), bits(fp(x))) << text << " at " << x;
        }
    }
    // The automatic derivative is the same function, rounded otherwise.
    const Expression cubic = parsed("x^3 + x^2 - 2x - 2");
    // The tolerance is relative to the hand-written derivative: at -3 that is 27 - 6 - 2 = 19, so
    // 1.9e-13 is allowed. The added 1e-300 keeps the bound above zero should the derivative itself
    // be 0.
    for (const double x : {-3.0, -1.0, 0.0, 0.5, 1.4142135623730951, 10.0, 6.610062893081761}) {
        EXPECT_NEAR(cubic.derivatives(x, 1)[1], fp(x), 1e-14 * std::fabs(fp(x)) + 1e-300) << x;
    }
}

// Each text against the same computation written out in C++, bit for bit:
// the order of operations, the precedence, the implicit products and the
// Unicode forms.
TEST(ExpressionTest, EvaluatesAsWritten)
{
    // The std::function member lets lambdas with and without captures share one table, since each
    // lambda has a type of its own.
    struct Case {
        const char* text;
        std::function<double(double)> same;
    };
    const double pi = 3.141592653589793;
    const double e = 2.718281828459045;
    // Several rows pin down readings that are easy to break. 1/2x is (1/2)*x, so 1.5 at x = 3 and
    // not 1/6. 2e1x takes 2e1 as the number 20, while 2e is twice the constant. Powers group from
    // the right and bind tighter than a sign, so (x+4)^-0.5^2 has the exponent -(0.5^2) = -0.25.
    // e^x must give the bits of crmath::exp, and x^2.0 those of the product x*x.
    const std::vector<Case> cases = {
        {"-x^2", [](double x) { return -(x * x); }},
        {"(-x)^2", [](double x) { return -x * -x; }},
        {"x^-2", [](double x) { return 1 / (x * x); }},
        {"x^(-3)", [](double x) { return 1 / (x * x * x); }},
        {"x^0", [](double) { return 1.0; }},
        {"x^5", [](double x) { return x * x * x * x * x; }},
        {"x^2.0", [](double x) { return x * x; }},
        {"2x^2", [](double x) { return 2 * (x * x); }},
        {"1/2x", [](double x) { return 1.0 / 2 * x; }},
        {"x/3/7", [](double x) { return x / 3 / 7; }},
        {"x-1-x", [](double x) { return x - 1 - x; }},
        {"0.1*x*3", [](double x) { return 0.1 * x * 3; }},
        {"3(x+1)", [](double x) { return 3 * (x + 1); }},
        {"-2x", [](double x) { return -2 * x; }},
        {"2sin(x)", [](double x) { return 2 * crmath::sin(x); }},
        {"2pi", [pi](double) { return 2 * pi; }},
        {"π*x", [pi](double x) { return pi * x; }},
        {"2e", [e](double) { return 2 * e; }},
        {"2e1x", [](double x) { return 20 * x; }},
        {".5e-1x", [](double x) { return 0.05 * x; }},
        {"e^x", [](double x) { return crmath::exp(x); }},
        {"e^-x^2", [](double x) { return crmath::exp(-(x * x)); }},
        {"e*x", [e](double x) { return e * x; }},
        {"x × 2 · 3 ⋅ 4 ÷ 5", [](double x) { return x * 2 * 3 * 4 / 5; }},
        {"x−1", [](double x) { return x - 1; }},
        {"--x", [](double x) { return x; }},
        {"+x", [](double x) { return x; }},
        {"sqrt(x*x)", [](double x) { return std::sqrt(x * x); }},
        {"abs(x) - cbrt(x)", [](double x) { return std::fabs(x) - crmath::cbrt(x); }},
        {"ln(x) + log(x)", [](double x) { return crmath::log(x) + crmath::log(x); }},
        {"cos(x) - x", [](double x) { return crmath::cos(x) - x; }},
        {"tan(x)/atan(x)", [](double x) { return crmath::tan(x) / crmath::atan(x); }},
        {"asin(x/4) + acos(x/4)", [](double x) { return crmath::asin(x / 4) + crmath::acos(x / 4); }},
        {"sinh(x)*cosh(x)-tanh(x)",
         [](double x) { return crmath::sinh(x) * crmath::cosh(x) - crmath::tanh(x); }},
        {"exp(sin(cos(x)))", [](double x) { return crmath::exp(crmath::sin(crmath::cos(x))); }},
        {"x - 2^(-x)", [](double x) { return x - crmath::pow(2, -x); }},
        {"2^x + (x*x)^0.5", [](double x) { return crmath::pow(2, x) + crmath::pow(x * x, 0.5); }},
        {"(x*x)^(1/3) - (x*x+1)^x",
         [](double x) { return crmath::pow(x * x, 1.0 / 3) - crmath::pow(x * x + 1, x); }},
        {"(x+4)^-0.5^2", [](double x) { return crmath::pow(x + 4, -(0.5 * 0.5)); }},
        {"e^x - exp(x)", [](double x) { return crmath::exp(x) - crmath::exp(x); }},
        {"log10(x*x+1) + log2(x*x)", [](double x) { return crmath::log10(x * x + 1) + crmath::log2(x * x); }},
        {"exp2(x)*log10(x*x+2)", [](double x) { return crmath::exp2(x) * crmath::log10(x * x + 2); }},
    };
    for (const Case& c : cases) {
        const Expression ex = parsed(c.text);
        // The negative points drive sqrt-like and logarithm rows into nan, where both sides must
        // still agree in bits. The point -0.0 exposes a wrong treatment of signs: -x^2 must give
        // -0.0 there, which computing 0 - x*x would turn into +0.0.
        for (const double x : {-2.5, -1.0, -0.0, 0.3, 1.0, 1.7, 3.0}) {
            EXPECT_EQ(bits(ex.evaluate(x)), bits(c.same(x))) << c.text << " at " << x;
        }
    }
}

// A whole-number literal exponent is evaluated by multiplication, with a rounding at each step, so
// the result may differ in its last bits from a correctly rounded pow. 1024 is the largest size of
// such an exponent that the parser accepts; x^1025 is among the refused texts further down.
TEST(ExpressionTest, WholeNumberPowersAreRepeatedProducts)
{
    const Expression high = parsed("x^1024");
    const Expression low = parsed("x^-1024");
    // The bases lie so close to 1 that 1024 factors neither overflow nor underflow: 1.0000001^1024
    // is about 1.0001. The roundings still add up over the steps, so another order of
    // multiplication could show in the bits.
    for (const double x : {1.0000001, -0.99999999, 1.0 + 1e-15}) {
        // The product starts at x, not at 1, so the loop from 1 does 1023 multiplications for 1024
        // factors.
        double p = x;
        for (int i = 1; i < 1024; i++) {
            p = p * x;
        }
        EXPECT_EQ(bits(high.evaluate(x)), bits(p));
        // A negative exponent is one division after the whole product. Multiplying reciprocals
        // instead would round at other places and fail here.
        EXPECT_EQ(bits(low.evaluate(x)), bits(1 / p));
    }
}

// Powers with an exponent that is not a whole-number literal: C's pow,
// correctly rounded, exact where the power is a double, nan for a negative
// base and an exponent that is not whole.
TEST(ExpressionTest, OtherPowersAreCorrectlyRounded)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* text;
        double x;
        double value;
    };
    // The rows run from exact powers to the ends of the range: 2^x is the smallest subnormal at
    // -1074, infinity at 1024 and 0 at -1080. For x^(1/3) at 8 the exponent is the double just
    // below one third, so the true power is about 2 - 7.7e-17; that is less than half the spacing
    // of doubles below 2, and 2 is the correctly rounded result. Rows without an x ignore the
    // argument.
    const std::vector<Case> cases = {
        {"4^0.5", 0, 2},
        {"2^-3", 0, 0.125},
        {"2^(-3)", 0, 0.125},
        {"x^0.5", 4, 2},
        {"x^1.5", 4, 8},
        {"x^0.25", 81, 3},
        {"x^(1/3)", 8, 2},
        {"x^2.5", 0x1p-60, 0x1p-150},
        {"2^x", 10, 1024},
        {"2^x", -1074, 0x1p-1074},
        {"2^x", 1024, inf},
        {"2^x", -1080, 0},
        {"x^x", 3, 27},
        {"x^x", -3, -1.0 / 27},
        {"(-2)^x", 3, -8},
        {"x^0.5", 0, 0},
        {"x^-0.5", 0, inf},
        {"x^0.5", inf, inf},
        {"(x+1)^0.5", -1, 0},
        {"1^x", inf, 1},
        {"x^(x-x)", 5, 1},
        {"0.5^x", -inf, inf},
        {"x^(1/x)", 2, 1.4142135623730951},
        // 262143^3 has 54 bits: halfway between two doubles, to the even one.
        {"x^1.5", 262143.0 * 262143.0, 18014192351838208.0},
        {"log10(x)", 1000, 3},
        {"log10(x)", 1e22, 22},
        {"log2(x)", 0x1p-1074, -1074},
        {"log2(x)", 0, -inf},
        {"exp2(x)", -1, 0.5},
        {"exp2(x)", 0.5, 1.4142135623730951},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bits(parsed(c.text).evaluate(c.x)), bits(c.value)) << c.text << " at " << c.x;
    }
    // At -0.5 each text has a negative base with an exponent that is not whole, or the logarithm
    // of a negative number; x^x becomes (-0.5)^(-0.5). Only being nan is required here, not a
    // particular bit pattern.
    for (const char* text : {"x^0.5", "x^(1/3)", "x^x", "(x-1)^2.5", "log10(x)", "log2(x)"}) {
        EXPECT_TRUE(std::isnan(parsed(text).evaluate(-0.5))) << text;
    }
}

// An equation L = R is the function L - R, in that order, bit for bit.
TEST(ExpressionTest, AnEquationIsItsLeftSideLessItsRight)
{
    struct Case {
        const char* equation;
        const char* difference;
    };
    // The right side is subtracted as a whole, hence the parentheses in the fourth row: at x = 0,
    // x + 1 = 2x - 3 gives 1 - (-3) = 4, where dropping them would give 1 + 0 - 3 = -2. In the
    // last row the right side begins with a sign of its own, which must survive the subtraction.
    const std::vector<Case> cases = {
        {"cos(x) = x", "cos(x) - x"},   {"x^2 = 2", "x^2 - 2"},
        {"x = 2^(-x)", "x - 2^(-x)"},   {"x + 1 = 2x - 3", "(x + 1) - (2x - 3)"},
        {"1/(x+4)=-x", "1/(x+4) - -x"},
    };
    for (const Case& c : cases) {
        const Expression equation = parsed(c.equation);
        const Expression difference = parsed(c.difference);
        for (const double x : {-2.5, -0.3, 0.0, 0.7, 1.9, 3.0}) {
            EXPECT_EQ(bits(equation.evaluate(x)), bits(difference.evaluate(x))) << c.equation << " at " << x;
            // These vectors are compared with ==, under which a nan would equal nothing, not even
            // itself. The points therefore stay where both functions and their derivatives are
            // finite; x = -4, the pole of the last row, must not be added.
            EXPECT_EQ(equation.derivatives(x, 2), difference.derivatives(x, 2)) << c.equation << " at " << x;
        }
    }
}

// What a text means that its typist may not expect is noted: a number
// after a '/' that multiplies what follows it.
TEST(ExpressionTest, ADivisionByAProductWrittenWithoutParenthesesIsNoted)
{
    // The tail of the note names the divisor 2, so a row that expects a note must divide by 2;
    // another divisor would need another text.
    const std::string note =
        " divides by 2 alone and what follows it multiplies, as 1/2x is (1/2)*x; to divide by the product, "
        "put "
        "it in parentheses, as in 1/(2x)";
    struct Case {
        const char* text;
        std::vector<std::string> notes;
    };
    // Only a number right after the '/' with an implicit product behind it is noted. An explicit
    // star, as in x/2*x or 1/2 * x, draws no note, nor does a product in front of the slash, as in
    // 2x/3. Two such divisions give two notes, in the order of the text, with columns counted from
    // 1.
    const std::vector<Case> cases = {
        {"1/2x", {"the '/' at column 2" + note}},
        {"x + 1 / 2sin(x)", {"the '/' at column 7" + note}},
        {"3/2(x+1) - 1/2x", {"the '/' at column 2" + note, "the '/' at column 13" + note}},
        {"1/(2x)", {}},
        {"x/2*x", {}},
        {"2x/3", {}},
        {"1/2 * x", {}},
    };
    // The whole list is compared, so an extra note fails as much as a missing one, and an empty
    // list means that nothing is noted.
    for (const Case& c : cases) {
        EXPECT_EQ(parsed(c.text).notes(), c.notes) << c.text;
    }
}

// Outside its domain a function gives the IEEE special value and evaluation goes on; no error is
// raised. Infinities can be compared with EXPECT_EQ, but nan is unequal to itself and needs isnan.
TEST(ExpressionTest, DomainErrorsAreSpecialValues)
{
    EXPECT_TRUE(std::isnan(parsed("sqrt(x)").evaluate(-1)));
    EXPECT_EQ(parsed("log(x)").evaluate(0), -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(parsed("asin(x)").evaluate(2)));
    EXPECT_EQ(parsed("1/x").evaluate(0), std::numeric_limits<double>::infinity());
    // The sign of a zero argument has to reach the division: 1/0.0 is +inf and 1/-0.0 is -inf.
    EXPECT_EQ(parsed("1/x").evaluate(-0.0), -std::numeric_limits<double>::infinity());
    // Infinity less infinity is nan, so x - x must really be computed; simplifying it to 0 would
    // fail here.
    EXPECT_TRUE(std::isnan(parsed("x - x").evaluate(std::numeric_limits<double>::infinity())));
    EXPECT_EQ(parsed("exp(x)").evaluate(1000), std::numeric_limits<double>::infinity());
}

// Automatic derivatives of the first, second and third order against the
// same derivatives written by hand.
TEST(ExpressionTest, DerivativesAgainstHandWrittenOnes)
{
    using F = std::function<double(double)>;
    // The members d1, d2 and d3 are the plain derivatives of orders 1 to 3, not Taylor
    // coefficients, so no factorial is divided out.
    struct Case {
        const char* text;
        F d1;
        F d2;
        F d3;
    };
    // The hand-written side uses the standard library's functions, which may round differently
    // from the expression's own, so orders 1 to 3 are compared within a tolerance and not by bits.
    // Arguments are scaled where the domain calls for it: asin(x/2) and acos(x/2) stay inside -1
    // to 1 for the largest point, 1.7, whose half is 0.85.
    const std::vector<Case> cases = {
        {"x^3 + x^2 - 2x - 2", [](double x) { return 3 * x * x + 2 * x - 2; },
         [](double x) { return 6 * x + 2; }, [](double) { return 6.0; }},
        {"1/x", [](double x) { return -1 / (x * x); }, [](double x) { return 2 / (x * x * x); },
         [](double x) { return -6 / (x * x * x * x); }},
        {"x^-2", [](double x) { return -2 / (x * x * x); }, [](double x) { return 6 / (x * x * x * x); },
         [](double x) { return -24 / std::pow(x, 5); }},
        {"sqrt(x)", [](double x) { return 0.5 / std::sqrt(x); },
         [](double x) { return -0.25 * std::pow(x, -1.5); },
         [](double x) { return 0.375 * std::pow(x, -2.5); }},
        {"cbrt(x)", [](double x) { return 1 / (3 * std::pow(std::cbrt(x), 2)); },
         [](double x) { return -2 / (9 * std::pow(std::cbrt(x), 5)); },
         [](double x) { return 10 / (27 * std::pow(std::cbrt(x), 8)); }},
        {"exp(2x)", [](double x) { return 2 * std::exp(2 * x); },
         [](double x) { return 4 * std::exp(2 * x); }, [](double x) { return 8 * std::exp(2 * x); }},
        {"log(x)", [](double x) { return 1 / x; }, [](double x) { return -1 / (x * x); },
         [](double x) { return 2 / (x * x * x); }},
        {"sin(x)", [](double x) { return std::cos(x); }, [](double x) { return -std::sin(x); },
         [](double x) { return -std::cos(x); }},
        {"cos(x) - x", [](double x) { return -std::sin(x) - 1; }, [](double x) { return -std::cos(x); },
         [](double x) { return std::sin(x); }},
        {"tan(x)", [](double x) { return 1 / (std::cos(x) * std::cos(x)); },
         [](double x) { return 2 * std::tan(x) / (std::cos(x) * std::cos(x)); },
         [](double x) { return (2 + 4 * std::sin(x) * std::sin(x)) / std::pow(std::cos(x), 4); }},
        {"atan(x)", [](double x) { return 1 / (1 + x * x); },
         [](double x) { return -2 * x / std::pow(1 + x * x, 2); },
         [](double x) { return (6 * x * x - 2) / std::pow(1 + x * x, 3); }},
        {"asin(x/2)", [](double x) { return 1 / std::sqrt(4 - x * x); },
         [](double x) { return x / std::pow(4 - x * x, 1.5); },
         [](double x) { return (2 * x * x + 4) / std::pow(4 - x * x, 2.5); }},
        {"acos(x/2)", [](double x) { return -1 / std::sqrt(4 - x * x); },
         [](double x) { return -x / std::pow(4 - x * x, 1.5); },
         [](double x) { return -(2 * x * x + 4) / std::pow(4 - x * x, 2.5); }},
        {"sinh(x)", [](double x) { return std::cosh(x); }, [](double x) { return std::sinh(x); },
         [](double x) { return std::cosh(x); }},
        {"cosh(x)", [](double x) { return std::sinh(x); }, [](double x) { return std::cosh(x); },
         [](double x) { return std::sinh(x); }},
        {"tanh(x)", [](double x) { return 1 - std::tanh(x) * std::tanh(x); },
         [](double x) { return -2 * std::tanh(x) * (1 - std::tanh(x) * std::tanh(x)); },
         [](double x) {
             const double t = std::tanh(x);
             return -2 * (1 - t * t) * (1 - 3 * t * t);
         }},
        {"abs(x)*x", [](double x) { return 2 * std::fabs(x); }, [](double x) { return x < 0 ? -2.0 : 2.0; },
         [](double) { return 0.0; }},
        {"x*sin(x)", [](double x) { return std::sin(x) + x * std::cos(x); },
         [](double x) { return 2 * std::cos(x) - x * std::sin(x); },
         [](double x) { return -3 * std::sin(x) - x * std::cos(x); }},
        {"sin(x)/x", [](double x) { return (x * std::cos(x) - std::sin(x)) / (x * x); },
         [](double x) { return -((x * x - 2) * std::sin(x) + 2 * x * std::cos(x)) / (x * x * x); },
         [](double x) {
             return (3 * (x * x - 2) * std::sin(x) - x * (x * x - 6) * std::cos(x)) / std::pow(x, 4);
         }},
        {"e^(x^2)", [](double x) { return 2 * x * std::exp(x * x); },
         [](double x) { return (2 + 4 * x * x) * std::exp(x * x); },
         [](double x) { return (12 * x + 8 * x * x * x) * std::exp(x * x); }},
        {"x^0.5", [](double x) { return 0.5 / std::sqrt(x); },
         [](double x) { return -0.25 * std::pow(x, -1.5); },
         [](double x) { return 0.375 * std::pow(x, -2.5); }},
        {"2^x", [](double x) { return std::log(2) * std::pow(2, x); },
         [](double x) { return std::pow(std::log(2), 2) * std::pow(2, x); },
         [](double x) { return std::pow(std::log(2), 3) * std::pow(2, x); }},
        {"exp2(-x)", [](double x) { return -std::log(2) * std::pow(2, -x); },
         [](double x) { return std::pow(std::log(2), 2) * std::pow(2, -x); },
         [](double x) { return -std::pow(std::log(2), 3) * std::pow(2, -x); }},
        {"x^x", [](double x) { return std::pow(x, x) * (std::log(x) + 1); },
         [](double x) { return std::pow(x, x) * (std::pow(std::log(x) + 1, 2) + 1 / x); },
         [](double x) {
             const double l = std::log(x) + 1;
             return std::pow(x, x) * (l * l * l + 3 * l / x - 1 / (x * x));
         }},
        {"log10(x)", [](double x) { return 1 / (x * std::log(10)); },
         [](double x) { return -1 / (x * x * std::log(10)); },
         [](double x) { return 2 / (x * x * x * std::log(10)); }},
        {"log2(x)", [](double x) { return 1 / (x * std::log(2)); },
         [](double x) { return -1 / (x * x * std::log(2)); },
         [](double x) { return 2 / (x * x * x * std::log(2)); }},
    };
    for (const Case& c : cases) {
        const Expression e = parsed(c.text);
        // Zero is left out because 1/x, sin(x)/x and the second derivative of abs(x)*x have no
        // value there. A new point must also stay below 2 in size for the asin and acos rows.
        for (const double x : {-1.3, -0.4, 0.35, 0.9, 1.7}) {
            const std::string text = c.text;
            // Negative points are skipped for texts that contain sqrt or log, or that start with
            // x^, which rfind from position 0 tests. The last rule is there for x^0.5 and x^x,
            // which are nan at these negative points; it also skips them for x^3 and x^-2. e^(x^2)
            // starts with e and keeps its negative points.
            const bool positiveOnly = text.find("sqrt") != std::string::npos ||
                                      text.find("log") != std::string::npos || text.rfind("x^", 0) == 0;
            if (positiveOnly && x < 0) {
                continue;
            }
            const std::vector<double> d = e.derivatives(x, 3);
            // Order 3 yields four entries, the value and three derivatives. The size is asserted
            // first because the loop below indexes up to d[3].
            ASSERT_EQ(d.size(), 4U);
            EXPECT_EQ(bits(d[0]), bits(e.evaluate(x))) << c.text;
            // The array starts at the first derivative, so order k is found at hand[k - 1].
            const F hand[] = {c.d1, c.d2, c.d3};
            for (int k = 1; k <= 3; k++) {
                const double want = hand[k - 1](x);
                // The bound is absolute for small values and relative for large ones: 1e-12 where
                // the derivative is 0, about 1e-10 where it is 99.
                EXPECT_NEAR(d[k], want, 1e-12 * (1 + std::fabs(want)))
                    << c.text << " order " << k << " at " << x;
            }
        }
    }
}

// Higher orders: known series.
TEST(ExpressionTest, HigherOrderTaylorCoefficients)
{
    // taylor returns the derivative divided by k!, while derivatives returns it whole. Around 0.5
    // the coefficient of order k of 1/(1-x) is 1/0.5^(k+1) = 2^(k+1): for k = 3 it is 16, where
    // the third derivative would be 96.
    const std::vector<double> geometric = parsed("1/(1-x)").taylor(0.5, 12);
    const std::vector<double> exponential = parsed("exp(x)").derivatives(0.7, 10);
    const std::vector<double> sine = parsed("sin(x)").derivatives(1.1, 8);
    for (int k = 0; k <= 12; k++) {
        EXPECT_NEAR(geometric[k], std::pow(2.0, k + 1), 1e-12 * std::pow(2.0, k + 1)) << k;
    }
    // exp is its own derivative, so the eleven entries all equal exp(0.7).
    for (int k = 0; k <= 10; k++) {
        EXPECT_NEAR(exponential[k], std::exp(0.7), 1e-12) << k;
    }
    for (int k = 0; k <= 8; k++) {
        // The derivatives of the sine repeat with period four: sin, cos, -sin, -cos. Order 5, for
        // example, leaves remainder 1 and is the cosine again.
        const double want = k % 4 == 0   ? std::sin(1.1)
                            : k % 4 == 1 ? std::cos(1.1)
                            : k % 4 == 2 ? -std::sin(1.1)
                                         : -std::cos(1.1);
        EXPECT_NEAR(sine[k], want, 1e-12) << k;
    }
    // A double root: the first derivative vanishes, the second does not.
    const std::vector<double> square = parsed("x^2 - 2x + 1").derivatives(1, 3);
    // Exact equality works because only small whole numbers occur: 1 - 2 + 1 = 0 for the value, 2
    // - 2 = 0 for the slope, then 2 and 0. The third entry is the derivative 2, not the
    // coefficient 1.
    EXPECT_EQ(square, (std::vector<double>{0, 0, 2, 0}));
    // abs has no derivative at 0.
    const std::vector<double> corner = parsed("abs(x)").derivatives(0, 2);
    EXPECT_EQ(corner[0], 0);
    EXPECT_TRUE(std::isnan(corner[1]));
}

// The walk over balls is the walk over doubles: the balls' Taylor
// coefficients, narrow, hold the doubles' (each within the doubles' own
// roundings), every operation and function among them; abs at 0 has no
// derivative in either.
TEST(ExpressionTest, BallSeriesHoldTheDoubleSeries)
{
    using roots_ball::Ball;
    // The texts are chosen so that no sample point hits a pole or a corner: 1 - x, x - 1 and x + 1
    // are nonzero at all five. Powers with an exponent that is not a whole number have bases such
    // as x*x+1, which stay positive for negative x.
    const char* const texts[] = {
        "x^3 + x^2 - 2x - 2",
        "1/(1 - x) - x^-2 + x^0",
        "-sqrt(x)",
        "cbrt(x)",
        "abs(x - 1) + abs(x + 1)",
        "exp(2x)",
        "log(x)",
        "sin(x)",
        "cos(x)",
        "tan(x)",
        "asin(x/2)",
        "acos(x/2)",
        "atan(x)",
        "sinh(x)",
        "cosh(x)",
        "tanh(x)",
        "x*exp(-x^2)/(2 + cos(x))",
        "2^x - exp2(x/3) + (x*x+1)^(1/3) + (x^2 + 1)^x",
        "log2(x*x + 1)*log10(x*x + 2)",
    };
    const int order = 5;
    for (const char* text : texts) {
        const Expression e = parsed(text);
        const bool positiveOnly = std::strstr(text, "sqrt") != nullptr || std::strstr(text, "log") != nullptr;
        for (const double x : {-1.3, -0.4, 0.35, 0.9, 1.7}) {
            if (positiveOnly && x < 0) {
                continue;
            }
            const std::vector<double> d = e.taylor(x, order);
            // The same compiled program is run with another kind of number: the Series<Ball>
            // object is built around x up to the given order and runProgram works through the
            // program with it. Since the centre belongs to the object, each point needs a new one.
            expression::Series<Ball> numbers(roots_ball::fromDouble(x), order);
            const std::vector<Ball> b = expression::runProgram(e.program(), numbers);
            // The loop indexes d with b's size, so the sizes must agree first; order 5 means six
            // coefficients in each.
            ASSERT_EQ(b.size(), d.size());
            for (std::size_t k = 0; k < b.size(); k++) {
                ASSERT_TRUE(b[k].ok) << text << " order " << k << " at " << x;
                // A radius under 1e-80 is far finer than a double can resolve at these magnitudes,
                // so the midpoint can stand as the reference. The 1e-12 in the next check is then
                // room for the roundings of the doubles alone.
                EXPECT_LT(b[k].rad, 1e-80) << text << " order " << k << " at " << x;
                EXPECT_NEAR(roots_ball::midpoint(b[k]), d[k], 1e-12 * (1 + std::fabs(d[k])))
                    << text << " order " << k << " at " << x;
            }
        }
    }
    // At the corner of abs the value is still known, with sign 0, but from order 1 on the balls
    // have ok false. That is how a ball says what the double series says with nan.
    expression::Series<Ball> atZero(roots_ball::fromDouble(0), 2);
    const std::vector<Ball> corner = expression::runProgram(parsed("abs(x)").program(), atZero);
    EXPECT_EQ(roots_ball::signOf(corner[0]), 0);
    EXPECT_FALSE(corner[1].ok);
    EXPECT_FALSE(corner[2].ok);
}

// Numbers as the nearest double: every double printed with 17 digits reads
// back as itself; halfway cases go to the even neighbour; digits past the
// 780th still decide a tie; the extremes.
TEST(ExpressionTest, NumbersAreReadAsTheNearestDouble)
{
    std::mt19937_64 random(7);
    char text[64];
    for (int i = 0; i < 20000; i++) {
        // The sign is removed because a printed minus would be read as the negation operator; only
        // the reading of the number is under test.
        double x = std::fabs(fromBits(random()));
        // Infinities and nans print as words, not digits, and the parser would take them for
        // unknown names.
        if (std::isnan(x) || std::isinf(x)) {
            continue;
        }
        std::snprintf(text, sizeof text, "%.17g", x);
        // The text holds no variable, so the argument 0 has no effect and evaluate simply returns
        // the number that was read.
        ASSERT_EQ(bits(parsed(text).evaluate(0)), bits(x)) << text;
    }
    struct Case {
        std::string text;
        double value;
    };
    // This is 1 + 2^-53 written out in full, exactly midway between 1 and the next double, 1 +
    // 2^-52. As it stands it goes to the even neighbour 1; any nonzero digit appended, however far
    // on, must tip it upward.
    const std::string halfAboveOne = "1.00000000000000011102230246251565404236316680908203125";
    // 9007199254740993 is 2^53 + 1, midway between ...992 and ...994, and goes to ...992; ...995
    // goes up to ...996. The two texts near 2.47e-324 lie on either side of half the smallest
    // subnormal, so one becomes that subnormal and the other 0. The row with 400 zeros needs
    // digits and exponent weighed together: 1e-401 times 1e400 is 0.1, although 1e-401 alone would
    // underflow. The exponent of the last row does not fit 32 bits and must still give 0.
    const std::vector<Case> cases = {
        {"9007199254740993", 9007199254740992.0},
        {"9007199254740995", 9007199254740996.0},
        {halfAboveOne, 1.0},
        {halfAboveOne + "0000000001", 1.0000000000000002},
        {halfAboveOne + std::string(800, '0') + "1", 1.0000000000000002},
        {"0." + std::string(400, '0') + "1e400", 0.1},
        {"4.9406564584124654e-324", 4.9406564584124654e-324},
        {"2.4703282292062328e-324", 4.9406564584124654e-324},
        {"2.4703282292062327e-324", 0.0},
        {"1e-400", 0.0},
        {"2.2250738585072011e-308", 2.225073858507201e-308},
        {"1.7976931348623158e308", 1.7976931348623157e308},
        {"000123.4500", 123.45},
        {"1e-99999999999", 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bits(parsed(c.text).evaluate(0)), bits(c.value)) << c.text;
    }
}

// Texts that the parser refuses at one column with one message.
struct BadCase {
    std::vector<std::string> texts;
    // Columns count characters from 1, not bytes: in π·X the X is at column 3, although four bytes
    // come before it. An error at the end of the text gets the column just past the last
    // character, as 4 for "x +".
    std::size_t column;
    // The message is compared in full, so a change of wording in the parser has to be repeated
    // here.
    std::string message;
};

// Each refusal has to yield a message and a column that agree, since the message usually quotes
// the column as well. Texts that share a row must be refused at the same place for the same
// reason.
TEST(ExpressionTest, BadInputGetsItsColumnAndAHint)
{
    const std::string functions =
        "; the functions are sqrt cbrt abs exp exp2 log ln log2 log10 sin cos tan asin acos atan sinh cosh "
        "tanh, "
        "the constants pi and e, the variable x";
    const std::string operatorMissing = "; write * for a product";
    const std::string onePoint = "a number has at most one decimal point";
    // Some rows fix which of two complaints wins. A thousand x's followed by a broken byte are
    // refused for length, at column 1001, not for the encoding. The UTF-8 rows cover a lead byte
    // without its continuation, a cut sequence, an encoded surrogate and an overlong form. For
    // nesting, the power takes a level too: in e^ followed by 100 minus signs the hundredth sign,
    // at column 102, is level 101. The long exponent of x^-99999999999999999999 exceeds 64 bits
    // and must get the same message as 1025.
    const std::vector<BadCase> cases = {
        {{"", "   "}, 1, "the expression is empty; type one such as x^3 + x^2 - 2x - 2"},
        {{"sine(x)"}, 1, "unknown name 'sine' at column 1" + functions},
        {{"2*y"}, 3, "unknown name 'y' at column 3" + functions},
        {{"π·X"}, 3, "unknown name 'X' at column 3" + functions},
        {{"sin x"}, 1, "'sin' at column 1 needs its argument in parentheses, as in sin(x)"},
        {{"2 x", "x x"}, 3, "missing an operator before 'x' at column 3" + operatorMissing},
        {{"x(x+1)"}, 2, "missing an operator before '(' at column 2" + operatorMissing},
        {{"(x+1)(x-1)"}, 6, "missing an operator before '(' at column 6" + operatorMissing},
        {{"2 3"}, 3, "missing an operator before '3' at column 3" + operatorMissing},
        {{"x^2x"}, 4, "missing an operator before 'x' at column 4" + operatorMissing},
        {{"3.5.2", "3.5.", "3.5.x"}, 4, "a second point at column 4 in the number '3.5': " + onePoint},
        {{"x - 12..5"}, 8, "a second point at column 8 in the number '12.': " + onePoint},
        {{"x +"}, 4, "the expression ends at column 4 where a value is missing"},
        {{"x * / 2"}, 5, "missing a value before '/' at column 5"},
        {{"()"}, 2, "missing a value before ')' at column 2"},
        {{"(x+1"}, 5, "missing ')' at column 5 to close the '(' at column 1"},
        {{"sin(x"}, 6, "missing ')' at column 6 to close the '(' at column 4"},
        {{"x+1)"}, 4, "unexpected ')' at column 4: no '(' before it is open"},
        {{"log1(x)"}, 1, "unknown name 'log1' at column 1" + functions},
        {{"2x2"}, 2, "unknown name 'x2' at column 2" + functions},
        {{"x^1025", "x^-99999999999999999999"}, 3, "the exponent at column 3 is larger than 1024 in size"},
        {{"x²²"}, 3, "unexpected '²' at column 3"},
        {{"x^"}, 3, "the expression ends at column 3 where a value is missing"},
        {{"1e309"},
         1,
         "the number '1e309' at column 1 overflows to infinity (the largest double is about "
         "1.7976931348623157e308)"},
        {{"x$"}, 2, "unexpected character '$' at column 2"},
        {{"x = 1 = 2", "x = x ="}, 7, "a second '=' at column 7: an equation has one, as in cos(x) = x"},
        {{"x ==1", "x == 1"}, 4, "a second '=' at column 4: an equation has one, as in cos(x) = x"},
        {{"= x"}, 1, "missing a value before '=' at column 1"},
        {{"x**2", "x**-1"}, 2, "'**' at column 2: write ^ for a power, as in x^2"},
        {{"|x|", "|x - 1|"},
         1,
         "unexpected character '|' at column 1; write abs(x) for the absolute value of x"},
        {{"3,5*x"}, 2, "unexpected character ',' at column 2; write 3.5 for a decimal point"},
        {{"x + 12,75"}, 7, "unexpected character ',' at column 7; write 12.75 for a decimal point"},
        {{"x,"}, 2, "unexpected character ',' at column 2"},
        {{"sin^2(x)"},
         1,
         "'sin' at column 1 needs its argument in parentheses, as in sin(x); for a power of it write "
         "sin(x)^2"},
        {{"x;\n"}, 2, "unexpected character ';' at column 2"},
        {{"x\n"}, 2, "unexpected control character at column 2"},
        {{"x\xff", "x\xe2\x88"}, 2, "the text is not UTF-8 at column 2"},
        {{"\xc3(", "\xed\xa0\x80", "\xc0\xaf"}, 1, "the text is not UTF-8 at column 1"},
        {{"x" + std::string(1000, ' '), std::string(5000, 'x'), std::string(1000, 'x') + "\xff"},
         1001,
         "the expression has more than 1000 characters"},
        {{std::string(101, '(') + "x" + std::string(101, ')'), std::string(101, '-') + "x"},
         101,
         "more than 100 levels of nesting at column 101"},
        {{"e^" + std::string(100, '-') + "x"}, 102, "more than 100 levels of nesting at column 102"},
    };
    for (const BadCase& c : cases) {
        for (const std::string& text : c.texts) {
            // Both objects are new for each text, so a message left from an earlier refusal cannot
            // pass for this one's.
            Expression e;
            ParseError error;
            // Only the first 50 bytes are printed on failure, since some of these texts run to
            // thousands of characters.
            ASSERT_FALSE(Expression::parse(text, e, error)) << text.substr(0, 50);
            EXPECT_EQ(error.message, c.message) << text.substr(0, 50);
            EXPECT_EQ(error.column, c.column) << text.substr(0, 50);
        }
    }
    // Just within the limits.
    parsed(std::string(100, '(') + "x" + std::string(100, ')'));
    // A hundred minus signs are the deepest nesting allowed; one more is refused at column 101 in
    // the table above.
    parsed(std::string(100, '-') + "x");
    // One x and 999 spaces make exactly 1000 characters, so trailing spaces count towards the
    // limit but do not break it.
    parsed("x" + std::string(999, ' '));
}

// The marker line must line up on screen, so it is padded by characters and not bytes: the Unicode
// minus takes three bytes but one space. A tab in the text is repeated in the padding, which keeps
// the alignment whatever the tab width. A name is underlined over its full length, and an error at
// the end puts one caret just past the text.
TEST(ExpressionTest, TheCaretStandsUnderTheColumn)
{
    // Each text, then the lines that formatError writes above its message.
    const std::pair<std::string, std::string> cases[] = {
        {"sine(x)", "sine(x)\n^^^^\n"},
        {"2 − sine(x)", "2 − sine(x)\n    ^^^^\n"},
        {"x\t+ y", "x\t+ y\n \t  ^\n"},
        {"(x+1", "(x+1\n    ^\n"},
    };
    for (const auto& [text, caret] : cases) {
        Expression e;
        ParseError error;
        ASSERT_FALSE(Expression::parse(text, e, error)) << text;
        // The expected output is the text, the caret line and the parser's own message, each ended
        // by a newline; the wording of the message is left to the table of refused texts.
        EXPECT_EQ(expression::formatError(text, error), caret + error.message + "\n") << text;
    }
}

// A refused text leaves the expression as it was.
TEST(ExpressionTest, ARefusalKeepsTheExpression)
{
    Expression e = parsed("2x");
    ParseError error;
    // The refusal comes only at the end, after 2x has been read, so a parser that wrote into its
    // output as it went would be caught. The old expression must still give 2 * 3 = 6.
    EXPECT_FALSE(Expression::parse("2x +", e, error));
    EXPECT_EQ(e.evaluate(3), 6);
}

}  // namespace
