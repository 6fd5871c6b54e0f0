#ifndef ROOTS_TESTS_CAPPED_RUN_H
#define ROOTS_TESTS_CAPPED_RUN_H

#include <cstddef>
#include <functional>
#include <vector>

#include "support/stdout_capture.h"

// One step as a solver tells its step observer: the iterate x and what it
// was made from (iteration_line.h).
struct ObservedStep {
    double x;
    double a;
    double b;
};

struct CappedRun {
    bool ended = false;  // the solver returned by itself
    std::vector<IterationLine> lines;
    std::vector<ObservedStep> steps;
};

// Runs a solver with its lines captured, and ends it after `cap` steps from
// its step observer (by an exception through the solver): a start that
// never ends fails a test instead of hanging it.
CappedRun runCapped(const std::function<void()>& solver, std::size_t cap = 10000);

#endif
