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

// Secant method from the points x and x + 1, or x and other, until two
// successive iterates lie within tolerans. The first chord runs through both
// starts; the first line is where it meets the axis.
void findSecant(const Function& f, double x, double other);
void findSecant(const Function& f, double x);
void findSecant(double x);

// The six methods that a course compares with the three, each in its own
// source file, where its update, order and failures are described.

// False position on [a, b] until two successive iterates lie within
// tolerans or f is 0 at one; no step without a sign change.
void findFalsePosition(const Function& f, double a, double b);
void findFalsePosition(double a, double b);

// The Illinois method: false position halving the stored f of an end kept
// twice in a row.
void findIllinois(const Function& f, double a, double b);
void findIllinois(double a, double b);

// Fixed-point iteration x <- g(x) from x, the lines printing f(x), until two
// successive iterates lie within tolerans. On the cubic, g is
// cubicFixedPointMap.
void findFixedPoint(const Function& f, const Function& g, double x);
void findFixedPoint(double x);

// The cubic's map for fixed-point iteration, g(x) = (2x + 2/x) / 3,
// evaluated as (2*x + 2/x) / 3. x^2 = 2 holds at the root sqrt 2 that the
// report's methods find (the cubic is (x + 1)(x^2 - 2)), and so x = 2/x
// does, which as an iteration only swaps x and 2/x for ever (g' = -1);
// their average (x + 2/x) / 2 is Newton's method for x^2 - 2 (g' = 0 at the
// root, quadratic). Weighting x twice, g(x) = (2x + 2/x) / 3, keeps the
// fixed points +-sqrt 2 and gives g'(sqrt 2) = (2 - 2/2) / 3 = 1/3: the
// linear convergence that fixed-point iteration is taught for, with a rate
// that reads off the table. It reaches sqrt 2 from every positive start:
// g(x) - sqrt 2 = (x - sqrt 2)(2x - sqrt 2) / (3x), and for x > 0 the first
// step gives g(x) >= 4/3 (2x + 2/x >= 4), from where each step multiplies
// the error by (2x - sqrt 2) / (3x), between 0.31 and 2/3. From 10, the
// start of Newton's method and the secant method, it takes 27 lines.
extern const Function& cubicFixedPointMap;

// Steffensen's method from x until two successive iterates lie within
// tolerans.
void findSteffensen(const Function& f, double x);
void findSteffensen(double x);

// Halley's method from x, with f, f' and f'', until two successive iterates
// lie within tolerans.
void findHalley(const Function& f, double x);
void findHalley(double x);

// Brent's method (his procedure zero) on [a, b] with t = tolerans; no step
// without a sign change.
void findBrent(const Function& f, double a, double b);
void findBrent(double a, double b);

#endif
