// The cubic, its derivative and each solver called directly with starting
// data other than the report's, their runs checked step by step.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "solvers.h"
#include "support/capped_run.h"
#include "support/case_name.h"
#include "support/stdout_capture.h"

namespace {

const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();
const double two53 = 9007199254740992.0;
// A double at which the derivative, evaluated in its fixed order, is exactly
// zero: the nearest double to the root (-1 - sqrt(7)) / 3 of 3x^2 + 2x - 2.
const double fpZero = -1.2152504370215302;

void expectSame(double expected, double actual, const char* what, double x)
{
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << what << "(" << x << ") = " << actual;
    } else {
        EXPECT_EQ(expected, actual) << what << "(" << x << ")";
    }
}

TEST(CubicTest, ValuesAtKnownPointsAndAtTheInfinities)
{
    struct Case {
        double x;
        double f;
        double fp;
        double fpp;
    };
    const Case cases[] = {
        {0, -2, -2, 2},
        {1, -2, 3, 8},
        {-1, 0, -1, -4},
        {5, 138, 83, 32},
        {-5, -92, 63, -28},
        {2.5, 14.875, 21.75, 17},
        // x*x*x + x*x is +inf, and subtracting 2x = +inf gives nan.
        {inf, nan, inf, inf},
        // x*x*x = -inf plus x*x = +inf; (3x)x = +inf plus 2x = -inf.
        {-inf, nan, nan, -inf},
        {nan, nan, nan, nan},
    };
    // The cubic as the solvers take it gives the same values as f and fp.
    for (const Case& c : cases) {
        expectSame(c.f, f(c.x), "f", c.x);
        expectSame(c.fp, fp(c.x), "fp", c.x);
        expectSame(c.f, cubic(c.x), "cubic", c.x);
        expectSame(c.fp, cubic.derivative(c.x), "cubic.derivative", c.x);
        expectSame(c.fpp, cubic.secondDerivative(c.x), "cubic.secondDerivative", c.x);
    }
}

TEST(CubicTest, FpIsExactlyZeroAtTheChosenPoint)
{
    // The Newton table below relies on this.
    EXPECT_EQ(0.0, fp(fpZero));
    EXPECT_NE(0.0, f(fpZero));
}

// x as the iteration lines write it: "%.15f", and every nan as "-nan",
// whatever its sign (which ARM and x86 set differently).
std::string fixed15(double x)
{
    if (std::isnan(x)) {
        return "-nan";
    }
    // Up to 309 digits before the point.
    char text[400];
    std::snprintf(text, sizeof text, "%.15f", x);
    return text;
}

struct SolverCase {
    const char* name;
    std::function<SolverRun()> run;
    size_t lines;
    // The x of the first lines, in order; nan stands for any nan.
    std::vector<double> firstX;
};

void PrintTo(const SolverCase& c, std::ostream* os)
{
    *os << c.name;
}

class SolverTest : public testing::TestWithParam<SolverCase> {};

TEST_P(SolverTest, TakesTheExpectedSteps)
{
    const SolverCase& c = GetParam();
    const SolverRun run = c.run();
    ASSERT_EQ(c.lines, run.steps.size());
    for (size_t i = 0; i < c.firstX.size() && i < run.steps.size(); i++) {
        if (std::isnan(c.firstX[i])) {
            EXPECT_TRUE(std::isnan(run.steps[i].x)) << run.steps[i].x;
        } else {
            EXPECT_EQ(fixed15(c.firstX[i]), fixed15(run.steps[i].x)) << "step " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bisection, SolverTest,
    testing::Values(
        // Width 10 / 2^k first reaches 1e-10 at k = 37.
        SolverCase{"report interval", [] { return findBisection(-5, 5); }, 37, {0, 2.5, 1.25, 1.875}},
        SolverCase{"ends given the wrong way round", [] { return findBisection(5, -5); }, 0, {}},
        SolverCase{"empty interval", [] { return findBisection(1, 1); }, 0, {}},
        SolverCase{"exactly tolerans wide", [] { return findBisection(0, tolerans); }, 0, {}},
        SolverCase{"nan end", [] { return findBisection(nan, 5); }, 0, {}},
        // f(2) = 6 and f(12) > 0: no sign change, so every step moves x1.
        SolverCase{"no sign change", [] { return findBisection(2, 12); }, 37, {7, 9.5, 10.75, 11.375}},
        // f(-1) = 0 at the first midpoint: the run ends on that line, where
        // halving on would walk away from the root.
        SolverCase{"root at the first midpoint", [] { return findBisection(-3, 1); }, 1, {-1}},
        // f > 0: x1 creeps toward 2^19 by exact halvings of 2^18, and after
        // 52 of them the bracket is one unit in the last place, 2^-34, wide,
        // within the tolerance.
        SolverCase{"[2^18, 2^19], no sign change",
                   [] { return findBisection(262144, 524288); },
                   52,
                   {393216, 458752}}),
    CaseName());

INSTANTIATE_TEST_SUITE_P(
    Newton, SolverTest,
    testing::Values(SolverCase{"report start", [] { return findNewton(10); }, 10, {10 - 1078.0 / 318.0}},
                    // x + 1 rounds back to x, so the first step test fails.
                    SolverCase{"start 2^53", [] { return findNewton(two53); }, 0, {}},
                    // The first step has length 0, seen only after its line.
                    SolverCase{"start at a root", [] { return findNewton(-1); }, 1, {-1}},
                    // Division by zero: an infinite iterate, then nan, then the end.
                    SolverCase{"zero derivative", [] { return findNewton(fpZero); }, 2, {-inf, nan}},
                    SolverCase{"nan start", [] { return findNewton(nan); }, 0, {}}),
    CaseName());

INSTANTIATE_TEST_SUITE_P(
    Secant, SolverTest,
    testing::Values(
        // The first chord through 10 and 11: 10 - 1078 * (10 - 11) / (1078 - 1428).
        SolverCase{"report start", [] { return findSecant(10); }, 14, {6.92}},
        SolverCase{"two starts, 10 and 11", [] { return findSecant(cubic, 10, 11); }, 14, {6.92}},
        SolverCase{"two starts, 3 and -2", [] { return findSecant(cubic, 3, -2); }, 10, {-5.0 / 3}},
        SolverCase{"start 2^53", [] { return findSecant(two53); }, 0, {}},
        SolverCase{"start at a root", [] { return findSecant(-1); }, 1, {-1}},
        // f(0) = f(1) = -2: the chord is flat.
        SolverCase{"equal residuals", [] { return findSecant(0); }, 2, {-inf, nan}},
        SolverCase{"infinite start", [] { return findSecant(inf); }, 0, {}}),
    CaseName());

// A bracket of neighbouring doubles. Its midpoint is the double nearest to
// the true one, so it equals an end exactly there; from 2^19 on those ends lie
// more than the tolerance apart. Where the midpoint is x1 (or x2 with a sign
// change) the step would leave the bracket as it was, and bisection wrote the
// same line for ever: it now stops before that line. Where it is x2 without a
// sign change, x1 moves onto it and the bracket closes, as it always did.
struct EdgeBisection {
    const char* name;
    double x1, x2;
    // -1 where no simpler derivation than the solver's own gives the count.
    int lines;
    // The last x, where derived.
    double lastX;
    bool closes;
};

void PrintTo(const EdgeBisection& c, std::ostream* os)
{
    *os << c.name;
}

bool neighbours(double a, double b)
{
    return a < b && std::nextafter(a, inf) == b;
}

// Whether bisection's next step would leave [a, b] as it was.
bool cannotShrink(double a, double b)
{
    const double next = (a + b) / 2;
    return next == a || (next == b && f(next) * f(a) < 0);
}

class EdgeBisectionTest : public testing::TestWithParam<EdgeBisection> {};

TEST_P(EdgeBisectionTest, EndsAtTheLastMidpointThatMovesAnEnd)
{
    const EdgeBisection& c = GetParam();
    const CappedRun run = runCapped(beginBisection(cubic, {c.x1, c.x2}));
    ASSERT_TRUE(run.ended) << "no end after 10000 steps";
    const std::vector<IterationLine>& lines = run.lines;
    ASSERT_EQ(run.steps.size(), lines.size());
    if (c.lines >= 0) {
        EXPECT_EQ(static_cast<size_t>(c.lines), lines.size());
    }
    if (lines.empty()) {
        EXPECT_TRUE(cannotShrink(c.x1, c.x2));
        return;
    }
    EXPECT_EQ(fixed15(c.lastX), lines.back().x);
    const double a = run.steps.back().a;
    const double b = run.steps.back().b;
    if (c.closes) {
        // x1 moved onto x2, or the width became nan: the width test ends it.
        EXPECT_FALSE(b - a > tolerans) << fixed15(a) << " " << fixed15(b);
        return;
    }
    // One unit in the last place wide, more than the tolerance, and no step
    // can shrink it: no other line follows.
    if (std::isfinite(a)) {
        EXPECT_TRUE(neighbours(a, b)) << fixed15(a) << " " << fixed15(b);
        EXPECT_GT(b - a, tolerans);
    }
    EXPECT_TRUE(cannotShrink(a, b));
}

const double two19 = 524288.0;

INSTANTIATE_TEST_SUITE_P(Bisection, EdgeBisectionTest,
                         testing::Values(
                             // f has one sign on each of these intervals, so every step moves x1,
                             // which creeps toward x2. On [2^k, 2^(k+1)] every midpoint is exact
                             // until the bracket is one unit in the last place wide, 2^(k-52),
                             // after 52 halvings of 2^k; then the midpoint ties between the ends
                             // and rounds to the even one, x2: a 53rd line, and x1 moves there.
                             // (For k = 18 that unit is below the tolerance: the width test ends
                             // the run after 52 lines, in the table above.) The same holds for
                             // the negative intervals, whose x2 is the even end too.
                             EdgeBisection{"[2^19, 2^20]", two19, 2 * two19, 53, 2 * two19, true},
                             EdgeBisection{"[2^80, 2^81]", std::ldexp(1.0, 80), std::ldexp(1.0, 81), 53,
                                           std::ldexp(1.0, 81), true},
                             EdgeBisection{"[2^1021, 2^1022]", std::ldexp(1.0, 1021), std::ldexp(1.0, 1022),
                                           53, std::ldexp(1.0, 1022), true},
                             EdgeBisection{"[-2^20, -2^19]", -2 * two19, -two19, 53, -two19, true},
                             EdgeBisection{"[-2^1022, -2^1021]", -std::ldexp(1.0, 1022),
                                           -std::ldexp(1.0, 1021), 53, -std::ldexp(1.0, 1021), true},
                             // Ends whose last bracket has x1 as its even end: these ran for ever.
                             EdgeBisection{"[1e24, 1e25]", 1e24, 1e25, -1, std::nextafter(1e25, -inf), false},
                             EdgeBisection{"[-1e50, -1e49]", -1e50, -1e49, -1, std::nextafter(-1e49, -inf),
                                           false},
                             // The ends' sum overflows: a midpoint of -inf becomes x1, and the
                             // next midpoint is -inf again.
                             EdgeBisection{"[-1.7e308, -1e308]", -1.7e308, -1e308, 1, -inf, false},
                             // The first midpoint is x1: no line at all.
                             EdgeBisection{"[-inf, 0]", -inf, 0, 0, 0, false},
                             // The first midpoint is x2 = inf, f is nan there, and x1 moves to
                             // inf: a width of nan ends the run after that one line.
                             EdgeBisection{"[0, inf]", 0, inf, 1, inf, true}),
                         CaseName());

// Intervals [10^(k-1), 10^k] and their negatives, k = 7 to 307: before the
// test for a step that cannot shrink the bracket, about half of them never
// ended. Each ends with its last bracket either closed onto x2, as before, or
// one unit in the last place wide, beyond the tolerance, and stuck.
TEST(EdgeBisectionTest, EveryDecadeFrom1e6OnEnds)
{
    size_t longest = 0;
    size_t stuck = 0;
    for (int k = 7; k <= 307; k++) {
        for (const double sign : {1.0, -1.0}) {
            const double near = sign * std::pow(10.0, k - 1);
            const double far = sign * std::pow(10.0, k);
            SCOPED_TRACE(fixed15(near) + " to " + fixed15(far));
            const CappedRun run =
                runCapped(beginBisection(cubic, {std::min(near, far), std::max(near, far)}));
            ASSERT_TRUE(run.ended);
            ASSERT_FALSE(run.steps.empty());
            const double a = run.steps.back().a;
            const double b = run.steps.back().b;
            if (a == b) {
                continue;
            }
            stuck++;
            EXPECT_TRUE(neighbours(a, b));
            EXPECT_GT(b - a, tolerans);
            EXPECT_TRUE(cannotShrink(a, b));
            longest = std::max(longest, run.lines.size());
        }
    }
    // Both endings occur: which one depends on how the last midpoint rounds.
    EXPECT_GT(stuck, 0U);
    EXPECT_LT(stuck, 602U);
    // The bracket starts 9 * 10^(k-1) wide and ends one unit in the last
    // place of a double of 10^(k-1) or more, a unit of at least
    // 10^(k-1) * 2^-53: at most 9 * 2^53 < 2^57 units, so 57 halvings.
    EXPECT_LE(longest, 57U);
}

TEST(SolverTest, ResidualIsPrintedForTheIterateOnItsOwnLine)
{
    // Exact small values: a residual taken at the previous iterate, or one
    // carried over from the loop test, would show here.
    const SolverRun run = findBisection(-5, 5);
    ASSERT_GE(run.steps.size(), 3U);
    EXPECT_EQ(-2, run.steps[0].fx);
    EXPECT_EQ(14.875, run.steps[1].fx);
    EXPECT_EQ(-0.984375, run.steps[2].fx);
}

TEST(SolverTest, NewtonAndSecantStopAfterTheFirstStepWithinTolerans)
{
    // Stopping on the residual, or testing before the line is written, would
    // end one line early or late. Printed rounding (5e-16) cannot blur a
    // comparison with 1e-10 at these magnitudes.
    for (const SolverRun& run : {findNewton(10), findSecant(10)}) {
        EXPECT_EQ(Ending::Converged, run.ending);
        ASSERT_GE(run.steps.size(), 3U);
        const size_t n = run.steps.size();
        auto x = [&](size_t i) { return run.steps[i].x; };
        EXPECT_LE(std::fabs(x(n - 1) - x(n - 2)), tolerans);
        EXPECT_GT(std::fabs(x(n - 2) - x(n - 3)), tolerans);
        EXPECT_NEAR(std::sqrt(2.0), x(n - 1), 1e-15);
    }
}

// The page draws each step from what the solver reports: Newton's tangent
// point, the secant's chord through the two previous iterates (the first
// through the start and the start + 1), bisection's bracket after halving.
TEST(StepTest, EachStepHoldsWhatItWasMadeFrom)
{
    const std::vector<Step> newton = findNewton(10).steps;
    ASSERT_EQ(10U, newton.size());
    EXPECT_EQ(10, newton[0].a);
    EXPECT_EQ(6.610062893081761, newton[0].x);
    for (size_t k = 0; k < newton.size(); k++) {
        EXPECT_EQ(newton[k].a, newton[k].b);
        EXPECT_EQ(k == 0 ? 10 : newton[k - 1].x, newton[k].a) << "step " << k;
        EXPECT_EQ(newton[k].a - f(newton[k].a) / fp(newton[k].a), newton[k].x) << "step " << k;
    }

    const std::vector<Step> secant = findSecant(10).steps;
    ASSERT_EQ(14U, secant.size());
    EXPECT_EQ(10, secant[0].a);
    EXPECT_EQ(11, secant[0].b);
    EXPECT_EQ(6.92, secant[0].x);
    EXPECT_EQ(6.92, secant[1].a);
    EXPECT_EQ(10, secant[1].b);
    for (size_t k = 2; k < secant.size(); k++) {
        EXPECT_EQ(secant[k - 1].x, secant[k].a) << "step " << k;
        EXPECT_EQ(secant[k - 2].x, secant[k].b) << "step " << k;
    }

    const std::vector<Step> bisection = findBisection(-5, 5).steps;
    ASSERT_EQ(37U, bisection.size());
    double from = -5;
    double to = 5;
    for (size_t k = 0; k < bisection.size(); k++) {
        const Step& s = bisection[k];
        EXPECT_EQ((from + to) / 2, s.x) << "step " << k;
        // One end is the midpoint, the other an end of the bracket before,
        // and f changes sign on what is kept unless the midpoint is a root.
        EXPECT_TRUE((s.a == from && s.b == s.x) || (s.a == s.x && s.b == to)) << "step " << k;
        EXPECT_LE(f(s.a) * f(s.b), 0) << "step " << k;
        from = s.a;
        to = s.b;
    }
    EXPECT_EQ(0, bisection[0].x);
    EXPECT_EQ(0, bisection[0].a);
    EXPECT_EQ(5, bisection[0].b);

    // Infinite and nan steps are reported as they are.
    const std::vector<Step> flat = findNewton(fpZero).steps;
    ASSERT_EQ(2U, flat.size());
    EXPECT_EQ(-inf, flat[0].x);
    EXPECT_EQ(fpZero, flat[0].a);
    EXPECT_EQ(-inf, flat[1].a);
    EXPECT_TRUE(std::isnan(flat[1].x));
}

// x^2 - 2, whose first steps are exact in doubles.
class Square final : public Function {
public:
    double operator()(double x) const override { return x * x - 2; }

    double derivative(double x) const override { return x + x; }

    double secondDerivative(double /*x*/) const override { return 2; }
};

// Each solver takes its steps, its residuals and what it records
// from the function that it is given: on the cubic the same starts give
// other lines (bisection's first midpoint -1 is the cubic's root, Newton's
// first step is 1 + 2/3, the secant's first chord is flat).
TEST(SolverTest, EachSolverRunsOnTheFunctionItIsGiven)
{
    static const Square square;
    struct Case {
        const char* name;
        std::function<SolverRun()> run;
        // The first two iterates, derived by hand from x^2 - 2 and 2x.
        double x0, x1;
        double root;
    };
    const Case cases[] = {
        // f(-1) f(-3) = -7 keeps [-3, -1]; f(-2) f(-3) = 14 keeps [-2, -1].
        {"bisection on [-3, 1]", [] { return findBisection(square, -3, 1); }, -1, -2, -std::sqrt(2.0)},
        // 1 - (-1) / 2 = 1.5; then f(1.5) = 0.25 and f'(1.5) = 3.
        {"Newton from 1", [] { return findNewton(square, 1); }, 1.5, 1.5 - 0.25 / 3, std::sqrt(2.0)},
        // The chord through 0 and 1: 0 - (-2 * -1) / (-2 + 1) = 2; through 2
        // and 0: 2 - (2 * 2) / (2 + 2) = 1.
        {"secant from 0", [] { return findSecant(square, 0); }, 2, 1, std::sqrt(2.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Step> steps = c.run().steps;
        ASSERT_GE(steps.size(), 3U);
        EXPECT_EQ(c.x0, steps[0].x);
        EXPECT_EQ(c.x1, steps[1].x);
        // Each residual is the function's at the step's own x.
        for (size_t i = 0; i < steps.size(); i++) {
            EXPECT_EQ(square(steps[i].x), steps[i].fx) << "step " << i;
        }
        EXPECT_NEAR(c.root, steps.back().x, tolerans);
    }
}

}  // namespace
