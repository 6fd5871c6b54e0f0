#ifndef ROOTS_CONVERGENCE_MEASUREMENT_H
#define ROOTS_CONVERGENCE_MEASUREMENT_H

#include <vector>

#include "analysis.h"
#include "measured_root.h"
#include "report_run.h"

// The figures of a method's table and summary, measured from its printed
// iterates against the root it reached.

// Each iterate's row: x, and where x is finite and the root known, its
// exact error and correct decimals.
std::vector<Row> rowsOf(const MethodRun& run, const Root& root);

// Bisection, by its bracket: the bound, the step lengths and their ratios,
// and the rate at which its errors shrink, from the first bracket known to
// hold a sign change.
void measureBisection(const MethodRun& run, Analysis& a);

// Every other method, by its errors, as its theory (theory.h) says they
// shrink: each step's order and rate or constant where the errors allow one
// (see Unmeasured), and the last of each.
void measureByErrors(const MethodRun& run, Analysis& a);

// The geometric mean of the orders that a table shows.
double meanOrder(const Analysis& a);

#endif
