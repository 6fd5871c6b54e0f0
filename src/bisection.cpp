// Bisection: halve [x1, x2] and keep the half whose ends give residuals of
// opposite sign. Each step gains one binary digit, whatever f looks like, so
// from a width of 10 it takes 37 halvings to get below 1e-10.
//
// The interval is expected with x1 below x2 and a sign change inside; neither
// is checked. Without a sign change every step moves x1, which creeps toward
// x2. A width that is not a number fails the loop test and ends the search,
// and a midpoint whose f(x) is exactly 0 ends it on that line.
#include "solvers.h"

namespace {

class Bisection final : public Iteration {
public:
    Bisection(const Function& f, double x1, double x2) : Iteration(Method::Bisection), f(f), x1(x1), x2(x2) {}

private:
    std::optional<Step> step() override
    {
        // The signed width, not its absolute value: an interval given the
        // wrong way round takes no step.
        if (endsOnLength(x2 - x1, tolerans)) {
            return std::nullopt;
        }
        const double x = (x1 + x2) / 2;
        // The midpoint is the double nearest to the true one, so it is an
        // end only when the ends are neighbouring doubles, which from 2^19 on
        // lie more than 1e-10 apart. A midpoint equal to x1 moves x1 onto
        // itself, and one equal to x2 with a sign change moves x2 onto
        // itself: the bracket stays as it was, the width test never ends
        // the loop, and the same step would follow for ever. Such a step is
        // not taken. A midpoint equal to x2 without a sign change still moves
        // x1 there, closing the bracket, as it always has.
        if (x == x1 || (x == x2 && f(x) * f(x1) < 0)) {
            end(Ending::NoProgress);
            return std::nullopt;
        }
        // The step shows the midpoint before it becomes one of the ends.
        Step s;
        s.x = x;
        s.fx = f(x);
        // Residuals are evaluated afresh rather than carried between steps.
        // A zero or nan product moves x1; on a zero the run ends, since the
        // midpoint is the root and every later one would walk away from it.
        if (f(x) * f(x1) < 0) {
            x2 = x;
        } else {
            x1 = x;
        }
        s.a = x1;
        s.b = x2;
        endsOnRoot(s);
        return s;
    }

    const Function& f;
    double x1;
    double x2;
};

}  // namespace

std::unique_ptr<Iteration> beginBisection(const Function& f, const MethodStart& start)
{
    return std::make_unique<Bisection>(f, start.x, start.other);
}

SolverRun findBisection(const Function& f, double x1, double x2)
{
    return collect(Bisection(f, x1, x2));
}

SolverRun findBisection(double x1, double x2)
{
    return findBisection(cubic, x1, x2);
}
