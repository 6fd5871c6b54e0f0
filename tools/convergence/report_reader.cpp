#include "report_reader.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>

#include "enclosure.h"
#include "no_progress.h"
#include "solvers.h"

namespace {

struct Section {
    Method method;
    const char* banner;
    const char* name;
};

// roots' three, then the six that rootfind and the page may run after them.
const Section sections[] = {
    {Method::Bisection, "------------- BISECTION -----------------------------------------", "bisection"},
    {Method::Newton, "-------------- NEWTON -------------------------------------------", "newton"},
    {Method::Secant, "-------------- SECANT -------------------------------------------", "secant"},
    {Method::FalsePosition, "---------- FALSE POSITION ---------------------------------------",
     "false position"},
    {Method::Illinois, "------------- ILLINOIS ------------------------------------------", "illinois"},
    {Method::FixedPoint, "------------ FIXED POINT ----------------------------------------", "fixed point"},
    {Method::Steffensen, "------------ STEFFENSEN -----------------------------------------", "steffensen"},
    {Method::Halley, "-------------- HALLEY -------------------------------------------", "halley"},
    {Method::Brent, "--------------- BRENT -------------------------------------------", "brent"},
};
constexpr size_t allSections = sizeof sections / sizeof sections[0];
// roots' own report holds the first three, all of them.
constexpr size_t rootsSections = 3;

const char* const functionLine = "f(x) = ";
const char* const derivativeLine = "f'(x) = ";
const char* const mapLine = "g(x) = ";
const char* const noStepsWords = "no steps: ";

// The methods that need f of opposite signs at the ends of their interval,
// and say in a line of words why they take no step without it.
bool needsSignChange(Method method)
{
    return method == Method::FalsePosition || method == Method::Illinois || method == Method::Brent;
}

const char* const iterationShape = "\"<step>\\tx = <number>\\tf(x) = <number>\"";

// "%.15f" writes up to 309 digits before the point (DBL_MAX is 1.8e308), a
// sign, the point and 15 decimals.
constexpr size_t longestNumber = 1 + 309 + 1 + 15;
// The longest iteration line: a ten-digit step and two of those numbers.
constexpr size_t longestLine =
    10 + sizeof "\tx = " - 1 + longestNumber + sizeof "\tf(x) = " - 1 + longestNumber;

constexpr int endOfInput = -1;

// Hyphens, a space, a name in capitals, a space, hyphens: any banner of that
// shape, so that an unknown one is named as such. Scanned by hand because
// std::regex would bring most of libc++'s locale code into the page's module.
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
    return i > name && i + 1 < line.size() && line[i] == ' ' &&
           line.find_first_not_of('-', i + 1) == std::string::npos;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Quotes a line for a message, cut short and with tabs made visible.
std::string shown(const std::string& line)
{
    std::string text;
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

std::string scientific(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.3e", value);
    return text;
}

// A report in memory, as the page and the tests hand it over.
class TextSource : public ByteSource {
public:
    explicit TextSource(std::string_view text) : text_(text) {}

    int next() override { return at_ < text_.size() ? static_cast<unsigned char>(text_[at_++]) : endOfInput; }

private:
    std::string_view text_;
    size_t at_ = 0;
};

// The input's characters as UTF-8: bytes as they come, after a UTF-8
// byte-order mark if there is one, or decoded from UTF-16 in the byte order
// that its mark gives. Reads no further ahead than one character.
class Input {
public:
    explicit Input(ByteSource& bytes) : bytes_(bytes) {}

    // Looks at the first bytes for a byte-order mark or the shape of a wide
    // encoding. Returns the name of an encoding that it recognises but does
    // not read, otherwise an empty string.
    std::string start()
    {
        unsigned char b[4] = {};
        size_t n = 0;
        for (int c = 0; n < 4 && (c = byte()) != endOfInput; n++) {
            b[n] = static_cast<unsigned char>(c);
        }
        const auto startsWith = [&](std::initializer_list<unsigned> mark) {
            size_t i = 0;
            for (const unsigned m : mark) {
                if (i >= n || b[i] != m) {
                    return false;
                }
                i++;
            }
            return true;
        };
        size_t mark = 0;
        if (startsWith({0xef, 0xbb, 0xbf})) {
            mark = 3;
        } else if (startsWith({0xff, 0xfe, 0, 0})) {
            return "UTF-32 (little-endian)";
        } else if (startsWith({0, 0, 0xfe, 0xff})) {
            return "UTF-32 (big-endian)";
        } else if (startsWith({0xff, 0xfe})) {
            mode_ = Mode::Utf16LittleEndian;
            mark = 2;
        } else if (startsWith({0xfe, 0xff})) {
            mode_ = Mode::Utf16BigEndian;
            mark = 2;
        } else if (startsWith({'+', '/', 'v'})) {
            return "UTF-7";
        } else if (startsWith({0xf7, 0x64, 0x4c})) {
            return "UTF-1";
        } else if (startsWith({0xdd, 0x73, 0x66, 0x73})) {
            return "UTF-EBCDIC";
        } else if (startsWith({0x0e, 0xfe, 0xff})) {
            return "SCSU";
        } else if (startsWith({0xfb, 0xee, 0x28})) {
            return "BOCU-1";
        } else if (startsWith({0x84, 0x31, 0x95, 0x33})) {
            return "GB 18030";
        } else if (n == 4 && b[0] != 0 && b[1] == 0 && b[2] == 0 && b[3] == 0) {
            return "UTF-32 (little-endian) without its byte-order mark";
        } else if (n == 4 && b[0] == 0 && b[1] == 0 && b[2] == 0 && b[3] != 0) {
            return "UTF-32 (big-endian) without its byte-order mark";
        } else if (n == 4 && b[0] != 0 && b[1] == 0 && b[2] != 0 && b[3] == 0) {
            return "UTF-16 (little-endian) without its byte-order mark";
        } else if (n == 4 && b[0] == 0 && b[1] != 0 && b[2] == 0 && b[3] != 0) {
            return "UTF-16 (big-endian) without its byte-order mark";
        } else if ((startsWith({0x25, 0x60}) || startsWith({0x15, 0x60}) || startsWith({0x0d, 0x25, 0x60}))) {
            // A report begins with a line end and a banner's hyphen.
            return "EBCDIC";
        }
        ahead_.assign(reinterpret_cast<const char*>(b) + mark, n - mark);
        return "";
    }

    int peek()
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

    int get()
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

    // The UTF-16 input ended with half a code unit, or with a high surrogate
    // whose pair was cut off.
    bool endsInACharacter() const { return cut_; }

private:
    enum class Mode { Bytes, Utf16LittleEndian, Utf16BigEndian };

    int byte()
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
    bool unit(unsigned& u)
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
    void decode()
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

    ByteSource& bytes_;
    bool ended_ = false;
    Mode mode_ = Mode::Bytes;
    // Bytes read while looking for a byte-order mark, still to be served.
    std::string ahead_;
    size_t aheadAt_ = 0;
    std::string decoded_;
    size_t decodedAt_ = 0;
    // A code unit read after a lone high surrogate, to be decoded next.
    unsigned held_ = 0;
    bool holding_ = false;
    bool cut_ = false;
};

enum class Shape {
    Whole,   // an iteration line
    Prefix,  // the start of one, ending before it is complete
    Other,
};

// An iteration line as roots' printf writes it: "%d\tx = %.15f\tf(x) = %.15f",
// where a value may also be inf, -inf, nan or -nan.
class LineParser {
public:
    explicit LineParser(const std::string& line) : s_(line) {}

    Shape parse(Iterate& it)
    {
        unsigned long long step = 0;
        Decimal unused;
        // Each part stops at the first that does not match; failed_ keeps how.
        if (digits(10, step) == Shape::Whole && literal("\tx = ") == Shape::Whole &&
            number(it.x, it.exactX) == Shape::Whole && literal("\tf(x) = ") == Shape::Whole &&
            number(it.fx, unused) == Shape::Whole && !done()) {
            failed_ = Shape::Other;
        }
        if (failed_ != Shape::Whole || step > INT_MAX) {
            return failed_ == Shape::Prefix ? Shape::Prefix : Shape::Other;
        }
        it.step = static_cast<int>(step);
        return Shape::Whole;
    }

    // The whole line against a pattern in which each '#' stands for a number
    // as the iteration lines print it: the numbers go into `values`.
    bool matches(const char* pattern, std::vector<double>& values)
    {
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

private:
    bool done() const { return i_ == s_.size(); }

    Shape literal(const char* text)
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
    Shape digits(size_t most, unsigned long long& value)
    {
        const size_t from = i_;
        while (!done() && isDigit(s_[i_]) && i_ - from < most) {
            i_++;
        }
        if (i_ == from) {
            return failed_ = done() ? Shape::Prefix : Shape::Other;
        }
        if (i_ - from > 1 && s_[from] == '0') {
            return failed_ = Shape::Other;
        }
        value = 0;
        for (size_t k = from; k < i_; k++) {
            value = value * 10 + static_cast<unsigned>(s_[k] - '0');
        }
        return Shape::Whole;
    }

    // A finite number goes into exact as printed, and into value as the
    // nearest double.
    Shape number(double& value, Decimal& exact)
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
        Decimal::parse(std::string_view(s_).substr(from, i_ - from), exact);
        value = exact.toDouble();
        // 309 digits reach beyond the largest double, which printf never does.
        if (std::isinf(value)) {
            return failed_ = Shape::Other;
        }
        return Shape::Whole;
    }

    const std::string& s_;
    size_t i_ = 0;
    Shape failed_ = Shape::Whole;
};

std::string valueText(double value)
{
    if (std::isnan(value)) {
        return std::signbit(value) ? "-nan" : "nan";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-inf" : "inf";
    }
    return scientific(value);
}

// Whether roots stops after a section's last printed line, as far as the
// printed values tell.
enum class Stop {
    Goes,    // roots prints another line
    Stops,   // roots prints no other line
    Either,  // the printed values cannot tell
};

// The answer and why, the words made only for a message: the reader asks
// at every line.
struct Verdict {
    Stop stop;
    const char* before = "";
    bool valued = false;
    double value = 0;
    const char* after = "";
    // A state that comes back: the lines it repeats, and the cycle's period.
    size_t repeatsFrom = 0;
    size_t repeats = 0;
    size_t period = 0;

    std::string why() const
    {
        if (period > 0) {
            return before + (repeatsFrom < repeats ? std::to_string(repeatsFrom) + " and " : std::string()) +
                   std::to_string(repeats) + ", a cycle of period " + std::to_string(period);
        }
        return before + (valued ? valueText(value) : std::string()) + after;
    }
};

// roots goes on only where both of its tests let it.
Verdict eitherStops(const Verdict& a, const Verdict& b)
{
    if (a.stop == Stop::Stops || b.stop == Stop::Goes) {
        return a;
    }
    return b.stop == Stop::Stops || a.stop == Stop::Goes ? b : Verdict{Stop::Either};
}

// |a.x - b.x|, from the printed digits exactly where both are finite, so
// that a message shows the same figure on every platform.
double distance(const Iterate& a, const Iterate& b)
{
    if (std::isfinite(a.x) && std::isfinite(b.x)) {
        return (a.exactX - b.exactX).abs().toDouble();
    }
    return std::fabs(a.x - b.x);
}

// The loop tests of roots' solvers on printed values. A printed x is within
// half a unit of its 15th decimal of the double it stands for, and roots
// rounds a midpoint or a difference once more; so a step or width seen in
// the printed values may differ from roots' own by this slack, and only
// beyond it does the test tell.
Verdict byStep(Method method, double step, double x, double before)
{
    const double slack = 1e-15 + 4 * DBL_EPSILON * std::max(std::fabs(x), std::fabs(before));
    const bool bisection = method == Method::Bisection;
    const char* const what = bisection ? "the bracket is " : "its last step, |x[k] - x[k-1]|, is ";
    if (std::isnan(step)) {
        return {Stop::Stops, "its last step is not a number"};
    }
    if (step <= tolerans - slack) {
        return {Stop::Stops, what, true, step,
                bisection ? " wide, within the tolerance 1e-10" : ", within the tolerance 1e-10"};
    }
    if (step > tolerans + slack) {
        return {Stop::Goes, what, true, step,
                bisection ? " wide, more than the tolerance 1e-10" : ", more than the tolerance 1e-10"};
    }
    return {Stop::Either, what, true, step, bisection ? " wide" : ""};
}

// Newton's and the secant method's first step leaves from a start value that
// is not printed. Had that step been no longer than the tolerance, the start
// s lay within it of x, and f(s) = -step * slope at s (the derivative for
// Newton, f(s + 1) - f(s) for the first chord); so |f(x)| could not exceed
// tolerance * (|slope| + |f'|), give or take the rounding of f's evaluation
// and of the printed residual. A larger residual shows a longer first step.
//
// Fixed point's first step is |g(s) - s|: had it been within the tolerance,
// g(x) - x = g(x) - g(s) at the printed x could not exceed the tolerance
// times 1 + |g'|, give or take the roundings. Steffensen's and Halley's first
// steps are f(s)/f'(s) near a root but for higher terms: their residual is
// held to twice Newton's bound.
Verdict firstStep(const MethodRun& run, const Iterate& it)
{
    const Method method = run.method;
    const Function& f = functionOf(run);
    if (method == Method::FixedPoint) {
        const expression::Expression* g = mapOf(run);
        if (g == nullptr || !std::isfinite(it.x)) {
            return {std::isfinite(it.x) ? Stop::Either : Stop::Goes, "its x is ", true, it.x, ""};
        }
        const std::vector<double> d = g->derivatives(it.x, 1);
        const double moved = std::fabs(d[0] - it.x);
        const double slope = 1 + std::fabs(d[1]);
        const double bound = 2 * tolerans * slope + 2 * expression::evaluationErrorBound(*g, it.x) +
                             slope * (1e-15 + 4 * DBL_EPSILON * std::fabs(it.x));
        if (!std::isfinite(bound) || !(moved <= bound)) {
            return {Stop::Goes, "g moves its x by ", true, moved,
                    ", which shows a first step longer than the tolerance 1e-10"};
        }
        return {Stop::Either};
    }
    const Verdict goes{Stop::Goes, "its residual, ", true, it.fx,
                       ", shows a first step longer than the tolerance 1e-10"};
    if (!std::isfinite(it.fx)) {
        return goes;
    }
    const double x = it.x;
    const double slope = method == Method::Secant ? f(x + 1) - f(x) : f.derivative(x);
    const double wider = method == Method::Newton || method == Method::Secant ? 1 : 2;
    const double ax = std::fabs(it.x);
    // The rounding of the cubic's own terms, as f evaluates them; for a
    // typed f, twice the proven bound on its evaluation's rounding at x,
    // for that at x and at the start beside it.
    const double evaluation = run.typed ? 2 * expression::evaluationErrorBound(run.typed->f, x)
                                        : 8 * DBL_EPSILON * (ax * ax * ax + ax * ax + 2 * ax + 2);
    const double bound =
        wider * (1.01 * tolerans * (std::fabs(slope) + std::fabs(f.derivative(x))) + evaluation) + 5e-16;
    if (!std::isfinite(bound) || std::fabs(it.fx) > bound) {
        return goes;
    }
    return {Stop::Either};
}

// From 8 on, neighbouring doubles lie more than 1.7e-15 apart, so a printed
// x, within 5e-16 of its double, names that double exactly. Below, two
// doubles may print alike.
constexpr double namedExactlyFrom = 8;

bool namesItsDouble(const Iterate& it)
{
    return std::isfinite(it.x) && std::fabs(it.x) >= namedExactlyFrom;
}

// The double that a printed x stands for: exactly that one where it names one.
double printedDouble(const Iterate& it)
{
    return static_cast<double>(it.x);
}

// Whether roots halves the bracket [x1, x2] once more: not where its width
// is within the tolerance, nor where its midpoint is one of its ends and the
// step would leave the bracket as it was (the ends are neighbouring doubles,
// which from 2^19 on lie more than the tolerance apart). A midpoint equal to
// x2 without a sign change is taken: it closes the bracket.
Verdict halves(const Function& f, double x1, double x2)
{
    const double width = x2 - x1;
    if (!(width > tolerans)) {
        return {Stop::Stops, "the bracket is ", true, width, " wide, within the tolerance 1e-10"};
    }
    const double x = (x1 + x2) / 2;
    if (x == x1 || (x == x2 && f(x) * f(x1) < 0)) {
        return {Stop::Stops, "the bracket's ends are neighbouring doubles, ", true, width,
                " apart: its midpoint is one of them"};
    }
    return {Stop::Goes, "the bracket is ", true, width, " wide, and its midpoint lies inside it"};
}

// How many of the last lines lastBrackets looks at: enough for the far end
// of a bracket halved that often to be found or pinned down, few enough that
// the reader's work per line stays bounded.
constexpr size_t bracketLookBack = 64;

// The brackets that bisection can hold after its last printed midpoint m,
// from the printed midpoints alone where they name their doubles; none where
// they do not give them. Each midpoint becomes the end of the next bracket on
// its side, so the bracket that m halved was [p, e] (or [e, p]), p the
// midpoint before m and e, beyond m, the latest earlier midpoint on that
// side. Where none of the lines looked at lies there, e is older, and it
// was the far end of each of those steps: the doubles e that give every one
// of their midpoints remain. Each is replayed through roots' step.
std::vector<std::pair<double, double>> lastBrackets(const Function& f, const std::vector<Iterate>& iterates)
{
    const size_t n = iterates.size();
    size_t first = n;
    while (first > 0 && n - first <= bracketLookBack && namesItsDouble(iterates[first - 1])) {
        first--;
    }
    if (n - first < 2) {
        return {};
    }
    const double m = printedDouble(iterates[n - 1]);
    const double p = printedDouble(iterates[n - 2]);
    const auto beyond = [&](double x) { return m > p ? x > p : x < p; };
    std::vector<double> ends;
    for (size_t j = n - 2; j-- > first && ends.empty();) {
        if (beyond(printedDouble(iterates[j]))) {
            ends.push_back(printedDouble(iterates[j]));
        }
    }
    const auto farEnd = [&](double e) {
        for (size_t j = first + 1; j < n; j++) {
            if ((printedDouble(iterates[j - 1]) + e) / 2 != printedDouble(iterates[j])) {
                return false;
            }
        }
        return true;
    };
    const double mirror = m + (m - p);
    if (ends.empty() && std::isfinite(mirror)) {
        // The midpoint grows with e, so those doubles lie next to one
        // another, around the mirror image of p in m. Many of them (e near 0,
        // far below m) tell nothing.
        constexpr size_t most = 16;
        double e = mirror;
        for (size_t k = 0; k < most / 2; k++) {
            e = std::nextafter(e, -HUGE_VAL);
        }
        for (size_t k = 0; k <= most && ends.empty(); k++, e = std::nextafter(e, HUGE_VAL)) {
            if (farEnd(e)) {
                ends.push_back(e);
            }
        }
        const double found = ends.empty() ? mirror : ends[0];
        for (const double towards : {-HUGE_VAL, HUGE_VAL}) {
            for (e = std::nextafter(found, towards); !ends.empty() && farEnd(e);
                 e = std::nextafter(e, towards)) {
                if (ends.size() == most) {
                    return {};
                }
                ends.push_back(e);
            }
        }
    }
    std::vector<std::pair<double, double>> brackets;
    for (const double e : ends) {
        double x1 = std::min(p, e);
        double x2 = std::max(p, e);
        if ((x1 + x2) / 2 != m) {
            // Not a bisection's midpoints.
            return {};
        }
        if (f(m) * f(x1) < 0) {
            x2 = m;
        } else {
            x1 = m;
        }
        brackets.emplace_back(x1, x2);
    }
    return brackets;
}

// Bisection's own tests on the brackets that it can hold; Either where those
// are not known, or disagree.
Verdict byBracket(const Function& f, const std::vector<Iterate>& iterates)
{
    const std::vector<std::pair<double, double>> brackets = lastBrackets(f, iterates);
    Verdict v{Stop::Either};
    for (size_t i = 0; i < brackets.size(); i++) {
        const Verdict next = halves(f, brackets[i].first, brackets[i].second);
        if (i > 0 && next.stop != v.stop) {
            return {Stop::Either};
        }
        v = next;
    }
    return v;
}

// Newton's and the secant method's stop when their state comes back
// (no_progress.h): the last line's x, or the secant's pair of its last two,
// against the one kept at the line that the schedule gives. Printed values
// that differ stand for different doubles; alike, for the same one only
// where they name their doubles.
struct Repeat {
    Stop stop = Stop::Goes;
    size_t from = 0;    // the first line of the state repeated
    size_t period = 0;  // lines from it to the last one's state
};

Repeat repeated(Method method, const std::vector<Iterate>& iterates)
{
    // The secant's states are the pairs of lines (k - 1, k), numbered from
    // 0 by the first pair that holds no start value.
    const size_t held = method == Method::Secant ? 2 : 1;
    if (iterates.size() < held + 1) {
        return {};
    }
    const size_t state = iterates.size() - held;
    const size_t kept = keptFor(state);
    bool named = true;
    for (size_t i = 0; i < held; i++) {
        const Iterate& a = iterates[kept + i];
        const Iterate& b = iterates[state + i];
        if (!(a.x == b.x)) {
            return {};
        }
        named = named && namesItsDouble(a);
    }
    return {named ? Stop::Stops : Stop::Either, kept, state - kept};
}

Verdict byRepeat(Method method, const std::vector<Iterate>& iterates)
{
    const Repeat r = repeated(method, iterates);
    const bool secant = method == Method::Secant;
    Verdict v{r.stop, secant ? "its last two x repeat steps " : "x repeats step "};
    v.repeatsFrom = r.from;
    v.repeats = r.from + (secant ? 1 : 0);
    v.period = r.period;
    return v;
}

// The side of 0 on which a residual that roots went on after lies: printf
// writes a negative one as "-0.000000000000000" however small. A nan has
// none.
int sideOf(double fx)
{
    return std::isnan(fx) ? 0 : std::signbit(fx) ? -1 : 1;
}

// False position and Illinois stop after the line of a c whose f is 0 or
// nan (it has no sign to keep an end by), after that of a c within the
// tolerance of the one before, and where their bracket comes back (the
// cycle check of no_progress.h on the bracket, which the lines do not
// print). The bracket only shrinks, so it comes back only where it did not
// change: the last c fell on an end of the bracket before it. Those ends are
// the c before (the step test then stops) and the latest earlier c whose f
// has the other sign, or, where none has, a start that is not printed. Only
// where the last c may be that end is the cycle check's word open: a c
// printed alike with that earlier one, or the first c on its side where the
// chord's step to the start may have rounded away.
Verdict byChord(const std::vector<Iterate>& iterates)
{
    const Iterate& last = iterates.back();
    if (std::isnan(last.fx)) {
        return {Stop::Stops, "f(x) is ", true, last.fx, ", which has no sign to keep an end by"};
    }
    // A residual printed as 0 may be a 0, after which no end is left to keep.
    const Verdict zero{last.fx == 0 ? Stop::Either : Stop::Goes, "its residual, ", true, last.fx,
                       ", is not 0, and no end of the bracket comes back"};
    const size_t n = iterates.size() - 1;
    if (n == 0) {
        return zero;
    }
    const Iterate& before = iterates[n - 1];
    const Verdict step = eitherStops(byStep(Method::Newton, distance(last, before), last.x, before.x), zero);
    if (step.stop != Stop::Goes) {
        return step;
    }
    const int side = sideOf(before.fx);
    for (size_t j = n - 1; j-- > 0;) {
        if (sideOf(iterates[j].fx) == -side) {
            return iterates[j].x == last.x ? Verdict{Stop::Either} : step;
        }
    }
    if (side != 0 && sideOf(last.fx) == side) {
        return step;
    }
    // The first c on its side: it is that start b only if the chord from
    // (c before, f there) to (b, f(b) halved at most n times) fell on b,
    // its step from b, at least |f(b)|/2^n |b - c before| / (|f(b)| + |f
    // there|), rounding away. A step that is surely longer shows c to be
    // another point.
    const double fb = std::fabs(last.fx);
    const double fa = std::fabs(before.fx);
    double least = fb * distance(last, before) / (fb + fa);
    for (size_t k = 0; k < n && least > 0; k++) {
        least /= 2;
    }
    const bool apart = fb >= 1e-12 && fa >= 1e-12 && least > 8 * DBL_EPSILON * std::fabs(last.x) + 1e-15;
    return apart ? step : Verdict{Stop::Either};
}

// Brent's procedure stops where f(b) = 0, or where the bracket [b, c] is no
// more than 2 tol wide, tol = 2 macheps |b| + t, b being whichever end has
// the smaller |f|. Each line prints the newest point; c is the latest point
// on the other side of the root, which is a printed one, or one of the
// interval's ends, which are not printed: there the lines cannot tell.
// Neither do they tell which kind of step made each point (that needs his
// a, c, d and e).
Verdict byBrentBracket(const std::vector<Iterate>& iterates)
{
    const Iterate& last = iterates.back();
    if (std::isnan(last.x)) {
        return {Stop::Stops, "x is ", true, last.x};
    }
    if (!std::isfinite(last.x)) {
        return {Stop::Either};
    }
    const Verdict zero{last.fx == 0 ? Stop::Either : Stop::Goes, "its residual, ", true, last.fx,
                       ", is not 0"};
    // Brent's test of sides is f > 0, which takes a nan for negative.
    const auto positive = [](double fx) { return !std::isnan(fx) && !std::signbit(fx); };
    for (size_t j = iterates.size() - 1; j-- > 0;) {
        if (positive(iterates[j].fx) != positive(last.fx)) {
            const Iterate& c = iterates[j];
            const double width = distance(last, c);
            const double slack = 1e-15 + 4 * DBL_EPSILON * std::max(std::fabs(last.x), std::fabs(c.x));
            const double low = 2 * (2 * DBL_EPSILON * std::min(std::fabs(last.x), std::fabs(c.x)) + tolerans);
            const double high =
                2 * (2 * DBL_EPSILON * std::max(std::fabs(last.x), std::fabs(c.x)) + tolerans);
            if (width <= low - slack) {
                return {Stop::Stops, "the bracket [b, c] is ", true, width,
                        " wide, within twice Brent's tolerance 2*macheps*|b| + 1e-10"};
            }
            if (width > high + slack) {
                return eitherStops(Verdict{Stop::Goes, "the bracket [b, c] is ", true, width,
                                           " wide, more than twice Brent's tolerance 2*macheps*|b| + 1e-10"},
                                   zero);
            }
            return {Stop::Either};
        }
    }
    return {Stop::Either};
}

Verdict verdict(const MethodRun& run)
{
    const Method method = run.method;
    const std::vector<Iterate>& iterates = run.iterates;
    if (iterates.empty()) {
        if (!run.noSteps.empty()) {
            return {Stop::Stops, "it took no steps"};
        }
        if (method == Method::FalsePosition || method == Method::Illinois) {
            // With a sign change the first chord's line is always printed.
            return {Stop::Goes, "it has neither a step nor the line of words that says why it took none"};
        }
        if (method == Method::Brent) {
            // A bracket no wider than 2 tol ends before the first step; from
            // one of opposite signs, the words are missing.
            return {Stop::Either};
        }
        return {Stop::Stops, "no steps"};
    }
    if (method == Method::FalsePosition || method == Method::Illinois) {
        return byChord(iterates);
    }
    if (method == Method::Brent) {
        return byBrentBracket(iterates);
    }
    const Iterate& last = iterates.back();
    if (std::isnan(last.x)) {
        return {Stop::Stops, "x is ", true, last.x};
    }
    if (method == Method::Bisection) {
        // A midpoint of inf moves x1 there, leaving a width of -inf or nan;
        // one of -inf moves x1 to -inf, and the next midpoint, -inf again, is
        // an end.
        if (std::isinf(last.x)) {
            return last.x > 0 ? Verdict{Stop::Stops, "its midpoint is inf"}
                              : Verdict{Stop::Stops,
                                        "its midpoint is -inf, and the next one, -inf again, is an end"};
        }
        if (iterates.size() == 1) {
            // The first bracket's width is not printed.
            return {Stop::Either};
        }
        if (const Verdict exact = byBracket(functionOf(run), iterates); exact.stop != Stop::Either) {
            return exact;
        }
        const Iterate& before = iterates[iterates.size() - 2];
        // The next midpoint lies half the new bracket's width away: the width
        // after this step is the distance between the last two midpoints.
        return byStep(method, distance(last, before), last.x, before.x);
    }
    if (std::isinf(last.x) &&
        (method == Method::Newton || method == Method::Secant || iterates.size() == 1)) {
        return {Stop::Goes, "x is ", true, last.x, ", from which roots takes one more step"};
    }
    if (iterates.size() == 1) {
        return firstStep(run, last);
    }
    const Iterate& before = iterates[iterates.size() - 2];
    return eitherStops(byStep(method, distance(last, before), last.x, before.x), byRepeat(method, iterates));
}

class Reader {
public:
    Reader(ByteSource& in, const ReadOptions& options) : input_(in), options_(options) {}

    ReadResult read()
    {
        const std::string encoding = input_.start();
        if (!encoding.empty()) {
            fail(
                "the input is in " + encoding +
                    "; convergence reads a report in UTF-8 (or ASCII), or in UTF-16 with its byte-order mark",
                1);
        }
        std::string line;
        while (result_.error.empty() && next(line)) {
            handle(line);
        }
        if (result_.error.empty()) {
            finish();
        }
        if (!result_.error.empty()) {
            result_.methods.clear();
        }
        return std::move(result_);
    }

private:
    // Reads one line; false at the end of input. Notes whether it ended with
    // a newline, since a report's iteration lines always do. Takes no more
    // than one character past the longest line it accepts, so that memory
    // stays small whatever the input: such a line is refused anyway.
    bool next(std::string& line)
    {
        line.clear();
        if (atEnd()) {
            return false;
        }
        lineNumber_++;
        int c = input_.get();
        while (c != endOfInput && c != '\n' && line.size() <= longestLine) {
            line += static_cast<char>(c);
            c = input_.get();
        }
        complete_ = c == '\n';
        // A line cut short keeps its carriage return: it is refused as it is.
        const bool whole = complete_ || c == endOfInput;
        if (whole && !line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        return true;
    }

    bool atEnd() { return input_.peek() == endOfInput; }

    void fail(const std::string& what, int line)
    {
        result_.error = "line " + std::to_string(line) + ": " + what;
    }

    void fail(const std::string& what) { fail(what, lineNumber_); }

    void endsEarly(const std::string& where, int line) { fail("the report ends early, " + where, line); }

    // The sections that a report may hold: roots' three, or with
    // anySections the nine.
    size_t sectionCount() const { return options_.anySections ? allSections : rootsSections; }

    std::string expectedBanner() const
    {
        const size_t sectionCount = this->sectionCount();
        if (next_ >= sectionCount) {
            return "nothing after the secant section but the pause's prompt";
        }
        if (!options_.anySections || next_ + 1 == sectionCount) {
            return std::string("the ") + sections[next_].name + " banner " + shown(sections[next_].banner);
        }
        std::string names = sections[next_].name;
        for (size_t i = next_ + 1; i < sectionCount; i++) {
            names += std::string(i + 1 == sectionCount ? " or " : ", ") + sections[i].name;
        }
        return "the " + names + " banner";
    }

    // The sections that may come next: the next one, or with anySections
    // any later one.
    size_t lastPossible() const
    {
        return options_.anySections ? sectionCount() : std::min(next_ + 1, sectionCount());
    }

    // The first banner that may come next and begins with this line, or
    // none: for a line that ended without its line end.
    const char* bannerBegunBy(const std::string& line) const
    {
        for (size_t i = next_; i < lastPossible(); i++) {
            if (std::string(sections[i].banner).rfind(line, 0) == 0) {
                return sections[i].name;
            }
        }
        return nullptr;
    }

    // Whether a section that may end here could be the report's last.
    bool mayBeLast() const
    {
        return next_ == sectionCount() || (options_.anySections && !result_.methods.empty());
    }

    MethodRun& current() { return result_.methods.back(); }

    std::string iterationExpected(const std::string& line)
    {
        return "expected an iteration line " + std::string(iterationShape) + " with step " +
               std::to_string(current().iterates.size()) + ", found " + shown(line);
    }

    void handle(const std::string& line)
    {
        if (line.size() > longestLine) {
            // No line of a report comes near this; refusing it early also
            // keeps the pattern matching below to short inputs.
            fail("expected a line of a report, found a line longer than " + std::to_string(longestLine) +
                 " characters");
        } else if (promptLine_ != 0) {
            afterPrompt(line);
        } else if (lineNumber_ == 1 && line.rfind(functionLine, 0) == 0) {
            functionNamed(line, functionLine, "f(x)", fText_, f_);
        } else if (lineNumber_ == 2 && f_ && line.rfind(derivativeLine, 0) == 0) {
            functionNamed(line, derivativeLine, "f'(x)", fpText_, fp_);
        } else if (lineNumber_ == (fp_ ? 3 : 2) && f_ && line.rfind(mapLine, 0) == 0) {
            functionNamed(line, mapLine, "g(x)", gText_, g_);
        } else if (line.empty()) {
            blankLine_ = blankLine_ != 0 ? blankLine_ : lineNumber_;
        } else if (isBanner(line)) {
            banner(line);
        } else if (line.rfind("Press any key", 0) == 0) {
            prompt(line, false);
        } else if (result_.methods.empty()) {
            fail("expected " + expectedBanner() + ", found " + shown(line));
        } else if (line.rfind(noStepsWords, 0) == 0 && needsSignChange(current().method) &&
                   current().iterates.empty() && current().noSteps.empty()) {
            noSteps(line);
        } else if (const char* begun = complete_ ? nullptr : bannerBegunBy(line)) {
            endsEarly("in the middle of the " + std::string(begun) + " banner", lineNumber_);
        } else if (mayBeLast() && !isDigit(line[0]) && line.rfind("--", 0) != 0) {
            // The pause's prompt in the user's language: cmd.exe's PAUSE
            // speaks it, so its words cannot be known. It must be the last
            // line (or come before a second report, refused as such), and a
            // line that starts like an iteration line is one rather than a
            // prompt.
            prompt(line, true);
        } else {
            iteration(line);
        }
    }

    // The first lines of a report that names its function: the expression
    // after the words, which must be one.
    void functionNamed(const std::string& line, const char* words, const char* name, std::string& text,
                       std::optional<expression::Expression>& out)
    {
        if (!complete_) {
            endsEarly(std::string("in the middle of the line naming ") + name, lineNumber_);
            return;
        }
        text = line.substr(std::string(words).size());
        expression::ParseError why;
        expression::Expression parsed;
        if (!expression::Expression::parse(text, parsed, why)) {
            fail(std::string(name) + " is not understood: " + why.message);
            return;
        }
        out = parsed;
        // rootfind and the page write the sections of the methods run, and
        // no prompt: the end of the input ends the last one.
        options_.anySections = true;
        options_.whole = true;
    }

    // The report's function, made once its lines are read.
    std::shared_ptr<const TypedReport> typedReport()
    {
        if (f_ && !typed_) {
            typed_ = std::make_shared<const TypedReport>(fText_, *f_, fpText_, fp_, gText_, g_);
        }
        return typed_;
    }

    // Whether roots stops after the run's last line, and whether rootfind
    // stopped it there at its line cap, where roots would have gone on.
    Verdict sectionVerdict(MethodRun& run)
    {
        Verdict v = verdict(run);
        run.capped = run.typed && v.stop == Stop::Goes && run.iterates.size() == options_.lineCap;
        if (run.capped) {
            capWords_ = "the run reached the line cap, " + std::to_string(options_.lineCap) + " lines";
            v = Verdict{Stop::Stops, capWords_.c_str()};
        }
        return v;
    }

    // Whether the current section may end here; refuses it otherwise.
    bool sectionMayEnd()
    {
        if (result_.methods.empty()) {
            return true;
        }
        MethodRun& run = current();
        const Verdict v = sectionVerdict(run);
        if (v.stop == Stop::Goes) {
            fail("the " + run.name + " section ends early, after " + lastStepWords(run) + ": " + v.why() +
                     ", so roots would print another line",
                 run.iterates.empty() ? lineNumber_ : lastIterationLine_ + 1);
            return false;
        }
        return true;
    }

    void secondReport(int begins)
    {
        fail("a second report begins at line " + std::to_string(begins) +
             "; convergence reads one report at a time");
    }

    void banner(const std::string& line)
    {
        if (next_ > 0 && line == sections[0].banner) {
            // roots writes an empty line before its first banner.
            secondReport(blankLine_ != 0 ? blankLine_ : lineNumber_);
            return;
        }
        size_t at = next_;
        while (at < lastPossible() && line != sections[at].banner) {
            at++;
        }
        if (at == lastPossible()) {
            fail("expected " + expectedBanner() + ", found the unknown banner " + shown(line));
            return;
        }
        if (!sectionMayEnd()) {
            return;
        }
        if (sections[at].method == Method::FixedPoint && f_ && !g_) {
            fail(
                "the fixed point section needs its map g, named on a line \"g(x) = EXPR\" after f(x)'s, "
                "as rootfind writes it");
            return;
        }
        result_.methods.push_back({sections[at].method, sections[at].name, {}, typedReport(), false, {}});
        next_ = at + 1;
        blankLine_ = 0;
    }

    void prompt(const std::string& line, bool foreign)
    {
        if (!mayBeLast()) {
            fail("expected " + expectedBanner() + " before the pause's prompt");
            return;
        }
        if (foreign && sectionVerdict(current()).stop == Stop::Goes) {
            // The section needs another line, and this is no iteration line.
            fail(iterationExpected(line));
            return;
        }
        if (!sectionMayEnd()) {
            return;
        }
        promptLine_ = lineNumber_;
        // A line in other words than the prompt, if anything but a second
        // report follows it.
        promptError_ = foreign ? iterationExpected(line) : "";
    }

    void afterPrompt(const std::string& line)
    {
        if (line.empty() && blankAfterPrompt_ == 0) {
            blankAfterPrompt_ = lineNumber_;
        } else if (blankAfterPrompt_ != 0 && line == sections[0].banner) {
            secondReport(blankAfterPrompt_);
        } else {
            nothingAfterPrompt(line);
        }
    }

    void nothingAfterPrompt(const std::string& line)
    {
        if (!promptError_.empty()) {
            fail(promptError_, promptLine_);
        } else if (blankAfterPrompt_ != 0) {
            fail("expected nothing after the pause's prompt, found an empty line", blankAfterPrompt_);
        } else {
            fail("expected nothing after the pause's prompt, found " + shown(line));
        }
    }

    static std::string lastStepWords(const MethodRun& run)
    {
        return run.iterates.empty() ? std::string("its banner")
                                    : "step " + std::to_string(run.iterates.size() - 1);
    }

    // The line of words that stands for the steps of a method that needs a
    // sign change and has none: the end that is a root, or both values, which
    // must then not be of opposite signs.
    void noSteps(const std::string& line)
    {
        MethodRun& run = current();
        if (!complete_) {
            endsEarly("in the middle of the line that says why the " + run.name + " section has no steps",
                      lineNumber_);
            return;
        }
        if (blankLine_ != 0) {
            fail("expected the " + run.name + " section's first line after its banner, found an empty line",
                 blankLine_);
            return;
        }
        std::vector<double> v;
        std::vector<double> unused;
        LineParser parser(line);
        const bool atA = parser.matches("no steps: a = # is a root, f(a) = 0", unused);
        const bool atB = !atA && parser.matches("no steps: b = # is a root, f(b) = 0", unused);
        const bool oneSign =
            !atA && !atB &&
            parser.matches("no steps: f(a) = # at a = # and f(b) = # at b = # are not of opposite signs", v);
        if (!atA && !atB && !oneSign) {
            fail(
                "expected \"no steps: ...\" as rootfind words it (an end that is a root, or f(a) and f(b) "
                "not of opposite signs), found " +
                shown(line));
            return;
        }
        if (oneSign && ((v[0] < 0 && v[2] > 0) || (v[0] > 0 && v[2] < 0))) {
            fail("the " + run.name +
                 " section has no steps, but f(a) and f(b) are of opposite signs, from "
                 "which it takes steps");
            return;
        }
        run.noSteps = line.substr(std::string(noStepsWords).size());
        lastIterationLine_ = lineNumber_;
    }

    void iteration(const std::string& line)
    {
        MethodRun& run = current();
        if (!run.noSteps.empty()) {
            fail("expected the end of the " + run.name +
                 " section after the line that says why it has no "
                 "steps, found " +
                 shown(line));
            return;
        }
        std::vector<Iterate>& iterates = run.iterates;
        const int expectedStep = static_cast<int>(iterates.size());
        Iterate it;
        const Shape shape = LineParser(line).parse(it);
        if (!complete_ && (shape == Shape::Prefix || shape == Shape::Whole)) {
            endsEarly("in the middle of the line of step " + std::to_string(expectedStep) + " of the " +
                          run.name + " section",
                      lineNumber_);
            return;
        }
        if (shape != Shape::Whole) {
            fail(iterationExpected(line));
            return;
        }
        if (it.step != expectedStep) {
            fail("expected step " + std::to_string(expectedStep) + ", found step " + std::to_string(it.step));
            return;
        }
        if (blankLine_ != 0 && !iterates.empty()) {
            fail("expected step " + std::to_string(expectedStep) + " or a banner after the empty line");
            return;
        }
        if (!iterates.empty()) {
            const Verdict v = sectionVerdict(run);
            if (v.stop == Stop::Stops) {
                fail("expected the end of the " + run.name + " section, found step " +
                     std::to_string(expectedStep) + ": roots stops after step " +
                     std::to_string(expectedStep - 1) + ", where " + v.why());
                return;
            }
        }
        iterates.push_back(it);
        lastIterationLine_ = lineNumber_;
        blankLine_ = 0;
    }

    void finish()
    {
        if (input_.endsInACharacter()) {
            fail("the input ends in the middle of a UTF-16 character", std::max(lineNumber_, 1));
        } else if (promptLine_ != 0) {
            if (blankAfterPrompt_ != 0) {
                nothingAfterPrompt("");
            }
        } else if (result_.methods.empty()) {
            if (lineNumber_ == 0) {
                fail("expected " + expectedBanner() + ", but the input is empty", 1);
            } else {
                endsEarly("before " + expectedBanner(), lineNumber_ + 1);
            }
        } else if (const Verdict v = sectionVerdict(current()); v.stop == Stop::Goes) {
            endsEarly("in the " + current().name + " section after " + lastStepWords(current()) + ": " +
                          v.why() + ", so roots would print another line",
                      current().iterates.empty() ? lineNumber_ + 1 : lastIterationLine_ + 1);
        } else if (!mayBeLast()) {
            endsEarly("after the " + current().name + (current().iterates.empty() ? " banner" : " section") +
                          ": expected " + expectedBanner(),
                      lineNumber_ + 1);
        } else if (current().iterates.empty() && !options_.whole) {
            // Where the input is not known to be whole, only the prompt
            // tells a section without steps from one cut after its banner.
            endsEarly("after the " + current().name + " banner: roots follows a " + current().name +
                          " section without steps with the pause's prompt, and there is none",
                      lineNumber_ + 1);
        }
    }

    Input input_;
    ReadOptions options_;
    ReadResult result_;
    size_t next_ = 0;
    int lineNumber_ = 0;
    int lastIterationLine_ = 0;
    bool complete_ = true;
    // The first empty line since the last banner or iteration line, or 0.
    int blankLine_ = 0;
    // The line of the pause's prompt, or of a last line taken for it, and
    // of an empty line after it.
    int promptLine_ = 0;
    int blankAfterPrompt_ = 0;
    std::string promptError_;
    // The function that the first lines name, if they do.
    std::string fText_;
    std::string fpText_;
    std::optional<expression::Expression> f_;
    std::optional<expression::Expression> fp_;
    std::string gText_;
    std::optional<expression::Expression> g_;
    std::shared_ptr<const TypedReport> typed_;
    std::string capWords_;
};

}  // namespace

const Function& functionOf(const MethodRun& run)
{
    return run.typed ? static_cast<const Function&>(run.typed->function) : cubic;
}

namespace {

expression::Expression parsed(const char* text)
{
    expression::Expression e;
    expression::ParseError why;
    expression::Expression::parse(text, e, why);
    return e;
}

}  // namespace

const expression::Expression& expressionOf(const MethodRun& run)
{
    // roots' f, ((x*x*x + x*x) - 2*x) - 2, as the language evaluates it.
    static const expression::Expression cubicExpression = parsed("x*x*x + x*x - 2*x - 2");
    return run.typed ? run.typed->f : cubicExpression;
}

const expression::Expression* mapOf(const MethodRun& run)
{
    // cubicFixedPointMap, evaluated alike.
    static const expression::Expression cubicMap = parsed("(2*x + 2/x)/3");
    if (run.typed) {
        return run.typed->g ? &*run.typed->g : nullptr;
    }
    return &cubicMap;
}

ReadResult readReport(ByteSource& in, const ReadOptions& options)
{
    return Reader(in, options).read();
}

NoProgress noProgress(const MethodRun& run)
{
    NoProgress end;
    const std::vector<Iterate>& iterates = run.iterates;
    if (run.method == Method::Bisection) {
        // Of the brackets that the printed values leave, roots held one at
        // which it stops, the section being whole.
        for (const auto& [x1, x2] : lastBrackets(functionOf(run), iterates)) {
            const double x = (x1 + x2) / 2;
            if (halves(functionOf(run), x1, x2).stop == Stop::Goes) {
                continue;
            }
            if (!(x2 - x1 > tolerans && (x == x1 || x == x2))) {
                return {};
            }
            end.width = end.kind == NoProgress::Kind::Bracket && end.width != x2 - x1 ? 0 : x2 - x1;
            end.kind = NoProgress::Kind::Bracket;
        }
        return end;
    }
    if (needsSignChange(run.method)) {
        // Their state, the bracket, is not printed.
        return end;
    }
    const Repeat r = repeated(run.method, iterates);
    if (r.stop == Stop::Goes) {
        return end;
    }
    if (r.stop == Stop::Either) {
        // Printed alike, though perhaps different doubles: roots stopped for
        // the repeat if its step test cannot have ended the section there.
        const Iterate& last = iterates.back();
        const Iterate& before = iterates[iterates.size() - 2];
        if (byStep(run.method, distance(last, before), last.x, before.x).stop != Stop::Goes) {
            return end;
        }
    }
    end.kind = NoProgress::Kind::Cycle;
    end.repeats = r.from;
    end.period = r.period;
    return end;
}

ReadResult readReport(std::string_view text, const ReadOptions& options)
{
    TextSource source(text);
    return Reader(source, options).read();
}
