// A decimal number to the nearest double: the one reading of the project,
// for the expression language's number literals, the values that the
// convergence tool reads from a report, and the exact decimals of
// decimal.h, so that a number means the same double wherever it is typed or
// printed. Correctly rounded as strtod is in glibc and musl, and as
// JavaScript's Number() is in the page: an exact tie to the even double,
// IEEE 754's subnormals, and an infinity of the sign where the value rounded
// with an unbounded exponent reaches 2^1024.
#ifndef ROOTS_EXACT_NEAREST_DOUBLE_H
#define ROOTS_EXACT_NEAREST_DOUBLE_H

#include <string_view>

#include "big.h"

namespace roots_big {

// digits * 10^exponent, negated where `minus`. A zero keeps its sign.
double nearestDouble(const Big& digits, long exponent, bool minus);

// The same for digits written out ('0' to '9' only, leading zeros allowed,
// as many as there are; "" is 0).
double nearestDouble(std::string_view digits, long exponent, bool minus);

}  // namespace roots_big

#endif
