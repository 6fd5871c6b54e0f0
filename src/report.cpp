#include "report.h"

#include "heading.h"
#include "solvers.h"

void writeBisectionSection(double x1, double x2)
{
    writeHeading("------------- BISECTION -----------------------------------------", 1);
    findBisection(x1, x2);
}

void writeNewtonSection(double x)
{
    writeHeading("-------------- NEWTON -------------------------------------------", 0);
    findNewton(x);
}

void writeSecantSection(double x)
{
    writeHeading("-------------- SECANT -------------------------------------------", 0);
    findSecant(x);
}

void writeReport(const StartingData& start)
{
    writeBisectionSection(start.bisectionFrom, start.bisectionTo);
    writeNewtonSection(start.newton);
    writeSecantSection(start.secant);
}
