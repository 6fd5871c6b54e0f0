// Cost per call of each correctly rounded function (crmath.h) and of
// evaluating a typed expression, natively: nanoseconds per call over a
// fixed set of arguments, beside the C library's function for scale.
//
//   c++ -O2 -std=c++17 -ffp-contract=off -Iexpression -Iexact -o crmath-bench bench/crmath.cpp
//       expression/crmath.cpp expression/crmath_pow.cpp expression/fixed.cpp expression/expression.cpp
//       expression/parser.cpp expression/decimal_literal.cpp exact/big.cpp exact/nearest_double.cpp   (one
//       line)
//   ./crmath-bench
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "crmath.h"
#include "expression.h"

namespace {

volatile double sink;

template <typename F>
double nanoseconds(const std::vector<double>& xs, F f)
{
    const auto start = std::chrono::steady_clock::now();
    double s = 0;
    for (const double x : xs) {
        s = s + f(x);
    }
    sink = s;
    const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / static_cast<double>(xs.size());
}

}  // namespace

int main()
{
    std::mt19937_64 random(1);
    std::uniform_real_distribution<double> wide(-10, 10);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_real_distribution<double> positive(0, 10);
    std::vector<double> w(200000);
    std::vector<double> u(200000);
    std::vector<double> p(200000);
    for (std::size_t i = 0; i < w.size(); i++) {
        w[i] = wide(random);
        u[i] = unit(random);
        p[i] = positive(random);
    }
    struct Row {
        const char* name;
        double (*mine)(double);
        double (*libm)(double);
        const std::vector<double>* xs;
    };
    const Row rows[] = {
        {"exp", crmath::exp, std::exp, &w},
        {"log", crmath::log, std::log, &p},
        {"sin", crmath::sin, std::sin, &w},
        {"cos", crmath::cos, std::cos, &w},
        {"tan", crmath::tan, std::tan, &w},
        {"asin", crmath::asin, std::asin, &u},
        {"acos", crmath::acos, std::acos, &u},
        {"atan", crmath::atan, std::atan, &w},
        {"sinh", crmath::sinh, std::sinh, &w},
        {"cosh", crmath::cosh, std::cosh, &w},
        {"tanh", crmath::tanh, std::tanh, &w},
        {"cbrt", crmath::cbrt, std::cbrt, &w},
        {"exp2", crmath::exp2, std::exp2, &w},
        {"log2", crmath::log2, std::log2, &p},
        {"log10", crmath::log10, std::log10, &p},
        {"2^x", [](double x) { return crmath::pow(2, x); }, [](double x) { return std::pow(2.0, x); }, &w},
        {"x^(1/3)", [](double x) { return crmath::pow(x, 1.0 / 3); },
         [](double x) { return std::pow(x, 1.0 / 3); }, &p},
    };
    std::printf("function  crmath ns/call  C library ns/call\n");
    for (const Row& r : rows) {
        std::printf("%-8s  %14.0f  %17.1f\n", r.name, nanoseconds(*r.xs, r.mine), nanoseconds(*r.xs, r.libm));
    }
    for (const char* text : {"x^3 + x^2 - 2x - 2", "cos(x) - x"}) {
        expression::Expression e;
        expression::ParseError error;
        expression::Expression::parse(text, e, error);
        std::printf("%-20s evaluate %6.0f ns, value and 2 derivatives %6.0f ns\n", text,
                    nanoseconds(w, [&](double x) { return e.evaluate(x); }),
                    nanoseconds(w, [&](double x) { return e.taylor(x, 2)[2]; }));
    }
}
