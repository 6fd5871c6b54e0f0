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
    // The six further methods' starts on the cubic; roots' report runs the
    // three above only. Each closes in on sqrt 2, as the three do. The
    // brackets are [1, 2], where f goes from -2 to 6: on [-5, 5] false
    // position's first chord lands on the root -1 exactly and ends there.
    // Steffensen starts at 2: from 10 its auxiliary point x + f(x) lies
    // beyond 1000, and its steps, about 1/x^3, take 2,887 lines to arrive.
    double falsePositionFrom = 1;
    double falsePositionTo = 2;
    double illinoisFrom = 1;
    double illinoisTo = 2;
    double fixedPoint = 10;
    double steffensen = 2;
    double halley = 10;
    double brentFrom = 1;
    double brentTo = 2;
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
