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

// Bounds over the points a range holds.
double leastOf(const expression::Range& r)
{
    return r.lo <= 0 && r.hi >= 0 ? 0 : std::min(std::fabs(r.lo), std::fabs(r.hi));
}

double mostOf(const expression::Range& r)
{
    return std::max(std::fabs(r.lo), std::fabs(r.hi));
}

// a - b over every pair of points, widened by the subtraction's rounding.
expression::Range difference(const expression::Range& a, const expression::Range& b)
{
    const double rounding = 4 * DBL_EPSILON * (mostOf(a) + mostOf(b));
    return {a.known && b.known, a.lo - b.hi - rounding, a.hi - b.lo + rounding};
}

// For a typed f, where the bounds above say a longer first step: whether
// every start s within the tolerance of x (as a first step within it needs)
// would indeed have stepped further, by enclosures of f and its derivatives
// over those s, f(s) being also within their slope times the distance of the
// printed residual. Where f changes fast near x (a steep chord through
// x + f(x), a pole, a derivative that vanishes nearby) the bounds above do
// not hold, and only such a proof tells.
bool provenLonger(const MethodRun& run, const Iterate& it)
{
    using expression::Range;
    using expression::rangesOver;
    const double x = it.x;
    const double r = 1.01 * tolerans + 1e-15 + 4 * DBL_EPSILON * std::fabs(x);
    // The step as the method rounds it: x - step may round back to x.
    const double within = r;
    const Method method = run.method;
    if (method == Method::FixedPoint) {
        const expression::Expression* g = mapOf(run);
        const Range moved =
            g == nullptr ? Range{} : difference(rangesOver(*g, x, r, 0)[0], {true, x - r, x + r});
        return moved.known && leastOf(moved) > within;
    }
    const expression::Expression& f = run.typed->f;
    const std::vector<Range> fd = rangesOver(f, x, r, 2);
    std::vector<Range> d(fd.begin() + 1, fd.end());
    std::vector<Range> atX;
    if (run.typed->derivative) {
        d = rangesOver(*run.typed->derivative, x, r, 1);
        atX = rangesOver(*run.typed->derivative, x, 0, 1);
    } else {
        atX = rangesOver(f, x, 0, 2);
        atX.erase(atX.begin());
    }
    // The methods take f' and f'' in doubles, whose roundings can leave
    // them far from the exact ones where terms cancel: widened by several
    // times their distance from those at x, as that shows the cancellation.
    const Function& function = functionOf(run);
    const double inDoubles[] = {function.derivative(x), function.secondDerivative(x)};
    for (std::size_t k = 0; k < d.size(); k++) {
        if (!std::isfinite(inDoubles[k]) || !atX[k].known) {
            d[k].known = false;
            continue;
        }
        const double off =
            8 * std::fabs(inDoubles[k] - (atX[k].lo / 2 + atX[k].hi / 2)) + 1e-6 * mostOf(d[k]) + 0x1p-1000;
        d[k].lo -= off;
        d[k].hi += off;
    }
    Range fs = fd[0];
    if (d[0].known && std::isfinite(it.fx)) {
        // Computed in doubles, f' is not the exact one: a margin for that.
        // And f's roundings at s and at x, which the printed residual holds.
        const double reach = 2 * r * mostOf(d[0]) + 4 * expression::evaluationErrorBound(f, x) + 1e-15 +
                             4 * DBL_EPSILON * std::fabs(it.fx);
        fs = {fs.known, std::max(fs.lo, it.fx - reach), std::min(fs.hi, it.fx + reach)};
        if (fs.known && fs.lo > fs.hi) {
            // The printed residual is not f's near x.
            return true;
        }
    }
    if (!fs.known) {
        return false;
    }
    if (method == Method::Steffensen) {
        // The chord's far point s + f(s) lies among these.
        const double lo = x - r + fs.lo;
        const double hi = x + r + fs.hi;
        const double mid = lo / 2 + hi / 2;
        const double radius = (hi - lo) / 2 + 4 * DBL_EPSILON * std::max(std::fabs(lo), std::fabs(hi));
        const Range far = rangesOver(f, mid, radius, 0)[0];
        return far.known && leastOf(fs) * leastOf(fs) > within * mostOf(difference(far, fs));
    }
    if (method == Method::Secant) {
        const Range other = rangesOver(f, x + 1, r + 4 * DBL_EPSILON * std::fabs(x + 1), 0)[0];
        return other.known && leastOf(fs) > within * mostOf(difference(fs, other));
    }
    if (!d[0].known) {
        return false;
    }
    const double slope = mostOf(d[0]);
    if (method == Method::Newton) {
        return leastOf(fs) > within * slope;
    }
    // Halley's 2 f f' / (2 f'^2 - f f'').
    return d[1].known &&
           2 * leastOf(fs) * leastOf(d[0]) > within * (2 * slope * slope + mostOf(fs) * mostOf(d[1]));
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
// times 1 + |g'|, give or take the roundings. The first steps of the other
// point methods, of order 2 and 3, are f(s)/f'(s) near a root but for
// higher terms: their residual is held to twice Newton's bound.
//
// For a typed f, a residual beyond those bounds shows a longer step only
// where provenLonger proves it.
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
        if ((!std::isfinite(bound) || !(moved <= bound)) && (!run.typed || provenLonger(run, it))) {
            return {Stop::Goes, "g moves its x by ", true, moved,
                    ", which shows a first step longer than the tolerance 1e-10"};
        }
        return {Stop::Either};
    }
    if (method == Method::Secant && run.typed) {
        // rootfind's secant may start from any second point (--secant X,Y),
        // which no line shows: the residual cannot tell its first step.
        return {Stop::Either};
    }
    const Verdict goes{Stop::Goes, "its residual, ", true, it.fx,
                       ", shows a first step longer than the tolerance 1e-10"};
    if (!std::isfinite(it.fx)) {
        return run.typed && !provenLonger(run, it) ? Verdict{Stop::Either} : goes;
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
    if ((!std::isfinite(bound) || std::fabs(it.fx) > bound) && (!run.typed || provenLonger(run, it))) {
        return goes;
    }
    return {Stop::Either};
}

// False position and Illinois stop after the line of a c whose f is 0 or
// nan (it has no sign to keep an end by), after that of a c within the
// tolerance of the one before, and where their bracket comes back (the
// cycle check of no_progress.h on the bracket, which the lines do not
// print, no_progress_replay.h replays it).
Verdict byChord(Method method, const std::vector<Iterate>& iterates)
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
    return eitherStops(step, byBracketRepeat(method, iterates));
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
    if (iterates.size() == 1) {
        return std::isinf(last.x)
                   ? Verdict{Stop::Goes, "x is ", true, last.x, ", from which roots takes one more step"}
                   : firstStep(run, last);
    }
    const Iterate& before = iterates[iterates.size() - 2];
    const Verdict v =
        eitherStops(byStep(method, distance(last, before), last.x, before.x), byRepeat(method, iterates));
    // An infinite x that repeats the one before (a constant f sends Newton's
    // x to -inf, and there it stays) ends the run: its step is not a number,
    // or the state is the one kept.
    if (std::isinf(last.x) && v.stop == Stop::Goes &&
        (method == Method::Newton || method == Method::Secant)) {
        return {Stop::Goes, "x is ", true, last.x, ", from which roots takes one more step"};
    }
    return v;
}

}  // namespace

Verdict verdict(const MethodRun& run)
{
    const Method method = run.method;
    const std::vector<Iterate>& iterates = run.iterates;
    if (iterates.empty()) {
        return emptyVerdict(run);
    }
    if (method == Method::FalsePosition || method == Method::Illinois) {
        return byChord(method, iterates);
    }
    if (method == Method::Brent) {
        return byBrentBracket(iterates);
    }
    // Every method stops on an exact root, f(x) = 0; a residual printed as 0
    // may be one, or a value below the printed digits.
    const Verdict v = stepVerdict(run);
    return iterates.back().fx == 0 && v.stop == Stop::Goes ? Verdict{Stop::Either} : v;
}
