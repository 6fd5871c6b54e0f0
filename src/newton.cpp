// Newton-Raphson: follow the tangent at the current iterate down to the axis,
// x <- x - f(x) / f'(x). Near a simple root the number of correct digits
// roughly doubles each step.
//
// The loop stops on the length of the last step, not on the residual, and the
// line of that last short step is written before the test sees it. Nothing
// guards the division: a zero derivative gives an infinite iterate, the next
// step a nan one (f is nan at the infinities), and a nan step length ends the
// loop, so that failure shows as two odd lines rather than a hang. It also
// stops when an iterate comes back (no_progress.h), after the line that shows
// it: from there on the same lines would follow for ever; and after the line
// of an exact root, f(x) = 0.
#include "point_iteration.h"

namespace {

Step newtonStep(const Function& f, double x)
{
    Step s;
    s.x = x - f(x) / f.derivative(x);
    return s;
}

}  // namespace

std::unique_ptr<Iteration> beginNewton(const Function& f, const MethodStart& start)
{
    return beginPointIteration(Method::Newton, f, start.x, newtonStep);
}

SolverRun findNewton(const Function& f, double x)
{
    return collect(PointIteration(Method::Newton, f, x, newtonStep));
}

SolverRun findNewton(double x)
{
    return findNewton(cubic, x);
}
