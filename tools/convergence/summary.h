#ifndef ROOTS_CONVERGENCE_SUMMARY_H
#define ROOTS_CONVERGENCE_SUMMARY_H

#include <string>

#include "analysis.h"
#include "report_run.h"

// A method's summary line: what its run shows beside what theory predicts,
// "newton: 10 steps, order 1.99, constant 0.767 (theory: order 2, constant 0.768;
// constant = e[k+1]/e[k]^2)",
// or in words what happened: "newton: 2 steps, diverged: x became -inf at
// step 0 (...)", "bisection: 0 steps: the interval is empty or reversed (...)",
// "bisection: 51 steps, stopped: the bracket cannot shrink below one unit in
// the last place at x = 1.000e+25 (...)"
std::string summaryLine(const MethodRun& run, const Analysis& analysis);

#endif
