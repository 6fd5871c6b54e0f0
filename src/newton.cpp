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
// it: from there on the same lines would follow for ever.
#include <cmath>

#include "iteration_line.h"
#include "no_progress.h"
#include "solvers.h"

void findNewton(const Function& f, double x)
{
    // One unit away, so that the first test passes for every start value at
    // which x + 1 is still distinguishable from x.
    double x_eski = x + 1;
    int say = 0;
    CycleCheck<double> cycle;
    while (std::fabs(x_eski - x) > tolerans) {
        x_eski = x;
        x = x_eski - f(x_eski) / f.derivative(x_eski);
        printIteration(f, say, x);
        noteStep(f, x, x_eski, x_eski);
        say++;
        if (cycle.repeats(x)) {
            break;
        }
    }
}

void findNewton(double x)
{
    findNewton(cubic, x);
}
