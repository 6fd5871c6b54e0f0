// The Illinois method: false position, but where the same end of the
// bracket has been kept twice in a row, its stored f is halved before the
// next step (and halved again for each further step that keeps it). The
// chord then falls on the far side of the root, so the stagnating end is
// soon replaced: where false position is linear, Illinois' order is 3^(1/3),
// about 1.442 per step (Dowell and Jarratt, BIT 11, 1971), at one
// evaluation of f a step.
//
// Like false position it needs f(a) and f(b) of opposite signs and says so
// in words without them, and stops after the line of a c within tolerans of
// the one before, or whose f is 0 or nan. Its state, the bracket with its
// stored values and the end kept last, is checked for a cycle
// (no_progress.h): a halving can move c where false position's would stay,
// and this makes sure that every run ends.
#include <cmath>
#include <tuple>

#include "bracket.h"
#include "iteration_line.h"
#include "no_progress.h"
#include "solvers.h"

void findIllinois(const Function& f, double a, double b)
{
    if (!startsWithSignChange(f, a, b)) {
        return;
    }
    // f(a) and f(b) as the chord uses them: halved where an end is kept.
    double fa = f(a);
    double fb = f(b);
    double c = 0;
    int say = 0;
    StepKind kept = StepKind::Plain;
    CycleCheck<std::tuple<double, double, double, double, StepKind>> cycle;
    while (true) {
        const double c_eski = c;
        c = b - fb * (b - a) / (fb - fa);
        printIteration(f, say, c);
        const double fc = f(c);
        StepDetail step{StepKind::Plain, fa, fb};
        const double chordA = a;
        const double chordB = b;
        step.kind = replaceSameSignEnd(c, fc, a, fa, b, fb);
        if (step.kind != StepKind::Plain && step.kind == kept) {
            // The same end kept twice in a row: the chord aims past the root.
            double& stagnating = step.kind == StepKind::KeptA ? fa : fb;
            stagnating = stagnating / 2;
        }
        kept = step.kind;
        noteStep(f, c, chordA, chordB, step);
        say++;
        if (step.kind == StepKind::Plain || (say > 1 && !(std::fabs(c - c_eski) > tolerans)) ||
            cycle.repeats({a, b, fa, fb, kept})) {
            break;
        }
    }
}

void findIllinois(double a, double b)
{
    findIllinois(cubic, a, b);
}
