// roots: bisection, Newton's method and the secant method side by side on
// f(x) = x^3 + x^2 - 2x - 2, each iterate printed with its residual.
#include <cstdio>
#include <iostream>

#include "pause.h"
#include "solvers.h"

namespace {

// std::endl on purpose: the flush at every heading also pushes out the
// previous section's printf lines, which share the synchronised stdout.
void writeBanner(const char* banner, int emptyLinesAfter)
{
    std::cout << std::endl;
    std::cout << banner << std::endl;
    for (int i = 0; i < emptyLinesAfter; i++) {
        std::cout << std::endl;
    }
}

}  // namespace

int main()
{
    ignoreBrokenPipe();

    writeBanner("------------- BISECTION -----------------------------------------", 1);
    findBisection(-5, 5);

    writeBanner("-------------- NEWTON -------------------------------------------", 0);
    findNewton(10);

    writeBanner("-------------- SECANT -------------------------------------------", 0);
    findSecant(10);

    // The secant lines may still sit in stdout's buffer when it is a file or
    // a pipe; without this the prompt would come before them.
    std::fflush(stdout);
    pauseForKey();

    // A complete run ends with status 1; callers rely on that.
    return 1;
}
