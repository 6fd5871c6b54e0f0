// Coverage-guided fuzz target for the expression language: any bytes are
// either parsed or refused with a message that names its column, within the
// text or just past it, never a crash, a hang or a sanitizer finding. What
// is parsed evaluates, and its Taylor series starts with that value bit for
// bit (a nan as a nan); a second parse gives the same values.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "expression.h"

namespace {

void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "expression contract broken: %s\n", what);
        std::abort();
    }
}

std::uint64_t bits(double x)
{
    std::uint64_t b = 0;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

// The same double; any nan matches any nan, as IEEE 754 leaves which nan an
// operation on two of them gives to the processor and the compiler.
bool same(double a, double b)
{
    return bits(a) == bits(b) || (a != a && b != b);
}

std::size_t characters(std::string_view text)
{
    std::size_t n = 0;
    for (const char c : text) {
        n += (static_cast<unsigned char>(c) & 0xc0) != 0x80 ? 1 : 0;
    }
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    expression::Expression e;
    expression::ParseError error;
    if (!expression::Expression::parse(text, e, error)) {
        require(!error.message.empty(), "a refusal without a message");
        // Only an empty or too long text is refused as a whole.
        const bool whole = error.message.rfind("the expression is empty", 0) == 0 ||
                           error.message.rfind("the expression has more than", 0) == 0;
        require(whole || error.message.find("column " + std::to_string(error.column)) != std::string::npos,
                "a refusal that names no column, or another than its own");
        require(error.column >= 1 && error.column <= expression::kMaxCharacters + 1 &&
                    error.column <= characters(text) + 1,
                "a column outside the text");
        require(!expression::formatError(text, error).empty(), "no formatted message");
        return 0;
    }
    expression::Expression again;
    require(expression::Expression::parse(text, again, error), "a second parse refused");
    for (const double x : {0.0, -1.5, 1.4142135623730951, 1e300, -1e-310}) {
        const double value = e.evaluate(x);
        const std::vector<double> series = e.taylor(x, 3);
        require(series.size() == 4, "a series of the wrong length");
        require(same(series[0], value), "a series whose first coefficient is not the value");
        require(same(again.evaluate(x), value), "two parses that evaluate differently");
    }
    return 0;
}
