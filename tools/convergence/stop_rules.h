#ifndef ROOTS_CONVERGENCE_STOP_RULES_H
#define ROOTS_CONVERGENCE_STOP_RULES_H

#include <cstddef>
#include <string>

#include "report_run.h"

// The stop rules of roots' solvers, and of the six further methods as
// rootfind runs them, replayed on a section's printed values: after its last
// line, does the method stop or print another?

// Whether roots stops after a section's last printed line, as far as the
// printed values tell.
enum class Stop {
    Goes,    // roots prints another line
    Stops,   // roots prints no other line
    Either,  // the printed values cannot tell
};

// The answer and why, the words made only for a message: the reader asks
// at every line.
struct Verdict {
    Stop stop;
    const char* before = "";
    bool valued = false;
    double value = 0;
    const char* after = "";
    // A state that comes back: whose (the secant's is its last two x), the
    // step it repeats, and the cycle's period.
    Method repeating = Method::Newton;
    std::size_t repeats = 0;
    std::size_t period = 0;

    std::string why() const;
};

// roots goes on only where both of its tests let it.
Verdict eitherStops(const Verdict& a, const Verdict& b);

// |a.x - b.x|, from the printed digits exactly where both are finite, so
// that a message shows the same figure on every platform.
double distance(const Iterate& a, const Iterate& b);

// The tolerance test's verdict on a bracket's width or a last step's
// length: "the bracket is 1.2e-10 wide, within the tolerance 1e-10".
Verdict toleranceTest(Stop stop, bool bracket, double length);

// The loop tests of roots' solvers on printed values: the step from before
// to x, or for bisection the bracket's width, against the tolerance.
Verdict byStep(Method method, double step, double x, double before);

// Whether the method stops after the run's last line.
Verdict verdict(const MethodRun& run);

#endif
