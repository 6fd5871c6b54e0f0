#ifndef ROOTS_CONVERGENCE_VERDICT_H
#define ROOTS_CONVERGENCE_VERDICT_H

#include <cstddef>
#include <string>

#include "report_run.h"

// What a stop rule replayed on printed values says of a section's last line,
// and the tests that the stop rules and the no-progress stops share
// (stop_rules.h, no_progress_replay.h).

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

#endif
