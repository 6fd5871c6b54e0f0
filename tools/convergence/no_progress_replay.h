#ifndef ROOTS_CONVERGENCE_NO_PROGRESS_REPLAY_H
#define ROOTS_CONVERGENCE_NO_PROGRESS_REPLAY_H

#include <cstddef>
#include <vector>

#include "report_run.h"
#include "verdict.h"

// roots' stops for no progress (src/no_progress.h) replayed on printed
// values: a bisection bracket that cannot shrink, and a state of Newton's
// or the secant method's that comes back.

// Bisection's own tests on the brackets that it can hold after the last
// printed midpoint; Either where those are not known, or disagree.
Verdict byBracket(const Function& f, const std::vector<Iterate>& iterates);

// Whether the last line's state (Newton's x, the secant's last two x)
// repeats the one that roots keeps to compare it with.
Verdict byRepeat(Method method, const std::vector<Iterate>& iterates);

// Whether false position's or Illinois' bracket after the last line is the
// one kept to compare it with. Each c replaces the end on its side of the
// root, so the bracket's ends are the latest c on each side, or a start
// (not printed) where none is. Rounding can make a chord fall outside the
// bracket, which then grows, and an earlier bracket can come back.
Verdict byBracketRepeat(Method method, const std::vector<Iterate>& iterates);

// What ended a section of a report that readReport accepted, where roots
// stopped because it could make no progress: a bisection bracket whose ends
// are neighbouring doubles (its midpoint is one of them), or Newton's x or
// the secant's last two x coming back (src/no_progress.h). Kind::None for a
// section ended by the tolerance, by a value that is not a number, or where
// the printed values do not show it.
struct NoProgress {
    enum class Kind { None, Bracket, Cycle };
    Kind kind = Kind::None;
    // Bracket: the last bracket's width, one unit in the last place of its
    // ends; 0 where the printed values leave it open.
    double width = 0;
    // Cycle: the step of the x that the last line repeats (for the secant,
    // the first of the two), and the cycle's period in steps.
    std::size_t repeats = 0;
    std::size_t period = 0;
};
NoProgress noProgress(const MethodRun& run);

#endif
