#ifndef ROOTS_ITERATION_LINE_H
#define ROOTS_ITERATION_LINE_H

#include <limits>

#include "function.h"

// Writes one line of a solver's section: the step number, the iterate and its
// residual f(x). All three solvers go through here so that the format that
// readers compare digit by digit stands in one place.
void printIteration(const Function& f, int say, double x);

// For a method that needs f(a) and f(b) of opposite signs and has not got
// them: one line of words in place of its steps, which names the end that
// is a root where one is, and otherwise both values.
void printNoSignChange(const Function& f, double a, double b);

// Which kind of step a method took, for a drawing of it (StepDetail).
enum class StepKind {
    // The method's one kind of step: bisection, Newton, the secant method,
    // fixed point, Steffensen, Halley; and a step of false position or
    // Illinois whose f(x) is 0 or nan, after which the run ends.
    Plain,
    // False position and Illinois: the chord's x replaced b and the bracket
    // keeps a (f(x) has the other sign from f(a)), or it replaced a and the
    // bracket keeps b.
    KeptA,
    KeptB,
    // Brent: the midpoint of b and c; the secant through b and a; the
    // inverse quadratic through a, b and c; or, where the one chosen was
    // shorter than the tolerance, a step of the tolerance toward c.
    Bisection,
    Secant,
    InverseQuadratic,
    Minimal,
};

// What a step was made from beyond the iterate and its two points; NaN
// where a method has no such value.
struct StepDetail {
    StepKind kind = StepKind::Plain;
    // The values at the two points that the step used: false position's
    // f(a) and f(b), Illinois' too but where one of them is halved (the
    // point that its chord really runs through), Steffensen's f(x) (twice),
    // Brent's f(b) and f(c).
    double fa = std::numeric_limits<double>::quiet_NaN();
    double fb = std::numeric_limits<double>::quiet_NaN();
    // A third point and the value used there: Steffensen's x + f(x), through
    // which its chord runs; Brent's a, the older point of his secant and
    // inverse quadratic.
    double point = std::numeric_limits<double>::quiet_NaN();
    double fpoint = std::numeric_limits<double>::quiet_NaN();
};

// A step's iterate x and what it was made from, for a caller that draws the
// steps (the page in web/): the bracket [a, b] that bisection keeps after
// halving; the point a = b of Newton's tangent, and likewise of fixed point
// (the cobweb's x, whose g is the iterate), Steffensen and Halley; the two
// points of the secant's chord, the newer one a; the two ends of false
// position's and Illinois' chord before the step; Brent's b (the best point
// so far) and c (the other end of his bracket) before the step. And f, the
// function that the solver runs on (the one whose residual the lines
// print), for the values that a drawing needs. Each solver calls noteStep
// once per step, after the step's line; it tells the observer, and the
// detail observer with the StepDetail too, each where one has been set.
using StepObserver = void (*)(const Function& f, double x, double a, double b);
using StepDetailObserver = void (*)(const Function& f, double x, double a, double b,
                                    const StepDetail& detail);
void setStepObserver(StepObserver observer);
void setStepDetailObserver(StepDetailObserver observer);
void noteStep(const Function& f, double x, double a, double b, const StepDetail& detail = StepDetail{});

#endif
