#include "report.h"

#include <iostream>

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

void writeBisectionSection(double x1, double x2)
{
    writeBanner("------------- BISECTION -----------------------------------------", 1);
    findBisection(x1, x2);
}

void writeNewtonSection(double x)
{
    writeBanner("-------------- NEWTON -------------------------------------------", 0);
    findNewton(x);
}

void writeSecantSection(double x)
{
    writeBanner("-------------- SECANT -------------------------------------------", 0);
    findSecant(x);
}

void writeReport(const StartingData& start)
{
    writeBisectionSection(start.bisectionFrom, start.bisectionTo);
    writeNewtonSection(start.newton);
    writeSecantSection(start.secant);
}
