// False position and the Illinois method, which is false position with one
// change: where the same end of the bracket has been kept twice in a row, its
// stored f is halved before the next step. Both need f(a) and f(b) of
// opposite signs and take no step without them, and both stop after the
// step of a c within tolerans of the one before, or whose f is 0 (a root:
// no end is left to keep) or nan (which has no sign). The bracket is checked
// for a cycle (no_progress.h) so that every run ends, whatever the rounding
// does: false position's bracket, and Illinois' with its stored values and
// the end kept last, since a halving can move c where false position's
// would stay.
#ifndef ROOTS_CHORD_BRACKET_H
#define ROOTS_CHORD_BRACKET_H

#include <cmath>
#include <tuple>
#include <type_traits>
#include <utility>

#include "bracket.h"
#include "no_progress.h"
#include "solvers.h"

template <bool halving>
class ChordBracket final : public BracketIteration {
public:
    using BracketIteration::BracketIteration;

private:
    std::optional<Step> step() override
    {
        if (steps == 0 && !startsWithSignChange()) {
            return std::nullopt;
        }
        const double c_eski = c;
        // In this order: the product before the division, as the secant's.
        c = b - fb * (b - a) / (fb - fa);
        Step s;
        s.x = c;
        s.fx = f(c);
        s.a = a;
        s.b = b;
        s.fa = fa;
        s.fb = fb;
        const double fc = f(c);
        s.kind = replaceSameSignEnd(c, fc, a, fa, b, fb);
        if constexpr (halving) {
            if (s.kind != StepKind::Plain && s.kind == kept) {
                // The same end kept twice in a row: the chord aims past the root.
                double& stagnating = s.kind == StepKind::KeptA ? fa : fb;
                stagnating = stagnating / 2;
            }
            kept = s.kind;
        }
        steps++;
        if (s.kind == StepKind::Plain) {
            end(endingWithoutEnd(fc));
        } else if ((steps == 1 || !endsOnLength(std::fabs(c - c_eski), tolerans)) && repeats()) {
            end(Ending::Cycle, cycle.period());
        }
        return s;
    }

    bool repeats()
    {
        if constexpr (halving) {
            return cycle.repeats({a, b, fa, fb, kept});
        } else {
            return cycle.repeats({a, b});
        }
    }

    using State = std::conditional_t<halving, std::tuple<double, double, double, double, StepKind>,
                                     std::pair<double, double>>;

    double c = 0;
    int steps = 0;
    StepKind kept = StepKind::Plain;
    CycleCheck<State> cycle;
};

#endif
