// False position (regula falsi): the secant method's chord, drawn between
// the two ends of a bracket rather than the last two iterates, so that the
// root stays bracketed,
//
//     c = b - f(b) * (b - a) / (f(b) - f(a)),
//
// and the end whose f has the other sign from f(c) is kept, c replacing the
// other. Its order is 1: near a simple root where f'' keeps its sign the
// curve lies on one side of the chord, so one end is kept step after step
// and the error shrinks each step by a constant factor set by that
// stagnating end, often close to 1. It cannot diverge, but it can creep:
// a convex f with a far end takes hundreds of steps.
//
// Its loop is Illinois' without the halving (chord_bracket.h).
#include "chord_bracket.h"

std::unique_ptr<Iteration> beginFalsePosition(const Function& f, const MethodStart& start)
{
    return std::make_unique<ChordBracket<false>>(Method::FalsePosition, f, start.x, start.other);
}
