#include "stop_rules.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "enclosure.h"
#include "no_progress_replay.h"
#include "number_text.h"
#include "solvers.h"
#include "words.h"

std::string Verdict::why() const
{
    if (period > 0) {
        return repeatWords(repeating, repeats, period);
    }
    return before + (valued ? valueText(value) : std::string()) + after;
}

namespace {

// Newton's and the secant method's first step leaves from a start value that
// is not printed. Had that step been no longer than the tolerance, the start
// s lay within it of x, and f(s) = -step * slope at s (the derivative for
// Newton, f(s + 1) - f(s) for the first chord); so |f(x)| could not exceed
// tolerance * (|slope| + |f'|), give or take the rounding of f's evaluation
// and of the printed residual. A larger residual shows a longer first step.
//
// Fixed point's first step is |g(s) - s|: had it been within the tolerance,
// g(x) - x = g(x) - g(s) at the printed x could not exceed the tolerance
// times 1 + |g'|, give or take the roundings. The first steps of the other
// point methods, of order 2 and 3, are f(s)/f'(s) near a root but for
// higher terms: their residual is held to twice Newton's bound.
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

// The latest line before line k whose f(x) has the other sign from line k's:
// Brent's c after that line, where it is a printed one; nullptr where c is
// one of the interval's ends, which are not printed. Brent's test of sides
// is f > 0, which takes a nan for negative.
const Iterate* brentOtherEnd(const std::vector<Iterate>& iterates, size_t k)
{
    const auto positive = [](double fx) { return !std::isnan(fx) && !std::signbit(fx); };
    for (size_t j = k; j-- > 0;) {
        if (positive(iterates[j].fx) != positive(iterates[k].fx)) {
            return &iterates[j];
        }
    }
    return nullptr;
}

// Brent's test on the bracket [b, c] between a line and its c.
Verdict brentWidth(const Iterate& b, const Iterate& c)
{
    const double width = distance(b, c);
    const double slack = 1e-15 + 4 * DBL_EPSILON * std::max(std::fabs(b.x), std::fabs(c.x));
    const double low = 2 * (2 * DBL_EPSILON * std::min(std::fabs(b.x), std::fabs(c.x)) + tolerans);
    const double high = 2 * (2 * DBL_EPSILON * std::max(std::fabs(b.x), std::fabs(c.x)) + tolerans);
    if (width <= low - slack) {
        return {Stop::Stops, "the bracket [b, c] is ", true, width,
                " wide, within twice Brent's tolerance 2*macheps*|b| + 1e-10"};
    }
    if (width > high + slack) {
        return {Stop::Goes, "the bracket [b, c] is ", true, width,
                " wide, more than twice Brent's tolerance 2*macheps*|b| + 1e-10"};
    }
    return {Stop::Either};
}

// Brent's procedure stops where f(b) = 0, or where the bracket [b, c] is no
// more than 2 tol wide, tol = 2 macheps |b| + t, b being whichever end has
// the smaller |f|. Each line prints the newest point, and where that is c,
// its |f| the larger, one more line prints the b that he returns (whose c
// is then that point, and its |f| the larger: the test stops). c is the
// latest point on the other side of the root, which is a printed one, or
// one of the interval's ends, which are not printed: there the lines cannot
// tell. Neither do they tell which kind of step made each point (that needs
// his a, c, d and e). Printed residuals keep the order of |f|, but two
// printed alike may stand for different values.
Verdict byBrentBracket(const std::vector<Iterate>& iterates)
{
    const Iterate& last = iterates.back();
    if (std::isnan(last.x)) {
        return {Stop::Stops, "x is ", true, last.x};
    }
    if (!std::isfinite(last.x)) {
        return {Stop::Either};
    }
    const size_t n = iterates.size() - 1;
    const Iterate* c = brentOtherEnd(iterates, n);
    if (c == nullptr) {
        return {Stop::Either};
    }
    const Verdict zero{last.fx == 0 ? Stop::Either : Stop::Goes, "its residual, ", true, last.fx,
                       ", is not 0"};
    const Verdict width = brentWidth(last, *c);
    if (width.stop != Stop::Stops) {
        return eitherStops(width, zero);
    }
    if (std::fabs(c->fx) < std::fabs(last.fx) && brentOtherEnd(iterates, n - 1) != nullptr) {
        return {Stop::Goes, "its bracket [b, c] is within twice Brent's tolerance, and c, at x = ", true,
                c->x, ", has the smaller |f(x)|: he returns it, on a line of its own"};
    }
    return std::fabs(c->fx) > std::fabs(last.fx) ? width : Verdict{Stop::Either};
}

// A section without steps.
Verdict emptyVerdict(const MethodRun& run)
{
    if (!run.noSteps.empty()) {
        return {Stop::Stops, "it took no steps"};
    }
    if (run.method == Method::FalsePosition || run.method == Method::Illinois) {
        // With a sign change the first chord's line is always printed.
        return {Stop::Goes, "it has neither a step nor the line of words that says why it took none"};
    }
    if (run.method == Method::Brent) {
        // A bracket no wider than 2 tol ends before the first step; from
        // one of opposite signs, the words are missing.
        return {Stop::Either};
    }
    return {Stop::Stops, "no steps"};
}

// Bisection after a midpoint that is a number.
Verdict bisectionVerdict(const MethodRun& run)
{
    const std::vector<Iterate>& iterates = run.iterates;
    const Iterate& last = iterates.back();
    // A midpoint of inf moves x1 there, leaving a width of -inf or nan; one
    // of -inf moves x1 to -inf, and the next midpoint, -inf again, is an end.
    if (std::isinf(last.x)) {
        return last.x > 0
                   ? Verdict{Stop::Stops, "its midpoint is inf"}
                   : Verdict{Stop::Stops, "its midpoint is -inf, and the next one, -inf again, is an end"};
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
    return byStep(run.method, distance(last, before), last.x, before.x);
}

}  // namespace

// Bisection and the point methods on the last line.
Verdict stepVerdict(const MethodRun& run)
{
    const Method method = run.method;
    const std::vector<Iterate>& iterates = run.iterates;
    const Iterate& last = iterates.back();
    if (std::isnan(last.x)) {
        return {Stop::Stops, "x is ", true, last.x};
    }
    if (method == Method::Bisection) {
        return bisectionVerdict(run);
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

Verdict verdict(const MethodRun& run)
{
    const Method method = run.method;
    const std::vector<Iterate>& iterates = run.iterates;
    if (iterates.empty()) {
        return emptyVerdict(run);
    }
    if (method == Method::FalsePosition || method == Method::Illinois) {
        return byChord(iterates);
    }
    if (method == Method::Brent) {
        return byBrentBracket(iterates);
    }
    // Every method stops on an exact root, f(x) = 0; a residual printed as 0
    // may be one, or a value below the printed digits.
    const Verdict v = stepVerdict(run);
    return iterates.back().fx == 0 && v.stop == Stop::Goes ? Verdict{Stop::Either} : v;
}
