// False position (regula falsi): the secant method's chord, drawn between
// the two ends of a bracket rather than the last two iterates, so that the
// root stays bracketed,
//
//     c = b - f(b) * (b - a) / (f(b) - f(a)),
//
// and the end whose f has the other sign from f(c) is kept, c replacing the
// other. Its order is 1: near a simple root where f'' keeps its sign the
// curve lies on one side of the chord, so one end is kept step after step
// and the error shrinks each step by a constant factor set by that
// stagnating end, often close to 1. It cannot diverge, but it can creep:
// a convex f with a far end takes hundreds of steps.
//
// It needs f(a) and f(b) of opposite signs, and without them takes no step
// and says so in words. It stops after the line of a c within tolerans of
// the one before, or whose f is 0 (a root: no end is left to keep) or nan
// (which has no sign). No guard is needed beyond that: a bracket that the
// rounding leaves as it was gives the same c again, which ends the run. The
// brackets are checked for a cycle all the same (no_progress.h), so that
// every run ends, as roots promises, whatever the rounding does.
#include <cmath>
#include <utility>

#include "bracket.h"
#include "iteration_line.h"
#include "no_progress.h"
#include "solvers.h"

void findFalsePosition(const Function& f, double a, double b)
{
    if (!startsWithSignChange(f, a, b)) {
        return;
    }
    double fa = f(a);
    double fb = f(b);
    double c = 0;
    int say = 0;
    CycleCheck<std::pair<double, double>> cycle;
    while (true) {
        const double c_eski = c;
        // In this order: the product before the division, as the secant's.
        c = b - fb * (b - a) / (fb - fa);
        printIteration(f, say, c);
        const double fc = f(c);
        StepDetail step{StepKind::Plain, fa, fb};
        const double chordA = a;
        const double chordB = b;
        step.kind = replaceSameSignEnd(c, fc, a, fa, b, fb);
        noteStep(f, c, chordA, chordB, step);
        say++;
        if (step.kind == StepKind::Plain || (say > 1 && !(std::fabs(c - c_eski) > tolerans)) ||
            cycle.repeats({a, b})) {
            break;
        }
    }
}

void findFalsePosition(double a, double b)
{
    findFalsePosition(cubic, a, b);
}
