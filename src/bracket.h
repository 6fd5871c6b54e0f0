// What false position, Illinois and Brent's method share: a bracket [a, b]
// on which f changes sign, tested by signs rather than by the product
// f(a) * f(b), which can overflow to inf or underflow to 0 where the signs
// alone decide.
#ifndef ROOTS_BRACKET_H
#define ROOTS_BRACKET_H

#include "function.h"
#include "run.h"

// True when one of u and v is below 0 and the other above; false for a 0
// or a nan, which has no sign.
inline bool oppositeSigns(double u, double v)
{
    return (u < 0 && v > 0) || (u > 0 && v < 0);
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

// A method that needs f of opposite signs at the ends of its interval: f,
// and the ends a and b with f's values there, which each step moves.
class BracketIteration : public Iteration {
public:
    BracketIteration(Method method, const Function& f, double a, double b)
        : Iteration(method), f(f), a(a), b(b), fa(f(a)), fb(f(b))
    {
    }

protected:
    // False, with the run ended and its start kept for the report's words,
    // where f(a) and f(b) are not of opposite signs (a root at an end, one
    // sign, or a nan).
    bool startsWithSignChange()
    {
        if (oppositeSigns(fa, fb)) {
            return true;
        }
        endWithoutSignChange(Ends{a, fa, b, fb});
        return false;
    }

    const Function& f;
    double a;
    double b;
    // f(a) and f(b) as the method uses them: Illinois halves the one kept.
    double fa;
    double fb;
};

// How a chord step that kept neither end ended the run: on a root, or on a
// value that is not a number.
inline Ending endingWithoutEnd(double fc)
{
    return fc == 0 ? Ending::ExactRoot : Ending::NotANumber;
}

#endif
