#ifndef ROOTS_CONVERGENCE_COST_LINES_H
#define ROOTS_CONVERGENCE_COST_LINES_H

#include <string>
#include <vector>

#include "analysis.h"
#include "report_run.h"

// Function evaluations per step, each derivative counting as one: bisection,
// the secant method, false position, Illinois and Brent 1 (f), fixed point 1
// (g), Newton 2 (f and f'), Steffensen 2 (f at x and at x + f(x)), Halley 3
// (f, f' and f''). The efficiency index order^(1/evaluations) compares the
// methods per evaluation rather than per step.
int evaluationsPerStep(Method method);

// For a report that holds any of the six further methods: one line per
// method on its cost, evaluations per step and the efficiency index,
// measured and in theory. Empty for roots' three alone, whose analysis
// stays as it was.
std::string costLines(const std::vector<MethodRun>& methods, const std::vector<Analysis>& analyses);

#endif
