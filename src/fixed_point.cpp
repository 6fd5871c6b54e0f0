// Fixed-point iteration: x <- g(x), for a g whose fixed points are the
// roots of f. Near a fixed point r where g is differentiable the error is
// multiplied each step by about g'(r): the iteration converges linearly
// when |g'(r)| < 1, at the rate |g'(r)|, quadratically where g'(r) = 0 (as
// Newton's map, g = x - f/f', has it at a simple root), and it moves away
// from r when |g'(r)| > 1. Whether it finds a root, and which, depends on
// g as much as on f: x = 2/x and x = (x + 2/x)/2 have the same fixed point,
// but the first oscillates for ever and the second is Newton's method.
//
// The lines print x and f(x), f being the function whose root is sought,
// so that they compare with the other methods'. The loop is Newton's: it
// stops after the line of a step no longer than tolerans, or when a nan
// step length fails the test, after the line whose x comes back (a cycle
// of g, as x = 2/x has: no_progress.h), or after the line whose f(x) is 0.
#include "point_iteration.h"

std::unique_ptr<Iteration> beginFixedPoint(const Function& f, const MethodStart& start)
{
    const Function& g = start.map != nullptr ? *start.map : cubicFixedPointMap;
    return beginPointIteration(Method::FixedPoint, f, start.x, [&g](const Function& /*f*/, double x) {
        Step s;
        s.x = g(x);
        return s;
    });
}
