#include "iteration_line.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// A nan's sign means nothing, and which sign an operation gives it differs
// between processors (x86 sets it where ARM does not) and even between
// compilations (a + b and b + a pick different operands' nans), while printf
// shows it. Every nan is printed as x86 has always printed them, "-nan", so
// that a line reads the same on every platform.
double shown(double v)
{
    return std::isnan(v) ? -std::numeric_limits<double>::quiet_NaN() : v;
}

}  // namespace

void printIteration(const Function& f, int say, double x)
{
    // printf rather than a stream: "%.15f" gives the exact decimal digits of
    // the double, which is what a reader checks one method against another by.
    std::printf("%d\tx = %.15f\tf(x) = %.15f\n", say, shown(x), shown(f(x)));
}

void printNoSignChange(const Function& f, double a, double b)
{
    const double fa = f(a);
    const double fb = f(b);
    if (fa == 0 || fb == 0) {
        const bool atA = fa == 0;
        std::printf("no steps: %s = %.15f is a root, f(%s) = 0\n", atA ? "a" : "b", shown(atA ? a : b),
                    atA ? "a" : "b");
        return;
    }
    std::printf(
        "no steps: f(a) = %.15f at a = %.15f and f(b) = %.15f at b = %.15f are not of opposite signs\n",
        shown(fa), shown(a), shown(fb), shown(b));
}

namespace {
StepObserver stepObserver = nullptr;
StepDetailObserver stepDetailObserver = nullptr;
}  // namespace

void setStepObserver(StepObserver observer)
{
    stepObserver = observer;
}

void setStepDetailObserver(StepDetailObserver observer)
{
    stepDetailObserver = observer;
}

void noteStep(const Function& f, double x, double a, double b, const StepDetail& detail)
{
    if (stepObserver != nullptr) {
        stepObserver(f, x, a, b);
    }
    if (stepDetailObserver != nullptr) {
        stepDetailObserver(f, x, a, b, detail);
    }
}
