// The report: a banner per method, then that method's iteration lines.
// roots writes it for the fixed starting data below; rootfind and the page
// in web/ write the same sections for starting data that their users choose.
#ifndef ROOTS_REPORT_H
#define ROOTS_REPORT_H

#include <cstddef>

#include "run.h"

struct StartingData {
    double bisectionFrom = -5;
    double bisectionTo = 5;
    double newton = 10;
    double secant = 10;
};

// A method's section: an empty line, its banner (and for bisection one more
// empty line), then a line a step, or the words that say why it took none.
void writeSection(const SolverRun& run);

// The same, printing each step as the iteration gives it, so that a run of
// any length needs no memory; stopped after lineCap steps if it has not
// ended by then. Returns how it ended.
Ending writeSection(Iteration& iteration, std::size_t lineCap);

// The three sections in order: roots' report.
void writeReport(const StartingData& start);

#endif
