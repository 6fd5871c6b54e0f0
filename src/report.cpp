#include "report.h"

#include "heading.h"
#include "solvers.h"

void writeBisectionSection(const Function& f, double x1, double x2)
{
    writeHeading("------------- BISECTION -----------------------------------------", 1);
    findBisection(f, x1, x2);
}

void writeNewtonSection(const Function& f, double x)
{
    writeHeading("-------------- NEWTON -------------------------------------------", 0);
    findNewton(f, x);
}

void writeSecantSection(const Function& f, double x)
{
    writeHeading("-------------- SECANT -------------------------------------------", 0);
    findSecant(f, x);
}

void writeBisectionSection(double x1, double x2)
{
    writeBisectionSection(cubic, x1, x2);
}

void writeNewtonSection(double x)
{
    writeNewtonSection(cubic, x);
}

void writeSecantSection(double x)
{
    writeSecantSection(cubic, x);
}

void writeReport(const StartingData& start)
{
    writeBisectionSection(start.bisectionFrom, start.bisectionTo);
    writeNewtonSection(start.newton);
    writeSecantSection(start.secant);
}
