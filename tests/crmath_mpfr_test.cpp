// Every function of crmath.h against MPFR's correctly rounded result, bit
// for bit: COUNT arguments per function (the first argument; CTest runs a
// sample, CI a million), half of them random bit patterns over the whole
// range where the result is not decided in advance, half uniform over the
// range where a course uses the function; then the edges: signed zeros,
// subnormals, huge arguments of sin, cos and tan, where exp and the
// hyperbolic functions overflow and underflow, asin and acos at and near
// +-1, log near 1, and the infinities and nan; for sin, cos and tan, the
// doubles next to tan's poles at every exponent, the hardest to round for
// the three. And none of all those results left unproven (undecided()).
#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <vector>

#include "crmath.h"
#include "support/double_bits.h"

namespace {

using Mpfr = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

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

}  // namespace

int main(int argc, char** argv)
{
    const long count = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 20000;
    mpfr_set_emin(-1073);
    mpfr_set_emax(1024);
    const double huge = std::numeric_limits<double>::max();
    const Function functions[] = {
        {"exp", crmath::exp, mpfr_exp, 746, -40, 40},    {"log", crmath::log, mpfr_log, huge, 0, 10},
        {"sin", crmath::sin, mpfr_sin, huge, -10, 10},   {"cos", crmath::cos, mpfr_cos, huge, -10, 10},
        {"tan", crmath::tan, mpfr_tan, huge, -10, 10},   {"asin", crmath::asin, mpfr_asin, 1, -1, 1},
        {"acos", crmath::acos, mpfr_acos, 1, -1, 1},     {"atan", crmath::atan, mpfr_atan, huge, -10, 10},
        {"sinh", crmath::sinh, mpfr_sinh, 746, -10, 10}, {"cosh", crmath::cosh, mpfr_cosh, 746, -10, 10},
        {"tanh", crmath::tanh, mpfr_tanh, 23, -5, 5},    {"cbrt", crmath::cbrt, mpfr_cbrt, huge, -10, 10},
    };
    const std::vector<double> special = edges();
    const std::vector<double> poles = nearPoles();
    long failures = 0;
    for (const Function& f : functions) {
        std::mt19937_64 random(12345);
        std::uniform_real_distribution<double> uniform(f.low, f.high);
        long wrong = 0;
        long tried = 0;
        auto check = [&](double x) {
            tried++;
            const double mine = f.mine(x);
            const double theirs = reference(f.theirs, x);
            if (!same(mine, theirs)) {
                if (wrong < 10) {
                    std::printf("%s(%a): %a, MPFR %a\n", f.name, x, mine, theirs);
                }
                wrong++;
            }
        };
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
        std::printf("%-4s %ld arguments, %ld differ from MPFR\n", f.name, tried, wrong);
        failures += wrong;
    }
    // Every result above proven: none left to the nearest double to an
    // approximation that did not decide the rounding.
    if (crmath::undecided() != 0) {
        std::printf("%lu results not proven at 1,024 bits\n", crmath::undecided());
        failures++;
    }
    return failures == 0 ? 0 : 1;
}
