#include "iteration_line.h"

#include <cstdio>

void printIteration(const Function& f, int say, double x)
{
    // printf rather than a stream: "%.15f" gives the exact decimal digits of
    // the double, which is what a reader checks one method against another by.
    std::printf("%d\tx = %.15f\tf(x) = %.15f\n", say, x, f(x));
}

namespace {
StepObserver stepObserver = nullptr;
}

void setStepObserver(StepObserver observer)
{
    stepObserver = observer;
}

void noteStep(const Function& f, double x, double a, double b)
{
    if (stepObserver != nullptr) {
        stepObserver(f, x, a, b);
    }
}
