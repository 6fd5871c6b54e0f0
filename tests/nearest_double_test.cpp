// The one reading of a decimal number to the nearest double
// (exact/nearest_double.h): the halfway points between neighbouring doubles,
// written out exactly here from the doubles themselves, go to the even one,
// and the least step above or below one decides it; so too where the digits
// run far past those that can matter; with subnormals, at the largest double
// and beyond the range. strtod is asked as well where the C library rounds
// correctly (glibc, musl): mingw-w64's reads a subnormal halfway point of
// 750 digits as the least normal double.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "big.h"
#include "nearest_double.h"
#include "support/double_bits.h"

namespace {

using roots_big::Big;
using roots_big::nearestDouble;

// Decimal digits times a small factor, by hand: the test's own arithmetic.
std::string times(const std::string& digits, int factor)
{
    std::string product(digits.size() + 1, '0');
    int carry = 0;
    for (std::size_t i = digits.size(); i-- > 0;) {
        const int v = (digits[i] - '0') * factor + carry;
        product[i + 1] = static_cast<char>('0' + v % 10);
        carry = v / 10;
    }
    product[0] = static_cast<char>('0' + carry);
    return product.substr(product[0] == '0' ? 1 : 0);
}

// One less, for digits of a number above 0.
std::string lessOne(std::string digits)
{
    std::size_t i = digits.size() - 1;
    for (; digits[i] == '0'; i--) {
        digits[i] = '9';
    }
    digits[i]--;
    return digits;
}

// A decimal as digits * 10^exponent.
struct Written {
    std::string digits;
    long exponent;
};

// The point halfway between x >= 0 and the double above it, exactly: an odd
// multiple of half the spacing of the doubles at x, which is 2^k.
Written halfwayAbove(double x)
{
    const int k = std::max(std::ilogb(x), DBL_MIN_EXP - 1) - (DBL_MANT_DIG - 1) - 1;
    const auto odd = 2 * static_cast<std::uint64_t>(std::ldexp(x, -k - 1)) + 1;
    Written w{std::to_string(odd), 0};
    for (int i = 0; i < std::abs(k); i++) {
        w.digits = times(w.digits, k < 0 ? 5 : 2);
    }
    w.exponent = k < 0 ? k : 0;
    return w;
}

// A decimal and the double nearest to it.
struct Reading {
    Written text;
    double nearest;
};

// The reading to the bit, and that of the decimal's negation.
void expectRead(const Reading& c)
{
    EXPECT_EQ(bits(c.nearest), bits(nearestDouble(c.text.digits, c.text.exponent, false)))
        << c.text.digits << "e" << c.text.exponent;
    EXPECT_EQ(bits(-c.nearest), bits(nearestDouble(c.text.digits, c.text.exponent, true)));
}

#ifdef _WIN32
constexpr bool strtodRoundsCorrectly = false;
#else
constexpr bool strtodRoundsCorrectly = true;
#endif

double viaStrtod(const Written& w)
{
    return std::strtod((w.digits + "e" + std::to_string(w.exponent)).c_str(), nullptr);
}

std::vector<double> doublesToSplit()
{
    std::vector<double> xs = {0.0,
                              1.0,
                              0.1,
                              1e22,
                              1e23,
                              9007199254740992.0,
                              std::ldexp(1.0, -1074),
                              std::ldexp(1.0, -1073),
                              DBL_MIN - std::ldexp(1.0, -1074),
                              DBL_MIN,
                              2 * DBL_MIN,
                              std::nextafter(DBL_MAX, 0.0),
                              DBL_MAX};
    std::mt19937_64 random(1729);
    for (int i = 0; i < 300; i++) {
        const double x = std::fabs(fromBits(random()));
        if (std::isfinite(x)) {
            xs.push_back(x);
        }
    }
    return xs;
}

TEST(NearestDoubleTest, HalfwayPointsGoToTheEvenDoubleAndTheLeastStepDecides)
{
    for (const double below : doublesToSplit()) {
        const double above = std::nextafter(below, std::numeric_limits<double>::infinity());
        const double even = (bits(below) & 1) == 0 ? below : above;
        const Written half = halfwayAbove(below);
        SCOPED_TRACE(half.digits + "e" + std::to_string(half.exponent));
        const Reading cases[] = {
            {half, even},
            {{half.digits + "000001", half.exponent - 6}, above},
            {{lessOne(half.digits) + "999999", half.exponent - 6}, below},
            // Digits far past the 780th still decide, and zeros there do not.
            {{half.digits + std::string(900, '0') + "1", half.exponent - 901}, above},
            {{half.digits + std::string(901, '0'), half.exponent - 901}, even},
            {{"000" + half.digits, half.exponent}, even},
        };
        for (const Reading& c : cases) {
            expectRead(c);
            if constexpr (strtodRoundsCorrectly) {
                EXPECT_EQ(bits(c.nearest), bits(viaStrtod(c.text)))
                    << c.text.digits << "e" << c.text.exponent;
            }
        }
    }
}

// The same through a Big of more than 780 digits, which the reading cuts
// itself: the point halfway above 1, followed by 945 zeros, then by a 1.
TEST(NearestDoubleTest, ALongBigIsCutWithoutChangingTheRounding)
{
    const Written half = halfwayAbove(1.0);
    const std::string zeros(945, '0');
    const long exponent = half.exponent - 946;
    EXPECT_EQ(1.0, nearestDouble(Big::fromDigits(half.digits + zeros + "0"), exponent, false));
    EXPECT_EQ(std::nextafter(1.0, 2.0),
              nearestDouble(Big::fromDigits(half.digits + zeros + "1"), exponent, false));
}

TEST(NearestDoubleTest, TheEndsOfTheRange)
{
    const double inf = std::numeric_limits<double>::infinity();
    const Reading cases[] = {
        {{"", 0}, 0.0},
        {{"0000", 5}, 0.0},
        {{"1", 308}, 1e308},
        {{"1", 309}, inf},
        {{"1", 1000000}, inf},
        {{"1", LONG_MAX / 2}, inf},
        {{"1" + std::string(2000, '0'), -2000}, 1.0},
        {{"1", -1000000}, 0.0},
        {{"1", LONG_MIN / 2}, 0.0},
        {{"1", -324}, 0.0},
        {{"3", -324}, std::ldexp(1.0, -1074)},
        {{"17976931348623157", 292}, DBL_MAX},
        {{"17976931348623159", 292}, inf},
        {{"22250738585072011", -324}, std::ldexp(1.0, -1022) - std::ldexp(1.0, -1074)},
    };
    for (const Reading& c : cases) {
        SCOPED_TRACE(c.text.digits.substr(0, 20) + "e" + std::to_string(c.text.exponent));
        expectRead(c);
    }
}

}  // namespace
