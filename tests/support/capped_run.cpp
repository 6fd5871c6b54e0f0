/*
 * Replays a solver's steps through printIteration with standard output captured, so the text under
 * test comes from the printing code itself; runCapped then parses that text back into lines.
 */
#include "support/capped_run.h"

#include <string>

#include "iteration_line.h"

std::string stepLines(const SolverRun& run)
{
    return captureStdout([&] {
        int say = 0;
        for (const Step& step : run.steps) {
            printIteration(say++, step);
        }
    });
}

CappedRun runCapped(std::unique_ptr<Iteration> iteration, std::size_t cap)
{
    const SolverRun run = collect(*iteration, cap);
    CappedRun capped;
    capped.ended = run.ending != Ending::LineCap;
    capped.steps = run.steps;
    capped.lines = parseIterationLines(stepLines(run));
    return capped;
}
