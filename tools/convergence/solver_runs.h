#ifndef ROOTS_CONVERGENCE_SOLVER_RUNS_H
#define ROOTS_CONVERGENCE_SOLVER_RUNS_H

#include <memory>

#include "report_run.h"
#include "run.h"

// The run that the analysis measures, from a solver's own run: each line's
// x and f(x) exactly as the report prints them (the analysis computes from
// the printed digits), the words that stand in place of steps, and the
// line cap. What the reader builds from the report's text, without the text.
// typed: the function the solver ran on, as the report's first lines name
// it; null for roots' cubic.
MethodRun methodRunOf(const SolverRun& run, std::shared_ptr<const TypedReport> typed);

#endif
