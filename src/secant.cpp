// Secant method: Newton's method with the tangent replaced by the chord
// through the last two iterates, so no derivative is needed. Its order of
// convergence is the golden ratio, about 1.62: between bisection and Newton.
//
// The first chord runs through the two starts; given one start x, the other
// is x + 1, as roots' report has it.
// As in Newton's method the loop stops on the length of the last step, and
// nothing guards the division: equal residuals at the two points give an
// infinite or nan iterate, and a nan step length then ends the loop. It also
// stops when the pair of the last two iterates comes back (no_progress.h),
// after the line that shows it.
#include <cmath>
#include <utility>

#include "iteration_line.h"
#include "no_progress.h"
#include "solvers.h"

void findSecant(const Function& f, double x, double other)
{
    double x_eski = other;
    double x_eeski = 0;
    int say = 0;
    // The pairs (previous, new) of printed iterates; the first pair holds the
    // start, which is not printed.
    CycleCheck<std::pair<double, double>> cycle;
    while (std::fabs(x_eski - x) > tolerans) {
        x_eeski = x_eski;
        x_eski = x;
        // The product is formed before the division; the order is part of
        // which digits get printed.
        x = x_eski - (f(x_eski) * (x_eski - x_eeski)) / (f(x_eski) - f(x_eeski));
        printIteration(f, say, x);
        noteStep(f, x, x_eski, x_eeski);
        say++;
        if (say > 1 && cycle.repeats({x_eski, x})) {
            break;
        }
    }
}

void findSecant(const Function& f, double x)
{
    findSecant(f, x, x + 1);
}

void findSecant(double x)
{
    findSecant(cubic, x);
}
