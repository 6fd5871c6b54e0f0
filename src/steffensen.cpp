// Steffensen's method: Newton's method with the tangent's slope replaced by
// that of the chord through x and x + f(x),
//
//     x <- x - f(x) * f(x) / (f(x + f(x)) - f(x)),
//
// so no derivative is needed and the order is still 2 near a simple root,
// at two evaluations of f a step (efficiency index sqrt 2, where Newton's
// is sqrt 2 too and the secant's 1.618). The price is its reach: the
// auxiliary point lies f(x) away from x, so where |f(x)| is large the chord
// is steep and far too short a step follows (from 10 on roots' cubic the
// steps are about 1/x^3, and the run takes thousands of lines), and where
// x + f(x) crosses a pole or another branch the step can go anywhere.
//
// The loop is Newton's: it stops after the line of a step no longer than
// tolerans, when a nan step ends the test (a level chord gives an infinite
// iterate first), or after the line whose x comes back (no_progress.h) or
// whose f(x) is 0 (the next chord, through x and x + 0, would be 0/0).
#include "solvers.h"

// The map that the table of methods runs in point_iteration.h's loop.
Step steffensenStep(const Function& f, double x)
{
    Step s;
    const double fx = f(x);
    const double auxiliary = x + fx;
    const double fAuxiliary = f(auxiliary);
    s.x = x - fx * fx / (fAuxiliary - fx);
    s.fa = s.fb = fx;
    s.point = auxiliary;
    s.fpoint = fAuxiliary;
    return s;
}
