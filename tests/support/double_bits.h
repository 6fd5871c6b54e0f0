// A double's 64 bits and back, for tests that compare results bit for bit
// (a negative zero and each nan's payload included).
#ifndef ROOTS_TESTS_SUPPORT_DOUBLE_BITS_H
#define ROOTS_TESTS_SUPPORT_DOUBLE_BITS_H

#include <cstdint>
#include <cstring>

inline std::uint64_t bits(double x)
{
    std::uint64_t b = 0;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

inline double fromBits(std::uint64_t b)
{
    double x = 0;
    std::memcpy(&x, &b, sizeof x);
    return x;
}

#endif
