// Unsigned integers of up to 4,096 bits, on the stack: the project's one
// exact arithmetic, under the fixed point of the elementary functions
// (expression/fixed.cpp, for crmath.cpp and enclosure.cpp), the reading of
// decimal numbers to the nearest double (nearest_double.h) and the exact
// decimals of decimal.h. Only what those need: sums, differences, products,
// shifts, and quotients, square roots and cube roots rounded down, all exact,
// and the number's decimal digits both ways. 32-bit limbs, so that the same
// code is as quick on the 32-bit targets and in WebAssembly as it is on
// 64-bit ones.
//
// The sizes that the callers reach are bounded (the working precision has a
// ceiling, and a decimal number's digits are cut as described where it is
// read); a size beyond the capacity is a fault of the caller and aborts.
#ifndef ROOTS_EXACT_BIG_H
#define ROOTS_EXACT_BIG_H

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace roots_big {

class Big {
public:
    static constexpr int kCapacity = 128;  // limbs of 32 bits

    Big() = default;
    Big(const Big& other) : size_(other.size_) { copyLimbs(other); }
    Big& operator=(const Big& other)
    {
        if (this != &other) {
            size_ = other.size_;
            copyLimbs(other);
        }
        return *this;
    }
    ~Big() = default;

    static Big fromU64(std::uint64_t value);
    // The number whose 32-bit digits, most significant first, are words[0..count).
    static Big fromWords(const std::uint32_t* words, int count);
    static Big powerOfTwo(int exponent);
    static Big powerOfTen(int exponent);
    // The number that decimal digits ('0' to '9' only) write, leading zeros
    // allowed; "" is 0.
    static Big fromDigits(std::string_view digits);
    // Its decimal digits, without leading zeros; "0" for 0.
    std::string digits() const;

    // Its 32-bit digits: size() of them, limb(0) the least significant.
    int size() const { return size_; }
    std::uint32_t limb(int index) const { return limbs_[index]; }

    bool isZero() const { return size_ == 0; }
    int bitLength() const;
    bool bit(int index) const;
    // Whether any bit below `index` is set.
    bool anyBitBelow(int index) const;
    // The low 64 bits.
    std::uint64_t low64() const;
    // The number modulo 2^bits.
    Big lowBits(int bits) const;

    static int compare(const Big& a, const Big& b);
    static Big add(const Big& a, const Big& b);
    // a - b for a >= b.
    static Big subtract(const Big& a, const Big& b);
    static Big multiply(const Big& a, const Big& b);
    Big multiplySmall(std::uint32_t factor) const;
    // Rounded down; the remainder through `remainder` where given.
    Big divideSmall(std::uint32_t divisor, std::uint32_t* remainder = nullptr) const;
    Big shiftLeft(int bits) const;
    // Rounded down.
    Big shiftRight(int bits) const;
    // a / b rounded down, b not zero; the remainder through `remainder`.
    static Big divide(const Big& a, const Big& b, Big* remainder = nullptr);
    // floor(sqrt(a)).
    static Big squareRoot(const Big& a);
    // floor(cbrt(a)).
    static Big cubeRoot(const Big& a);

private:
    void copyLimbs(const Big& other) { std::memcpy(limbs_, other.limbs_, sizeof(std::uint32_t) * size_); }
    void trim();
    static void require(int size);

    int size_ = 0;
    std::uint32_t limbs_[kCapacity];
};

// mantissa * 2^exponent (negated where `minus`) rounded to the nearest
// double, a tie to the even one, with IEEE 754's subnormals, and infinity
// where the value rounded with an unbounded exponent reaches 2^1024.
double roundToDouble(const Big& mantissa, int exponent, bool minus);

}  // namespace roots_big

#endif
