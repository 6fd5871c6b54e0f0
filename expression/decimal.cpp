#include "decimal.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "big.h"
#include "expression.h"

namespace expression {

using roots_big::Big;

// digits * 10^exponent (digits without leading zeros) as the nearest double;
// false where it overflows to infinity. Exact: a decimal with more than 780
// significant digits is cut there, with a sticky bit for what was cut, which
// cannot change the rounding, since every number halfway between two doubles
// has at most 767 significant digits.
bool decimalToDouble(std::string_view digits, long exponent, double& out)
{
    while (!digits.empty() && digits.front() == '0') {
        digits.remove_prefix(1);
    }
    if (digits.empty()) {
        out = 0;
        return true;
    }
    bool sticky = false;
    const std::size_t kept = 780;
    if (digits.size() > kept) {
        sticky = digits.find_first_not_of('0', kept) != std::string_view::npos;
        exponent += static_cast<long>(digits.size() - kept);
        digits = digits.substr(0, kept);
    }
    const long magnitude = static_cast<long>(digits.size()) + exponent;  // value < 10^magnitude
    if (magnitude > 310) {
        return false;  // at least 10^309
    }
    if (magnitude < -324) {
        out = 0;  // below 10^-324, under half the smallest subnormal
        return true;
    }
    Big d;
    for (const char c : digits) {
        d = Big::add(d.multiplySmall(10), Big::fromU64(static_cast<std::uint64_t>(c - '0')));
    }
    // Twice the cut value, plus one for what was cut: strictly between the
    // same halfway points as the whole value.
    d = Big::add(d.shiftLeft(1), Big::fromU64(sticky ? 1 : 0));
    if (exponent >= 0) {
        for (long i = 0; i < exponent; i++) {
            d = d.multiplySmall(10);
        }
        out = roots_big::roundToDouble(d, -1, false);
    } else {
        Big power = Big::fromU64(1);
        for (long i = 0; i < -exponent; i++) {
            power = power.multiplySmall(10);
        }
        // A quotient of at least 56 bits, and whether it is exact.
        int shift = 56 + power.bitLength() - d.bitLength();
        if (shift < 0) {
            shift = 0;
        }
        Big rest;
        const Big q = Big::divide(d.shiftLeft(shift), power, &rest);
        out = roots_big::roundToDouble(Big::add(q.shiftLeft(1), Big::fromU64(rest.isZero() ? 0 : 1)),
                                       -shift - 2, false);
    }
    return out <= 1.7976931348623157e308;
}

bool parseNumber(std::string_view text, double& out, std::string& error)
{
    if (text.size() > kMaxNumberCharacters) {
        error = "is longer than " + std::to_string(kMaxNumberCharacters) +
                " characters, more than any number needs";
        return false;
    }
    const auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    while (!text.empty() && space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && space(text.back())) {
        text.remove_suffix(1);
    }
    if (text.empty()) {
        error = "is empty";
        return false;
    }
    bool negative = false;
    const std::string_view minusSign = "\xe2\x88\x92";  // U+2212, as people paste it
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    } else if (text.substr(0, minusSign.size()) == minusSign) {
        negative = true;
        text.remove_prefix(minusSign.size());
    }
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::string digits;
    long exponent = 0;
    std::size_t i = 0;
    for (; i < text.size() && isDigit(text[i]); i++) {
        digits += text[i];
    }
    if (i < text.size() && text[i] == '.') {
        for (i++; i < text.size() && isDigit(text[i]); i++) {
            digits += text[i];
            exponent--;
        }
    }
    bool shaped = !digits.empty();
    if (shaped && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        i++;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            negativeExponent = text[i] == '-';
            i++;
        }
        const std::size_t from = i;
        long written = 0;
        for (; i < text.size() && isDigit(text[i]); i++) {
            // Beyond a million the value is 0 or infinite whatever the digits.
            written = std::min(written * 10 + (text[i] - '0'), 1000000L);
        }
        shaped = i > from;
        exponent += negativeExponent ? -written : written;
    }
    if (!shaped || i != text.size()) {
        error = "is not a number; type one such as -5, 0.5 or 1e-3";
        return false;
    }
    if (!decimalToDouble(digits, exponent, out)) {
        error = "is too large: it overflows to infinity (the largest number is about 1.7976931348623157e308)";
        return false;
    }
    if (negative) {
        out = -out;
    }
    return true;
}

}  // namespace expression
