#ifndef ROOTS_ITERATION_LINE_H
#define ROOTS_ITERATION_LINE_H

// Writes one line of a solver's section: the step number, the iterate and its
// residual. All three solvers go through here so that the format that readers
// compare digit by digit stands in one place.
void printIteration(int say, double x);

// A step's iterate x and what it was made from, for a caller that draws the
// steps (the page in web/): the bracket [a, b] that bisection keeps after
// halving, the point a = b of Newton's tangent, the two points of the secant's
// chord, the newer one a. Each solver calls it once per step, after the
// step's line; it does nothing unless an observer has been set.
using StepObserver = void (*)(double x, double a, double b);
void setStepObserver(StepObserver observer);
void noteStep(double x, double a, double b);

#endif
