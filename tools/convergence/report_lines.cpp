/*
 * Tells a report's lines apart by scanning their characters, and reads the numbers in them.
 * LineParser moves one position, i_, through the line: literal, digits and number each consume a
 * part, and the first to fail leaves its reason in failed_. Prefix means that the line ran out
 * while it still matched, which lets the reader tell a report cut off in mid-line from a wrong
 * line. The parser only refers to the line, which must outlive it.
 */
#include "report_lines.h"

#include <climits>
#include <cmath>
#include <limits>
#include <string_view>

// Scanned by hand because std::regex would bring most of libc++'s locale
// code into the page's module.
bool isBanner(const std::string& line)
{
    if (line.rfind("--", 0) != 0 || line.size() > 100) {
        return false;
    }
    size_t i = line.find_first_not_of('-');
    if (i == std::string::npos || line[i] != ' ') {
        return false;
    }
    const size_t name = i + 1;
    // Words in capitals, one space apart ("FALSE POSITION").
    for (i = name; i < line.size() && ((line[i] >= 'A' && line[i] <= 'Z') ||
                                       (line[i] == ' ' && i > name && i + 1 < line.size() &&
                                        line[i + 1] >= 'A' && line[i + 1] <= 'Z'));
         i++) {
    }
    // In "-- FALSE POSITION --" the loop passes the space between the words, as a capital follows
    // it, and stops at the one before the closing hyphens. At least one hyphen must follow, and
    // nothing else.
    return i > name && i + 1 < line.size() && line[i] == ' ' &&
           line.find_first_not_of('-', i + 1) == std::string::npos;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string shownLine(const std::string& line)
{
    std::string text;
    // The limit counts bytes, and each byte outside printable ASCII becomes a question mark, so a
    // UTF-8 character cut in two does no harm.
    for (char c : line.substr(0, 80)) {
        if (c == '\t') {
            text += "\\t";
        } else if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) {
            text += '?';
        } else {
            text += c;
        }
    }
    return "\"" + text + (line.size() > 80 ? "...\"" : "\"");
}

Shape LineParser::parse(Iterate& it)
{
    unsigned long long step = 0;
    Decimal unused;
    // Each part stops at the first that does not match; failed_ keeps how.
    if (digits(10, step) == Shape::Whole && literal("\tx = ") == Shape::Whole &&
        number(it.x, it.exactX) == Shape::Whole && literal("\tf(x) = ") == Shape::Whole &&
        number(it.fx, unused) == Shape::Whole && !done()) {
        failed_ = Shape::Other;
    }
    // Ten digits can reach 9999999999, beyond an int, so the range is checked before the cast
    // below.
    if (failed_ != Shape::Whole || step > INT_MAX) {
        return failed_ == Shape::Prefix ? Shape::Prefix : Shape::Other;
    }
    it.step = static_cast<int>(step);
    return Shape::Whole;
}

bool LineParser::matches(const char* pattern, std::vector<double>& values)
{
    // Starting afresh lets one parser try several patterns in turn. Numbers read before a mismatch
    // stay in values, so they count only when the result is true.
    i_ = 0;
    failed_ = Shape::Whole;
    std::string words;
    for (const char* p = pattern;; p++) {
        if (*p != '#' && *p != '\0') {
            words += *p;
            continue;
        }
        if (literal(words.c_str()) != Shape::Whole) {
            return false;
        }
        words.clear();
        if (*p == '\0') {
            return done();
        }
        double value = 0;
        Decimal unused;
        if (number(value, unused) != Shape::Whole) {
            return false;
        }
        values.push_back(value);
    }
}

Shape LineParser::literal(const char* text)
{
    for (; *text != '\0'; text++, i_++) {
        if (done()) {
            return failed_ = Shape::Prefix;
        }
        if (s_[i_] != *text) {
            return failed_ = Shape::Other;
        }
    }
    return Shape::Whole;
}

// At least one and at most `most` digits, without a leading zero unless
// it is the only one.
Shape LineParser::digits(size_t most, unsigned long long& value)
{
    const size_t from = i_;
    // A digit beyond the limit is left unread, so the literal that follows fails on it.
    while (!done() && isDigit(s_[i_]) && i_ - from < most) {
        i_++;
    }
    if (i_ == from) {
        return failed_ = done() ? Shape::Prefix : Shape::Other;
    }
    if (i_ - from > 1 && s_[from] == '0') {
        return failed_ = Shape::Other;
    }
    // Long runs of digits wrap round here, which unsigned arithmetic allows; number ignores this
    // value and parse asks for ten digits at most.
    value = 0;
    for (size_t k = from; k < i_; k++) {
        value = value * 10 + static_cast<unsigned>(s_[k] - '0');
    }
    return Shape::Whole;
}

// A finite number goes into exact as printed, and into value as the
// nearest double.
Shape LineParser::number(double& value, Decimal& exact)
{
    const size_t from = i_;
    const bool negative = !done() && s_[i_] == '-';
    i_ += negative ? 1 : 0;
    if (done()) {
        return failed_ = Shape::Prefix;
    }
    if (s_[i_] == 'i' || s_[i_] == 'n') {
        const bool infinite = s_[i_] == 'i';
        const Shape s = literal(infinite ? "inf" : "nan");
        const double magnitude =
            infinite ? std::numeric_limits<double>::infinity() : std::numeric_limits<double>::quiet_NaN();
        // The sign is kept for a nan too, as nonFiniteText reads it back with signbit. exact is
        // left untouched in this branch.
        value = negative ? -magnitude : magnitude;
        return s;
    }
    unsigned long long whole = 0;
    if (digits(309, whole) != Shape::Whole || literal(".") != Shape::Whole) {
        return failed_;
    }
    for (int d = 0; d < 15; d++, i_++) {
        if (done()) {
            return failed_ = Shape::Prefix;
        }
        if (!isDigit(s_[i_])) {
            return failed_ = Shape::Other;
        }
    }
    // The text starts at from, so it includes the sign, and its form has already been checked
    // digit by digit.
    Decimal::parse(std::string_view(s_).substr(from, i_ - from), exact);
    value = exact.toDouble();
    // 309 digits reach beyond the largest double, which printf never does.
    if (std::isinf(value)) {
        return failed_ = Shape::Other;
    }
    return Shape::Whole;
}
