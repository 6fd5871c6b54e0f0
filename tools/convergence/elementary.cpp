#include "elementary.h"

#include <cmath>
#include <limits>

namespace {

// ln 2 in two parts: the first with its low 21 bits zero, so that k times it
// is exact for every |k| below 2^21; the second the rest.
constexpr double ln2High = 6.93147180369123816490e-01;
constexpr double ln2Low = 1.90821492927058770002e-10;

}  // namespace

double naturalLog(double x)
{
    if (std::isnan(x) || x < 0) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (x == 0) {
        return -std::numeric_limits<double>::infinity();
    }
    if (std::isinf(x)) {
        return x;
    }
    // x = m * 2^e with m in [sqrt(1/2), sqrt(2)).
    int e = 0;
    double m = std::frexp(x, &e);
    if (m < 0.7071067811865476) {
        m *= 2;
        e--;
    }
    // ln m = 2 atanh(s) = 2 (s + s^3/3 + s^5/5 + ...), s = (m - 1)/(m + 1),
    // |s| <= 0.172: 13 terms leave less than 1e-20.
    const double s = (m - 1) / (m + 1);
    const double s2 = s * s;
    double sum = 1.0 / 25;
    for (int k = 23; k >= 1; k -= 2) {
        sum = sum * s2 + 1.0 / k;
    }
    return e * ln2High + (2 * s * sum + e * ln2Low);
}

double naturalExp(double x)
{
    if (std::isnan(x)) {
        return x;
    }
    if (x > 709.8) {
        return std::numeric_limits<double>::infinity();
    }
    if (x < -745.2) {
        return 0;
    }
    // x = k ln 2 + r, |r| <= ln 2 / 2, and e^x = 2^k e^r.
    const double k = std::floor(x / (ln2High + ln2Low) + 0.5);
    const double r = (x - k * ln2High) - k * ln2Low;
    // e^r by its Taylor series, 1 + r (1 + r/2 (1 + r/3 (...))): 20 terms
    // leave less than 1e-25 for |r| <= 0.35.
    double sum = 1;
    for (int i = 20; i >= 1; i--) {
        sum = 1 + sum * r / i;
    }
    return std::ldexp(sum, static_cast<int>(k));
}
