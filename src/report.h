// The report: a banner per method, then that method's iteration lines.
// roots writes it for the fixed starting data below; the page in web/ writes
// the same sections for starting data that its user chooses.
#ifndef ROOTS_REPORT_H
#define ROOTS_REPORT_H

#include "function.h"

struct StartingData {
    double bisectionFrom = -5;
    double bisectionTo = 5;
    double newton = 10;
    double secant = 10;
    // The six further methods' starts on the cubic; roots' report runs the
    // three above only. Each closes in on sqrt 2, as the three do. The
    // brackets are [1, 2], where f goes from -2 to 6: on [-5, 5] false
    // position's first chord lands on the root -1 exactly and ends there.
    // Steffensen starts at 2: from 10 its auxiliary point x + f(x) lies
    // beyond 1000, and its steps, about 1/x^3, take 2,887 lines to arrive.
    double falsePositionFrom = 1;
    double falsePositionTo = 2;
    double illinoisFrom = 1;
    double illinoisTo = 2;
    double fixedPoint = 10;
    double steffensen = 2;
    double halley = 10;
    double brentFrom = 1;
    double brentTo = 2;
};

// Each section begins with an empty line and its banner; the bisection
// section has one more empty line after it. Without a function, on the cubic
// (and for fixed point, with the cubic's map cubicFixedPointMap as g).
void writeBisectionSection(const Function& f, double x1, double x2);
void writeNewtonSection(const Function& f, double x);
void writeSecantSection(const Function& f, double x);
void writeSecantSection(const Function& f, double x, double other);
void writeBisectionSection(double x1, double x2);
void writeNewtonSection(double x);
void writeSecantSection(double x);

// The six further methods' sections, in the order in which they follow the
// three wherever several are written.
void writeFalsePositionSection(const Function& f, double a, double b);
void writeIllinoisSection(const Function& f, double a, double b);
void writeFixedPointSection(const Function& f, const Function& g, double x);
void writeSteffensenSection(const Function& f, double x);
void writeHalleySection(const Function& f, double x);
void writeBrentSection(const Function& f, double a, double b);
void writeFalsePositionSection(double a, double b);
void writeIllinoisSection(double a, double b);
void writeFixedPointSection(double x);
void writeSteffensenSection(double x);
void writeHalleySection(double x);
void writeBrentSection(double a, double b);

// The three sections in order: roots' report.
void writeReport(const StartingData& start);

#endif
