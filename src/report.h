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
};

// Each section begins with an empty line and its banner; the bisection
// section has one more empty line after it. Without a function, on the cubic.
void writeBisectionSection(const Function& f, double x1, double x2);
void writeNewtonSection(const Function& f, double x);
void writeSecantSection(const Function& f, double x);
void writeBisectionSection(double x1, double x2);
void writeNewtonSection(double x);
void writeSecantSection(double x);

// The three sections in order.
void writeReport(const StartingData& start);

#endif
