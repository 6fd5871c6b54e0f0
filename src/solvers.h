// The three root finders of the report and the problem they share: the cubic
// f(x) = x^3 + x^2 - 2x - 2 = (x + 1)(x^2 - 2), its derivative, and the one
// tolerance that ends every loop.
//
// Each solver takes the function it works on (function.h) and its starting
// data by value, prints one iteration line per step and returns nothing: what
// it finds exists only as printed text, and in what it tells a step observer
// if one is set (iteration_line.h). The forms without a function run on the
// cubic: they are what the report calls.
#ifndef ROOTS_SOLVERS_H
#define ROOTS_SOLVERS_H

#include "function.h"

// Convergence tolerance: every solver goes on while its distance measure is
// strictly greater than this and stops as soon as it is not.
extern const double tolerans;

// The test function, evaluated as ((x*x*x + x*x) - 2*x) - 2.
double f(double x);

// Its derivative, evaluated as ((3*x)*x + 2*x) - 2.
double fp(double x);

// The cubic as a Function: f, fp, and its second derivative 6*x + 2.
extern const Function& cubic;

// Bisection on [x1, x2] until the width x2 - x1 is no more than tolerans.
void findBisection(const Function& f, double x1, double x2);
void findBisection(double x1, double x2);

// Newton-Raphson from x until two successive iterates lie within tolerans.
void findNewton(const Function& f, double x);
void findNewton(double x);

// Secant method from the points x and x + 1 until two successive iterates
// lie within tolerans.
void findSecant(const Function& f, double x);
void findSecant(double x);

#endif
