#ifndef ROOTS_CONVERGENCE_REPORT_DECODING_H
#define ROOTS_CONVERGENCE_REPORT_DECODING_H

#include <cstddef>
#include <string>
#include <string_view>

#include "report_reader.h"

// What ByteSource::next and DecodedInput give at the end of input.
constexpr int endOfInput = -1;

// A report in memory, as the page and the tests hand it over.
class TextSource : public ByteSource {
public:
    explicit TextSource(std::string_view text) : text_(text) {}

    int next() override { return at_ < text_.size() ? static_cast<unsigned char>(text_[at_++]) : endOfInput; }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

// The input's characters as UTF-8: bytes as they come, after a UTF-8
// byte-order mark if there is one, or decoded from UTF-16 in the byte order
// that its mark gives. Reads no further ahead than one character.
class DecodedInput {
public:
    explicit DecodedInput(ByteSource& bytes) : bytes_(bytes) {}

    // Looks at the first bytes for a byte-order mark or the shape of a wide
    // encoding. Returns the name of an encoding that it recognises but does
    // not read, otherwise an empty string.
    std::string start();

    // The next character's next byte, or endOfInput; get() also moves past it.
    int peek();
    int get();

    // The UTF-16 input ended with half a code unit, or with a high surrogate
    // whose pair was cut off.
    bool endsInACharacter() const { return cut_; }

private:
    enum class Mode { Bytes, Utf16LittleEndian, Utf16BigEndian };

    int byte();
    bool unit(unsigned& u);
    void decode();

    ByteSource& bytes_;
    bool ended_ = false;
    Mode mode_ = Mode::Bytes;
    // Bytes read while looking for a byte-order mark, still to be served.
    std::string ahead_;
    std::size_t aheadAt_ = 0;
    std::string decoded_;
    std::size_t decodedAt_ = 0;
    // A code unit read after a lone high surrogate, to be decoded next.
    unsigned held_ = 0;
    bool holding_ = false;
    bool cut_ = false;
};

#endif
