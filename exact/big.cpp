/*
 * Arithmetic on arrays of 32-bit limbs, least significant first, with 64-bit intermediates to
 * carry from one limb to the next. An operation builds its result in a fresh Big, whose limbs
 * start out unset; where the result may outgrow the operands it calls require before writing, and
 * trim afterwards drops leading zero limbs. Zero thus has size 0, and compare, bitLength and
 * divide rely on the top limb being nonzero. Decimal text passes through multiplySmall and
 * divideSmall nine digits at a time, the roots iterate on divide, and roundToDouble turns a Big
 * with a binary exponent into a double.
 */
#include "big.h"

#include <cstdlib>
#include <limits>

namespace roots_big {

namespace {

// Takes the bits as an IEEE 754 binary64 pattern; memcpy does this without breaking the aliasing
// rules.
double fromBits(std::uint64_t bits)
{
    double x = 0;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

const double kInf = std::numeric_limits<double>::infinity();

// Decimal digits go nine at a time, the most that a 32-bit limb holds.
constexpr int kChunkDigits = 9;
constexpr std::uint32_t kChunk = 1000000000;

// 10^exponent for 0 to 9; 10^10 would wrap around in 32 bits.
std::uint32_t tenTo(int exponent)
{
    std::uint32_t p = 1;
    for (int i = 0; i < exponent; i++) {
        p *= 10;
    }
    return p;
}

}  // namespace

// Has to run before the limbs are written, since limbs_ is a fixed array and nothing else stops a
// write past its end.
void Big::require(int size)
{
    if (size > kCapacity) {
        std::abort();
    }
}

// Restores the one form each number has. With a zero limb left on top, compare would call two
// equal numbers different, because it looks at the sizes first.
void Big::trim()
{
    while (size_ > 0 && limbs_[size_ - 1] == 0) {
        size_--;
    }
}

Big Big::fromU64(std::uint64_t value)
{
    Big r;
    r.limbs_[0] = static_cast<std::uint32_t>(value);
    r.limbs_[1] = static_cast<std::uint32_t>(value >> 32);
    r.size_ = 2;
    r.trim();
    return r;
}

// The words come most significant first and the limbs are stored the other way round, hence the
// reversed index. A count of 0 gives zero.
Big Big::fromWords(const std::uint32_t* words, int count)
{
    require(count);
    Big r;
    for (int i = 0; i < count; i++) {
        r.limbs_[i] = words[count - 1 - i];
    }
    r.size_ = count;
    r.trim();
    return r;
}

// For a non-negative exponent. 2^70 has limb 2 set to 1 << 6 and size 3; the limbs below must be
// cleared by hand, and the top one is nonzero, so no trim is needed.
Big Big::powerOfTwo(int exponent)
{
    const int limb = exponent / 32;
    require(limb + 1);
    Big r;
    for (int i = 0; i < limb; i++) {
        r.limbs_[i] = 0;
    }
    r.limbs_[limb] = std::uint32_t{1} << (exponent % 32);
    r.size_ = limb + 1;
    return r;
}

// 10^20 is 1 times 10^9 twice, then times 10^2. An exponent of 0 leaves the final factor 1.
Big Big::powerOfTen(int exponent)
{
    Big r = fromU64(1);
    for (; exponent >= kChunkDigits; exponent -= kChunkDigits) {
        r = r.multiplySmall(kChunk);
    }
    return r.multiplySmall(tenTo(exponent));
}

Big Big::fromDigits(std::string_view digits)
{
    Big r;
    std::size_t from = 0;
    // A first chunk that leaves whole chunks after it.
    std::size_t chunk = digits.size() % kChunkDigits;
    // Eleven digits, "12345678901", go as "12" and then "345678901": 12 * 10^9 + 345678901. Only
    // the first chunk may be short, so each later step multiplies by the full 10^9.
    for (chunk = chunk == 0 ? kChunkDigits : chunk; from < digits.size(); chunk = kChunkDigits) {
        std::uint32_t value = 0;
        for (const char c : digits.substr(from, chunk)) {
            value = value * 10 + static_cast<std::uint32_t>(c - '0');
        }
        r = add(r.multiplySmall(tenTo(static_cast<int>(chunk))), fromU64(value));
        from += chunk;
    }
    return r;
}

std::string Big::digits() const
{
    std::string text;
    Big rest = *this;
    while (!rest.isZero()) {
        std::uint32_t chunk = 0;
        rest = rest.divideSmall(kChunk, &chunk);
        // All nine digits of a chunk are written, zeros included, lowest first, so the text grows
        // backwards. 1000000005 gives "500000000" and "100000000"; the zeros at the end of the
        // text are the number's leading ones and are dropped before it is reversed.
        for (int i = 0; i < kChunkDigits; i++, chunk /= 10) {
            text += static_cast<char>('0' + chunk % 10);
        }
    }
    while (text.size() > 1 && text.back() == '0') {
        text.pop_back();
    }
    return text.empty() ? "0" : std::string(text.rbegin(), text.rend());
}

// Exact only because the top limb is nonzero: 2^32 has two limbs with 1 on top, so 32 + 1 = 33
// bits.
int Big::bitLength() const
{
    if (size_ == 0) {
        return 0;
    }
    std::uint32_t top = limbs_[size_ - 1];
    int bits = 0;
    while (top != 0) {
        top >>= 1;
        bits++;
    }
    return (size_ - 1) * 32 + bits;
}

// Bits past the top limb read as 0, so the index may lie beyond the number's length.
bool Big::bit(int index) const
{
    const int limb = index / 32;
    return limb < size_ && ((limbs_[limb] >> (index % 32)) & 1) != 0;
}

bool Big::anyBitBelow(int index) const
{
    const int limb = index / 32;
    for (int i = 0; i < limb && i < size_; i++) {
        if (limbs_[i] != 0) {
            return true;
        }
    }
    // The limb that holds `index` counts only in part: for index 35 it is limb 1 under the mask 7,
    // bits 32 to 34.
    return limb < size_ && (limbs_[limb] & ((std::uint32_t{1} << (index % 32)) - 1)) != 0;
}

std::uint64_t Big::low64() const
{
    std::uint64_t r = size_ > 0 ? limbs_[0] : 0;
    if (size_ > 1) {
        r |= std::uint64_t{limbs_[1]} << 32;
    }
    return r;
}

Big Big::lowBits(int bits) const
{
    Big r = *this;
    const int limb = bits / 32;
    // Otherwise the number is already below 2^bits. Where bits is a multiple of 32 the mask is 0,
    // and trim removes the cleared limb.
    if (limb < r.size_) {
        r.limbs_[limb] &= (std::uint32_t{1} << (bits % 32)) - 1;
        r.size_ = limb + 1;
        r.trim();
    }
    return r;
}

int Big::compare(const Big& a, const Big& b)
{
    if (a.size_ != b.size_) {
        return a.size_ < b.size_ ? -1 : 1;
    }
    for (int i = a.size_ - 1; i >= 0; i--) {
        if (a.limbs_[i] != b.limbs_[i]) {
            return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
        }
    }
    return 0;
}

Big Big::add(const Big& a, const Big& b)
{
    const Big& longer = a.size_ >= b.size_ ? a : b;
    const Big& shorter = a.size_ >= b.size_ ? b : a;
    // Room for the carry is demanded whether or not one comes, so operands may have at most 127
    // limbs.
    require(longer.size_ + 1);
    Big r;
    std::uint64_t carry = 0;
    for (int i = 0; i < longer.size_; i++) {
        carry += std::uint64_t{longer.limbs_[i]} + (i < shorter.size_ ? shorter.limbs_[i] : 0);
        r.limbs_[i] = static_cast<std::uint32_t>(carry);
        carry >>= 32;
    }
    r.limbs_[longer.size_] = static_cast<std::uint32_t>(carry);
    r.size_ = longer.size_ + 1;
    r.trim();
    return r;
}

// Needs a >= b: the loop covers a's limbs only, and a borrow left after the last one would be
// lost.
Big Big::subtract(const Big& a, const Big& b)
{
    Big r;
    std::int64_t borrow = 0;
    for (int i = 0; i < a.size_; i++) {
        std::int64_t d = std::int64_t{a.limbs_[i]} - (i < b.size_ ? b.limbs_[i] : 0) - borrow;
        borrow = d < 0 ? 1 : 0;
        // A negative difference borrows 2^32 from the next limb: 0 - 1 is stored as 0xffffffff
        // with borrow 1.
        r.limbs_[i] = static_cast<std::uint32_t>(d + (borrow << 32));
    }
    r.size_ = a.size_;
    r.trim();
    return r;
}

Big Big::multiply(const Big& a, const Big& b)
{
    Big r;
    if (a.size_ == 0 || b.size_ == 0) {
        return r;
    }
    require(a.size_ + b.size_);
    r.size_ = a.size_ + b.size_;
    // The rows below add to what the limbs hold, so they must start at zero.
    for (int i = 0; i < r.size_; i++) {
        r.limbs_[i] = 0;
    }
    for (int i = 0; i < a.size_; i++) {
        std::uint64_t carry = 0;
        const std::uint64_t ai = a.limbs_[i];
        for (int j = 0; j < b.size_; j++) {
            // Cannot overflow: (2^32 - 1)^2 plus two values of at most 2^32 - 1 is exactly 2^64 -
            // 1 at the most.
            carry += ai * b.limbs_[j] + r.limbs_[i + j];
            r.limbs_[i + j] = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        // No earlier row has reached this limb, so the carry is assigned and not added.
        r.limbs_[i + b.size_] = static_cast<std::uint32_t>(carry);
    }
    r.trim();
    return r;
}

Big Big::multiplySmall(std::uint32_t factor) const
{
    require(size_ + 1);
    Big r;
    std::uint64_t carry = 0;
    for (int i = 0; i < size_; i++) {
        carry += std::uint64_t{limbs_[i]} * factor;
        r.limbs_[i] = static_cast<std::uint32_t>(carry);
        carry >>= 32;
    }
    r.limbs_[size_] = static_cast<std::uint32_t>(carry);
    r.size_ = size_ + 1;
    r.trim();
    return r;
}

// Long division from the top limb down. The rest stays below the divisor, so each quotient digit
// fits in 32 bits; the divisor must not be zero.
Big Big::divideSmall(std::uint32_t divisor, std::uint32_t* remainder) const
{
    Big r;
    std::uint64_t rest = 0;
    for (int i = size_ - 1; i >= 0; i--) {
        rest = (rest << 32) | limbs_[i];
        r.limbs_[i] = static_cast<std::uint32_t>(rest / divisor);
        rest %= divisor;
    }
    r.size_ = size_;
    r.trim();
    if (remainder != nullptr) {
        *remainder = static_cast<std::uint32_t>(rest);
    }
    return r;
}

Big Big::shiftLeft(int bits) const
{
    if (size_ == 0) {
        return *this;
    }
    const int limbs = bits / 32;
    const int rest = bits % 32;
    require(size_ + limbs + 1);
    Big r;
    for (int i = 0; i < limbs; i++) {
        r.limbs_[i] = 0;
    }
    std::uint32_t carry = 0;
    for (int i = 0; i < size_; i++) {
        r.limbs_[i + limbs] = (limbs_[i] << rest) | carry;
        // With rest 0 the shift would be by 32, which is undefined for a 32-bit value, so that
        // case is kept apart here and in the other shifts.
        carry = rest == 0 ? 0 : limbs_[i] >> (32 - rest);
    }
    r.limbs_[size_ + limbs] = carry;
    r.size_ = size_ + limbs + 1;
    r.trim();
    return r;
}

Big Big::shiftRight(int bits) const
{
    const int limbs = bits / 32;
    const int rest = bits % 32;
    Big r;
    if (limbs >= size_) {
        return r;
    }
    r.size_ = size_ - limbs;
    for (int i = 0; i < r.size_; i++) {
        std::uint32_t v = limbs_[i + limbs] >> rest;
        if (rest != 0 && i + limbs + 1 < size_) {
            v |= limbs_[i + limbs + 1] << (32 - rest);
        }
        r.limbs_[i] = v;
    }
    r.trim();
    return r;
}

Big Big::divide(const Big& a, const Big& b, Big* remainder)
{
    Big quotient;
    if (b.size_ == 0) {
        std::abort();
    }
    // A divisor of one limb goes apart, since the long division below reads the second limb from
    // the top, v[n - 2].
    if (b.size_ == 1) {
        std::uint32_t rest = 0;
        quotient = a.divideSmall(b.limbs_[0], &rest);
        if (remainder != nullptr) {
            *remainder = fromU64(rest);
        }
        return quotient;
    }
    if (compare(a, b) < 0) {
        if (remainder != nullptr) {
            *remainder = a;
        }
        return quotient;
    }
    // Knuth's algorithm D (The Art of Computer Programming, 4.3.1), one
    // 32-bit digit of the quotient at a time, after shifting the divisor
    // until its top bit is set.
    const int n = b.size_;
    const int m = a.size_ - n;
    int shift = 0;
    // Ends because the divisor's top limb is nonzero.
    while ((b.limbs_[n - 1] << shift & 0x80000000) == 0) {
        shift++;
    }
    std::uint32_t v[kCapacity];
    // One limb more than a Big, for the bits that the shift pushes out of the top of a.
    std::uint32_t u[kCapacity + 1];
    for (int i = n - 1; i > 0; i--) {
        v[i] = (b.limbs_[i] << shift) | (shift == 0 ? 0 : b.limbs_[i - 1] >> (32 - shift));
    }
    v[0] = b.limbs_[0] << shift;
    u[a.size_] = shift == 0 ? 0 : a.limbs_[a.size_ - 1] >> (32 - shift);
    for (int i = a.size_ - 1; i > 0; i--) {
        u[i] = (a.limbs_[i] << shift) | (shift == 0 ? 0 : a.limbs_[i - 1] >> (32 - shift));
    }
    u[0] = a.limbs_[0] << shift;
    const std::uint64_t base = std::uint64_t{1} << 32;
    quotient.size_ = m + 1;
    for (int j = m; j >= 0; j--) {
        const std::uint64_t top = (std::uint64_t{u[j + n]} << 32) | u[j + n - 1];
        std::uint64_t qhat = top / v[n - 1];
        std::uint64_t rhat = top % v[n - 1];
        // The estimate from the leading digits is never too small; checking it against the
        // divisor's second digit leaves it at most one too large.
        while (qhat >= base || qhat * v[n - 2] > ((rhat << 32) | u[j + n - 2])) {
            qhat--;
            rhat += v[n - 1];
            // From here the comparison could not hold any more, and rhat << 32 would lose its top
            // bit.
            if (rhat >= base) {
                break;
            }
        }
        std::int64_t borrow = 0;
        std::uint64_t carry = 0;
        // Subtracts qhat times the divisor from u in place, at digit j, so that u holds what is
        // still to be divided.
        for (int i = 0; i < n; i++) {
            const std::uint64_t product = qhat * v[i] + carry;
            carry = product >> 32;
            const std::int64_t t =
                std::int64_t{u[i + j]} - static_cast<std::int64_t>(product & 0xffffffff) - borrow;
            u[i + j] = static_cast<std::uint32_t>(t);
            borrow = t < 0 ? 1 : 0;
        }
        const std::int64_t t = std::int64_t{u[j + n]} - static_cast<std::int64_t>(carry) - borrow;
        u[j + n] = static_cast<std::uint32_t>(t);
        if (t < 0) {
            // qhat was one too large: add the divisor back.
            qhat--;
            std::uint64_t sum = 0;
            for (int i = 0; i < n; i++) {
                sum += std::uint64_t{u[i + j]} + v[i];
                u[i + j] = static_cast<std::uint32_t>(sum);
                sum >>= 32;
            }
            // The carry out of this limb cancels the borrow that made t negative, so it is left to
            // wrap away.
            u[j + n] = static_cast<std::uint32_t>(u[j + n] + sum);
        }
        quotient.limbs_[j] = static_cast<std::uint32_t>(qhat);
    }
    quotient.trim();
    if (remainder != nullptr) {
        remainder->size_ = n;
        for (int i = 0; i < n; i++) {
            // What remains in u is the remainder times 2^shift, so it is shifted back.
            remainder->limbs_[i] = (u[i] >> shift) | (shift == 0 ? 0 : u[i + 1] << (32 - shift));
        }
        remainder->trim();
    }
    return quotient;
}

Big Big::squareRoot(const Big& a)
{
    // Newton's iteration from above: x' = (x + a/x) / 2 falls to floor(sqrt(a)).
    if (a.isZero()) {
        return a;
    }
    // The start must not lie below the root, or the first step would rise and end the loop too
    // early. For a = 10, of 4 bits, x is 8, then 4, then 3; the next step gives 3 again, and 3 is
    // returned.
    Big x = powerOfTwo((a.bitLength() + 1) / 2 + 1);
    for (;;) {
        const Big next = add(x, divide(a, x)).shiftRight(1);
        if (compare(next, x) >= 0) {
            return x;
        }
        x = next;
    }
}

Big Big::cubeRoot(const Big& a)
{
    // Newton's iteration from above: x' = (2x + a/x^2) / 3.
    if (a.isZero()) {
        return a;
    }
    // Again a start above the root: for a = 30, of 5 bits, x goes 8, 5, 3 and stays at 3.
    Big x = powerOfTwo((a.bitLength() + 2) / 3 + 1);
    for (;;) {
        const Big next = add(x.shiftLeft(1), divide(a, multiply(x, x))).divideSmall(3);
        if (compare(next, x) >= 0) {
            return x;
        }
        x = next;
    }
}

double roundToDouble(const Big& mantissa, int exponent, bool minus)
{
    double result = 0;
    const int length = mantissa.bitLength();
    // The exponent of the leading bit: the value lies in [2^top, 2^(top + 1)).
    const int top = length - 1 + exponent;
    if (length == 0) {
        result = 0;
    } else if (top > 1023) {
        result = kInf;
    } else {
        // A normal double keeps 53 bits. Below 2^-1022 the last place stays at 2^-1074, so fewer
        // are left: 15 for top = -1060, and 1 for top = -1074.
        const int keep = top >= -1022 ? 53 : top + 1075;
        if (keep <= 0) {
            // Below 2^-1074: to the smallest subnormal only from above half of it.
            const bool aboveHalf = keep == 0 && mantissa.anyBitBelow(length - 1);
            result = aboveHalf ? fromBits(1) : 0;
        } else {
            const int drop = length - keep;
            std::uint64_t q = 0;
            if (drop <= 0) {
                // Nothing is lost: the mantissa has at most 53 bits here and is only moved up to
                // fill them.
                q = mantissa.low64() << -drop;
            } else {
                q = mantissa.shiftRight(drop).low64();
                // Up where the dropped part is above half, or is half and q is odd. 2^53 + 1 drops
                // a tie and stays at 2^53, while 2^53 + 3 has an odd q and goes to 2^53 + 4.
                if (mantissa.bit(drop - 1) && (mantissa.anyBitBelow(drop - 1) || (q & 1) != 0)) {
                    q++;
                }
            }
            int scale = exponent + drop;
            // Rounding up can carry into a 54th bit: 2^54 - 1 becomes q = 2^53, which is halved
            // with the scale raised by one.
            if (q == std::uint64_t{1} << 53) {
                q >>= 1;
                scale++;
            }
            if (q >= std::uint64_t{1} << 52) {
                // The leading bit is implicit and is taken off q. The number 1 has q = 2^52 and
                // scale -52, so the biased exponent is 1023. A carry from just under 2^1024
                // reaches 2047 and gives infinity; a subnormal that rounds up to 2^52 gets 1, the
                // smallest normal.
                const int biased = scale + 52 + 1023;
                result = biased >= 2047
                             ? kInf
                             : fromBits((std::uint64_t(biased) << 52) | (q - (std::uint64_t{1} << 52)));
            } else {
                result = fromBits(q);  // subnormal: scale is -1074
            }
        }
    }
    // A zero result keeps its sign too, as -0.0.
    return minus ? -result : result;
}

}  // namespace roots_big
