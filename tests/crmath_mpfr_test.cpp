// Every function of crmath.h against MPFR's correctly rounded result, bit
// for bit: COUNT arguments per function (the first argument; CTest runs a
// sample, CI a million), half of them random bit patterns over the whole
// range where the result is not decided in advance, half uniform over the
// range where a course uses the function; then the edges: signed zeros,
// subnormals, huge arguments of sin, cos and tan, where exp and the
// hyperbolic functions overflow and underflow, asin and acos at and near
// +-1, log near 1, and the infinities and nan; for sin, cos and tan, the
// doubles next to tan's poles at every exponent, the hardest to round for
// the three. pow the same way over pairs (x, y), then its edges: exact
// powers and midpoints between doubles (m^2 to the 1.5 is m^3), the special
// values of C's pow, and those edges against each other. And none of all
// those results left unproven (undecided()).
#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "crmath.h"
#include "support/double_bits.h"

namespace {

using Mpfr = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

using Mpfr2 = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

// MPFR's result rounded to a double, subnormals included (the exponent
// range is the double's, see main).
double reference(Mpfr f, double x)
{
    mpfr_t a;
    mpfr_t r;
    mpfr_init2(a, 53);
    mpfr_init2(r, 53);
    mpfr_set_d(a, x, MPFR_RNDN);
    const int t = f(r, a, MPFR_RNDN);
    mpfr_subnormalize(r, t, MPFR_RNDN);
    const double y = mpfr_get_d(r, MPFR_RNDN);
    mpfr_clear(a);
    mpfr_clear(r);
    return y;
}

double reference(Mpfr2 f, double x, double y)
{
    mpfr_t a;
    mpfr_t b;
    mpfr_t r;
    mpfr_init2(a, 53);
    mpfr_init2(b, 53);
    mpfr_init2(r, 53);
    mpfr_set_d(a, x, MPFR_RNDN);
    mpfr_set_d(b, y, MPFR_RNDN);
    const int t = f(r, a, b, MPFR_RNDN);
    mpfr_subnormalize(r, t, MPFR_RNDN);
    const double z = mpfr_get_d(r, MPFR_RNDN);
    mpfr_clear(a);
    mpfr_clear(b);
    mpfr_clear(r);
    return z;
}

bool same(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || bits(a) == bits(b);
}

struct Function {
    const char* name;
    double (*mine)(double);
    Mpfr theirs;
    double widest;  // random bit patterns up to this magnitude
    double low;     // uniform over [low, high]
    double high;
};

// Doubles next to x, and x itself.
void around(std::vector<double>& xs, double x, int n)
{
    double below = x;
    double above = x;
    xs.push_back(x);
    for (int i = 0; i < n; i++) {
        below = std::nextafter(below, -INFINITY);
        above = std::nextafter(above, INFINITY);
        xs.push_back(below);
        xs.push_back(above);
    }
}

std::vector<double> edges()
{
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> xs = {0.0, -0.0, inf, -inf, std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                              // x nearest a multiple of pi/2 among the doubles (6381956970095103 * 2^797)
                              std::ldexp(6381956970095103.0, 797), -std::ldexp(6381956970095103.0, 797),
                              // and others close to multiples of pi/2 and pi
                              1.5707963267948966, 3.141592653589793, 4.71238898038469, 6.283185307179586,
                              355.0, 103993.0, 1e22, 1e300, 0x1p1023, 0x1p1000, 0x1.921fb54442d18p+1019};
    for (int e = -1074; e <= 1023; e += 7) {
        xs.push_back(std::ldexp(1.0, e));
        xs.push_back(-std::ldexp(1.3, e));
    }
    // Subnormals.
    around(xs, 4.9406564584124654e-324, 3);
    around(xs, 2.2250738585072009e-308, 3);
    around(xs, -1e-310, 2);
    // exp's overflow and underflow edges, the hyperbolic functions' overflow.
    for (const double x : {709.782712893384, 709.7827128933841, 710.4758600739439, -708.3964185322641,
                           -745.1332191019411, -745.1332191019412, -744.4400719213812, 746.0, -746.0}) {
        around(xs, x, 4);
        around(xs, -x, 1);
    }
    // asin and acos at and near +-1; log, and the rest, near 1 and 0.
    for (const double x :
         {1.0, -1.0, 0.5, -0.5, 0.7071067811865476, 0x1p-27, 0x1p-26, 0x1p-54, 22.0, 19.06}) {
        around(xs, x, 8);
        around(xs, -x, 2);
    }
    // Exact cubes and integer powers of two for cbrt.
    for (int k = 1; k < 200000; k += 997) {
        xs.push_back(static_cast<double>(k) * k * k);
    }
    // Powers of 10 for log10; exp2 where it overflows and underflows.
    for (double p = 1; p < 1e23; p *= 10) {
        around(xs, p, 1);
    }
    for (const double x : {1023.5, 1024.0, -1074.0, -1074.5, -1075.0, -1022.0, 0.5}) {
        around(xs, x, 2);
    }
    return xs;
}

// Doubles q * 2^e next to odd multiples of pi/2, where tan has its poles
// and cos its zeros: x / (pi/2) = q * b for b = 2^(e+1) / pi, and the
// convergents p/q of the continued fraction of b mod 2 (q below 2^53) make
// q * b nearest a whole number p; those with p odd, and their neighbours.
// Their |tan x| run from about q to 2^62 (see edges for the largest).
std::vector<double> nearPoles()
{
    std::vector<double> xs;
    for (int e = -60; e <= 970; e++) {
        const long precision = (e > 0 ? e : 0) + 320;
        mpfr_t b;
        mpfr_t whole;
        mpfr_t two;
        mpfr_inits2(precision, b, whole, two, static_cast<mpfr_ptr>(nullptr));
        mpfr_const_pi(whole, MPFR_RNDN);
        mpfr_ui_div(b, 1, whole, MPFR_RNDN);
        mpfr_mul_2si(b, b, e + 1, MPFR_RNDN);
        mpfr_set_ui(two, 2, MPFR_RNDN);
        mpfr_fmod(b, b, two, MPFR_RNDN);
        const double limit = 0x1p53;
        std::uint64_t p0 = 0;  // the convergent before last
        std::uint64_t q0 = 1;
        std::uint64_t p1 = 1;  // the last
        std::uint64_t q1 = 0;
        for (;;) {
            mpfr_floor(whole, b);
            const double a = mpfr_get_d(whole, MPFR_RNDN);
            if (a >= limit || (q1 != 0 && a > (limit - static_cast<double>(q0)) / static_cast<double>(q1))) {
                break;
            }
            const auto n = static_cast<std::uint64_t>(a);
            const std::uint64_t p = n * p1 + p0;
            const std::uint64_t q = n * q1 + q0;
            if (q != 0 && p % 2 == 1) {
                const double x = std::ldexp(static_cast<double>(q), e);
                around(xs, x, 1);
                around(xs, -x, 1);
            }
            p0 = p1;
            q0 = q1;
            p1 = p;
            q1 = q;
            mpfr_sub(b, b, whole, MPFR_RNDN);
            if (mpfr_zero_p(b) != 0) {
                break;
            }
            mpfr_ui_div(b, 1, b, MPFR_RNDN);
        }
        mpfr_clears(b, whole, two, static_cast<mpfr_ptr>(nullptr));
    }
    return xs;
}

// Counts a function's arguments and those where it differs from MPFR,
// printing the first few.
struct Tally {
    const char* name;
    long tried = 0;
    long wrong = 0;

    void check(double mine, double theirs, double x, double y, bool pair)
    {
        tried++;
        if (!same(mine, theirs)) {
            if (wrong < 10) {
                if (pair) {
                    std::printf("%s(%a, %a): %a, MPFR %a\n", name, x, y, mine, theirs);
                } else {
                    std::printf("%s(%a): %a, MPFR %a\n", name, x, mine, theirs);
                }
            }
            wrong++;
        }
    }

    long report() const
    {
        std::printf("%-5s %ld arguments, %ld differ from MPFR\n", name, tried, wrong);
        return wrong;
    }
};

// pow's edges: C's special values against each other and against exponents
// that are whole, odd, halves and huge; exact powers and the midpoints
// (m^2)^1.5 = m^3 of 54 bits; where the result overflows and underflows.
std::vector<std::pair<double, double>> powEdges()
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> values = {0.0,
                                        -0.0,
                                        1.0,
                                        -1.0,
                                        0.5,
                                        -0.5,
                                        2.0,
                                        -2.0,
                                        3.0,
                                        -3.0,
                                        0.25,
                                        10.0,
                                        1e300,
                                        -1e300,
                                        1e-300,
                                        5e-324,
                                        inf,
                                        -inf,
                                        nan,
                                        1.5,
                                        -1.5,
                                        1e22,
                                        0x1p53,
                                        0x1p53 + 2,
                                        1023.0,
                                        -1075.0,
                                        0x1.0000000000001p0,
                                        0x1.fffffffffffffp-1};
    std::vector<std::pair<double, double>> xy;
    for (const double x : values) {
        for (const double y : values) {
            xy.emplace_back(x, y);
        }
    }
    for (double m = 1; m < 1 << 20; m = m * 3 + 1) {
        for (const double y : {0.5, 1.5, 0.25, 0.75, -0.5, 1.0 / 3, 2.5, 3.0, -2.0}) {
            xy.emplace_back(m * m, y);
            xy.emplace_back(m * m * m * m, y);
        }
    }
    for (double m = 262143; m > 262000; m -= 2) {
        xy.emplace_back(m * m, 1.5);  // m^3 has 54 bits: a midpoint
    }
    for (const double y : {1023.9999999999999, 1024.0, -1074.0, -1074.5, -1075.0, -1022.5}) {
        xy.emplace_back(2.0, y);
        xy.emplace_back(0.5, -y);
        xy.emplace_back(-2.0, y);
    }
    for (const double y : {709.782712893384, 709.7827128933841, -745.1332191019411, -745.1332191019412}) {
        xy.emplace_back(2.718281828459045, y);
        xy.emplace_back(2.7182818284590455, y);
    }
    return xy;
}

}  // namespace

int main(int argc, char** argv)
{
    const long count = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 20000;
    mpfr_set_emin(-1073);
    mpfr_set_emax(1024);
    const double huge = std::numeric_limits<double>::max();
    const Function functions[] = {
        {"exp", crmath::exp, mpfr_exp, 746, -40, 40},      {"log", crmath::log, mpfr_log, huge, 0, 10},
        {"sin", crmath::sin, mpfr_sin, huge, -10, 10},     {"cos", crmath::cos, mpfr_cos, huge, -10, 10},
        {"tan", crmath::tan, mpfr_tan, huge, -10, 10},     {"asin", crmath::asin, mpfr_asin, 1, -1, 1},
        {"acos", crmath::acos, mpfr_acos, 1, -1, 1},       {"atan", crmath::atan, mpfr_atan, huge, -10, 10},
        {"sinh", crmath::sinh, mpfr_sinh, 746, -10, 10},   {"cosh", crmath::cosh, mpfr_cosh, 746, -10, 10},
        {"tanh", crmath::tanh, mpfr_tanh, 23, -5, 5},      {"cbrt", crmath::cbrt, mpfr_cbrt, huge, -10, 10},
        {"exp2", crmath::exp2, mpfr_exp2, 1076, -10, 10},  {"log2", crmath::log2, mpfr_log2, huge, 0, 10},
        {"log10", crmath::log10, mpfr_log10, huge, 0, 10},
    };
    const std::vector<double> special = edges();
    const std::vector<double> poles = nearPoles();
    long failures = 0;
    for (const Function& f : functions) {
        std::mt19937_64 random(12345);
        std::uniform_real_distribution<double> uniform(f.low, f.high);
        Tally tally{f.name};
        auto check = [&](double x) { tally.check(f.mine(x), reference(f.theirs, x), x, 0, false); };
        for (long i = 0; i < count; i++) {
            if (i % 2 == 0) {
                double x = 0;
                do {
                    x = fromBits(random());
                } while (!(std::fabs(x) <= f.widest));
                check(x);
            } else {
                check(uniform(random));
            }
        }
        for (const double x : special) {
            check(x);
        }
        if (f.theirs == mpfr_tan || f.theirs == mpfr_cos || f.theirs == mpfr_sin) {
            for (const double x : poles) {
                check(x);
            }
        }
        failures += tally.report();
    }
    // pow: random bit patterns for x (of either sign) and y, y kept where
    // |y log2 x| is below 1,100 (beyond, the result is 0 or infinite in
    // advance), every eighth y whole; then x uniform in [0, 10], y in [-5, 5].
    std::mt19937_64 random(12345);
    std::uniform_real_distribution<double> base(0, 10);
    std::uniform_real_distribution<double> power(-5, 5);
    Tally tally{"pow"};
    auto check = [&](double x, double y) {
        tally.check(crmath::pow(x, y), reference(mpfr_pow, x, y), x, y, true);
    };
    for (long i = 0; i < count; i++) {
        if (i % 2 == 0) {
            double x = 0;
            do {
                x = fromBits(random());
            } while (!std::isfinite(x) || x == 0);
            const double most = 1100 / std::fabs(std::log2(std::fabs(x)));
            double y = 0;
            do {
                y = fromBits(random());
            } while (!(std::fabs(y) <= most));
            check(x, i % 8 == 0 ? std::nearbyint(y) : y);
        } else {
            check(base(random), power(random));
        }
    }
    for (const auto& [x, y] : powEdges()) {
        check(x, y);
    }
    failures += tally.report();
    // Every result above proven: none left to the nearest double to an
    // approximation that did not decide the rounding.
    if (crmath::undecided() != 0) {
        std::printf("%lu results not proven at 1,024 bits\n", crmath::undecided());
        failures++;
    }
    return failures == 0 ? 0 : 1;
}
