#include "verdict.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "solvers.h"

// Verdict::why is defined in stop_rules.cpp, beside the words for a cycle
// (words.h): the tests here, which the no-progress replay uses, need none.

Verdict eitherStops(const Verdict& a, const Verdict& b)
{
    if (a.stop == Stop::Stops || b.stop == Stop::Goes) {
        return a;
    }
    return b.stop == Stop::Stops || a.stop == Stop::Goes ? b : Verdict{Stop::Either};
}

double distance(const Iterate& a, const Iterate& b)
{
    if (std::isfinite(a.x) && std::isfinite(b.x)) {
        return (a.exactX - b.exactX).abs().toDouble();
    }
    return std::fabs(a.x - b.x);
}

Verdict toleranceTest(Stop stop, bool bracket, double length)
{
    // Indexed by Stop: Goes, Stops, Either.
    static const char* const widths[] = {" wide, more than the tolerance 1e-10",
                                         " wide, within the tolerance 1e-10", " wide"};
    static const char* const steps[] = {", more than the tolerance 1e-10", ", within the tolerance 1e-10",
                                        ""};
    const auto at = static_cast<size_t>(stop);
    return {stop, bracket ? "the bracket is " : "its last step, |x[k] - x[k-1]|, is ", true, length,
            bracket ? widths[at] : steps[at]};
}

// A printed x is within half a unit of its 15th decimal of the double it
// stands for, and roots rounds a midpoint or a difference once more; so a
// step or width seen in the printed values may differ from roots' own by
// this slack, and only beyond it does the test tell.
Verdict byStep(Method method, double step, double x, double before)
{
    if (std::isnan(step)) {
        return {Stop::Stops, "its last step is not a number"};
    }
    const double slack = 1e-15 + 4 * DBL_EPSILON * std::max(std::fabs(x), std::fabs(before));
    const Stop stop = step <= tolerans - slack  ? Stop::Stops
                      : step > tolerans + slack ? Stop::Goes
                                                : Stop::Either;
    return toleranceTest(stop, method == Method::Bisection, step);
}
