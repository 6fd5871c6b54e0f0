/*
 * Turns doubles and Decimals into the text that tables, summaries and messages show. snprintf
 * formats the doubles and Decimal formats its own values; the rest is trimming zeros, dropping the
 * sign of a zero and choosing other words for missing, infinite or nan values. No state is kept
 * between calls.
 */
#include "number_text.h"

#include <cmath>
#include <cstdio>

#include "analysis.h"

Decimal decimalOf(const char* text)
{
    Decimal d;
    Decimal::parse(text, d);
    return d;
}

std::string fixedText(double value, int decimals)
{
    // The largest double has 309 digits before the point, so with a sign, the point and the final
    // null up to 88 decimals fit.
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string shown = text;
    // -0.0004 to three decimals prints as -0.000, which holds only these characters, so its sign
    // goes.
    if (shown.find_first_not_of("-0.") == std::string::npos && shown[0] == '-') {
        shown.erase(0, 1);
    }
    return shown;
}

std::string plainText(double value)
{
    std::string text = fixedText(value, 3);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') {
        text.pop_back();
    }
    return text;
}

std::string scientificText(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.3e", value);
    return text;
}

std::string nonFiniteText(double value)
{
    if (std::isnan(value)) {
        return std::signbit(value) ? "-nan" : "nan";
    }
    return value < 0 ? "-inf" : "inf";
}

std::string valueText(double value)
{
    return std::isfinite(value) ? scientificText(value) : nonFiniteText(value);
}

std::string xText(double x, const Decimal& exact)
{
    return std::isfinite(x) ? exact.fixed(15) : nonFiniteText(x);
}

std::string optionalFixed(const std::optional<double>& value, int decimals)
{
    return value ? fixedText(*value, decimals) : "-";
}

std::string optionalExp(const std::optional<Decimal>& value)
{
    return value ? value->scientific(3) : "-";
}

std::string errorText(const Decimal& error)
{
    return error < exactPrintedResolution() ? "< 5e-16" : error.scientific(3);
}

std::string aboutText(const Decimal& value)
{
    const bool large = value.abs() >= decimalOf("1000000");
    std::string text = large ? value.scientific(11) : value.fixed(12);
    const size_t e = large ? text.find('e') : text.size();
    // The search starts before the exponent, whose own zeros must stay: 1.50000000000e+10 becomes
    // 1.5e+10.
    size_t last = text.find_last_not_of('0', e - 1);
    if (text[last] == '.') {
        last--;
    }
    text.erase(last + 1, e - last - 1);
    return text == "-0" ? "0" : text;
}
