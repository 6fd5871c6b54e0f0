#ifndef ROOTS_CONVERGENCE_COST_LINES_H
#define ROOTS_CONVERGENCE_COST_LINES_H

#include <string>
#include <vector>

#include "analysis.h"
#include "report_run.h"

// For a report that holds any of the six further methods: one line per
// method on its cost, evaluations per step and the efficiency index,
// measured and in theory (method_table.h gives each method's evaluations
// a step). Empty for roots' three alone, whose analysis stays as it was.
std::string costLines(const std::vector<MethodRun>& methods, const std::vector<Analysis>& analyses);

#endif
