#ifndef ROOTS_CONVERGENCE_WORDS_H
#define ROOTS_CONVERGENCE_WORDS_H

#include <cstddef>
#include <string>

#include "analysis.h"
#include "report_run.h"

// The tool's words for why a run ended and why a figure is missing, each
// reason worded here once: the summaries, the tables' headings and the
// plot's titles take them from here, in the terminal and on the page alike,
// and so do the reader's refusals for a cycle. (The reader's other reasons,
// what the printed values show of a stop rule, are stop_rules.cpp's.)

// A run's outcome in a word or two: "diverged", "not converged" (a run
// stopped for no progress too), "no bracket", "stopped at the line cap",
// "no steps", "converged".
std::string outcomeWords(Outcome outcome);

// A state of Newton's or the secant method's that comes back: "x repeats
// step 1, a cycle of period 2", or for the secant's last two x "its last two
// x repeat steps 7 and 8, a cycle of period 6".
std::string repeatWords(Method method, std::size_t from, std::size_t period);

// A multiple root's multiplicity: "multiplicity 2", or "multiplicity
// unknown" where none of the derivatives that enclosure.h looks at shows
// itself not to vanish (0).
std::string multiplicityWords(int multiplicity);

// Why the iterate of step k, the first that is not finite, became what it
// is: "the derivative vanished", "the midpoint overflowed", ...
std::string divergenceReason(const MethodRun& run, std::size_t k);

// Why a method took no step where the report gives no words for it.
const char* noStepsReason(Method method);

// Why roots ended a run that could make no progress: a bracket that cannot
// shrink, or a cycle, with the x of a typed f's cycle.
std::string noProgressReason(const MethodRun& run, const Analysis& a);

// Why no order, or no rate or constant, is shown.
std::string unmeasuredWords(const Analysis& a, Unmeasured why);

// "the last x is 3.2e-02 from the nearest root, sqrt(2)".
std::string lastXFromRoot(const Analysis& a);

// Why bisection had no bracket, from the first interval's ends: "f has one
// sign at the interval's ends, about 2 and 5 (f = ...)".
std::string noSignChange(const Analysis& a);

// "no bracket: ..." with that reason, and what it leaves unmeasured.
std::string noBracketWords(const Analysis& a);

// A typed f's run that stopped away from any root, after the step count:
// ", not converged: ..." or ", stopped by the step test ...".
std::string notARoot(const MethodRun& run);

// How far a run stopped at the line cap got, after the words that say so:
// growing without bound, near a root, or near none (and then whether f kept
// one sign, oneSignWords).
std::string capWords(const MethodRun& run, const Analysis& a);

// How a diverged run's x grew before it stopped being finite, where |x| at
// least doubled at each of its last 5 steps or more: "|x| doubled at each
// of the last 1022 steps, x[k+1] = -2*x[k], to 8.988e+307 (diverging)";
// empty otherwise.
std::string growthWords(const Analysis& a);

// Where f kept one sign at every x of a run, "; f kept one sign at every x,
// and |f(x)| was never below 1.000e+00 (step 11): ..." from the printed
// residuals; empty where it changed sign, was 0 or was not finite, and for
// the methods that keep a bracket.
std::string oneSignWords(const MethodRun& run);

// A run that ended farther than 1e-6 from a multiple root, where f's
// rounding hid it (hiddenByRounding): "the last x is 8.207e-06 from r = ...,
// about as near as doubles come to a root of multiplicity 3: ...".
std::string hiddenRootWords(const Analysis& a);

#endif
