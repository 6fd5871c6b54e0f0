// Coverage-guided fuzz target for the report reader, the one part of the
// project that reads input. Beyond surviving every input, the reader must
// keep its contract: a whole report, or a refusal that names a line within
// the input, and never a partial result. A report that has lost lines must
// not pass for a whole one: cut at any line end before its last banner or
// iteration line, an accepted report must be refused as one that ends
// early, and with a section cut short and the sections after it spliced on,
// it must be refused where the cut section gives way to them (but where the
// printed values leave it open whether roots stopped after the last kept
// line). Marked UTF-8 and UTF-16 must read as the same text in UTF-8 does.
// What it accepts must also go through the tables and the plot script.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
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
    bool blank;
};

std::vector<Line> linesOf(const std::string& text)
{
    std::vector<Line> lines;
    for (size_t start = 0; start < text.size();) {
        const size_t newline = text.find('\n', start);
        const size_t end = newline == std::string::npos ? text.size() : newline + 1;
        const char c = text[start];
        const std::string_view line = std::string_view(text).substr(start, end - start);
        lines.push_back({end, c >= '0' && c <= '9', line.rfind("--", 0) == 0,
                         line.find_first_not_of("\r\n") == std::string_view::npos});
        start = end;
    }
    return lines;
}

// The line number that a refusal names, after checking that it is one.
unsigned long checkRefusal(const ReadResult& r, size_t lineCount)
{
    require(r.methods.empty(), "a refusal that keeps sections");
    require(r.error.rfind("line ", 0) == 0, "a refusal that names no line");
    char* end = nullptr;
    const unsigned long line = std::strtoul(r.error.c_str() + 5, &end, 10);
    require(end != nullptr && std::string(end).rfind(": ", 0) == 0, "a refusal without its line number");
    require(line >= 1 && line <= lineCount + 1, "a refusal that names a line outside the input");
    return line;
}

constexpr double tolerance = 1e-10;

// The printed values cannot tell a step within rounding of the tolerance
// from the tolerance itself; the reader may then both end a section and go
// on with it.
bool stepAtTheTolerance(double a, double b)
{
    const double step = std::fabs(a - b);
    return std::fabs(step - tolerance) <= 1e-14 + 8 * 2.3e-16 * (std::fabs(a) + std::fabs(b));
}

// A bound on the error of f evaluated in doubles as roots does, ((y*y*y +
// y*y) - 2*y) - 2, for |y| <= a: five roundings, none of them more than half
// a unit of the magnitudes of the terms together.
double evaluationError(double a)
{
    return 3 * DBL_EPSILON * (a * a * a + a * a + 2 * a + 2);
}

// Newton's and the secant method's first step leaves from a start s that
// the report does not print. Roots stopped after it only if x lay within
// the tolerance of s; the step had moved s by f(s) / slope (f'(s) for
// Newton, the first chord f(s + 1) - f(s) for the secant), so f(s) was at
// most that distance times the slope, and f(x) at most f(s) and the
// distance times the steepest f' in between; and then come the roundings:
// of x (a unit in its last place, and 5e-16 in print), of f's evaluations
// at s, s + 1 and x, and of the printed residual. A larger residual shows a
// longer step. The reader words its own bound more loosely; it is held to
// twice this one, whose last digits the in-process tests pin.
bool firstStepMayBeLast(Method method, const Iterate& it)
{
    if (std::isnan(it.x)) {
        return true;
    }
    if (std::isinf(it.x) || !std::isfinite(it.fx)) {
        return false;
    }
    const double ax = std::fabs(it.x);
    const double distance = tolerance + (std::nextafter(ax, HUGE_VAL) - ax) + 5e-16;
    // s, s + 1 and x lie within this of 0; both slopes are quadratics whose
    // derivatives, 6y + 2 and 6y + 5, are no steeper than this there.
    const double reach = ax + distance + 1;
    const double bend = 6 * reach + 5;
    const double derivative = std::fabs((3 * it.x + 2) * it.x - 2) + distance * bend;
    const double slope =
        (method == Method::Newton ? derivative : std::fabs((3 * it.x + 5) * it.x) + distance * bend) +
        2 * evaluationError(reach);
    const double residual = distance * slope * (1 + 4 * DBL_EPSILON) + evaluationError(reach) +
                            distance * derivative + evaluationError(reach) + 5e-16;
    return !(std::fabs(it.fx) > 2 * residual);
}

// Whether the printed values leave it open that roots stopped after line
// `last` of a section, or show that it did; false where they show that it
// printed another line. Asked of lines that are not their section's last,
// after which the reader has found that roots did not surely stop.
bool mayBeLast(Method method, const std::vector<Iterate>& iterates, size_t last)
{
    const double x = iterates[last].x;
    if (iterates[last].fx == 0) {
        // Every method stops on an exact root, which a residual printed as 0
        // may be.
        return true;
    }
    if (method == Method::Bisection) {
        if (last == 0 || std::isnan(x) || std::isinf(x)) {
            // The first bracket's width is not printed; an infinite
            // midpoint leaves a bracket whose width ends the loop.
            return true;
        }
        const double before = iterates[last - 1].x;
        // The new bracket's ends lie as far apart as the last two
        // midpoints, give or take one unit in the last place: two units
        // apart, they may be neighbouring doubles, where roots stops.
        const double wider = std::max(std::fabs(x), std::fabs(before));
        return stepAtTheTolerance(x, before) ||
               std::fabs(x - before) <= 2 * (std::nextafter(wider, HUGE_VAL) - wider);
    }
    if (last == 0) {
        return firstStepMayBeLast(method, iterates[0]);
    }
    if (std::isnan(x) || stepAtTheTolerance(x, iterates[last - 1].x)) {
        return true;
    }
    // Or x, or the secant's last two x, print as the state that they meet
    // in the schedule of src/no_progress.h: alike in print, they may stand
    // for the same doubles, and roots stops where its state comes back.
    if (method == Method::Newton) {
        return iterates[keptFor(last)].x == x;
    }
    if (last < 2) {
        return false;
    }
    const size_t kept = keptFor(last - 1);
    return iterates[kept].x == iterates[last - 1].x && iterates[kept + 1].x == x;
}

// Each cut is read anew, so of many only `all` are: every cut near their
// end, where the last section's stop lies, and others evenly spread.
bool sampled(size_t cut, size_t cuts, size_t all)
{
    const size_t stride = cuts <= all ? 1 : cuts / (all / 2);
    return cut % stride == 0 || cut + all / 2 >= cuts;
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
    for (size_t i = 0; i < last; i++) {
        numberedBefore += lines[i].numbered ? 1 : 0;
        if (!sampled(i, last, 128)) {
            continue;
        }
        const ReadResult cut = read(text.substr(0, lines[i].end));
        if (cut.error.empty()) {
            // Only a cut inside the secant section, after at least one of its
            // lines, whose last kept step may have been roots' last.
            require(numberedBefore > secantStart && numberedBefore <= secantStart + secant.size() &&
                        mayBeLast(Method::Secant, secant, numberedBefore - secantStart - 1),
                    "a cut-off report read as a whole one");
        } else {
            checkRefusal(cut, i + 1);
            require(cut.error.find(": the report ends early, ") != std::string::npos,
                    "a cut-off report refused as something else than ending early");
        }
    }
}

// A section cut short with what followed it spliced on (the later sections
// and the pause's prompt) has lost lines that roots printed as well. Each
// such splice must be refused where the section gives way to what follows,
// at the banner or prompt there at the latest, but where the printed values
// leave it open whether roots stopped after the last kept line: then it
// reads as the whole report with that section cut short. A section cut
// right after its banner may be one without steps, as roots prints it where
// it refuses its start.
void checkSplices(const std::string& text, const ReadResult& whole, const std::vector<Line>& lines)
{
    size_t section = 0;
    for (size_t banner = 0; banner < lines.size(); banner++) {
        if (!lines[banner].banner) {
            continue;
        }
        // One past the section's last line, and the banner or prompt after it.
        size_t end = banner + 1;
        for (size_t i = end; i < lines.size() && !lines[i].banner; i++) {
            end = lines[i].numbered ? i + 1 : end;
        }
        size_t next = end;
        while (next < lines.size() && lines[next].blank) {
            next++;
        }
        const MethodRun& run = whole.methods[section++];
        if (next == lines.size()) {
            // The last section, and no prompt: its cuts are plain ones.
            continue;
        }
        const std::string rest = text.substr(lines[end - 1].end);
        size_t kept = 0;
        for (size_t cut = banner; cut + 1 < end; cut++) {
            kept += cut > banner && lines[cut].numbered ? 1 : 0;
            if (!sampled(cut - banner, end - 1 - banner, 64)) {
                continue;
            }
            const std::string splice = text.substr(0, lines[cut].end) + rest;
            const ReadResult r = read(splice);
            if (r.error.empty()) {
                require(kept == 0 || mayBeLast(run.method, run.iterates, kept - 1),
                        "a section cut short read as a whole one before the sections after it");
                ReadResult expected = whole;
                for (MethodRun& m : expected.methods) {
                    if (m.method == run.method) {
                        m.iterates.resize(kept);
                    }
                }
                require(sameRead(r, expected), "a spliced report read otherwise than its lines");
            } else {
                // Lines numbered from 1: the first after the cut, and the
                // banner or prompt that follows.
                const size_t after = cut + 2;
                const size_t following = after + (next - end);
                const unsigned long line = checkRefusal(r, linesOf(splice).size());
                require(line >= after && line <= following,
                        "a spliced report refused elsewhere than where the cut section gives way");
            }
        }
    }
}

// A report that names its function (rootfind's): any of the sections, in
// order, numbered from 0, every numbered line an iterate; cut anywhere before
// its first banner it must be refused as ending early; and what it accepts
// goes through the tables and the plot script. (Where its sections may be
// cut, convergence_typed_test holds the reader to them in process: the
// target's own bounds on a first step are the cubic's.)
void checkTypedReport(const std::string& text, const ReadResult& r, const std::vector<Line>& lines)
{
    require(!r.methods.empty(), "a report without sections");
    size_t iterates = 0;
    for (size_t i = 0; i < r.methods.size(); i++) {
        const MethodRun& run = r.methods[i];
        require(run.typed != nullptr, "a section without the report's function");
        require(i == 0 || static_cast<int>(run.method) > static_cast<int>(r.methods[i - 1].method),
                "sections out of order");
        for (size_t k = 0; k < run.iterates.size(); k++) {
            require(run.iterates[k].step == static_cast<int>(k), "steps not numbered 0, 1, 2, ...");
        }
        iterates += run.iterates.size();
    }
    size_t numbered = 0;
    size_t firstBanner = lines.size();
    for (size_t i = 0; i < lines.size(); i++) {
        numbered += lines[i].numbered ? 1 : 0;
        firstBanner = lines[i].banner ? std::min(firstBanner, i) : firstBanner;
    }
    require(iterates == numbered, "a numbered line that is not an iterate");
    for (size_t i = 0; i < firstBanner; i++) {
        const ReadResult cut = read(text.substr(0, lines[i].end));
        require(!cut.error.empty() && cut.error.find(": the report ends early, ") != std::string::npos,
                "a report cut before its first section not refused as ending early");
    }
    const std::string tables = formatTables(r.methods);
    require(tables.find(r.methods.back().name + ": ") != std::string::npos, "a summary line missing");
    formatGnuplot(r.methods);
}

void checkReport(const std::string& text, const ReadResult& r, const std::vector<Line>& lines)
{
    if (!r.methods.empty() && r.methods[0].typed) {
        checkTypedReport(text, r, lines);
        return;
    }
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
    checkSplices(text, r, lines);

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
