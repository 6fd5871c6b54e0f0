// The Illinois method: false position, but where the same end of the
// bracket has been kept twice in a row, its stored f is halved before the
// next step (and halved again for each further step that keeps it). The
// chord then falls on the far side of the root, so the stagnating end is
// soon replaced: where false position is linear, Illinois' order is 3^(1/3),
// about 1.442 per step (Dowell and Jarratt, BIT 11, 1971), at one
// evaluation of f a step.
//
// Its loop is false position's with the halving (chord_bracket.h).
#include "chord_bracket.h"

std::unique_ptr<Iteration> beginIllinois(const Function& f, const MethodStart& start)
{
    return std::make_unique<ChordBracket<true>>(Method::Illinois, f, start.x, start.other);
}
