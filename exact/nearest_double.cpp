#include "nearest_double.h"

#include <algorithm>
#include <limits>

namespace roots_big {

namespace {

// Every number halfway between two doubles, and every double, has at most
// 767 significant digits. Digits beyond the first 780 are therefore
// replaced by one digit 1 where any of them is not zero: the value stays
// strictly between the same halfway points, and rounds the same.
constexpr long kKeptDigits = 780;

// Bounds on the count of decimal digits of a number of `bits` bits, from
// log10(2) = 0.30102999566...: at least atLeast, at most atMost.
long atLeastDigits(int bits)
{
    return static_cast<long>(bits - 1) * 30102 / 100000 + 1;
}

long atMostDigits(int bits)
{
    return static_cast<long>(bits) * 30103 / 100000 + 1;
}

// Cuts m to its first kKeptDigits digits or so, as above.
void cut(Big& m, long& exponent)
{
    const long excess = atLeastDigits(m.bitLength()) - kKeptDigits;
    if (excess <= 0) {
        return;
    }
    Big rest;
    m = Big::divide(m, Big::powerOfTen(static_cast<int>(excess)), &rest);
    exponent += excess;
    if (!rest.isZero()) {
        m = Big::add(m.multiplySmall(10), Big::fromU64(1));
        exponent--;
    }
}

// m * 10^exponent for exponent < 0: a quotient of at least 55 bits, and
// below it one bit more that is set where the division left a remainder.
double nearestQuotient(const Big& m, long exponent, bool minus)
{
    const Big power = Big::powerOfTen(static_cast<int>(-exponent));
    const int shift = std::max(0, 56 + power.bitLength() - m.bitLength());
    Big rest;
    const Big q = Big::divide(m.shiftLeft(shift), power, &rest);
    return roundToDouble(Big::add(q.shiftLeft(1), Big::fromU64(rest.isZero() ? 0 : 1)), -shift - 1, minus);
}

}  // namespace

double nearestDouble(const Big& digits, long exponent, bool minus)
{
    const double sign = minus ? -1.0 : 1.0;
    if (digits.isZero()) {
        return sign * 0.0;
    }
    Big m = digits;
    cut(m, exponent);
    // 10^309 is beyond the largest double and the halfway point above it;
    // 10^-324 below half the smallest subnormal. Outside those the powers
    // of ten would not fit in a Big.
    if (atLeastDigits(m.bitLength()) - 1 + exponent >= 309) {
        return sign * std::numeric_limits<double>::infinity();
    }
    if (atMostDigits(m.bitLength()) + exponent <= -324) {
        return sign * 0.0;
    }
    if (exponent >= 0) {
        return roundToDouble(Big::multiply(m, Big::powerOfTen(static_cast<int>(exponent))), 0, minus);
    }
    return nearestQuotient(m, exponent, minus);
}

double nearestDouble(std::string_view digits, long exponent, bool minus)
{
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
    if (static_cast<long>(digits.size()) <= kKeptDigits) {
        return nearestDouble(Big::fromDigits(digits), exponent, minus);
    }
    // Cut here already: a Big holds only some 1,200 digits.
    const bool rest = digits.find_first_not_of('0', kKeptDigits) != std::string_view::npos;
    exponent += static_cast<long>(digits.size()) - kKeptDigits;
    const Big kept = Big::fromDigits(digits.substr(0, kKeptDigits));
    return rest ? nearestDouble(Big::add(kept.multiplySmall(10), Big::fromU64(1)), exponent - 1, minus)
                : nearestDouble(kept, exponent, minus);
}

}  // namespace roots_big
