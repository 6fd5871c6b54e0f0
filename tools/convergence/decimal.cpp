#include "decimal.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

using Limbs = std::vector<std::uint32_t>;
// The largest power of ten whose products are easy to carry: a limb times a limb plus two more
// limbs stays below 10^18, inside 64 bits, and two limbs plus a carry stay below 2^32. limbDigits
// must match it, since parsing and printing cut the digits into groups of that length.
constexpr std::uint32_t limbBase = 1000000000;
constexpr int limbDigits = 9;

// Restores the one form a magnitude may have. Zero becomes the empty vector, which isZero tests
// for, and compareMagnitudes can then decide by length alone when the lengths differ.
void trim(Limbs& a)
{
    while (!a.empty() && a.back() == 0) {
        a.pop_back();
    }
}

// Multiplies in place. Any 32-bit factor will do, as limb * factor + carry fits in 64 bits; the
// carry left at the end becomes new top limbs.
void multiplySmall(Limbs& a, std::uint32_t factor)
{
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : a) {
        const std::uint64_t v = static_cast<std::uint64_t>(limb) * factor + carry;
        limb = static_cast<std::uint32_t>(v % limbBase);
        carry = v / limbBase;
    }
    while (carry != 0) {
        a.push_back(static_cast<std::uint32_t>(carry % limbBase));
        carry /= limbBase;
    }
    trim(a);
}

// Divides in place; returns the remainder.
std::uint32_t divideSmall(Limbs& a, std::uint32_t divisor)
{
    std::uint64_t remainder = 0;
    // Long division from the top limb down. The remainder stays below the divisor, so each
    // quotient fits in one limb. Dividing by limbBase itself moves the limbs down by one place and
    // returns the lowest one.
    for (size_t i = a.size(); i-- > 0;) {
        const std::uint64_t v = remainder * limbBase + a[i];
        a[i] = static_cast<std::uint32_t>(v / divisor);
        remainder = v % divisor;
    }
    trim(a);
    return static_cast<std::uint32_t>(remainder);
}

// For n from 0 to 9 only: 10^10 no longer fits in 32 bits.
std::uint32_t powerOfTen(int n)
{
    std::uint32_t p = 1;
    for (int i = 0; i < n; i++) {
        p *= 10;
    }
    return p;
}

// The sum gets one limb more than the longer operand for the last carry, and trim removes it if it
// stays zero. A missing limb of the shorter operand counts as 0.
Limbs add(const Limbs& a, const Limbs& b)
{
    Limbs sum(std::max(a.size(), b.size()) + 1, 0);
    std::uint32_t carry = 0;
    for (size_t i = 0; i + 1 < sum.size(); i++) {
        const std::uint32_t v = (i < a.size() ? a[i] : 0) + (i < b.size() ? b[i] : 0) + carry;
        sum[i] = v % limbBase;
        carry = v / limbBase;
    }
    sum.back() = carry;
    trim(sum);
    return sum;
}

// a - b for a >= b.
Limbs subtract(const Limbs& a, const Limbs& b)
{
    Limbs difference(a.size(), 0);
    std::int64_t borrow = 0;
    for (size_t i = 0; i < a.size(); i++) {
        std::int64_t v = static_cast<std::int64_t>(a[i]) - (i < b.size() ? b[i] : 0) - borrow;
        borrow = v < 0 ? 1 : 0;
        // A negative limb borrows one unit from the next: 3 - 5 becomes 999999998 with borrow 1.
        // With a >= b no borrow is left after the top limb.
        v += borrow * limbBase;
        difference[i] = static_cast<std::uint32_t>(v);
    }
    trim(difference);
    return difference;
}

// Schoolbook multiplication, row by row. The cells are reduced below limbBase as they are written,
// so the next row's sum again fits in 64 bits.
Limbs multiply(const Limbs& a, const Limbs& b)
{
    if (a.empty() || b.empty()) {
        return {};
    }
    std::vector<std::uint64_t> wide(a.size() + b.size() + 1, 0);
    for (size_t i = 0; i < a.size(); i++) {
        std::uint64_t carry = 0;
        for (size_t j = 0; j < b.size(); j++) {
            const std::uint64_t v = wide[i + j] + static_cast<std::uint64_t>(a[i]) * b[j] + carry;
            wide[i + j] = v % limbBase;
            carry = v / limbBase;
        }
        // The row's last carry goes in above its top cell and may ripple further up.
        for (size_t k = i + b.size(); carry != 0; k++) {
            const std::uint64_t v = wide[k] + carry;
            wide[k] = v % limbBase;
            carry = v / limbBase;
        }
    }
    Limbs product(wide.begin(), wide.end());
    trim(product);
    return product;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

// Collects the digits without the point and counts those after it in scale_, so "-1.50" becomes
// magnitude 150, scale 2, negative. Trailing zeros stay in the scale. The work is done on a local,
// and out is left as it was when the text is refused.
bool Decimal::parse(std::string_view text, Decimal& out)
{
    Decimal d;
    size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        d.negative_ = true;
        i++;
    }
    std::string digits;
    const size_t whole = i;
    while (i < text.size() && isDigit(text[i])) {
        digits += text[i++];
    }
    if (i == whole) {
        return false;
    }
    if (i < text.size()) {
        // Refuses both a foreign character after the whole digits and a point with nothing after
        // it, such as "5.".
        if (text[i] != '.' || i + 1 == text.size()) {
            return false;
        }
        for (i++; i < text.size(); i++) {
            if (!isDigit(text[i])) {
                return false;
            }
            digits += text[i];
            d.scale_++;
        }
    }
    // Cuts groups of nine from the right, so the least significant limb comes first:
    // "1234567890123" gives 567890123, then 1234. Leading zeros in the text can leave zero limbs
    // at the top, which trim drops.
    for (size_t end = digits.size(); end > 0;) {
        const size_t begin = end >= limbDigits ? end - limbDigits : 0;
        std::uint32_t limb = 0;
        for (size_t k = begin; k < end; k++) {
            limb = limb * 10 + static_cast<std::uint32_t>(digits[k] - '0');
        }
        d.magnitude_.push_back(limb);
        end = begin;
    }
    trim(d.magnitude_);
    out = std::move(d);
    return true;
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

// Whole groups of nine decimals become zero limbs at the low end, and the rest is a small
// multiplication: 11 decimals are one zero limb and a factor of 100. Zero returns early, since
// zero limbs put under an empty magnitude would break the trimmed form. decimals must not be
// negative.
Decimal::Limbs Decimal::raised(int decimals) const
{
    if (magnitude_.empty()) {
        return {};
    }
    Limbs a(static_cast<size_t>(decimals / limbDigits), 0);
    a.insert(a.end(), magnitude_.begin(), magnitude_.end());
    multiplySmall(a, powerOfTen(decimals % limbDigits));
    return a;
}

// Expects both magnitudes trimmed and at the same scale; then the longer is the larger, and at
// equal length the highest differing limb decides.
int Decimal::compareMagnitudes(const Limbs& a, const Limbs& b)
{
    if (a.size() != b.size()) {
        return a.size() < b.size() ? -1 : 1;
    }
    for (size_t i = a.size(); i-- > 0;) {
        if (a[i] != b[i]) {
            return a[i] < b[i] ? -1 : 1;
        }
    }
    return 0;
}

// Both magnitudes are raised to the larger scale, so no digit is lost: 1.5 + 0.25 is 150 + 25 at
// scale 2. With unlike signs the smaller magnitude is taken from the larger, because subtract
// cannot handle a < b.
Decimal Decimal::operator+(const Decimal& other) const
{
    const int scale = std::max(scale_, other.scale_);
    const Limbs a = raised(scale - scale_);
    const Limbs b = other.raised(scale - other.scale_);
    Decimal sum;
    sum.scale_ = scale;
    if (negative() == other.negative()) {
        sum.magnitude_ = add(a, b);
        sum.negative_ = negative();
    } else if (compareMagnitudes(a, b) >= 0) {
        sum.magnitude_ = subtract(a, b);
        sum.negative_ = negative();
    } else {
        sum.magnitude_ = subtract(b, a);
        sum.negative_ = other.negative();
    }
    return sum;
}

Decimal Decimal::operator-(const Decimal& other) const
{
    return *this + -other;
}

// Needs no common scale: the magnitudes multiply and the decimals add up, so 0.5 * 0.25 is 5 * 25
// = 125 at scale 3.
Decimal Decimal::operator*(const Decimal& other) const
{
    Decimal product;
    product.magnitude_ = multiply(magnitude_, other.magnitude_);
    product.scale_ = scale_ + other.scale_;
    product.negative_ = negative() != other.negative();
    return product;
}

Decimal Decimal::half() const
{
    // x / 2 = 5x / 10.
    Decimal d = *this;
    multiplySmall(d.magnitude_, 5);
    // The scale grows by one at every halving, also where the result would need fewer decimals:
    // half of 2.0 is held as 100 at scale 2.
    d.scale_++;
    return d;
}

int Decimal::compare(const Decimal& other) const
{
    if (negative() != other.negative()) {
        return negative() ? -1 : 1;
    }
    // Only the one with fewer decimals needs raising.
    const int c = scale_ == other.scale_ ? compareMagnitudes(magnitude_, other.magnitude_)
                  : scale_ < other.scale_
                      ? compareMagnitudes(raised(other.scale_ - scale_), other.magnitude_)
                      : compareMagnitudes(magnitude_, other.raised(scale_ - other.scale_));
    // Between two negatives the larger magnitude is the smaller value, hence the reversal.
    return negative() ? -c : c;
}

namespace {

// Whether a is at least 2^64 = 18 446744073 709551616.
bool atLeast2To64(const Limbs& a)
{
    return a.size() > 3 ||
           (a.size() == 3 &&
            (a[2] > 18 || (a[2] == 18 && (a[1] > 446744073 || (a[1] == 446744073 && a[0] >= 709551616)))));
}

// Only for a value below 2^64; callers ask atLeast2To64 first, or the result would wrap.
std::uint64_t toUint64(const Limbs& a)
{
    std::uint64_t v = 0;
    for (size_t i = a.size(); i-- > 0;) {
        v = v * limbBase + a[i];
    }
    return v;
}

int bitLength(std::uint64_t v)
{
    int bits = 0;
    for (; v != 0; v >>= 1) {
        bits++;
    }
    return bits;
}

// The top 64 bits of an integer of at least 2^63, and how many bits lie
// below them (and whether any of those is set, into sticky).
std::uint64_t top64(const Limbs& a, int& below, bool& sticky)
{
    // To base 2^32, most significant limb first in: words = words * 10^9 + limb.
    std::vector<std::uint32_t> words;  // least significant first
    for (size_t i = a.size(); i-- > 0;) {
        std::uint64_t carry = a[i];
        for (std::uint32_t& w : words) {
            const std::uint64_t v = static_cast<std::uint64_t>(w) * limbBase + carry;
            w = static_cast<std::uint32_t>(v);
            carry = v >> 32;
        }
        while (carry != 0) {
            words.push_back(static_cast<std::uint32_t>(carry));
            carry >>= 32;
        }
    }
    const size_t n = words.size();
    // At least 2^63: two words at least, the top one not zero.
    const std::uint64_t high = static_cast<std::uint64_t>(words[n - 1]) << 32 | words[n - 2];
    const std::uint32_t next = n >= 3 ? words[n - 3] : 0;
    // At most 31, since the top word is not zero; a shift of 0 is handled apart below, where next
    // >> 32 would be undefined.
    const int shift = 64 - bitLength(high);  // bits to take from the next word
    below = static_cast<int>(32 * (n - 2)) - shift;
    const std::uint64_t top = shift == 0 ? high : high << shift | next >> (32 - shift);
    if (shift > 0 && (next & ((std::uint32_t{1} << (32 - shift)) - 1)) != 0) {
        sticky = true;
    }
    // Words wholly below the 64 bits taken. With a shift of 0 nothing came from next, so the
    // loop's bound goes up by one to take it in.
    for (size_t i = 0; i + 3 < n + (shift == 0 ? 1 : 0); i++) {
        sticky = sticky || words[i] != 0;
    }
    return top;
}

}  // namespace

// Brings the value to a 64-bit q with its top bit set, times 2^e, then rounds once to 53 bits.
// Rounding only once, with sticky for the dropped part, is what makes ties come out right.
double Decimal::toDouble() const
{
    const double sign = negative_ ? -1.0 : 1.0;
    if (magnitude_.empty()) {
        return sign * 0.0;
    }
    // q with 2^63 <= q < 2^64, e and whether anything was dropped: the value
    // is (q + a fraction) * 2^e.
    std::uint64_t q = 0;
    int e = 0;
    bool sticky = false;
    Limbs whole = magnitude_;
    int k = scale_;
    for (; k >= limbDigits; k -= limbDigits) {
        // The division stands left of the || because it must run even when sticky is already set;
        // the other way round it would be skipped.
        sticky = divideSmall(whole, limbBase) != 0 || sticky;
    }
    sticky = divideSmall(whole, powerOfTen(k)) != 0 || sticky;
    if (atLeast2To64(whole) || bitLength(toUint64(whole)) == 64) {
        // At least 2^63: its integer part holds all the bits that count.
        int below = 0;
        q = top64(whole, below, sticky);
        e = below;
    } else {
        // Below 2^63: q = floor(m * 2^s / 10^scale) for the s that puts q's
        // top bit at 2^63, found from a first guess by the number of digits
        // (10^digits exceeds the magnitude) and made exact.
        int digitCount = limbDigits * static_cast<int>(magnitude_.size() - 1);
        for (std::uint32_t top = magnitude_.back(); top != 0; top /= 10) {
            digitCount++;
        }
        // log2(10) times the digits before the point, so the first q stays below 2^64. For 0.1 the
        // digit count less the scale is 0 and s is 64; floor(2^64 / 10) has 61 bits, so s becomes
        // 67 and the second attempt has 64.
        int s = 64 - static_cast<int>(std::ceil((digitCount - scale_) * 3.321928094887362));
        for (int attempt = 0; attempt < 8; attempt++) {
            Limbs t = magnitude_;
            int shift = s;
            // The power of two is applied in steps of 2^29 to keep each factor within 32 bits.
            for (; shift >= 29; shift -= 29) {
                multiplySmall(t, 1U << 29);
            }
            multiplySmall(t, 1U << shift);
            // Starts afresh: the division above and an earlier attempt dropped other remainders
            // than this one.
            sticky = false;
            int d = scale_;
            for (; d >= limbDigits; d -= limbDigits) {
                sticky = divideSmall(t, limbBase) != 0 || sticky;
            }
            sticky = divideSmall(t, powerOfTen(d)) != 0 || sticky;
            if (atLeast2To64(t)) {
                s = std::max(0, s - 4);
                continue;
            }
            q = toUint64(t);
            const int bits = bitLength(q);
            if (bits == 64) {
                break;
            }
            // A q of b bits means that the scaled value lies in [2^(b-1), 2^b), so doubling it 64
            // - b times sets bit 63 exactly.
            s += 64 - bits;
        }
        e = -s;
    }
    // Beyond the largest double, (2^53 - 1) * 2^971: an infinity.
    constexpr std::uint64_t largest = ((std::uint64_t{1} << 53) - 1) << 11;
    if (e + 64 > 1024 || (e + 64 == 1024 && (q > largest || (q == largest && sticky)))) {
        return sign * std::numeric_limits<double>::infinity();
    }
    // The upper 53 bits are the significand and the lower 11 decide the rounding: 0x400 is exactly
    // half, a tie only if sticky is clear, and then the odd m goes up to the even one.
    std::uint64_t m = q >> 11;
    const std::uint64_t rest = q & 0x7ff;
    if (rest > 0x400 || (rest == 0x400 && (sticky || (m & 1) != 0))) {
        m++;
    }
    // Rounding up carried out of 53 bits, so the power of two is halved and the exponent takes the
    // factor.
    if (m == std::uint64_t{1} << 53) {
        m >>= 1;
        e++;
    }
    return sign * std::ldexp(static_cast<double>(m), e + 11);
}

// Writes each limb right-aligned in its own nine places of a string of zeros, so inner zeros
// survive: limbs 5 and 1 give "1000000005". Only the zeros at the very front are then erased.
std::string Decimal::digits() const
{
    if (magnitude_.empty()) {
        return "0";
    }
    std::string text(limbDigits * magnitude_.size(), '0');
    size_t end = text.size();
    for (const std::uint32_t limb : magnitude_) {
        std::uint32_t v = limb;
        for (size_t i = end; v != 0; v /= 10) {
            text[--i] = static_cast<char>('0' + v % 10);
        }
        end -= limbDigits;
    }
    text.erase(0, std::min(text.find_first_not_of('0'), text.size() - 1));
    return text;
}

// Cuts after keep digits and rounds on the rest, or pads with zeros if there are too few. A carry
// through nines makes the result one digit longer, "996" kept to 2 giving "100", and the callers
// must allow for that.
std::string Decimal::rounded(const std::string& digits, size_t keep)
{
    if (digits.size() <= keep) {
        return digits + std::string(keep - digits.size(), '0');
    }
    std::string head = digits.substr(0, keep);
    const char first = digits[keep];
    const bool beyondHalf = digits.find_first_not_of('0', keep + 1) != std::string::npos;
    const bool odd = !head.empty() && (head.back() - '0') % 2 == 1;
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
    if (magnitude_.empty()) {
        return sign + "0" + (decimals > 0 ? "." + std::string(keep - 1, '0') : "") + "e+00";
    }
    const std::string all = digits();
    // The power of ten of the first digit: 0.00123 is 123 at scale 5, so 3 - 1 - 5 = -3.
    int exponent = static_cast<int>(all.size()) - 1 - scale_;
    std::string kept = rounded(all, keep);
    // A carry made the number a power of ten, so the last digit is a zero that can go: 9.96 to one
    // decimal gives "100", then "10" and 1.0e+01.
    if (kept.size() > keep) {
        kept.pop_back();
        exponent++;
    }
    std::string text = sign + kept[0];
    if (decimals > 0) {
        text += "." + kept.substr(1);
    }
    const std::string power = std::to_string(exponent < 0 ? -exponent : exponent);
    return text + (exponent < 0 ? "e-" : "e+") + (power.size() < 2 ? "0" : "") + power;
}

std::string Decimal::fixed(int decimals) const
{
    std::string all = digits();
    std::string kept;
    if (decimals >= scale_) {
        kept = all + std::string(static_cast<size_t>(decimals - scale_), '0');
    } else {
        const auto drop = static_cast<size_t>(scale_ - decimals);
        // Pads in front so that at least one digit is kept: 0.5 to no decimals becomes "05", whose
        // kept 0 is even, and the tie rounds to 0.
        if (all.size() < drop + 1) {
            all.insert(0, drop + 1 - all.size(), '0');
        }
        kept = rounded(all, all.size() - drop);
    }
    const auto after = static_cast<size_t>(decimals);
    // Makes room for one digit before the point: 0.05 to three decimals is "50", padded to "0050"
    // and printed as 0.050.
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
