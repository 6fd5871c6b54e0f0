// Exact decimal numbers for the convergence analysis: the printed iterates,
// their differences and their errors against the roots, computed without
// rounding, so that every figure printed from them is the same on every
// platform and is the exact value rounded to the digits shown.
//
// Written for the project: a machine with only a compiler, make and CMake
// (all that the build needs) has no big-number library, and the project
// takes none from the network for a program that users build.
#ifndef ROOTS_CONVERGENCE_DECIMAL_H
#define ROOTS_CONVERGENCE_DECIMAL_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A decimal of any size: an integer magnitude and a sign, times 10^-scale.
// Sums, differences, products and halves are exact.
class Decimal {
public:
    Decimal() = default;

    // "[-]digits[.digits]", as printf's %f writes a finite number; false for
    // anything else (no exponent, no spaces, at least one digit each side).
    static bool parse(std::string_view text, Decimal& out);

    bool isZero() const { return magnitude_.empty(); }
    bool negative() const { return negative_ && !isZero(); }

    Decimal abs() const;
    Decimal operator-() const;
    Decimal operator+(const Decimal& other) const;
    Decimal operator-(const Decimal& other) const;
    Decimal operator*(const Decimal& other) const;
    Decimal half() const;

    // -1, 0 or 1 as this is below, equal to or above other.
    int compare(const Decimal& other) const;
    bool operator<(const Decimal& other) const { return compare(other) < 0; }
    bool operator>(const Decimal& other) const { return compare(other) > 0; }
    bool operator<=(const Decimal& other) const { return compare(other) <= 0; }
    bool operator>=(const Decimal& other) const { return compare(other) >= 0; }
    bool operator==(const Decimal& other) const { return compare(other) == 0; }

    // The nearest double, an exact tie to the even one; beyond the largest
    // double, an infinity of the sign. Values below 2^-1022 (never met here:
    // the printed values have 15 decimals) lose bits as subnormals do.
    double toDouble() const;

    // As printf's "%.Ne" and "%.Nf" would print the exact value, an exact tie
    // rounded to the even last digit. A negative value keeps its sign, as
    // printf does, also where it rounds to zero.
    std::string scientific(int decimals) const;
    std::string fixed(int decimals) const;

private:
    using Limbs = std::vector<std::uint32_t>;  // base 10^9, least significant first

    static int compareMagnitudes(const Limbs& a, const Limbs& b);
    // The magnitude times 10^decimals.
    Limbs raised(int decimals) const;
    // The magnitude's decimal digits, "0" for zero.
    std::string digits() const;
    // Rounds digits (a magnitude times 10^-scale) to keep `decimals` after
    // the point; returns the kept digits. Ties to even.
    static std::string rounded(const std::string& digits, size_t keep);

    bool negative_ = false;
    int scale_ = 0;
    Limbs magnitude_;  // no leading zero limbs; empty for zero
};

#endif
