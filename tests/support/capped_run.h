#ifndef ROOTS_TESTS_CAPPED_RUN_H
#define ROOTS_TESTS_CAPPED_RUN_H

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "run.h"
#include "support/stdout_capture.h"

struct CappedRun {
    bool ended = false;  // the method ended the run by itself
    // The lines that its section prints.
    std::vector<IterationLine> lines;
    std::vector<Step> steps;
};

// The lines that a run's steps print, without the section's banner.
std::string stepLines(const SolverRun& run);

// A run stopped after `cap` steps where it has not ended by then: a start
// that never ends fails a test instead of hanging it.
CappedRun runCapped(std::unique_ptr<Iteration> iteration, std::size_t cap = 10000);

#endif
