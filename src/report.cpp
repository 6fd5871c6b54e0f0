/*
 * Prints a method's banner, then its steps counted from 0, or the reason there are none, either
 * from a collected run or by pulling steps from a live iteration.
 */
#include "report.h"

#include "heading.h"
#include "iteration_line.h"
#include "method_table.h"
#include "solvers.h"

namespace {

void writeBanner(Method method)
{
    const MethodInfo& info = methodInfo(method);
    writeHeading(info.banner, info.emptyLinesAfterBanner);
}

}  // namespace

void writeSection(const SolverRun& run)
{
    writeBanner(run.method);
    int say = 0;
    for (const Step& step : run.steps) {
        printIteration(say++, step);
    }
    if (run.ending == Ending::NoSignChange) {
        printNoSignChange(run.start);
    }
}

Ending writeSection(Iteration& iteration, std::size_t lineCap)
{
    writeBanner(iteration.method());
    std::size_t say = 0;
    while (const auto step = iteration.next()) {
        printIteration(static_cast<int>(say++), *step);
        // Tested after printing, so a cap of 0 still gives one line. The cap also replaces an
        // ending this step had just set, such as ExactRoot.
        if (say >= lineCap) {
            iteration.cap();
        }
    }
    if (iteration.ending() == Ending::NoSignChange) {
        printNoSignChange(iteration.start());
    }
    return iteration.ending();
}

void writeReport(const StartingData& start)
{
    // Each run is collected whole before its banner is printed.
    writeSection(findBisection(start.bisectionFrom, start.bisectionTo));
    writeSection(findNewton(start.newton));
    writeSection(findSecant(start.secant));
}
