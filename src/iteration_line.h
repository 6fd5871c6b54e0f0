#ifndef ROOTS_ITERATION_LINE_H
#define ROOTS_ITERATION_LINE_H

#include "function.h"

// Writes one line of a solver's section: the step number, the iterate and its
// residual f(x). All three solvers go through here so that the format that
// readers compare digit by digit stands in one place.
void printIteration(const Function& f, int say, double x);

// A step's iterate x and what it was made from, for a caller that draws the
// steps (the page in web/): the bracket [a, b] that bisection keeps after
// halving, the point a = b of Newton's tangent, the two points of the secant's
// chord, the newer one a; and f, the function that the solver runs on, for
// the values that a drawing needs. Each solver calls it once per step, after
// the step's line; it does nothing unless an observer has been set.
using StepObserver = void (*)(const Function& f, double x, double a, double b);
void setStepObserver(StepObserver observer);
void noteStep(const Function& f, double x, double a, double b);

#endif
