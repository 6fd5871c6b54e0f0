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
// or on an exact root (f(x) = 0), after the line that shows it.
#include <cmath>
#include <utility>

#include "no_progress.h"
#include "solvers.h"

namespace {

class Secant final : public Iteration {
public:
    Secant(const Function& f, double x, double other) : Iteration(Method::Secant), f(f), x(x), x_eski(other)
    {
    }

private:
    std::optional<Step> step() override
    {
        if (endsOnLength(std::fabs(x_eski - x), tolerans)) {
            return std::nullopt;
        }
        x_eeski = x_eski;
        x_eski = x;
        // The product is formed before the division; the order is part of
        // which digits get printed.
        x = x_eski - (f(x_eski) * (x_eski - x_eeski)) / (f(x_eski) - f(x_eeski));
        Step s;
        s.x = x;
        s.fx = f(x);
        s.a = x_eski;
        s.b = x_eeski;
        // The pairs (previous, new) of the steps' iterates; the first pair
        // holds the start, which no step shows.
        if (!endsOnRoot(s) && ++steps > 1 && cycle.repeats({x_eski, x})) {
            end(Ending::Cycle, cycle.period());
        }
        return s;
    }

    const Function& f;
    double x;
    double x_eski;
    double x_eeski = 0;
    int steps = 0;
    CycleCheck<std::pair<double, double>> cycle;
};

}  // namespace

std::unique_ptr<Iteration> beginSecant(const Function& f, const MethodStart& start)
{
    return std::make_unique<Secant>(f, start.x, std::isnan(start.other) ? start.x + 1 : start.other);
}

SolverRun findSecant(const Function& f, double x, double other)
{
    return collect(Secant(f, x, other));
}

SolverRun findSecant(const Function& f, double x)
{
    return findSecant(f, x, x + 1);
}

SolverRun findSecant(double x)
{
    return findSecant(cubic, x);
}
