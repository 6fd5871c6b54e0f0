// The root finders and the problem roots gives them: the cubic
// f(x) = x^3 + x^2 - 2x - 2 = (x + 1)(x^2 - 2), its derivative, and the one
// tolerance that ends every loop.
//
// Each method, in its own source file where its update, order and failures
// are described, takes the function it works on (function.h) and its
// starting data by value and returns its run (run.h): every step with what
// it was made from, and how it ended. begin* gives the same run one step at
// a time, for a caller that prints as it goes. The forms without a function
// run on the cubic.
#ifndef ROOTS_SOLVERS_H
#define ROOTS_SOLVERS_H

#include <memory>

#include "function.h"
#include "run.h"

// Convergence tolerance: every solver goes on while its distance measure is
// strictly greater than this and stops as soon as it is not.
extern const double tolerans;

// The test function, evaluated as ((x*x*x + x*x) - 2*x) - 2.
double f(double x);

// Its derivative, evaluated as ((3*x)*x + 2*x) - 2.
double fp(double x);

// The cubic as a Function: f, fp, and its second derivative 6*x + 2.
extern const Function& cubic;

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

// What a method starts from: an interval [x, other], or a point x (and the
// secant's second point other, x + 1 where it is NaN); fixed point's map,
// the cubic's where none is given.
struct MethodStart {
    double x = 0;
    double other = noValue;
    const Function* map = nullptr;
};

// Bisection on [x1, x2] until the width x2 - x1 is no more than tolerans.
std::unique_ptr<Iteration> beginBisection(const Function& f, const MethodStart& start);
SolverRun findBisection(const Function& f, double x1, double x2);
SolverRun findBisection(double x1, double x2);

// Newton-Raphson from x until two successive iterates lie within tolerans.
std::unique_ptr<Iteration> beginNewton(const Function& f, const MethodStart& start);
SolverRun findNewton(const Function& f, double x);
SolverRun findNewton(double x);

// Secant method from the points x and other (x + 1 unless given), until
// two successive iterates lie within tolerans. The first chord runs through
// both starts; the first line is where it meets the axis.
std::unique_ptr<Iteration> beginSecant(const Function& f, const MethodStart& start);
SolverRun findSecant(const Function& f, double x, double other);
SolverRun findSecant(const Function& f, double x);
SolverRun findSecant(double x);

// The six methods that rootfind and the page run beside the three are
// reached through the table (method_table.h), each described in its file.

// Any method by the table: begin's run, whole.
std::unique_ptr<Iteration> beginMethod(Method method, const Function& f, const MethodStart& start);
SolverRun findMethod(Method method, const Function& f, const MethodStart& start,
                     std::size_t lineCap = noLineCap);

#endif
