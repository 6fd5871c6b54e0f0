// Exact decimal numbers for the convergence analysis: the printed iterates,
// their differences and their errors against the roots, computed without
// rounding, so that every figure printed from them is the same on every
// platform and is the exact value rounded to the digits shown; and the
// digits of the roots that the enclosures prove.
//
// The arithmetic is big.h's: a Decimal only keeps the sign and the place of
// the point, and its magnitude packed between operations, so that the many
// values of a long report take the memory their digits need.
#ifndef ROOTS_EXACT_DECIMAL_H
#define ROOTS_EXACT_DECIMAL_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "big.h"

// A decimal: an integer magnitude and a sign, times 10^-scale. Sums,
// differences, products and halves are exact. A Big holds some 1,200
// digits, and parse takes at most kMostDigits, so that the sum or the
// product of any two parsed values fits; a result beyond a Big is a fault
// of the caller and aborts, as in big.h.
class Decimal {
public:
    static constexpr std::size_t kMostDigits = 600;

    Decimal() = default;

    // "[-]digits[.digits]", as printf's %f writes a finite number; false for
    // anything else (no exponent, no spaces, at least one digit each side)
    // and for more than kMostDigits digits.
    static bool parse(std::string_view text, Decimal& out);
    // m * 2^-bits exactly, negated where `negative`.
    static Decimal ofBinary(const roots_big::Big& m, int bits, bool negative);

    bool isZero() const { return words_.empty(); }
    bool negative() const { return negative_ && !isZero(); }

    Decimal abs() const;
    Decimal operator-() const;
    Decimal operator+(const Decimal& other) const;
    Decimal operator-(const Decimal& other) const;
    Decimal operator*(const Decimal& other) const;
    Decimal half() const;
    // Cut towards zero to `decimals` after the point; the sign stays, also
    // where the cut leaves zero.
    Decimal truncated(int decimals) const;

    // -1, 0 or 1 as this is below, equal to or above other.
    int compare(const Decimal& other) const;
    bool operator<(const Decimal& other) const { return compare(other) < 0; }
    bool operator>(const Decimal& other) const { return compare(other) > 0; }
    bool operator<=(const Decimal& other) const { return compare(other) <= 0; }
    bool operator>=(const Decimal& other) const { return compare(other) >= 0; }
    bool operator==(const Decimal& other) const { return compare(other) == 0; }

    // The nearest double, as nearest_double.h reads every decimal; a
    // negative zero for a zero with a minus sign.
    double toDouble() const;

    // As printf's "%.Ne" and "%.Nf" would print the exact value, an exact tie
    // rounded to the even last digit. A negative value keeps its sign, as
    // printf does, also where it rounds to zero.
    std::string scientific(int decimals) const;
    std::string fixed(int decimals) const;

private:
    using Big = roots_big::Big;

    Decimal(const Big& magnitude, int scale, bool negative);
    Big magnitude() const;
    // The magnitude times 10^decimals.
    Big raised(int decimals) const;
    // Rounds digits (a magnitude times 10^-scale) to keep `decimals` after
    // the point; returns the kept digits. Ties to even.
    static std::string rounded(const std::string& digits, std::size_t keep);

    bool negative_ = false;
    int scale_ = 0;
    // The magnitude's 32-bit digits, the most significant first; none for 0.
    std::vector<std::uint32_t> words_;
};

#endif
