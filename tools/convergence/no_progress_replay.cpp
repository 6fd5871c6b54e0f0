#include "no_progress_replay.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>
#include <utility>

#include "method_table.h"
#include "no_progress.h"
#include "solvers.h"

namespace {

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
        return toleranceTest(Stop::Stops, true, width);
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
        // An infinity prints as itself alone.
        named = named && (namesItsDouble(a) || std::isinf(a.x));
    }
    return {named ? Stop::Stops : Stop::Either, kept, state - kept};
}

}  // namespace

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

Verdict byRepeat(Method method, const std::vector<Iterate>& iterates)
{
    const Repeat r = repeated(method, iterates);
    Verdict v{r.stop};
    v.repeating = method;
    v.repeats = r.from;
    v.period = r.period;
    return v;
}

namespace {

// The line of the latest c up to line k on this side of the root, or none.
std::optional<size_t> endOn(const std::vector<Iterate>& iterates, size_t k, int side)
{
    for (size_t j = k + 1; j-- > 0;) {
        if (sideOf(iterates[j].fx) == side) {
            return j;
        }
    }
    return std::nullopt;
}

// Whether line j's c, the first on its side, may be the start there: only
// if the chord from (the c before, f there) to (that start b, f(b) halved
// at most j times) fell on b, its step from b, at least |f(b)|/2^j |b - c
// before| / (|f(b)| + |f there|), rounding away. A step that is surely
// longer shows c to be another point.
bool mayBeTheStart(const std::vector<Iterate>& iterates, size_t j)
{
    if (j == 0) {
        return true;
    }
    const Iterate& c = iterates[j];
    const Iterate& before = iterates[j - 1];
    const double fb = std::fabs(c.fx);
    const double fa = std::fabs(before.fx);
    double least = fb * distance(c, before) / (fb + fa);
    for (size_t k = 0; k < j && least > 0; k++) {
        least /= 2;
    }
    return !(fb >= 1e-12 && fa >= 1e-12 && least > 8 * DBL_EPSILON * std::fabs(c.x) + 1e-15);
}

}  // namespace

Verdict byBracketRepeat(Method method, const std::vector<Iterate>& iterates)
{
    const size_t n = iterates.size() - 1;
    if (n == 0) {
        return {Stop::Goes};
    }
    const size_t kept = keptFor(n);
    Stop stop = Stop::Stops;
    for (const int side : {-1, 1}) {
        const std::optional<size_t> now = endOn(iterates, n, side);
        const std::optional<size_t> then = endOn(iterates, kept, side);
        if (now == then) {
            continue;
        }
        if (!then) {
            // A c against the start, which is not printed.
            if (!mayBeTheStart(iterates, *now)) {
                return {Stop::Goes};
            }
            stop = Stop::Either;
        } else if (!(iterates[*now].x == iterates[*then].x)) {
            return {Stop::Goes};
        } else if (!namesItsDouble(iterates[*now])) {
            stop = Stop::Either;
        }
    }
    // Illinois' state holds its stored values too, which may have been
    // halved since.
    if (stop == Stop::Stops && method == Method::Illinois) {
        stop = Stop::Either;
    }
    return stop == Stop::Stops ? Verdict{Stop::Stops, "its bracket is the one after an earlier step, a cycle"}
                               : Verdict{stop};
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
    if (methodInfo(run.method).needsSignChange) {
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
