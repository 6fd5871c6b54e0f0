// The six methods beside the three: false position, Illinois, fixed point,
// Steffensen, Halley and Brent, each on a few functions (x^2 - 2, whose
// first iterates are small fractions; the cubic; cos(x) - x; a double root)
// and where each fails (no sign change, a root at an end, a flat tangent or
// chord, a cycle), as one table: the first iterates against values derived
// by hand in fractions (1 - (2 * -1 * 2) / (2 * 2 * 2 + 2) = 7/5 for Halley
// on x^2 - 2 from 1), the stop against each method's rule, and the last
// iterate against the root. Then what each step records,
// Brent's kinds and bound on classic hard cases, and inputs that must not
// hang.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "expression.h"
#include "iteration_line.h"
#include "method_table.h"
#include "report.h"
#include "solvers.h"
#include "support/capped_run.h"
#include "support/case_name.h"
#include "support/stdout_capture.h"
#include "typed_function.h"

namespace {

const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();
const double sqrt2 = std::sqrt(2.0);
// The double nearest pi.
const double pi = 0x1.921fb54442d18p+1;

// x^2 - 2 with f' = x + x and f'' = 2, exact in doubles wherever x is.
class Square final : public Function {
public:
    double operator()(double x) const override { return x * x - 2; }

    double derivative(double x) const override { return x + x; }

    double secondDerivative(double /*x*/) const override { return 2; }
};

const Square square;

// A typed function: its transcendental parts correctly rounded, so the
// same digits on every platform, and f'' by automatic differentiation.
TypedFunction typed(const char* text)
{
    expression::Expression e;
    expression::ParseError why;
    EXPECT_TRUE(expression::Expression::parse(text, e, why)) << text;
    return TypedFunction(e);
}

const TypedFunction cosMinusX = typed("cos(x) - x");
const TypedFunction doubleRoot = typed("x^2 - 2x + 1");
const TypedFunction twoOverX = typed("2/x");
const TypedFunction identity = typed("x");
const TypedFunction cosX = typed("cos(x)");
const TypedFunction sinX = typed("sin(x)");

struct MethodRun {
    bool ended = false;
    // Words in place of steps, where the method took none.
    std::string words;
    // The lines that its section prints.
    std::vector<IterationLine> lines;
    std::vector<Step> steps;
};

// A run, stopped after `cap` steps, so that a run that never ends fails.
MethodRun runSolver(const std::function<std::unique_ptr<Iteration>()>& solver, std::size_t cap = 10000)
{
    const SolverRun solved = collect(*solver(), cap);
    MethodRun run;
    run.ended = solved.ending != Ending::LineCap;
    run.steps = solved.steps;
    if (solved.ending == Ending::NoSignChange) {
        run.words = captureStdout([&] { printNoSignChange(solved.start); });
    }
    run.lines = parseIterationLines(stepLines(solved));
    return run;
}

// A method's run from the table.
MethodRun runSolver(const Function& f, Method method, const MethodStart& start)
{
    return runSolver([&] { return beginMethod(method, f, start); });
}

// How a method's run must end (the rule in its source file).
enum class Rule {
    // Newton's: after the first step no longer than tolerans; none before.
    Step,
    // False position's and Illinois': a c within tolerans of the one
    // before, or f(c) = 0 or nan; none before.
    Bracket,
    // Brent's: his bracket [b, c] at most 2 tol wide, or f(b) = 0.
    Brent,
    // Ends for another reason, whose line count the case gives: a cycle, a
    // flat tangent, words instead of steps.
    Other,
};

struct MethodCase {
    std::string name;
    Rule rule;
    // The function that the run's lines print.
    const Function* f;
    Method method;
    MethodStart start;
    // The first iterates as printed, derived by hand.
    std::vector<std::string> firstX;
    // The root that the run ends at, within `within`; nan where it fails.
    double root;
    double within;
    // Where the rule is Other: the number of lines (0: any), the last
    // iterates as printed, and the words if any.
    std::size_t lines = 0;
    std::vector<std::string> lastX;
    std::string words;
};

// A run that ends by its rule, near `root`.
MethodCase converges(std::string name, Rule rule, const Function& f, Method method, const MethodStart& start,
                     std::vector<std::string> firstX, double root, double within)
{
    return MethodCase{std::move(name), rule, &f, method, start, std::move(firstX), root, within, 0, {}, ""};
}

// A run that fails after `lines` lines (0: any number), for a reason the
// case gives, with these last iterates.
MethodCase fails(std::string name, const Function& f, Method method, const MethodStart& start,
                 std::vector<std::string> firstX, std::size_t lines, std::vector<std::string> lastX = {})
{
    return MethodCase{std::move(name), Rule::Other,      &f, method, start, std::move(firstX), nan, 0,
                      lines,           std::move(lastX), ""};
}

// A run that takes no step and says why.
MethodCase refuses(std::string name, const Function& f, Method method, const MethodStart& start,
                   std::string words)
{
    return MethodCase{std::move(name), Rule::Other, &f, method, start, {}, nan, 0, 0, {}, std::move(words)};
}

void PrintTo(const MethodCase& c, std::ostream* os)
{
    *os << c.name;
}

// Brent's tol at x.
double brentTol(double x)
{
    return 2 * std::numeric_limits<double>::epsilon() * std::fabs(x) + tolerans;
}

bool sameSign(double u, double v)
{
    return (u > 0) == (v > 0);
}

// Each step's length against the rule, given f at the step's iterate.
void checkStop(const MethodCase& c, const std::vector<Step>& steps, const Function& f)
{
    const std::size_t n = steps.size();
    for (std::size_t i = 0; i < n; i++) {
        const Step& s = steps[i];
        const bool last = i + 1 == n;
        bool stops = false;
        if (c.rule == Rule::Step) {
            stops = f(s.x) == 0 || !(std::fabs(s.x - s.a) > tolerans);
        } else if (c.rule == Rule::Bracket) {
            stops =
                f(s.x) == 0 || std::isnan(f(s.x)) || (i > 0 && !(std::fabs(s.x - steps[i - 1].x) > tolerans));
        } else if (c.rule == Rule::Brent && s.kind == StepKind::Returned) {
            // The line of the end he returns, c after the step before.
            stops = i > 0 && s.b == steps[i - 1].x && std::fabs(f(s.x)) < std::fabs(f(s.b));
        } else if (c.rule == Rule::Brent) {
            // The bracket after the step: c stays where f changes sign
            // between it and the new b, and is the old b otherwise. Where c
            // has the smaller |f|, the point he returns, a line of its own
            // follows.
            const double other = sameSign(f(s.x), s.fb) ? s.a : s.b;
            const double best = std::fabs(f(other)) < std::fabs(f(s.x)) ? other : s.x;
            stops = f(s.x) == 0 || (best == s.x && !(std::fabs(other - s.x) / 2 > brentTol(best)));
        }
        EXPECT_EQ(last, stops) << "step " << i << ", x = " << s.x;
    }
}

class MethodTest : public testing::TestWithParam<MethodCase> {};

TEST_P(MethodTest, FirstIteratesStopAndRoot)
{
    const MethodCase& c = GetParam();
    const MethodRun run = runSolver(*c.f, c.method, c.start);
    ASSERT_TRUE(run.ended) << "no end after 10000 steps";
    if (!c.words.empty()) {
        EXPECT_EQ(c.words, run.words);
        EXPECT_TRUE(run.steps.empty());
        return;
    }
    ASSERT_EQ(run.lines.size(), run.steps.size());
    ASSERT_GE(run.lines.size(), c.firstX.size());
    for (std::size_t i = 0; i < c.firstX.size(); i++) {
        EXPECT_EQ(c.firstX[i], run.lines[i].x) << "line " << i;
    }
    if (c.rule == Rule::Other) {
        if (c.lines != 0) {
            EXPECT_EQ(c.lines, run.lines.size());
        }
        ASSERT_GE(run.lines.size(), c.lastX.size());
        for (std::size_t i = 0; i < c.lastX.size(); i++) {
            EXPECT_EQ(c.lastX[i], run.lines[run.lines.size() - c.lastX.size() + i].x);
        }
    } else {
        checkStop(c, run.steps, *c.f);
    }
    if (!std::isnan(c.root)) {
        EXPECT_NEAR(c.root, run.steps.back().x, c.within);
    }
}

// False position and Illinois from the same brackets, where they agree
// until Illinois first halves the f of an end kept twice in a row: on
// x^2 - 2, c = 2 - 2 * 1 / (2 + 1) = 4/3; f(4/3) = -2/9 < 0 replaces a;
// then 2 - 2 (2/3) / (20/9) = 7/5. False position keeps the end 2 every
// time: 2 - 2 (3/5) / (51/25) = 24/17. Illinois, having kept it twice,
// halves its 2 to 1: 2 - 1 (3/5) / (1 + 1/25) = 37/26, past the root,
// which replaces b. Then the method's own cases.
std::vector<MethodCase> chordCases(Method method, const char* third, double within,
                                   std::vector<MethodCase> more)
{
    std::vector<MethodCase> cases = {
        converges("x^2 - 2 on [1, 2]", Rule::Bracket, square, method, {1, 2},
                  {"1.333333333333333", "1.400000000000000", third}, sqrt2, within),
        // 2 - 6 / 8 = 1.25; f(1.25) = -0.984375 replaces a.
        converges("the cubic on [1, 2]", Rule::Bracket, cubic, method, {1, 2}, {"1.250000000000000"}, sqrt2,
                  within),
        // 1 - (cos 1 - 1)(1 - 0) / (cos 1 - 1 - 1) = 1 / (2 - cos 1).
        converges("cos(x) - x on [0, 1]", Rule::Bracket, cosMinusX, method, {0, 1}, {"0.685073357326045"},
                  0.7390851332151607, within),
    };
    cases.insert(cases.end(), more.begin(), more.end());
    return cases;
}

INSTANTIATE_TEST_SUITE_P(
    FalsePosition, MethodTest,
    testing::ValuesIn(chordCases(
        Method::FalsePosition, "1.411764705882353", 1e-9,
        {
            // 5 - 138 * 10 / 230 = -1, the root, exactly: f(c) = 0 ends it.
            converges("the cubic on [-5, 5]", Rule::Bracket, cubic, Method::FalsePosition, {-5, 5},
                      {"-1.000000000000000"}, -1, 0),
            refuses(
                "no sign change", square, Method::FalsePosition, {2, 3},
                "no steps: f(a) = 2.000000000000000 at a = 2.000000000000000 and f(b) = 7.000000000000000 at "
                "b = 3.000000000000000 are not of opposite signs\n"),
            refuses(
                "a double root has none", doubleRoot, Method::FalsePosition, {0, 3},
                "no steps: f(a) = 1.000000000000000 at a = 0.000000000000000 and f(b) = 4.000000000000000 at "
                "b = 3.000000000000000 are not of opposite signs\n"),
            refuses("a root at an end", cubic, Method::FalsePosition, {0, -1},
                    "no steps: b = -1.000000000000000 is a root, f(b) = 0\n"),
        })),
    CaseName());

INSTANTIATE_TEST_SUITE_P(
    Illinois, MethodTest,
    testing::ValuesIn(chordCases(Method::Illinois, "1.423076923076923", 1e-12,
                                 {
                                     refuses("no sign change", square, Method::Illinois, {-3, -2},
                                             "no steps: f(a) = 7.000000000000000 at a = -3.000000000000000 "
                                             "and f(b) = 2.000000000000000 at "
                                             "b = -2.000000000000000 are not of opposite signs\n"),
                                 })),
    CaseName());

INSTANTIATE_TEST_SUITE_P(
    FixedPoint, MethodTest,
    testing::Values(
        // (20 + 2/10) / 3 = 101/15, then (2 (101/15) + 30/101) / 3 =
        // 20852/4545: the cubic's map from its default start.
        converges("the cubic's map from 10", Rule::Step, cubic, Method::FixedPoint, {10},
                  {"6.733333333333333", "4.587898789878988"}, sqrt2, 1e-10),
        // cos as the map: its fixed point is the root of cos(x) - x; at the
        // rate |sin r| = 0.67 the last step leaves an error of about twice
        // the tolerance.
        converges("cos(x) from 1", Rule::Step, cosMinusX, Method::FixedPoint, {1, noValue, &cosX},
                  {"0.540302305868140"}, 0.7390851332151607, 3e-10),
        // g = x: every x is a fixed point, and the first step has length 0.
        converges("g = x stops at once, at no root", Rule::Step, square, Method::FixedPoint,
                  {3, noValue, &identity}, {"3.000000000000000"}, 3, 0),
        // x = 2/x swaps 1 and 2 for ever: state 3 (1) meets state 1.
        fails("2/x from 1, a cycle", square, Method::FixedPoint, {1, noValue, &twoOverX},
              {"2.000000000000000", "1.000000000000000", "2.000000000000000", "1.000000000000000"}, 4)),
    CaseName());

// Steffensen's and Halley's runs on x^2 - 2 and the cubic, from starts
// whose first iterates are derived by hand, and on cos(x) - x from 1: being
// of order 2 and 3, each ends within 1e-15 of its root. Then the method's
// own cases.
std::vector<MethodCase> fastCases(Method method, int fromOnSquare, std::vector<std::string> onSquare,
                                  int fromOnCubic, std::vector<std::string> onCubic,
                                  std::vector<MethodCase> more)
{
    std::vector<MethodCase> cases = {
        converges("x^2 - 2 from " + std::to_string(fromOnSquare), Rule::Step, square, method,
                  {static_cast<double>(fromOnSquare)}, std::move(onSquare), sqrt2, 1e-15),
        converges("the cubic from " + std::to_string(fromOnCubic), Rule::Step, cubic, method,
                  {static_cast<double>(fromOnCubic)}, std::move(onCubic), sqrt2, 1e-15),
        converges("cos(x) - x from 1", Rule::Step, cosMinusX, method, {1}, {}, 0.7390851332151607, 1e-15),
    };
    cases.insert(cases.end(), more.begin(), more.end());
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Steffensen, MethodTest,
                         testing::ValuesIn(fastCases(
                             Method::Steffensen,
                             // f(2) = 2, f(4) = 14: 2 - 4 / 12 = 5/3; f(5/3) = 7/9 and
                             // f(22/9) = 322/81: 5/3 - (49/81) / (259/81) = 164/111.
                             2, {"1.666666666666667", "1.477477477477477"},
                             // f(2) = 6, f(8) = 558: 2 - 36 / 552 = 89/46.
                             2, {"1.934782608695652"},
                             {
                                 // Linear at a double root until f, within 1e-5 of it, is so small
                                 // that x + f(x) and x give the same f: a level chord.
                                 fails("a double root from 2", doubleRoot, Method::Steffensen, {2},
                                       {"1.666666666666667"}, 0, {"-inf", "-nan"}),
                                 // f(0) = -2 and f(0 + -2) = -2 on the cubic: a level chord, an
                                 // infinite iterate, then nan.
                                 fails("a level chord", cubic, Method::Steffensen, {0}, {"-inf", "-nan"}, 2),
                             })),
                         CaseName());

INSTANTIATE_TEST_SUITE_P(
    Halley, MethodTest,
    testing::ValuesIn(fastCases(
        Method::Halley,
        // 1 - (2 * -1 * 2) / (2 * 2 * 2 - -1 * 2) = 7/5; then
        // 7/5 - 2 (-1/25)(14/5) / (2 (14/5)^2 + 2/25) = 1393/985.
        1, {"1.400000000000000", "1.414213197969543"},
        // f(10) = 1078, f' = 318, f'' = 62: 10 - 685608 / 135412.
        10, {"4.936874132277789"},
        {
            converges("a double root from 2", Rule::Step, doubleRoot, Method::Halley, {2}, {}, 1, 1e-7),
            // f'(0) = 0 for x^2 - 2: the step's numerator 2 f f' is 0, and
            // Halley stops at once where it is, far from a root (where Newton's
            // step would be infinite).
            fails("a flat tangent", square, Method::Halley, {0}, {"0.000000000000000"}, 1),
        })),
    CaseName());

INSTANTIATE_TEST_SUITE_P(Brent, MethodTest,
                         testing::Values(
                             // b = 1 (the smaller |f|), c = a = 2: the secant 1 + 1/3 = 4/3; then
                             // the inverse quadratic through 1, 4/3 and 2: p = 1/9, q = 35/27,
                             // so 4/3 + 3/35 = 149/105.
                             converges("x^2 - 2 on [1, 2]", Rule::Brent, square, Method::Brent, {1, 2},
                                       {"1.333333333333333", "1.419047619047619"}, sqrt2, 2e-10),
                             // The secant through (1, -2) and (2, 6): 1.25.
                             converges("the cubic on [1, 2]", Rule::Brent, cubic, Method::Brent, {1, 2},
                                       {"1.250000000000000"}, sqrt2, 2e-10),
                             converges("cos(x) - x on [0, 1]", Rule::Brent, cosMinusX, Method::Brent, {0, 1},
                                       {}, 0.7390851332151607, 2e-10),
                             // Line 3 is the double nearest pi, line 4 his nudge of tol past it;
                             // the last line is the nearest double, which he returns.
                             converges("sin(x) on [3, 4]", Rule::Brent, sinX, Method::Brent, {3, 4},
                                       {"3.157162792479947", "3.141546255589150", "3.141592655458965",
                                        "3.141592653589793", "3.141592653689794"},
                                       pi, 0),
                             // Brent's procedure returns such an end at once.
                             refuses("a root at an end", cubic, Method::Brent, {-1, 0},
                                     "no steps: a = -1.000000000000000 is a root, f(a) = 0\n")),
                         CaseName());

// Every method stops on the line whose f(x) is exactly 0, and prints
// nothing after it. On x - 0.5 bisection's first midpoint, Newton's and
// Halley's first tangent, and the first chord of each chord method land on
// 0.5; after it bisection would halve away from it, Steffensen's chord
// through x and x + 0 would be 0/0, and the others would print 0.5 again.
// Bisection on [0, 3] meets 0.75 at its second midpoint; Newton's method
// on the cubic from -0.00003 lands at its third line within a unit of -1,
// where the cubic's value rounds to 0;
// fixed point on g = 0.5 + (x - 0.5)^2 (g' = 0 at 0.5) squares its error
// from 0: 0.25, 1/16, 2^-8, 2^-16, 2^-32, then 2^-64, lost beside 0.5.
TEST(ExactRootTest, EveryMethodStopsOnTheLineWhereFIsZero)
{
    const TypedFunction half = typed("x - 0.5");
    const TypedFunction threeQuarters = typed("x - 0.75");
    const TypedFunction g = typed("0.5 + (x - 0.5)^2");
    struct Case {
        Method method;
        const Function* f;
        MethodStart start;
        std::size_t lines;
        double root;
    };
    const Case cases[] = {
        {Method::Bisection, &half, {0, 1}, 1, 0.5}, {Method::Bisection, &threeQuarters, {0, 3}, 2, 0.75},
        {Method::Newton, &half, {0}, 1, 0.5},       {Method::Newton, &cubic, {-0.00003}, 3, -1},
        {Method::Secant, &half, {0}, 1, 0.5},       {Method::FalsePosition, &half, {0, 1}, 1, 0.5},
        {Method::Illinois, &half, {0, 1}, 1, 0.5},  {Method::FixedPoint, &half, {0, noValue, &g}, 6, 0.5},
        {Method::Steffensen, &half, {0}, 1, 0.5},   {Method::Halley, &half, {0}, 1, 0.5},
        {Method::Brent, &half, {0, 1}, 1, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(methodInfo(c.method).name) + " from " + std::to_string(c.start.x));
        const SolverRun run = findMethod(c.method, *c.f, c.start, 10000);
        EXPECT_EQ(Ending::ExactRoot, run.ending);
        ASSERT_EQ(c.lines, run.steps.size());
        EXPECT_NEAR(c.root, run.steps.back().x, 4e-16);
        EXPECT_EQ(0, run.steps.back().fx);
        for (std::size_t k = 0; k + 1 < run.steps.size(); k++) {
            EXPECT_NE(0, run.steps[k].fx) << "line " << k;
        }
    }
}

// What each step tells the detail observer is what its line was made
// from: the chord's ends and the values it used (Illinois' halved one),
// Steffensen's auxiliary point, Brent's bracket, third point and kind. Each
// is checked by redoing the step from what was reported.
TEST(StepDetailTest, EachStepIsRemadeFromWhatItReports)
{
    for (const bool illinois : {false, true}) {
        SCOPED_TRACE(illinois ? "Illinois" : "false position");
        const MethodRun run = runSolver(square, illinois ? Method::Illinois : Method::FalsePosition, {1, 2});
        ASSERT_GE(run.steps.size(), 4U);
        double a = 1;
        double b = 2;
        int halved = 0;
        for (const Step& s : run.steps) {
            EXPECT_EQ(a, s.a);
            EXPECT_EQ(b, s.b);
            EXPECT_EQ(s.b - s.fb * (s.b - s.a) / (s.fb - s.fa), s.x);
            // The values used are f's, or for Illinois f's halved.
            halved += static_cast<int>(s.fa != square(s.a)) + static_cast<int>(s.fb != square(s.b));
            EXPECT_TRUE(s.kind == StepKind::KeptA || s.kind == StepKind::KeptB);
            (s.kind == StepKind::KeptA ? b : a) = s.x;
        }
        // The third step's chord runs through (2, 1), f(2) = 2 halved.
        EXPECT_EQ(illinois ? 1 : 2, run.steps[2].fb);
        EXPECT_EQ(illinois, halved > 0);
        EXPECT_EQ(StepKind::KeptB, run.steps[0].kind);
    }

    const MethodRun steffensen = runSolver(square, Method::Steffensen, {2});
    for (const Step& s : steffensen.steps) {
        EXPECT_EQ(s.a, s.b);
        EXPECT_EQ(s.a + square(s.a), s.point);
        EXPECT_EQ(square(s.point), s.fpoint);
        EXPECT_EQ(s.a - s.fa * s.fa / (s.fpoint - s.fa), s.x);
    }
    EXPECT_EQ(4, steffensen.steps[0].point);

    // Fixed point, Halley: the point x_k that the step starts from.
    const MethodRun fixed = runSolver(cubic, Method::FixedPoint, {10});
    for (std::size_t k = 0; k < fixed.steps.size(); k++) {
        EXPECT_EQ(k == 0 ? 10 : fixed.steps[k - 1].x, fixed.steps[k].a);
        EXPECT_EQ(cubicFixedPointMap(fixed.steps[k].a), fixed.steps[k].x);
    }
}

// Brent: each kind reported is the step taken. A bisection lands on the
// midpoint of b and c, a secant on the line through (a, f(a)) and
// (b, f(b)), an inverse quadratic on the parabola in y through a, b and c
// (each to rounding), a minimal step tol away from b; the bracket [b, c]
// always holds a sign change and never grows.
void checkBrentSteps(const Function& f, const std::vector<Step>& steps)
{
    double width = inf;
    for (std::size_t i = 0; i < steps.size(); i++) {
        SCOPED_TRACE("step " + std::to_string(i));
        const Step& s = steps[i];
        const double b = s.a;
        const double c = s.b;
        const double a = s.point;
        const double fb = s.fa;
        const double fc = s.fb;
        const double fa = s.fpoint;
        EXPECT_EQ(f(b), fb);
        EXPECT_EQ(f(c), fc);
        EXPECT_TRUE((fb < 0) != (fc < 0) || fb == 0);
        EXPECT_LE(std::fabs(fb), std::fabs(fc));
        EXPECT_LE(std::fabs(c - b), width);
        width = std::fabs(c - b);
        const double scale =
            1e-12 * std::fabs(c - b) + 4 * std::numeric_limits<double>::epsilon() * std::fabs(b);
        switch (s.kind) {
            case StepKind::Bisection:
                EXPECT_NEAR(b + (c - b) / 2, s.x, scale);
                break;
            case StepKind::Secant:
                EXPECT_NEAR(b - fb * (b - a) / (fb - fa), s.x, scale);
                break;
            case StepKind::InverseQuadratic:
                // Lagrange's form of x as a quadratic in y, at y = 0.
                EXPECT_NEAR(a * fb * fc / ((fa - fb) * (fa - fc)) + b * fa * fc / ((fb - fa) * (fb - fc)) +
                                c * fa * fb / ((fc - fa) * (fc - fb)),
                            s.x, scale + 1e-9 * std::fabs(s.x - b));
                break;
            case StepKind::Minimal:
                EXPECT_EQ(b + (c > b ? brentTol(b) : -brentTol(b)), s.x);
                break;
            case StepKind::Returned:
                // No step: b, which he returns, where the last step's point
                // became c with the larger |f|, the bracket within 2 tol.
                EXPECT_EQ(b, s.x);
                EXPECT_EQ(i + 1, steps.size());
                EXPECT_TRUE(i > 0 && steps[i - 1].x == c);
                EXPECT_LT(std::fabs(fb), std::fabs(fc));
                EXPECT_LE(std::fabs(c - b) / 2, brentTol(b));
                break;
            default:
                ADD_FAILURE() << "not one of Brent's kinds";
        }
    }
}

// Brent on the classic hard cases: a function flat at its root, a very
// steep one, a pole with no root, and several ends. Each keeps its bracket,
// reports its kinds truly, and never takes more steps than (k + 1)^2, with
// k bisection's steps on the same bracket: Brent's bound (his chapter 4).
TEST(BrentTest, HardCasesKeepTheBoundAndTheKinds)
{
    struct Case {
        const char* f;
        double a;
        double b;
        double root;
        double within;
    };
    const Case cases[] = {
        // Flat: x^9 is below 1e-90 within 1e-10 of 0, so the sign alone
        // steers, and interpolation crawls.
        {"x^9", -1, 4, 0, 1e-9},
        {"x^3 - 2x - 5", 2, 3, 2.0945514815423265, 1e-9},
        // Steep: a step of height 2 within 1e-6 of 1/3.
        {"atan(1000000(x - 1/3))", 0, 1, 1.0 / 3, 1e-9},
        // A pole with a sign change and no root: the bracket closes on it.
        {"1/(x - 0.5)", 0, 2, 0.5, 1e-9},
        {"exp(x) - 1e10", 0, 30, std::log(1e10), 1e-9},
        {"cos(x) - x", -100, 100, 0.7390851332151607, 1e-9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.f);
        const TypedFunction f = typed(c.f);
        const MethodRun brent = runSolver(f, Method::Brent, {c.a, c.b});
        ASSERT_TRUE(brent.ended);
        ASSERT_FALSE(brent.steps.empty());
        checkBrentSteps(f, brent.steps);
        const MethodRun bisection = runSolver(f, Method::Bisection, {c.a, c.b});
        const std::size_t k = bisection.steps.size();
        EXPECT_LE(brent.steps.size(), (k + 1) * (k + 1)) << k;
        EXPECT_NEAR(c.root, brent.steps.back().x, c.within);
    }
    // The kinds on the cubic from [1, 2]: the secant first (a = c), the
    // inverse quadratic once three points differ, a minimal step last.
    const MethodRun cubicRun = runSolver(cubic, Method::Brent, {1, 2});
    checkBrentSteps(cubic, cubicRun.steps);
    EXPECT_EQ(StepKind::Secant, cubicRun.steps.front().kind);
    EXPECT_EQ(StepKind::InverseQuadratic, cubicRun.steps[1].kind);
}

// Nothing that a user can type hangs a method: infinite and nan data, ends
// beyond the cube's overflow, a start where f is nan. Each run ends by
// itself, well before 10,000 steps.

TEST(HostileInputTest, EveryMethodEnds)
{
    const TypedFunction logX = typed("log(x)");
    // Linear, so that the ends' values are as wide as the ends themselves.
    const TypedFunction identity = typed("x");
    const double big = 1e300;
    const std::vector<std::pair<double, double>> brackets = {
        {-inf, inf},         {nan, 1}, {0, nan}, {-big, big}, {-1e308, 1.7e308},
        {-1.7e308, 1.7e308}, {-1, 2},  {0.5, 5}};
    const std::vector<double> starts = {inf, -inf, nan, big, -big, 1e-300, 0, -1};
    std::size_t longest = 0;
    for (const Function* f :
         {&cubic, static_cast<const Function*>(&logX), static_cast<const Function*>(&square),
          static_cast<const Function*>(&identity)}) {
        for (const std::pair<double, double>& ends : brackets) {
            const double a = ends.first;
            const double b = ends.second;
            for (const Method method : {Method::FalsePosition, Method::Illinois, Method::Brent}) {
                const MethodRun run = runSolver(*f, method, {a, b});
                EXPECT_TRUE(run.ended) << a << ", " << b;
                longest = std::max(longest, run.steps.size());
            }
        }
        for (const double x : starts) {
            for (const Method method : {Method::Steffensen, Method::Halley}) {
                const MethodRun run = runSolver(*f, method, {x});
                EXPECT_TRUE(run.ended) << x;
                longest = std::max(longest, run.steps.size());
            }
            const MethodRun run = runSolver(*f, Method::FixedPoint, {x, noValue, &cubicFixedPointMap});
            EXPECT_TRUE(run.ended) << x;
        }
    }
    EXPECT_LT(longest, 10000U);
}

// Each banner is 65 characters: hyphens, a space, the name in capitals, a
// space, hyphens; the name centred on the first 35 characters, rounded to
// the left, as BISECTION (after 13 hyphens) and NEWTON and SECANT (after
// 14) are in roots' report.
TEST(BannerTest, EachMethodsBannerIsPlacedAsRootsOwnAre)
{
    for (const MethodInfo& info : methodTable) {
        std::string name = info.name;
        std::transform(name.begin(), name.end(), name.begin(), [](char c) { return std::toupper(c); });
        const std::size_t lead = (35 - name.size()) / 2;
        const std::string banner =
            std::string(lead, '-') + " " + name + " " + std::string(63 - lead - name.size(), '-');
        ASSERT_EQ(65U, banner.size());
        SolverRun run;
        run.method = info.method;
        const std::string text = captureStdout([&] { writeSection(run); });
        EXPECT_EQ("\n" + banner + "\n" + std::string(info.method == Method::Bisection ? "\n" : ""), text)
            << name;
    }
}

}  // namespace
