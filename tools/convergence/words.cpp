#include "words.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "crmath.h"
#include "method_table.h"
#include "no_progress_replay.h"
#include "number_text.h"
#include "verdict.h"

namespace {

// Beyond this |x|, x*x*x overflows and f is an infinity or a nan.
const double overflowsFrom = crmath::cbrt(DBL_MAX);

const std::string derivativeVanished = "the derivative vanished";
const std::string noRootWithin = "no root of f lies within 1e-6 of ";
// roots' bisection sees a sign change only where f(x)*f(x1) < 0.
const std::string rootsSignTest = "roots' test f(x)*f(x1) < 0 takes ";

// A typed f's Newton, secant or bisection step: from what the step left
// (a typed f has no one place where it overflows); empty where that does
// not tell, and the cubic's reasons hold.
std::string typedDivergence(const MethodRun& run, size_t k)
{
    if (run.method == Method::Newton && k == 0) {
        // The start is not printed.
        return std::isnan(run.iterates[k].x)
                   ? "the first step f(x)/f'(x) was not a number: f and f' vanish at the start, or f "
                     "is not defined there"
                   : derivativeVanished + " at the start";
    }
    if (run.method == Method::Bisection || k == 0) {
        return "";
    }
    const Function& f = functionOf(run);
    const double before = run.iterates[k - 1].x;
    const double fx = f(before);
    if (!std::isfinite(fx)) {
        return std::string("f was ") + (std::isnan(fx) ? "not a number" : "infinite") +
               " at the x before (outside its domain, or overflowed)";
    }
    if (run.method != Method::Newton) {
        return "";
    }
    const double d = f.derivative(before);
    return d == 0              ? derivativeVanished
           : !std::isfinite(d) ? "the derivative was not finite at the x before"
                               : "the step f(x)/f'(x) overflowed";
}

// roots' three on the cubic, from the solvers' formulas. A Newton step is
// infinite where f' is 0, or where f overflows at a huge positive x; the
// secant step where the chord is flat, f having one value at both of its
// points; a bisection midpoint where the ends' sum overflows. A nan comes
// from f overflowing into inf - inf or inf / inf. A start is never huge
// enough for f to overflow: from 2^53 on it does not move.
std::string cubicDivergence(const MethodRun& run, size_t k)
{
    const double x = run.iterates[k].x;
    switch (run.method) {
        case Method::Bisection:
            if (std::isnan(x)) {
                return "the midpoint of an interval from -inf to inf";
            }
            // -inf becomes the left end, and the next midpoint is -inf again.
            return x < 0 ? "the midpoint overflowed, and so would the next one: the bracket cannot shrink"
                         : "the midpoint overflowed";
        case Method::Newton:
            if (std::isnan(x)) {
                return "f overflowed, and the step f(x)/f'(x) was not a number";
            }
            // f overflows only beyond 2^53, where a start does not move.
            return k > 0 && std::fabs(run.iterates[k - 1].x) >= overflowsFrom ? "f overflowed"
                                                                              : derivativeVanished;
        case Method::Secant:
            if (std::isnan(x)) {
                return "f overflowed, or the chord ran through two roots: its step was not a number";
            }
            return k == 0 ? "the first chord was flat: f(x + 1) equals f(x) at the start"
                          : "the chord was flat: f had the same value at both of its points";
        default:
            // The further methods' reasons are the table's (method_table.h).
            break;
    }
    return "";
}

// How many of the steps into rows[1..end-1], counted back from the last,
// at least doubled |x| one after the other; at most `most`.
size_t doublingSteps(const std::vector<Row>& rows, size_t end, size_t most)
{
    size_t growing = 0;
    while (growing + 1 < end && growing < most) {
        const Decimal& later = rows[end - 1 - growing].exactX;
        const Decimal& earlier = rows[end - 2 - growing].exactX;
        if (!(later.abs() >= earlier.abs() + earlier.abs())) {
            break;
        }
        growing++;
    }
    return growing;
}

// The x of a typed f's cycle, as a course shows them.
std::string cycleValues(const MethodRun& run, const NoProgress& end)
{
    if (!run.typed) {
        return "";
    }
    // The x that come back: from the one repeated to the last line's (the
    // secant's pair adds the x after it).
    const size_t from = end.repeats;
    const size_t to =
        std::min(run.iterates.size() - 1, from + end.period - (run.method == Method::Secant ? 0 : 1));
    std::string values;
    constexpr size_t most = 8;
    for (size_t k = from; k <= to && k - from < most; k++) {
        values += (k > from ? ", " : "") + aboutText(run.iterates[k].exactX);
    }
    return "; its x: " + values + (to - from + 1 > most ? ", ..." : "");
}

}  // namespace

std::string outcomeWords(Outcome outcome)
{
    switch (outcome) {
        case Outcome::Converged:
            return "converged";
        case Outcome::NotConverged:
        case Outcome::NoProgress:
            return "not converged";
        case Outcome::NoBracket:
            return "no bracket";
        case Outcome::Diverged:
            return "diverged";
        case Outcome::NoSteps:
            return "no steps";
        case Outcome::LineCap:
            return "stopped at the line cap";
    }
    return "";
}

std::string multiplicityWords(int multiplicity)
{
    return "multiplicity " + (multiplicity == 0 ? std::string("unknown") : std::to_string(multiplicity));
}

std::string repeatWords(Method method, size_t from, size_t period)
{
    const std::string cycle = ", a cycle of period " + std::to_string(period);
    if (method == Method::Secant) {
        return "its last two x repeat steps " + std::to_string(from) + " and " + std::to_string(from + 1) +
               cycle;
    }
    return "x repeats step " + std::to_string(from) + cycle;
}

std::string divergenceReason(const MethodRun& run, size_t k)
{
    if (k > 0 && std::isinf(run.iterates[k - 1].x)) {
        return "f is not a number at an infinite x";
    }
    if (isFurtherMethod(run.method)) {
        return methodInfo(run.method).divergence;
    }
    const std::string typed = run.typed ? typedDivergence(run, k) : std::string();
    return !typed.empty() ? typed : cubicDivergence(run, k);
}

const char* noStepsReason(Method method)
{
    if (method == Method::Brent) {
        return "the interval is no wider than twice the tolerance, where Brent's procedure ends before its "
               "first step";
    }
    return method == Method::Bisection
               ? "the interval is empty or reversed (its width x2 - x1 is not above the tolerance 1e-10)"
               : "the start does not move (x + 1 equals x, as for |x| from 2^53 on, or x is not finite)";
}

std::string noProgressReason(const MethodRun& run, const Analysis& a)
{
    const NoProgress end = noProgress(run);
    if (end.kind == NoProgress::Kind::Bracket) {
        // The width is a difference of neighbouring doubles, exact, and
        // printf rounds it correctly on every platform.
        return "the bracket cannot shrink below one unit in the last place" +
               (end.width > 0 ? ", " + scientificText(end.width) + "," : std::string()) +
               " at x = " + a.rows.back().exactX.scientific(3) +
               " (its ends are neighbouring doubles: the midpoint rounds to one of them)";
    }
    return repeatWords(run.method, end.repeats, end.period) +
           " (from there on the same steps would come back for ever)" + cycleValues(run, end);
}

std::string unmeasuredWords(const Analysis& a, Unmeasured why)
{
    switch (why) {
        case Unmeasured::TooFewClear:
            if (a.root.hiddenBelow > exactRoundingLevel()) {
                return "too few successive errors above " + a.root.hiddenBelow.scientific(1) +
                       ", where f's rounding hides its values at a root of this multiplicity";
            }
            return "too few successive errors above 5e-14, clear of the printed digits' rounding";
        case Unmeasured::NeverNear:
            return "its errors above 5e-14 are never within " + a.root.near.fixed(3) + " of " + a.root.name +
                   (!a.figureName.empty() && a.root.typed
                        ? ", 1/(2C) for Newton's constant C = |f''/(2f')|, where the quadratic term at most "
                          "halves the error,"
                    : a.root.typed
                        ? ", 1/(2C) for theory's constant C, where the quadratic term at most halves "
                          "the error,"
                        : ", half the way to the nearest other root,") +
                   " at successive steps";
        case Unmeasured::NotShrinking:
            return "its errors within " + a.root.near.fixed(3) + " of " + a.root.name +
                   " do not shrink at successive steps";
        case Unmeasured::OutsideBand:
            return std::string("the orders from its small, shrinking errors lie outside ") +
                   (!a.band.empty()            ? a.band
                    : a.root.multiplicity != 1 ? "0.5 to 1.5"
                                               : "1 to 3") +
                   " (the last " + fixedText(a.lastEstimate.value_or(0), 2) +
                   "): the errors do not yet follow e[k+1] ~ C*e[k]^q";
        case Unmeasured::Unsettled:
            return "no two successive orders from its small, shrinking errors agree within 20% (the last " +
                   fixedText(a.lastEstimate.value_or(0), 2) +
                   "): the errors have not settled into e[k+1] ~ C*e[k]^q";
        case Unmeasured::None:
            break;
    }
    return "";
}

std::string lastXFromRoot(const Analysis& a)
{
    return "the last x is " + errorText(a.rows.back().error) + " from the nearest root, " + a.root.name;
}

std::string noSignChange(const Analysis& a)
{
    const std::string ends = "the interval's ends, about " + aboutText(a.from) + " and " + aboutText(a.to) +
                             " (f = " + scientificText(a.fFrom) + " and " + scientificText(a.fTo) + ")";
    if (std::isnan(a.fFrom) || std::isnan(a.fTo)) {
        return "f is not a number at one of " + ends;
    }
    if (a.fFrom == 0 || a.fTo == 0) {
        return "f is 0 at one of " + ends + ", which " + rootsSignTest + "for no sign change";
    }
    return "f has one sign at " + ends;
}

std::string noBracketWords(const Analysis& a)
{
    return outcomeWords(Outcome::NoBracket) + ": " + noSignChange(a) +
           ", and at no later bracket's ends do the printed residuals change sign, so nothing is measured "
           "against a bracket's theory";
}

namespace {

// Every method stops on a line whose f(x) is exactly 0, where f may round
// or underflow to 0 away from any root (exp(x) at x = -746): a last step
// longer than the tolerance shows that stop.
bool endedOnZero(const MethodRun& run)
{
    const std::vector<Iterate>& iterates = run.iterates;
    if (iterates.back().fx != 0 || iterates.size() < 2) {
        return false;
    }
    const Iterate& last = iterates.back();
    const Iterate& before = iterates[iterates.size() - 2];
    return byStep(run.method, distance(last, before), last.x, before.x).stop == Stop::Goes;
}

}  // namespace

// Otherwise in roots' methods only the step test, |x[k] - x[k-1]| or the
// bracket within 1e-10, ends a run that made progress, and it holds where f
// is flat as well as at a root.
std::string notARoot(const MethodRun& run)
{
    const Iterate& last = run.iterates.back();
    const std::string where = "f(x) = " + scientificText(last.fx) + " at the last x, " +
                              aboutText(last.exactX) + ", and " + noRootWithin + "it";
    if (endedOnZero(run)) {
        return ", stopped where f(x) is 0 in doubles (f rounds or underflows to 0 there): " + where +
               " (not a root)";
    }
    if (run.method != Method::Bisection && !methodInfo(run.method).needsSignChange) {
        // A printed 0 is only below 5e-16: small, and still no root.
        return last.fx == 0 ? ", stopped by the step test where f is 0 to the printed digits: " + where +
                                  " (f small there, but not a root)"
                            : ", stopped by the step test where f is not small: " + where + " (not a root)";
    }
    return ", " + outcomeWords(Outcome::NotConverged) + ": " + where +
           ": the bracket closed where f changes sign without a root (a pole or a jump)";
}

std::string capWords(const MethodRun& run, const Analysis& a)
{
    const std::vector<Row>& rows = a.rows;
    const size_t growing = doublingSteps(rows, rows.size(), 10);
    if (growing >= 5) {
        return ": |x| at least doubled at each of the last " + std::to_string(growing) + " steps, to " +
               rows.back().exactX.abs().scientific(3) + " (diverging)";
    }
    if (a.root.known) {
        return ": " + lastXFromRoot(a);
    }
    return ": " + noRootWithin + "the last x, " + aboutText(rows.back().exactX) + oneSignWords(run);
}

std::string growthWords(const Analysis& a)
{
    const std::vector<Row>& rows = a.rows;
    const size_t end = a.firstNonFinite;
    const size_t growing = doublingSteps(rows, end, end);
    if (growing < 5) {
        return "";
    }
    // Where every one of those steps multiplied x by one whole number, name it.
    const Decimal& last = rows[end - 1].exactX;
    const Decimal& before = rows[end - 2].exactX;
    const double q = std::nearbyint(last.toDouble() / before.toDouble());
    bool exact = std::fabs(q) >= 2 && std::fabs(q) <= 1e6;
    const Decimal factor = exact ? decimalOf(std::to_string(static_cast<long long>(q)).c_str()) : Decimal();
    for (size_t k = end - growing; exact && k < end; k++) {
        exact = rows[k].exactX == factor * rows[k - 1].exactX;
    }
    const std::string count = " at each of the last " + std::to_string(growing) + " steps";
    const std::string rate =
        !exact ? "|x| at least doubled" + count + ","
               : (std::fabs(q) == 2
                      ? "|x| doubled"
                      : "|x| grew " + std::to_string(static_cast<long long>(std::fabs(q))) + "-fold") +
                     count + ", x[k+1] = " + std::to_string(static_cast<long long>(q)) + "*x[k],";
    return rate + " to " + last.abs().scientific(3) + " (diverging)";
}

std::string oneSignWords(const MethodRun& run)
{
    // A bracket's ends hold a sign change that its iterates need not show.
    if (run.method == Method::Bisection || methodInfo(run.method).needsSignChange) {
        return "";
    }
    const Iterate* least = nullptr;
    for (const Iterate& it : run.iterates) {
        if (!std::isfinite(it.fx) || it.fx == 0 || sideOf(it.fx) != sideOf(run.iterates[0].fx)) {
            return "";
        }
        if (least == nullptr || std::fabs(it.fx) < std::fabs(least->fx)) {
            least = &it;
        }
    }
    if (least == nullptr) {
        return "";
    }
    return "; f kept one sign at every x, and |f(x)| was never below " +
           scientificText(std::fabs(least->fx)) + " (step " + std::to_string(least->step) +
           "): no sign change points to a root";
}

std::string hiddenRootWords(const Analysis& a)
{
    return "the last x is " + errorText(a.rows.back().error) + " from " + a.root.name +
           ", about as near as doubles come to a root of " + multiplicityWords(a.root.multiplicity) +
           ": f's value there lies within its rounding error (at most " +
           scientificText(a.root.hidingRounding) + ")";
}
