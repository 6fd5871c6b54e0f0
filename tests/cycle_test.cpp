// Newton's method and the secant method stop when their state comes back.
// No start on roots' own cubic has been found that cycles (its Newton map's
// cycles repel, and no double lies exactly on one), so the solvers run here
// on functions that cycle exactly in doubles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "no_progress.h"
#include "solvers.h"
#include "support/capped_run.h"

namespace {

const double nan = std::numeric_limits<double>::quiet_NaN();

// A function that a method must not ask for more than it needs: a derivative
// asked for is a failure of the test.
class ValueOnly : public Function {
public:
    double derivative(double /*x*/) const override
    {
        ADD_FAILURE() << "f' asked for";
        return nan;
    }

    double secondDerivative(double /*x*/) const override
    {
        ADD_FAILURE() << "f'' asked for";
        return nan;
    }
};

// Newton's map of g = x^3 - 2x + 2 takes 0 to 0 - 2 / -2 = 1 and 1 to
// 1 - 1 / 1 = 0, exactly: the textbook 2-cycle.
class G final : public ValueOnly {
public:
    double operator()(double x) const override { return x * x * x - 2 * x + 2; }

    double derivative(double x) const override { return 3 * x * x - 2; }
};

// A function given at six points only, on which the secant method goes
// round 0, -1, 1, -4, 3, 6 for ever: the chord through two of them meets
// the axis at the next, f[k] (x[k+1] - x[k-1]) = f[k-1] (x[k+1] - x[k]),
// and as the values are small integers every step is exact in doubles.
class Table final : public ValueOnly {
public:
    double operator()(double x) const override
    {
        const std::pair<double, double> points[] = {{0, 6}, {-1, 12}, {1, 20}, {-4, 70}, {3, 21}, {6, 42}};
        for (const auto& [at, value] : points) {
            if (x == at) {
                return value;
            }
        }
        return nan;
    }
};

// A run's iterates, stopped where a run that never ends would hang.
std::vector<double> iterates(const SolverRun& run)
{
    std::vector<double> x;
    for (const Step& step : run.steps) {
        x.push_back(step.x);
    }
    return x;
}

TEST(CycleTest, TheScheduleKeepsTheStatesAtPowersOfTwoLessOne)
{
    // State n is compared with state 2^floor(log2 n) - 1.
    const std::pair<std::size_t, std::size_t> schedule[] = {{1, 0}, {2, 1},  {3, 1},   {4, 3},     {7, 3},
                                                            {8, 7}, {15, 7}, {16, 15}, {1000, 511}};
    for (const auto& [n, kept] : schedule) {
        EXPECT_EQ(kept, keptFor(n)) << n;
    }
    // A sequence that enters a cycle of period p at state m is caught at the
    // first state n that equals state keptFor(n), and by 2 max(m, p) + p;
    // never before it comes back.
    for (std::size_t m = 0; m < 20; m++) {
        for (std::size_t p = 1; p < 20; p++) {
            const auto state = [&](std::size_t n) {
                return n < m ? -1.0 - static_cast<double>(n) : static_cast<double>((n - m) % p);
            };
            std::size_t first = 1;
            while (state(first) != state(keptFor(first))) {
                first++;
            }
            CycleCheck<double> check;
            std::size_t n = 0;
            while (!check.repeats(state(n))) {
                n++;
            }
            EXPECT_EQ(first, n) << "m = " << m << ", p = " << p;
            EXPECT_LE(n, 2 * std::max(m, p) + p) << "m = " << m << ", p = " << p;
            EXPECT_GE(n, m + p);
        }
    }
    CycleCheck<double> nan;
    for (int n = 0; n < 4; n++) {
        EXPECT_FALSE(nan.repeats(std::numeric_limits<double>::quiet_NaN()));
    }
}

TEST(CycleTest, NewtonStopsAfterTheLineThatClosesTheCycle)
{
    const G g;
    const SolverRun run = collect(*beginNewton(g, {0}), 10000);
    EXPECT_EQ(Ending::Cycle, run.ending);
    EXPECT_EQ(2U, run.period);
    // x[k] alternates 1, 0, ...; line 1 meets line 0, lines 2 and 3 meet
    // line 1, and line 3 is the first equal to the one it meets. Every step
    // is 1 long, so the step test never ends the run.
    EXPECT_EQ((std::vector<double>{1, 0, 1, 0}), iterates(run));
}

TEST(CycleTest, SecantStopsAfterThePairThatClosesTheCycle)
{
    // The first chord through -1 and 0 meets the axis at 1.
    const Table table;
    const SolverRun run = collect(*beginSecant(table, {-1}), 10000);
    EXPECT_EQ(Ending::Cycle, run.ending);
    EXPECT_EQ(6U, run.period);
    const std::vector<double> x = iterates(run);
    // The pairs (x[n], x[n+1]) repeat with period 6; pair n meets pair
    // keptFor(n), and 13 is the first n whose distance to it, 13 - 7, is a
    // multiple of 6: the last line is x[14].
    ASSERT_EQ(15U, x.size());
    const double cycle[] = {1, -4, 3, 6, 0, -1};
    for (std::size_t k = 0; k < x.size(); k++) {
        EXPECT_EQ(cycle[k % 6], x[k]) << "step " << k;
    }
}

}  // namespace
