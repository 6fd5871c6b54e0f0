// Exact decimals (exact/decimal.h): printed as printf would print the exact
// value, with ties to even; sums, differences, products and halves without
// rounding; the nearest double; binary fractions written out and cut.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "big.h"
#include "decimal.h"

namespace {

Decimal exact(const std::string& text)
{
    Decimal d;
    EXPECT_TRUE(Decimal::parse(text, d)) << text;
    return d;
}

TEST(DecimalTest, DecimalsAreExactAndRoundTiesToEven)
{
    struct Case {
        std::string value;
        const char* scientific;  // "%.3e"
        const char* fixed;       // "%.3f"
    };
    const Case cases[] = {
        // Exact ties go to the even last digit, 7 up, 8 down, 9 up across
        // the power of ten.
        {"0.0046875", "4.688e-03", "0.005"},
        {"0.0046885", "4.688e-03", "0.005"},
        {"9.9995", "1.000e+01", "10.000"},
        {"0.00078125", "7.812e-04", "0.001"},
        // Beyond the tie, up; below it, down.
        {"0.000781250000000000000001", "7.813e-04", "0.001"},
        {"0.000781249999999999999999", "7.812e-04", "0.001"},
        {"-2.0005", "-2.000e+00", "-2.000"},
        {"-0.0004", "-4.000e-04", "-0.000"},
        {"-0.000000000000000", "-0.000e+00", "-0.000"},
        {"0", "0.000e+00", "0.000"},
        {"1" + std::string(300, '0') + ".000000000000000", "1.000e+300", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const Decimal d = exact(c.value);
        EXPECT_EQ(c.scientific, d.scientific(3));
        if (c.fixed != nullptr) {
            EXPECT_EQ(c.fixed, d.fixed(3));
        }
    }
    // Sums, differences and halves without rounding.
    EXPECT_EQ(exact("0.3"), exact("0.1") + exact("0.2"));
    EXPECT_EQ(exact("-0.000000000000001"), exact("1.414213562373095") - exact("1.414213562373096"));
    EXPECT_EQ(exact("0.0000000000000005"), exact("0.000000000000001").half());
    EXPECT_EQ(exact("1.5241578753238836527968299765279684"),
              exact("1.23456789012345678") * exact("1.23456789012345678"));
    EXPECT_LT(exact("-2"), exact("-1.999999999999999"));
    EXPECT_EQ("-1.414213562373095", exact("-1.414213562373095").fixed(15));
    for (const char* bad : {"", "-", "1.", ".5", "1e5", "1.5x", "--1", " 1"}) {
        Decimal d;
        EXPECT_FALSE(Decimal::parse(bad, d)) << bad;
    }
}

// As many digits as parse takes, and one more; the product of two of the
// longest, and their sum across the widest difference of scales, still
// exact.
TEST(DecimalTest, TheLongestDecimalsStillMultiplyAndAddExactly)
{
    const std::string nines(Decimal::kMostDigits, '9');
    Decimal d;
    EXPECT_FALSE(Decimal::parse(nines + "9", d));
    EXPECT_FALSE(Decimal::parse("0." + nines, d));
    const Decimal whole = exact(nines);
    const Decimal fraction = exact("0." + nines.substr(1));
    // (10^n - 1)^2 = 10^2n - 2 * 10^n + 1.
    const std::string square =
        std::string(Decimal::kMostDigits - 1, '9') + "8" + std::string(Decimal::kMostDigits - 1, '0') + "1";
    EXPECT_EQ(square, (whole * whole).fixed(0));
    EXPECT_EQ(nines + "." + nines.substr(1), (whole + fraction).fixed(Decimal::kMostDigits - 1));
    EXPECT_EQ(whole, whole + fraction - fraction);
}

// strtod is correctly rounded in glibc and musl, where this test runs: the
// conversion must agree with it.
TEST(DecimalTest, DecimalsBecomeTheNearestDouble)
{
    char largest[400];
    std::snprintf(largest, sizeof largest, "%.15f", DBL_MAX);
    // Half a unit in the last place of the largest double, 2^970: from the
    // largest double plus that, the nearest is an infinity.
    char halfUlp[400];
    std::snprintf(halfUlp, sizeof halfUlp, "%.15f", std::ldexp(1.0, 970));
    const Decimal tiny = exact("0.000000000000001");
    const Decimal halfway = exact(largest) + exact(halfUlp);
    std::vector<std::string> texts = {"0", "1", "-1", "0.1", "1.414213562373095", "0.000000000000001",
                                      "-0.000000000000001", largest,
                                      // 2^53 + 1 lies halfway between two doubles: to the even one, 2^53;
                                      // 2^53 + 3 to 2^53 + 4.
                                      "9007199254740993.000000000000000", "9007199254740995.000000000000000",
                                      "0.000000000000000000000000000000000000000000000000001",
                                      // Beyond the largest double, by less than half a unit and by that half.
                                      (exact(largest) + tiny).fixed(15), (halfway - tiny).fixed(15),
                                      halfway.fixed(15), (-halfway).fixed(15)};
    std::mt19937 random(20261216);
    for (int i = 0; i < 2000; i++) {
        std::string text = std::to_string(random() % 1000);
        const int zeros = static_cast<int>(random() % 300);
        text += std::string(static_cast<size_t>(random() % 2 ? zeros : 0), '0') + ".";
        for (int d = 0; d < 15; d++) {
            text += static_cast<char>('0' + random() % 10);
        }
        texts.push_back(random() % 2 ? "-" + text : text);
    }
    for (const std::string& text : texts) {
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), exact(text).toDouble()) << text;
    }
    EXPECT_EQ(9007199254740992.0, exact("9007199254740993").toDouble());
    EXPECT_EQ(9007199254740996.0, exact("9007199254740995").toDouble());
    EXPECT_TRUE(std::signbit(exact("-0.000000000000000").toDouble()));
    // The largest double up to the halfway point to 2^1024, excluded, and an
    // infinity of the sign from it, as IEEE 754 rounds.
    EXPECT_EQ(DBL_MAX, (exact(largest) + tiny).toDouble());
    EXPECT_EQ(DBL_MAX, (halfway - tiny).toDouble());
    EXPECT_EQ(std::numeric_limits<double>::infinity(), halfway.toDouble());
    EXPECT_EQ(-std::numeric_limits<double>::infinity(), (-halfway).toDouble());
}

// m * 2^-bits written out exactly, then cut towards zero (the digits of a
// proven root), where fixed would round.
TEST(DecimalTest, BinaryFractionsAreWrittenOutAndCut)
{
    struct Case {
        std::uint64_t m;
        int bits;
        bool negative;
        int decimals;
        const char* all;      // every decimal
        const char* cut;      // cut to `decimals`
        const char* rounded;  // fixed(decimals)
    };
    const Case cases[] = {
        {3, 2, false, 1, "0.75", "0.7", "0.8"},
        {3, 2, true, 1, "-0.75", "-0.7", "-0.8"},
        {7, 0, false, 2, "7", "7.00", "7.00"},
        {1, 10, false, 3, "0.0009765625", "0.000", "0.001"},
        {1, 10, true, 3, "-0.0009765625", "-0.000", "-0.001"},
        {0x1fffffffffffff, 52, false, 15, "1.9999999999999997779553950749686919152736663818359375",
         "1.999999999999999", "2.000000000000000"},
        {0, 320, false, 4, "0", "0.0000", "0.0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.all);
        const Decimal d = Decimal::ofBinary(roots_big::Big::fromU64(c.m), c.bits, c.negative);
        EXPECT_EQ(exact(c.all), d);
        EXPECT_EQ(c.cut, d.truncated(c.decimals).fixed(c.decimals));
        EXPECT_EQ(c.rounded, d.fixed(c.decimals));
    }
    // 2^-320: 320 decimals, the last 5, and the nearest double.
    const Decimal smallest = Decimal::ofBinary(roots_big::Big::fromU64(1), 320, false);
    EXPECT_EQ(std::ldexp(1.0, -320), smallest.toDouble());
    EXPECT_EQ('5', smallest.fixed(320).back());
    // 4.7e-97: cut to 96 decimals, 0; to 97, its first digit.
    EXPECT_TRUE(smallest.truncated(96).isZero());
    EXPECT_EQ(exact("0." + std::string(96, '0') + "4"), smallest.truncated(97));
}

}  // namespace
