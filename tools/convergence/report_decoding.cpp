#include "report_decoding.h"

#include <algorithm>

namespace {

// The byte-order marks and signatures of encodings that the reader
// recognises and refuses by name.
struct Signature {
    unsigned char bytes[4];
    size_t size;
    const char* name;
};

const Signature refused[] = {
    {{0xff, 0xfe, 0, 0}, 4, "UTF-32 (little-endian)"},
    {{0, 0, 0xfe, 0xff}, 4, "UTF-32 (big-endian)"},
    {{'+', '/', 'v'}, 3, "UTF-7"},
    {{0xf7, 0x64, 0x4c}, 3, "UTF-1"},
    {{0xdd, 0x73, 0x66, 0x73}, 4, "UTF-EBCDIC"},
    {{0x0e, 0xfe, 0xff}, 3, "SCSU"},
    {{0xfb, 0xee, 0x28}, 3, "BOCU-1"},
    {{0x84, 0x31, 0x95, 0x33}, 4, "GB 18030"},
    // A report begins with a line end and a banner's hyphen.
    {{0x25, 0x60}, 2, "EBCDIC"},
    {{0x15, 0x60}, 2, "EBCDIC"},
    {{0x0d, 0x25, 0x60}, 3, "EBCDIC"},
};

const Signature utf8Mark = {{0xef, 0xbb, 0xbf}, 3, "UTF-8"};
const Signature utf16LittleEndianMark = {{0xff, 0xfe}, 2, "UTF-16 (little-endian)"};
const Signature utf16BigEndianMark = {{0xfe, 0xff}, 2, "UTF-16 (big-endian)"};

bool startsWith(const unsigned char* b, size_t n, const Signature& signature)
{
    return n >= signature.size && std::equal(b, b + signature.size, signature.bytes);
}

// UTF-32 or UTF-16 without a byte-order mark, told by the zero bytes beside
// a report's first characters, which are ASCII; nullptr for neither.
const char* wideWithoutMark(const unsigned char* b, size_t n)
{
    if (n < 4) {
        return nullptr;
    }
    if (b[0] != 0 && b[1] == 0 && b[2] == 0 && b[3] == 0) {
        return "UTF-32 (little-endian) without its byte-order mark";
    }
    if (b[0] == 0 && b[1] == 0 && b[2] == 0 && b[3] != 0) {
        return "UTF-32 (big-endian) without its byte-order mark";
    }
    if (b[0] != 0 && b[1] == 0 && b[2] != 0 && b[3] == 0) {
        return "UTF-16 (little-endian) without its byte-order mark";
    }
    if (b[0] == 0 && b[1] != 0 && b[2] == 0 && b[3] != 0) {
        return "UTF-16 (big-endian) without its byte-order mark";
    }
    return nullptr;
}

}  // namespace

// The refused signatures and UTF-16's marks do not begin one another, but
// UTF-32's little-endian mark begins with UTF-16's: it is looked for first.
std::string DecodedInput::start()
{
    unsigned char b[4] = {};
    size_t n = 0;
    for (int c = 0; n < 4 && (c = byte()) != endOfInput; n++) {
        b[n] = static_cast<unsigned char>(c);
    }
    for (const Signature& signature : refused) {
        if (startsWith(b, n, signature)) {
            return signature.name;
        }
    }
    if (const char* wide = wideWithoutMark(b, n)) {
        return wide;
    }
    size_t mark = 0;
    if (startsWith(b, n, utf8Mark)) {
        mark = utf8Mark.size;
    } else if (startsWith(b, n, utf16LittleEndianMark)) {
        mode_ = Mode::Utf16LittleEndian;
        mark = utf16LittleEndianMark.size;
    } else if (startsWith(b, n, utf16BigEndianMark)) {
        mode_ = Mode::Utf16BigEndian;
        mark = utf16BigEndianMark.size;
    }
    ahead_.assign(reinterpret_cast<const char*>(b) + mark, n - mark);
    return "";
}

int DecodedInput::peek()
{
    if (mode_ == Mode::Bytes) {
        if (aheadAt_ == ahead_.size()) {
            // One byte of look-ahead, taken from the source only now.
            const int c = byte();
            if (c == endOfInput) {
                return endOfInput;
            }
            ahead_.assign(1, static_cast<char>(c));
            aheadAt_ = 0;
        }
        return static_cast<unsigned char>(ahead_[aheadAt_]);
    }
    if (decodedAt_ == decoded_.size()) {
        decode();
    }
    return decodedAt_ < decoded_.size() ? static_cast<unsigned char>(decoded_[decodedAt_]) : endOfInput;
}

int DecodedInput::get()
{
    const int c = peek();
    if (c != endOfInput) {
        if (mode_ != Mode::Bytes) {
            decodedAt_++;
        } else {
            aheadAt_++;
        }
    }
    return c;
}

int DecodedInput::byte()
{
    if (aheadAt_ < ahead_.size()) {
        return static_cast<unsigned char>(ahead_[aheadAt_++]);
    }
    // A terminal would wait for more after its end of input (Ctrl-D).
    if (!ended_) {
        const int c = bytes_.next();
        ended_ = c == endOfInput;
        return c;
    }
    return endOfInput;
}

// The next UTF-16 code unit; false at the end of input.
bool DecodedInput::unit(unsigned& u)
{
    if (holding_) {
        u = held_;
        holding_ = false;
        return true;
    }
    const int first = byte();
    if (first == endOfInput) {
        return false;
    }
    const int second = byte();
    if (second == endOfInput) {
        cut_ = true;
        return false;
    }
    const auto a = static_cast<unsigned>(first);
    const auto b = static_cast<unsigned>(second);
    u = mode_ == Mode::Utf16LittleEndian ? a | b << 8 : a << 8 | b;
    return true;
}

// Decodes one character into decoded_ as UTF-8; a lone surrogate becomes
// U+FFFD, as it can stand only in the pause's prompt.
void DecodedInput::decode()
{
    decoded_.clear();
    decodedAt_ = 0;
    unsigned u = 0;
    if (!unit(u)) {
        return;
    }
    unsigned long c = u;
    if (u >= 0xd800 && u < 0xdc00) {
        unsigned low = 0;
        if (!unit(low)) {
            cut_ = true;
            return;
        }
        if (low >= 0xdc00 && low < 0xe000) {
            c = 0x10000 + ((u - 0xd800) << 10) + (low - 0xdc00);
        } else {
            c = 0xfffd;
            held_ = low;
            holding_ = true;
        }
    } else if (u >= 0xdc00 && u < 0xe000) {
        c = 0xfffd;
    }
    if (c < 0x80) {
        decoded_ += static_cast<char>(c);
    } else if (c < 0x800) {
        decoded_ += static_cast<char>(0xc0 | c >> 6);
        decoded_ += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        decoded_ += static_cast<char>(0xe0 | c >> 12);
        decoded_ += static_cast<char>(0x80 | (c >> 6 & 0x3f));
        decoded_ += static_cast<char>(0x80 | (c & 0x3f));
    } else {
        decoded_ += static_cast<char>(0xf0 | c >> 18);
        decoded_ += static_cast<char>(0x80 | (c >> 12 & 0x3f));
        decoded_ += static_cast<char>(0x80 | (c >> 6 & 0x3f));
        decoded_ += static_cast<char>(0x80 | (c & 0x3f));
    }
}
