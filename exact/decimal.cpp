/*
 * Signed decimals on top of Big: an operation unpacks the words into a Big, computes, and the
 * private constructor packs the result again. Sums and comparisons first raise the operand with
 * fewer decimals to the other's scale, while products add the scales. Trailing zeros are not
 * removed, so 1.5 and 1.50 are stored differently but compare equal. The printing methods work on
 * the magnitude's digit string and share rounded, which may return one digit more than asked for.
 */
#include "decimal.h"

#include <algorithm>

#include "nearest_double.h"

using roots_big::Big;

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool allDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), isDigit);
}

}  // namespace

Decimal::Decimal(const Big& magnitude, int scale, bool negative)
    : negative_(negative), scale_(scale), words_(static_cast<std::size_t>(magnitude.size()))
{
    for (std::size_t i = 0; i < words_.size(); i++) {
        words_[i] = magnitude.limb(magnitude.size() - 1 - static_cast<int>(i));
    }
}

Decimal::Big Decimal::magnitude() const
{
    return Big::fromWords(words_.data(), static_cast<int>(words_.size()));
}

Decimal::Big Decimal::raised(int decimals) const
{
    return decimals == 0 ? magnitude() : Big::multiply(magnitude(), Big::powerOfTen(decimals));
}

// "-12.50" becomes magnitude 1250 with scale 2. On false, out is left as it was.
bool Decimal::parse(std::string_view text, Decimal& out)
{
    const bool negative = !text.empty() && text.front() == '-';
    text.remove_prefix(negative ? 1 : 0);
    const std::size_t point = std::min(text.find('.'), text.size());
    const std::string_view whole = text.substr(0, point);
    // Without a point, point is the text's size, and the min keeps substr within range.
    const std::string_view decimals = text.substr(std::min(point + 1, text.size()));
    // "5." fails because a point needs decimals after it, ".5" because the whole part is empty,
    // and "1.2.3" because the second point is among the decimals.
    const bool shaped = !whole.empty() && allDigits(whole) && (point == text.size() || !decimals.empty()) &&
                        allDigits(decimals);
    // Leading and trailing zeros count towards the limit as well.
    if (!shaped || whole.size() + decimals.size() > kMostDigits) {
        return false;
    }
    out = Decimal(Big::fromDigits(std::string(whole) + std::string(decimals)),
                  static_cast<int>(decimals.size()), negative);
    return true;
}

Decimal Decimal::ofBinary(const Big& m, int bits, bool negative)
{
    // m * 2^-bits = m * 5^bits / 10^bits, and 5^bits = 10^bits / 2^bits.
    return {Big::multiply(m, Big::powerOfTen(bits).shiftRight(bits)), bits, negative};
}

Decimal Decimal::abs() const
{
    Decimal d = *this;
    d.negative_ = false;
    return d;
}

Decimal Decimal::operator-() const
{
    Decimal d = *this;
    d.negative_ = !negative_;
    return d;
}

Decimal Decimal::operator+(const Decimal& other) const
{
    const int scale = std::max(scale_, other.scale_);
    const Big a = raised(scale - scale_);
    const Big b = other.raised(scale - other.scale_);
    if (negative() == other.negative()) {
        return {Big::add(a, b), scale, negative()};
    }
    // With opposite signs the smaller magnitude is taken from the larger, as Big::subtract
    // requires, and the larger one gives the sign: 1.5 + -0.25 is 150 - 25 = 125 at scale 2.
    if (Big::compare(a, b) >= 0) {
        return {Big::subtract(a, b), scale, negative()};
    }
    return {Big::subtract(b, a), scale, other.negative()};
}

Decimal Decimal::operator-(const Decimal& other) const
{
    return *this + -other;
}

Decimal Decimal::operator*(const Decimal& other) const
{
    return {Big::multiply(magnitude(), other.magnitude()), scale_ + other.scale_,
            negative() != other.negative()};
}

Decimal Decimal::half() const
{
    // x / 2 = 5x / 10.
    return {magnitude().multiplySmall(5), scale_ + 1, negative_};
}

Decimal Decimal::truncated(int decimals) const
{
    if (decimals >= scale_) {
        return *this;
    }
    // The division rounds the magnitude down, which is towards zero for either sign: -1.29 cut to
    // one decimal is -1.2.
    return {Big::divide(magnitude(), Big::powerOfTen(scale_ - decimals)), decimals, negative_};
}

int Decimal::compare(const Decimal& other) const
{
    // Through negative(), so a zero with a minus sign equals a plain one.
    if (negative() != other.negative()) {
        return negative() ? -1 : 1;
    }
    // Only the one with fewer decimals needs raising.
    const int c = scale_ <= other.scale_ ? Big::compare(raised(other.scale_ - scale_), other.magnitude())
                                         : Big::compare(magnitude(), other.raised(scale_ - other.scale_));
    // Of two negative numbers the one with the larger magnitude is the smaller.
    return negative() ? -c : c;
}

double Decimal::toDouble() const
{
    // The stored flag, not negative(), so that a zero keeps its minus sign.
    return roots_big::nearestDouble(magnitude(), -scale_, negative_);
}

std::string Decimal::rounded(const std::string& digits, std::size_t keep)
{
    if (digits.size() <= keep) {
        return digits + std::string(keep - digits.size(), '0');
    }
    std::string head = digits.substr(0, keep);
    const char first = digits[keep];
    const bool beyondHalf = digits.find_first_not_of('0', keep + 1) != std::string::npos;
    const bool odd = !head.empty() && (head.back() - '0') % 2 == 1;
    // "995" kept to two digits is a tie after an odd 9, so it goes up; the carry runs through both
    // nines and gives "100", three digits. With no digits kept, a tie counts as even and goes
    // down.
    if (first > '5' || (first == '5' && (beyondHalf || odd))) {
        size_t i = head.size();
        while (i > 0 && head[i - 1] == '9') {
            head[--i] = '0';
        }
        if (i == 0) {
            head.insert(head.begin(), '1');
        } else {
            head[i - 1]++;
        }
    }
    return head;
}

std::string Decimal::scientific(int decimals) const
{
    const std::string sign = negative_ ? "-" : "";
    const auto keep = static_cast<size_t>(decimals) + 1;
    if (isZero()) {
        return sign + "0" + (decimals > 0 ? "." + std::string(keep - 1, '0') : "") + "e+00";
    }
    const std::string all = magnitude().digits();
    // The exponent of the first digit: 0.00123 is 123 at scale 5, so 3 - 1 - 5 = -3.
    int exponent = static_cast<int>(all.size()) - 1 - scale_;
    std::string kept = rounded(all, keep);
    // 9.96 with one decimal rounds "996" to "100"; the extra zero goes and the exponent rises,
    // giving 1.0e+01.
    if (kept.size() > keep) {
        kept.pop_back();
        exponent++;
    }
    std::string text = sign + kept[0];
    if (decimals > 0) {
        text += "." + kept.substr(1);
    }
    const std::string power = std::to_string(exponent < 0 ? -exponent : exponent);
    // At least two exponent digits, as printf writes them.
    return text + (exponent < 0 ? "e-" : "e+") + (power.size() < 2 ? "0" : "") + power;
}

std::string Decimal::fixed(int decimals) const
{
    std::string all = magnitude().digits();
    std::string kept;
    if (decimals >= scale_) {
        kept = all + std::string(static_cast<size_t>(decimals - scale_), '0');
    } else {
        const auto drop = static_cast<size_t>(scale_ - decimals);
        // Zeros in front leave at least one digit to keep: 0.05 to one decimal drops one digit of
        // "05", a tie after an even 0, and prints 0.0.
        if (all.size() < drop + 1) {
            all.insert(0, drop + 1 - all.size(), '0');
        }
        kept = rounded(all, all.size() - drop);
    }
    const auto after = static_cast<size_t>(decimals);
    // The cut below needs a digit before the point as well as all the decimals.
    if (kept.size() < after + 1) {
        kept.insert(0, after + 1 - kept.size(), '0');
    }
    // The leading zeros of a small magnitude, but one before the point.
    const size_t first = std::min(kept.find_first_not_of('0'), kept.size() - after - 1);
    kept.erase(0, first);
    std::string text = (negative_ ? "-" : "") + kept.substr(0, kept.size() - after);
    if (decimals > 0) {
        text += "." + kept.substr(kept.size() - after);
    }
    return text;
}
