// Cost per call of each correctly rounded function (crmath.h) and of
// evaluating a typed expression, natively: nanoseconds per call over a
// fixed set of arguments, beside the C library's function for scale; then
// tan's hardest arguments, the doubles next to its poles (k + 1/2) pi, each
// against tan over [-10, 10] in the same run, since on a shared machine the
// ratio is what counts.
//
//   c++ -O2 -std=c++17 -ffp-contract=off -Iexpression -Iexact -o crmath-bench bench/crmath.cpp
//       expression/crmath.cpp expression/crmath_pow.cpp expression/fixed.cpp expression/expression.cpp
//       expression/parser.cpp expression/decimal_literal.cpp exact/big.cpp exact/nearest_double.cpp   (one
//       line)
//   ./crmath-bench
#include <chrono>
#include <cmath>
#include <cstdint>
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

// Of the doubles within 3 ulps of x, the one where |tan| is largest.
double nearestPole(double x)
{
    double best = x;
    double below = x;
    double above = x;
    for (int i = 0; i < 3; i++) {
        below = std::nextafter(below, 0.0);
        above = std::nextafter(above, INFINITY);
        for (const double y : {below, above}) {
            if (std::fabs(crmath::tan(y)) > std::fabs(crmath::tan(best))) {
                best = y;
            }
        }
    }
    return best;
}

void nearPoles(double perCall)
{
    std::printf("\ntan next to its poles, against %.0f ns for tan over [-10, 10]\n", perCall);
    std::printf("%-26s %10s  %9s  %5s\n", "x", "tan x", "ns/call", "ratio");
    const long double pi = 3.141592653589793238462643383279502884L;
    std::vector<double> xs;
    for (const std::int64_t k : {0, 1, 2, 10, 355, 1000, 100000, 10000000, 1000000000}) {
        xs.push_back(nearestPole(static_cast<double>((static_cast<long double>(k) + 0.5L) * pi)));
    }
    // The double nearest an odd multiple of pi/2, where |tan| is largest.
    xs.push_back(std::ldexp(6381956970095103.0, 797));
    for (const double x : xs) {
        // The least of three runs: one argument's run is short enough for
        // the machine's other work to land in it.
        const std::vector<double> repeated(5000, x);
        double ns = nanoseconds(repeated, crmath::tan);
        for (int run = 0; run < 2; run++) {
            ns = std::fmin(ns, nanoseconds(repeated, crmath::tan));
        }
        std::printf("%-26.17g %10.3g  %9.0f  %5.2f\n", x, crmath::tan(x), ns, ns / perCall);
    }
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
    double tanPerCall = 0;
    for (const Row& r : rows) {
        const double mine = nanoseconds(*r.xs, r.mine);
        if (r.mine == crmath::tan) {
            tanPerCall = mine;
        }
        std::printf("%-8s  %14.0f  %17.1f\n", r.name, mine, nanoseconds(*r.xs, r.libm));
    }
    for (const char* text : {"x^3 + x^2 - 2x - 2", "cos(x) - x"}) {
        expression::Expression e;
        expression::ParseError error;
        expression::Expression::parse(text, e, error);
        std::printf("%-20s evaluate %6.0f ns, value and 2 derivatives %6.0f ns\n", text,
                    nanoseconds(w, [&](double x) { return e.evaluate(x); }),
                    nanoseconds(w, [&](double x) { return e.taylor(x, 2)[2]; }));
    }
    nearPoles(tanPerCall);
}
