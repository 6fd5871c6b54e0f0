// Halley's method: the step to where the osculating hyperbola at x, the
// rational function a + b/(x - c) that matches f, f' and f'' there, meets
// the axis,
//
//     x <- x - (2 * f * fp) / (2 * fp * fp - f * fpp),
//
// with f, f' and f'' at x. Near a simple root the order is 3, the error
// constant |f'''/(6 f') - (f''/(2 f'))^2| at the root, at three
// evaluations a step, counting each derivative as one: efficiency index
// 3^(1/3), about 1.442, a little above Newton's sqrt 2, about 1.414, and
// below the secant's 1.618. At a multiple root it is linear, as Newton's
// is. Where f' and f'' vanish together (a flat inflection) the
// denominator is 0 and an infinite iterate follows.
//
// The loop is Newton's: it stops after the line of a step no longer than
// tolerans, when a nan step fails the test, or after the line whose x comes
// back (no_progress.h) or whose f(x) is 0.
#include "solvers.h"

// The map that the table of methods runs in point_iteration.h's loop.
Step halleyStep(const Function& f, double x)
{
    Step s;
    const double fx = f(x);
    const double fpx = f.derivative(x);
    const double fppx = f.secondDerivative(x);
    s.x = x - (2 * fx * fpx) / (2 * fpx * fpx - fx * fppx);
    s.slope = fpx;
    s.curvature = fppx;
    return s;
}
