#include "iteration_line.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// "%.15f" of a value, but every nan as "-nan". A nan's sign means nothing,
// and which sign an operation gives it differs between processors (x86 sets
// it where ARM does not) and even between compilations (a + b and b + a pick
// different operands' nans); and C libraries print a nan's sign their own way
// (mingw-w64's 32-bit printf drops it). So a nan is written here, as x86's
// glibc has always printed the nans of these lines, and a line reads the same
// on every platform.
struct Shown {
    // The longest is -DBL_MAX: 309 digits, a point, 15 decimals, the sign.
    char text[352];
};

Shown shown(double v)
{
    Shown out{};
    if (std::isnan(v)) {
        std::snprintf(out.text, sizeof out.text, "-nan");
    } else {
        std::snprintf(out.text, sizeof out.text, "%.15f", v);
    }
    return out;
}

}  // namespace

void printIteration(const Function& f, int say, double x)
{
    // printf rather than a stream: "%.15f" gives the exact decimal digits of
    // the double, which is what a reader checks one method against another by.
    std::printf("%d\tx = %s\tf(x) = %s\n", say, shown(x).text, shown(f(x)).text);
}

void printNoSignChange(const Function& f, double a, double b)
{
    const double fa = f(a);
    const double fb = f(b);
    if (fa == 0 || fb == 0) {
        const bool atA = fa == 0;
        std::printf("no steps: %s = %s is a root, f(%s) = 0\n", atA ? "a" : "b", shown(atA ? a : b).text,
                    atA ? "a" : "b");
        return;
    }
    std::printf("no steps: f(a) = %s at a = %s and f(b) = %s at b = %s are not of opposite signs\n",
                shown(fa).text, shown(a).text, shown(fb).text, shown(b).text);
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
