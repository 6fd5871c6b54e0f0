/*
 * Reads typed text as a double in two steps. parseNumber checks the shape and gathers the digits
 * from both sides of the point into one string with a power of ten, then decimalToDouble has that
 * pair rounded. The sign is kept apart and applied to the finished magnitude.
 */
#include "decimal_literal.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "expression.h"
#include "nearest_double.h"

namespace expression {

// digits * 10^exponent as the nearest double (nearest_double.h); false
// where it overflows to infinity.
bool decimalToDouble(std::string_view digits, long exponent, double& out)
{
    out = roots_big::nearestDouble(digits, exponent, false);
    return !std::isinf(out);
}

// A refusal for length or shape leaves out untouched, but an overflow has already stored infinity
// in it; error is written only on failure.
bool parseNumber(std::string_view text, double& out, std::string& error)
{
    // Measured before trimming, so surrounding white space counts towards the limit.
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
    // Three bytes in UTF-8, so it is matched and removed as a string, not as one char.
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
    // One digit on either side of the point is enough: "5." and ".5" pass, "." does not.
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
        // Added to the count from the fraction: 1.25e3 has digits 125 and exponent -2 + 3 = 1, so
        // 1250.
        exponent += negativeExponent ? -written : written;
    }
    // Leftover characters, as in "1.2.3", stop i before the end.
    if (!shaped || i != text.size()) {
        error = "is not a number; type one such as -5, 0.5 or 1e-3";
        return false;
    }
    if (!decimalToDouble(digits, exponent, out)) {
        error = "is too large: it overflows to infinity (the largest number is about 1.7976931348623157e308)";
        return false;
    }
    // Negating last makes "-0" a negative zero.
    if (negative) {
        out = -out;
    }
    return true;
}

}  // namespace expression
