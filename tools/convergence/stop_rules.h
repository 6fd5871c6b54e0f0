#ifndef ROOTS_CONVERGENCE_STOP_RULES_H
#define ROOTS_CONVERGENCE_STOP_RULES_H

#include "report_run.h"
#include "verdict.h"

// The stop rules of roots' solvers, and of the six further methods as
// rootfind runs them, replayed on a section's printed values: after its last
// line, does the method stop or print another?

// Whether the method stops after the run's last line.
Verdict verdict(const MethodRun& run);

#endif
