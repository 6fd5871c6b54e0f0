// What false position, Illinois and Brent's method share: a bracket [a, b]
// on which f changes sign, tested by signs rather than by the product
// f(a) * f(b), which can overflow to inf or underflow to 0 where the signs
// alone decide.
#ifndef ROOTS_BRACKET_H
#define ROOTS_BRACKET_H

#include "function.h"
#include "iteration_line.h"

// True when one of u and v is below 0 and the other above; false for a 0
// or a nan, which has no sign.
inline bool oppositeSigns(double u, double v)
{
    return (u < 0 && v > 0) || (u > 0 && v < 0);
}

// Whether a method that needs a sign change may start on [a, b]. Where it
// may not, its section says so in words instead of steps: an end that is a
// root, or values of one sign (or nan).
inline bool startsWithSignChange(const Function& f, double a, double b)
{
    if (oppositeSigns(f(a), f(b))) {
        return true;
    }
    printNoSignChange(f, a, b);
    return false;
}

// One step of a chord method on a bracket: c, with f(c) = fc, replaces the
// end whose f has its sign, so that f still changes sign between a and b.
// Returns the end that was kept (KeptA or KeptB), or Plain where fc is 0
// or nan and neither end can be kept, which ends the run.
inline StepKind replaceSameSignEnd(double c, double fc, double& a, double& fa, double& b, double& fb)
{
    if (oppositeSigns(fc, fa)) {
        b = c;
        fb = fc;
        return StepKind::KeptA;
    }
    if (oppositeSigns(fc, fb)) {
        a = c;
        fa = fc;
        return StepKind::KeptB;
    }
    return StepKind::Plain;
}

#endif
