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

void writeSecantSection(const Function& f, double x, double other)
{
    writeHeading("-------------- SECANT -------------------------------------------", 0);
    findSecant(f, x, other);
}

// The banners hold the name where roots' own hold theirs: centred on the
// 35 characters from the left, rounded to the left (report_test).
void writeFalsePositionSection(const Function& f, double a, double b)
{
    writeHeading("---------- FALSE POSITION ---------------------------------------", 0);
    findFalsePosition(f, a, b);
}

void writeIllinoisSection(const Function& f, double a, double b)
{
    writeHeading("------------- ILLINOIS ------------------------------------------", 0);
    findIllinois(f, a, b);
}

void writeFixedPointSection(const Function& f, const Function& g, double x)
{
    writeHeading("------------ FIXED POINT ----------------------------------------", 0);
    findFixedPoint(f, g, x);
}

void writeSteffensenSection(const Function& f, double x)
{
    writeHeading("------------ STEFFENSEN -----------------------------------------", 0);
    findSteffensen(f, x);
}

void writeHalleySection(const Function& f, double x)
{
    writeHeading("-------------- HALLEY -------------------------------------------", 0);
    findHalley(f, x);
}

void writeBrentSection(const Function& f, double a, double b)
{
    writeHeading("--------------- BRENT -------------------------------------------", 0);
    findBrent(f, a, b);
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

void writeFalsePositionSection(double a, double b)
{
    writeFalsePositionSection(cubic, a, b);
}

void writeIllinoisSection(double a, double b)
{
    writeIllinoisSection(cubic, a, b);
}

void writeFixedPointSection(double x)
{
    writeFixedPointSection(cubic, cubicFixedPointMap, x);
}

void writeSteffensenSection(double x)
{
    writeSteffensenSection(cubic, x);
}

void writeHalleySection(double x)
{
    writeHalleySection(cubic, x);
}

void writeBrentSection(double a, double b)
{
    writeBrentSection(cubic, a, b);
}

void writeReport(const StartingData& start)
{
    writeBisectionSection(start.bisectionFrom, start.bisectionTo);
    writeNewtonSection(start.newton);
    writeSecantSection(start.secant);
}
