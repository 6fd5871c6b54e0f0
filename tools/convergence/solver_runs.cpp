#include "solver_runs.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "iteration_line.h"
#include "method_table.h"

namespace {

// A value as printed, then read as the reader reads it: the nearest double
// to the 15 printed decimals, and those decimals exactly where finite.
double printed(double v, Decimal* exact)
{
    if (std::isnan(v)) {
        return -std::numeric_limits<double>::quiet_NaN();
    }
    if (std::isinf(v)) {
        return v;
    }
    Decimal digits;
    Decimal::parse(shownValue(v), digits);
    if (exact != nullptr) {
        *exact = digits;
    }
    return digits.toDouble();
}

}  // namespace

MethodRun methodRunOf(const SolverRun& run, std::shared_ptr<const TypedReport> typed)
{
    MethodRun out;
    out.method = run.method;
    out.name = methodInfo(run.method).summaryName;
    out.typed = std::move(typed);
    out.capped = run.ending == Ending::LineCap;
    int step = 0;
    for (const Step& s : run.steps) {
        Iterate it;
        it.step = step++;
        it.x = printed(s.x, &it.exactX);
        it.fx = printed(s.fx, nullptr);
        out.iterates.push_back(std::move(it));
    }
    if (run.ending == Ending::NoSignChange) {
        out.noSteps = noSignChangeWords(run.start);
    }
    return out;
}
