// roots: bisection, Newton's method and the secant method side by side on
// f(x) = x^3 + x^2 - 2x - 2, each iterate printed with its residual.
#include <cstdio>

#include "pause.h"
#include "report.h"

int main()
{
    ignoreBrokenPipe();

    writeReport(StartingData{});

    // The secant lines may still sit in stdout's buffer when it is a file or
    // a pipe; without this the prompt would come before them.
    std::fflush(stdout);
    pauseForKey();

    // A complete run ends with status 1; callers rely on that.
    return 1;
}
