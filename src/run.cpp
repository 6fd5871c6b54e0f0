#include "run.h"

SolverRun collect(Iteration& iteration, std::size_t lineCap)
{
    SolverRun run;
    run.method = iteration.method();
    while (auto step = iteration.next()) {
        run.steps.push_back(*step);
        // The cap counts steps, whatever the method would do after this one.
        if (run.steps.size() >= lineCap) {
            iteration.cap();
        }
    }
    run.ending = iteration.ending();
    run.period = iteration.period();
    run.start = iteration.start();
    return run;
}
