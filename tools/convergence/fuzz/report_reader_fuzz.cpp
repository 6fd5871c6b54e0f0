// Coverage-guided fuzz target for the report reader, the one part of the
// project that reads input. Beyond surviving every input, the reader must
// keep its contract: a whole report, or a refusal that names a line within
// the input, and never a partial result. A report cut short must not pass
// for a whole one: cut at any line end before its last banner or iteration
// line, an accepted report must be refused as one that ends early (but where
// the printed values leave it open whether roots stopped there). Marked
// UTF-8 and UTF-16 must read as the same text in UTF-8 does. What it accepts
// must also go through the tables and the plot script.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "convergence.h"
#include "no_progress.h"
#include "report_reader.h"

namespace {

void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "report reader contract broken: %s\n", what);
        std::abort();
    }
}

ReadResult read(const std::string& text)
{
    return readReport(text);
}

// The text that a byte-order mark announces, as UTF-8. Returns false for an
// input without a mark; `whole` tells whether the input ends at a
// character's end, and so must read as its text in UTF-8 does.
bool decoded(const std::string& bytes, std::string& text, bool& whole)
{
    whole = true;
    if (bytes.rfind("\xef\xbb\xbf", 0) == 0) {
        text = bytes.substr(3);
        return true;
    }
    const bool little = bytes.rfind("\xff\xfe", 0) == 0;
    const bool big = bytes.rfind("\xfe\xff", 0) == 0;
    if ((!little && !big) || (little && bytes.size() >= 4 && bytes[2] == 0 && bytes[3] == 0)) {
        return false;
    }
    std::vector<unsigned long> units;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        units.push_back(little ? a | b << 8 : a << 8 | b);
    }
    whole = bytes.size() % 2 == 0;
    text.clear();
    for (size_t i = 0; i < units.size(); i++) {
        unsigned long c = units[i];
        if (c >= 0xd800 && c < 0xdc00) {
            if (i + 1 == units.size()) {
                whole = false;
                break;
            }
            if (units[i + 1] >= 0xdc00 && units[i + 1] < 0xe000) {
                c = 0x10000 + ((c - 0xd800) << 10) + (units[++i] - 0xdc00);
            } else {
                c = 0xfffd;
            }
        } else if (c >= 0xdc00 && c < 0xe000) {
            c = 0xfffd;
        }
        const int extra = c < 0x80 ? 0 : c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
        const unsigned long lead[] = {0, 0xc0, 0xe0, 0xf0};
        text += static_cast<char>(lead[extra] | c >> (6 * extra));
        for (int k = extra - 1; k >= 0; k--) {
            text += static_cast<char>(0x80 | (c >> (6 * k) & 0x3f));
        }
    }
    return true;
}

// Whether the reader would take the start of this text for another mark or
// another encoding, reading it otherwise than the same text after a mark.
bool startsLikeAMark(const std::string& text)
{
    const ReadResult r = readReport(text);
    return text.rfind("\xef\xbb\xbf", 0) == 0 || text.rfind("\xff\xfe", 0) == 0 ||
           text.rfind("\xfe\xff", 0) == 0 || r.error.rfind("line 1: the input is in ", 0) == 0;
}

bool sameValue(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

bool sameRead(const ReadResult& a, const ReadResult& b)
{
    if (a.error != b.error || a.methods.size() != b.methods.size()) {
        return false;
    }
    for (size_t i = 0; i < a.methods.size(); i++) {
        const std::vector<Iterate>& x = a.methods[i].iterates;
        const std::vector<Iterate>& y = b.methods[i].iterates;
        if (x.size() != y.size()) {
            return false;
        }
        for (size_t k = 0; k < x.size(); k++) {
            if (x[k].step != y[k].step || !sameValue(x[k].x, y[k].x) || !sameValue(x[k].fx, y[k].fx) ||
                !(x[k].exactX == y[k].exactX)) {
                return false;
            }
        }
    }
    return true;
}

struct Line {
    size_t end;  // just past its line end, or the end of the text
    bool numbered;
    bool banner;
};

std::vector<Line> linesOf(const std::string& text)
{
    std::vector<Line> lines;
    for (size_t start = 0; start < text.size();) {
        const size_t newline = text.find('\n', start);
        const size_t end = newline == std::string::npos ? text.size() : newline + 1;
        const char c = text[start];
        lines.push_back({end, c >= '0' && c <= '9', text.compare(start, 2, "--") == 0});
        start = end;
    }
    return lines;
}

void checkRefusal(const ReadResult& r, size_t lineCount)
{
    require(r.methods.empty(), "a refusal that keeps sections");
    require(r.error.rfind("line ", 0) == 0, "a refusal that names no line");
    char* end = nullptr;
    const unsigned long line = std::strtoul(r.error.c_str() + 5, &end, 10);
    require(end != nullptr && std::string(end).rfind(": ", 0) == 0, "a refusal without its line number");
    require(line >= 1 && line <= lineCount + 1, "a refusal that names a line outside the input");
}

// The printed values cannot tell a step within rounding of the tolerance
// from the tolerance itself; the reader may then both end a section and go
// on with it.
bool stepAtTheTolerance(const std::vector<Iterate>& iterates, size_t last)
{
    if (last == 0) {
        // The first step leaves from a start value that is not printed.
        return true;
    }
    const double a = iterates[last].x;
    const double b = iterates[last - 1].x;
    const double step = std::fabs(a - b);
    return std::fabs(step - 1e-10) <= 1e-14 + 8 * 2.3e-16 * (std::fabs(a) + std::fabs(b));
}

// Or the secant's last two x print as the pair that they meet in the
// schedule of src/no_progress.h: alike in print, they may stand for the same
// doubles, and roots stops where its state comes back.
bool pairAsKept(const std::vector<Iterate>& iterates, size_t last)
{
    if (last < 2) {
        return false;
    }
    const size_t kept = keptFor(last - 1);
    return iterates[kept].x == iterates[last - 1].x && iterates[kept + 1].x == iterates[last].x;
}

// Cut at every line end before its last banner or iteration line, a report
// loses a line that roots printed; each cut must be refused as ending early,
// but where the printed values leave it open whether roots stopped there.
void checkCuts(const std::string& text, const ReadResult& whole, const std::vector<Line>& lines)
{
    size_t last = 0;
    for (size_t i = 0; i < lines.size(); i++) {
        if (lines[i].numbered || lines[i].banner) {
            last = i;
        }
    }
    const std::vector<Iterate>& secant = whole.methods[2].iterates;
    // Iteration lines of the secant section kept by the cut.
    size_t numberedBefore = 0;
    size_t secantStart = 0;
    for (const MethodRun& run : whole.methods) {
        secantStart += run.method == Method::Secant ? 0 : run.iterates.size();
    }
    // Each cut is read anew, so a long report gets a sample: every cut near
    // its end, where the last section is, and others evenly spread.
    const size_t all = 128;
    const size_t stride = last <= all ? 1 : last / (all / 2);
    for (size_t i = 0; i < last; i++) {
        numberedBefore += lines[i].numbered ? 1 : 0;
        if (i % stride != 0 && i + all / 2 < last) {
            continue;
        }
        const ReadResult cut = read(text.substr(0, lines[i].end));
        if (cut.error.empty()) {
            // Only a cut inside the secant section, after at least one of its
            // lines, whose last kept step may have been roots' last.
            require(numberedBefore > secantStart && numberedBefore <= secantStart + secant.size() &&
                        (stepAtTheTolerance(secant, numberedBefore - secantStart - 1) ||
                         pairAsKept(secant, numberedBefore - secantStart - 1)),
                    "a cut-off report read as a whole one");
        } else {
            checkRefusal(cut, i + 1);
            require(cut.error.find(": the report ends early, ") != std::string::npos,
                    "a cut-off report refused as something else than ending early");
        }
    }
}

void checkReport(const std::string& text, const ReadResult& r, const std::vector<Line>& lines)
{
    const Method order[] = {Method::Bisection, Method::Newton, Method::Secant};
    require(r.methods.size() == 3, "a report without its three sections");
    size_t iterates = 0;
    for (size_t i = 0; i < 3; i++) {
        const MethodRun& run = r.methods[i];
        require(run.method == order[i], "sections out of order");
        for (size_t k = 0; k < run.iterates.size(); k++) {
            require(run.iterates[k].step == static_cast<int>(k), "steps not numbered 0, 1, 2, ...");
        }
        iterates += run.iterates.size();
    }
    size_t numbered = 0;
    for (const Line& line : lines) {
        numbered += line.numbered ? 1 : 0;
    }
    require(iterates == numbered, "a numbered line that is not an iterate");
    checkCuts(text, r, lines);

    const std::string tables = formatTables(r.methods);
    for (const char* summary : {"\nbisection: ", "\nnewton: ", "\nsecant: "}) {
        require(tables.find(summary) != std::string::npos, "a summary line missing");
    }
    require(formatGnuplot(r.methods).find("\nplot ") != std::string::npos,
            "a plot script without its plot command");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const ReadResult r = read(bytes);
    // The contract is checked on the text as UTF-8, which a marked input
    // must read the same as.
    std::string text = bytes;
    bool whole = true;
    if (decoded(bytes, text, whole) && whole && !startsLikeAMark(text)) {
        require(sameRead(r, read(text)), "a marked input read otherwise than its text in UTF-8");
    }
    const std::vector<Line> lines = linesOf(text);
    if (r.error.empty()) {
        checkReport(text, r, lines);
    } else {
        checkRefusal(r, lines.size());
    }
    // Nothing but the input decides the answer.
    require(sameRead(read(bytes), r), "a second reading differs");
    return 0;
}
