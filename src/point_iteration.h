// What the methods that map one point to the next share, Newton's and those
// that follow its loop (each naming this file): a map of one point x to the
// next, run until a step is no longer than tolerans (or a nan step length
// fails the test), or until an x comes back (no_progress.h), after the step
// that shows it. The start itself is no step: the first one shows the
// first new iterate.
#ifndef ROOTS_POINT_ITERATION_H
#define ROOTS_POINT_ITERATION_H

#include <cmath>

#include "no_progress.h"
#include "solvers.h"

class PointIteration : public Iteration {
public:
    PointIteration(Method method, const Function& f, double x) : Iteration(method), f(f), x(x) {}

protected:
    // The method's map at `from`: the step's x and what it used.
    virtual Step update(double from) = 0;

    const Function& f;

private:
    std::optional<Step> step() final
    {
        if (endsOnLength(std::fabs(x_eski - x), tolerans)) {
            return std::nullopt;
        }
        x_eski = x;
        Step s = update(x_eski);
        x = s.x;
        s.fx = f(x);
        s.a = s.b = x_eski;
        if (cycle.repeats(x)) {
            end(Ending::Cycle, cycle.period());
        }
        return s;
    }

    double x;
    // One unit away, so that the first test passes for every start value at
    // which x + 1 is still distinguishable from x.
    double x_eski = x + 1;
    CycleCheck<double> cycle;
};

#endif
