// What the methods that map one point to the next share, Newton's and those
// that follow its loop (each naming this file): a map of one point x to the
// next, run until a step is no longer than tolerans (or a nan step length
// fails the test), until an x comes back (no_progress.h), or until f(x) is
// exactly 0, after the step that shows it. The start itself is no step: the first one shows the
// first new iterate.
#ifndef ROOTS_POINT_ITERATION_H
#define ROOTS_POINT_ITERATION_H

#include <cmath>
#include <memory>
#include <utility>

#include "no_progress.h"
#include "solvers.h"

// Map: the method's update, Step(const Function& f, double from), giving
// the step's x and what it used; the loop adds f(x) and the point it left.
template <class Map>
class PointIteration final : public Iteration {
public:
    PointIteration(Method method, const Function& f, double x, Map map)
        : Iteration(method), f(f), map(std::move(map)), x(x)
    {
    }

private:
    std::optional<Step> step() override
    {
        if (endsOnLength(std::fabs(x_eski - x), tolerans)) {
            return std::nullopt;
        }
        x_eski = x;
        Step s = map(f, x_eski);
        x = s.x;
        s.fx = f(x);
        s.a = s.b = x_eski;
        if (!endsOnRoot(s) && cycle.repeats(x)) {
            end(Ending::Cycle, cycle.period());
        }
        return s;
    }

    const Function& f;
    Map map;
    double x;
    // One unit away, so that the first test passes for every start value at
    // which x + 1 is still distinguishable from x.
    double x_eski = x + 1;
    CycleCheck<double> cycle;
};

// The run of a point method's map from x, step by step.
template <class Map>
std::unique_ptr<Iteration> beginPointIteration(Method method, const Function& f, double x, Map map)
{
    return std::make_unique<PointIteration<Map>>(method, f, x, std::move(map));
}

// A map that needs nothing but f, as the table of methods takes its run:
// from start.x.
using PointMap = Step (*)(const Function& f, double from);

template <Method method, PointMap map>
std::unique_ptr<Iteration> beginPointMethod(const Function& f, const MethodStart& start)
{
    return beginPointIteration(method, f, start.x, map);
}

#endif
