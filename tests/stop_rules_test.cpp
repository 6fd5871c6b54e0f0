// The report reader's replay of roots' stop rules on printed values: the
// tolerance tests at their bounds, a bisection bracket that cannot shrink,
// and Newton's and the secant's states that come back.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "convergence.h"
#include "method_table.h"
#include "solvers.h"
#include "support/capped_run.h"
#include "support/convergence_reports.h"

namespace {

// The reader's two stop tests on printed values, each with a case just
// inside and just beyond its bound, so that loosening or tightening either
// bound turns a case around.
TEST(StopRulesTest, TheStopTestsHoldAtTheirBounds)
{
    // A Newton or secant section of one line at x = -1, where f' = 3 - 2 - 2
    // = -1 and the first chord f(0) - f(-1) = -2: the first step from the
    // unprinted start was within the tolerance only if |f(x)| is at most
    // 1.01e-10 * (1 + 1) = 2.02e-10 for Newton, 1.01e-10 * (2 + 1) = 3.03e-10
    // for the secant, plus 8 DBL_EPSILON * (1 + 1 + 2 + 2) = 1.07e-14 for f's
    // evaluation and 5e-16 for the printed residual: 2.020112e-10 and
    // 3.030112e-10.
    const auto atMinusOne = [](const char* residual) {
        return "0\tx = -1.000000000000000\tf(x) = " + std::string(residual) + "\n";
    };
    // Newton's steps around 4, where the printed values may differ from
    // roots' own step by 1e-15 + 4 DBL_EPSILON * 4 = 4.55e-15: a step of
    // 1e-10 + 4e-15 may yet be roots' last, one of 1e-10 + 5e-15 is not; one
    // of 1e-10 - 4e-15 may yet be followed by another, one of 1e-10 - 5e-15
    // is not.
    const std::string x0 = "0\tx = 4.000000000000000\tf(x) = 70.000000000000000\n";
    const auto stepTo = [](size_t step, const char* x) {
        return std::to_string(step) + "\tx = " + x + "\tf(x) = 70.000000000000000\n";
    };
    struct Case {
        const char* name;
        std::string newton;
        std::string secant;
        std::string message;  // the start of the error; empty where the report is read
    };
    const Case cases[] = {
        {"a Newton residual just within the first step's bound", atMinusOne("0.000000000202011"), atRoot(),
         ""},
        {"a Newton residual just beyond it", atMinusOne("-0.000000000202012"), atRoot(),
         "line 8: the newton section ends early, after step 0: its residual, -2.020e-10, shows a first step "
         "longer than the tolerance 1e-10"},
        {"a secant residual just within the first step's bound", atRoot(), atMinusOne("-0.000000000303011"),
         ""},
        {"a secant residual just beyond it", atRoot(), atMinusOne("0.000000000303012"),
         "line 11: the secant section ends early, after step 0: its residual, 3.030e-10, shows a first step "
         "longer than the tolerance 1e-10"},
        {"a last step just within the tolerance and the slack", x0 + stepTo(1, "4.000000000100004"), atRoot(),
         ""},
        {"a last step just beyond them", x0 + stepTo(1, "4.000000000100005"), atRoot(),
         "line 9: the newton section ends early, after step 1: its last step, |x[k] - x[k-1]|, is 1.000e-10, "
         "more than the tolerance 1e-10"},
        {"a step just short of the tolerance by less than the slack",
         x0 + stepTo(1, "3.999999999900004") + stepTo(2, "3.999999999900004"), atRoot(), ""},
        {"a step short of it by more", x0 + stepTo(1, "3.999999999900005") + stepTo(2, "3.999999999900005"),
         atRoot(),
         "line 9: expected the end of the newton section, found step 2: roots stops after step 1, where its "
         "last step, |x[k] - x[k-1]|, is 9.999e-11, within the tolerance 1e-10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadResult r = read(reportOf(line0, c.newton, c.secant) + prompt);
        EXPECT_EQ(0U, r.error.rfind(c.message, 0)) << r.error;
        EXPECT_EQ(c.message.empty(), r.error.empty()) << r.error;
    }
}

std::string scientific(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.3e", value);
    return text;
}

// Where the ends of the bracket are neighbouring doubles, its midpoint is
// one of them. Where that step would leave the bracket as it was, roots
// stops; where it closes the bracket onto x2, it prints that line and the
// width test ends the run, as it always did. The reader finds the bracket
// from the printed midpoints; here it comes from the solver's run.
TEST(StopRulesTest, ABracketThatCannotShrinkEndsTheBisectionSection)
{
    std::vector<std::pair<double, double>> intervals = {
        {1e24, 1e25}, {-1e50, -1e49}, {524288, 1048576}, {std::ldexp(1.0, 1021), std::ldexp(1.0, 1022)}};
    for (int k = 7; k <= 307; k += 10) {
        intervals.emplace_back(std::pow(10.0, k - 1), std::pow(10.0, k));
        intervals.emplace_back(-std::pow(10.0, k), -std::pow(10.0, k - 1));
    }
    size_t stuck = 0;
    size_t closed = 0;
    for (const auto& [x1, x2] : intervals) {
        SCOPED_TRACE(scientific(x1) + " to " + scientific(x2));
        const SolverRun solved = findBisection(x1, x2);
        ASSERT_FALSE(solved.steps.empty());
        const double lastX1 = solved.steps.back().a;
        const double lastX2 = solved.steps.back().b;
        const std::string lines = stepLines(solved);
        const ReadResult r = read(reportOf(lines, atRoot(), atRoot()) + prompt);
        ASSERT_EQ("", r.error);
        const MethodRun& run = r.methods[0];
        const size_t n = run.iterates.size();
        if (lastX1 == lastX2) {
            // Closed onto x2: an ordinary end, and no stop for no progress.
            closed++;
            EXPECT_EQ(lastX2, static_cast<double>(run.iterates.back().x));
            EXPECT_NE(Outcome::NoProgress, analyse(run).outcome);
            continue;
        }
        stuck++;
        const double width = lastX2 - lastX1;
        ASSERT_EQ(std::nextafter(lastX1, HUGE_VAL), lastX2);

        const Analysis a = analyse(run);
        EXPECT_EQ(Outcome::NoProgress, a.outcome);
        EXPECT_FALSE(a.factor || a.fittedRate || a.order);
        EXPECT_EQ(
            "bisection: " + std::to_string(n) +
                " steps, stopped: the bracket cannot shrink below one unit in the last place, " +
                scientific(width) + ", at x = " + scientific(static_cast<double>(run.iterates.back().x)) +
                " (its ends are neighbouring doubles: the midpoint rounds to one of them); no bracket: f ",
            // f has one sign at the ends, or is not a number there where x^3 overflows.
            summaryLine(run, a).substr(0, summaryLine(run, a).find("; no bracket: f ") + 16));

        // The line that roots printed next before it knew this stop: the
        // midpoint, which is one of the ends.
        const std::string goesOn = lines + iterationLine(n, (lastX1 + lastX2) / 2);
        EXPECT_EQ("line " + std::to_string(n + 4) +
                      ": expected the end of the bisection section, found step " + std::to_string(n) +
                      ": roots stops after step " + std::to_string(n - 1) +
                      ", where the bracket's ends are neighbouring doubles, " + scientific(width) +
                      " apart: its midpoint is one of them",
                  read(reportOf(goesOn, atRoot(), atRoot())).error);
    }

    // {2^1021, 2^1022} closes; {1e24, 1e25} is stuck.
    EXPECT_GT(stuck, 0U);
    EXPECT_GT(closed, 0U);
}

// The reader's exact checks stand on this: from 8 on, where neighbouring
// doubles lie more than 1.7e-15 apart, the 15 decimals that roots prints
// (within 5e-16 of the double) read back as that very double. Below, two
// neighbours can print alike.
TEST(StopRulesTest, APrintedXFrom8OnNamesItsDouble)
{
    std::mt19937_64 random(22);
    std::uniform_real_distribution<double> exponent(3, 1023.99);
    std::vector<double> xs = {8, std::nextafter(8.0, 16.0), 524288, std::nextafter(524288.0, 0.0), DBL_MAX};
    for (int i = 0; i < 2000; i++) {
        const double x = std::exp2(exponent(random));
        xs.push_back(x);
        xs.push_back(std::nextafter(x, HUGE_VAL));
    }
    std::string lines;
    for (size_t k = 0; k < xs.size(); k++) {
        // Negative on every other line, so that no bracket is at its end;
        // a nan ends the section.
        lines += iterationLine(k, k % 2 == 0 ? xs[k] : -xs[k]);
    }
    lines += std::to_string(xs.size()) + "\tx = nan\tf(x) = nan\n";
    const ReadResult r = read(reportOf(lines, atRoot(), atRoot()));
    ASSERT_EQ("", r.error);
    ASSERT_EQ(xs.size() + 1, r.methods[0].iterates.size());
    for (size_t k = 0; k < xs.size(); k++) {
        EXPECT_EQ(k % 2 == 0 ? xs[k] : -xs[k], static_cast<double>(r.methods[0].iterates[k].x)) << k;
    }
    char one[32];
    char next[32];
    std::snprintf(one, sizeof one, "%.15f", 1.0);
    std::snprintf(next, sizeof next, "%.15f", std::nextafter(1.0, 2.0));
    EXPECT_STREQ(one, next);
}

// Newton's method and the secant method stop after the line whose state (x,
// or the last two x) equals the one kept at line keptFor(n) of
// src/no_progress.h: line 1 against line 0, 2 and 3 against 1, 4 to 7
// against 3, and so on. No start on the cubic cycles, so these sections are
// made up; from 8 on a printed x names its double, and the reader can tell.
TEST(StopRulesTest, AStateThatComesBackEndsNewtonAndSecantSections)
{
    const auto section = [](const std::vector<double>& x) {
        std::string text;
        for (size_t k = 0; k < x.size(); k++) {
            text += iterationLine(k, x[k]);
        }
        return text;
    };
    // Newton between 16 and 17: line 3 is the first equal to the line it
    // meets, line 1.
    const std::vector<double> newton = {16, 17, 16, 17};
    // The secant round 17, 12, 19, 22, 16, 15: pair 13 (lines 13 and 14) is
    // the first whose distance to the pair it meets, 7, is a multiple of 6.
    std::vector<double> secant;
    for (size_t k = 0; k < 15; k++) {
        secant.push_back(std::vector<double>{17, 12, 19, 22, 16, 15}[k % 6]);
    }
    const std::string newtonWords = "x repeats step 1, a cycle of period 2";
    const std::string secantWords = "its last two x repeat steps 7 and 8, a cycle of period 6";
    const ReadResult r = read(reportOf(line0, section(newton), section(secant)) + prompt);
    ASSERT_EQ("", r.error);
    const std::string repeating = " (from there on the same steps would come back for ever)";
    const std::pair<const MethodRun&, std::string> expected[] = {
        {r.methods[1], "newton: 4 steps, stopped: " + newtonWords + repeating},
        {r.methods[2], "secant: 15 steps, stopped: " + secantWords + repeating}};
    for (const auto& [run, words] : expected) {
        const Analysis a = analyse(run);
        EXPECT_EQ(Outcome::NoProgress, a.outcome);
        EXPECT_FALSE(a.order || a.factor);
        EXPECT_EQ(words, summaryLine(run, a));
    }

    // A line more is refused; so is a section that ends before the state
    // meets the one kept, though it printed that x before.
    std::vector<double> longer = newton;
    longer.push_back(16);
    EXPECT_EQ(0U,
              read(reportOf(line0, section(longer), atRoot()))
                  .error.rfind("line 11: expected the end of the newton section, found step 4: roots stops "
                               "after step 3, where " +
                                   newtonWords,
                               0))
        << read(reportOf(line0, section(longer), atRoot())).error;
    longer = secant;
    longer.push_back(secant[15 % 6]);
    EXPECT_NE(std::string::npos, read(reportOf(line0, atRoot(), section(longer)))
                                     .error.find("roots stops after step 14, where " + secantWords));
    EXPECT_NE(std::string::npos,
              read(reportOf(line0, section({16, 17, 16}), atRoot()))
                  .error.find("line 10: the newton section ends early, after step 2: its last step"));

    // Below 8, two doubles may print alike: 1, 0, 1, 0 may be a cycle, or
    // not, so the reader takes the section as whole, and a longer one too.
    // A whole one stopped for the repeat, its steps being far longer than
    // the tolerance.
    const ReadResult small = read(reportOf(line0, section({1, 0, 1, 0}), atRoot()) + prompt);
    ASSERT_EQ("", small.error);
    EXPECT_EQ("newton: 4 steps, stopped: " + newtonWords + repeating,
              summaryLine(small.methods[1], analyse(small.methods[1])));
    EXPECT_EQ("", read(reportOf(line0, section({1, 0, 1, 0, 1, 0}), atRoot()) + prompt).error);
}

// A report as rootfind writes it: the line naming f (and g), then one
// section whose lines are given.
std::string typedReport(const std::string& f, Method method, const std::string& lines,
                        const std::string& g = "")
{
    return "f(x) = " + f + "\n" + (g.empty() ? "" : "g(x) = " + g + "\n") + "\n" + methodInfo(method).banner +
           "\n" + lines;
}

// Sections that rootfind writes, which the reader once refused, beside the
// same sections altered so that no run of the method could print them. A
// constant f sends Newton's x to an infinity, where it stays. The first
// step leaves from a start that is not printed; where f or its slope change
// fast near the one line's x, a small step can leave a large residual: a
// steep chord through x + f(x) (Steffensen's), a slope that cancels in
// doubles (Halley's), or one that is infinite at x.
TEST(StopRulesTest, RootfindsSectionsAreReadAndAlteredOnesRefused)
{
    const std::string minusInf = "\tx = -inf\tf(x) = 5.000000000000000\n";
    const std::string plusInf = "\tx = inf\tf(x) = 5.000000000000000\n";
    const std::string cube = "0\tx = 9999.999999999998181\tf(x) = 999999999999.999511718750000\n";
    const std::string atZero = "0\tx = 0.000000000000000\tf(x) = 0.000000000000000\n";
    // From [1, 3e6]: the chord through 3e6 rounds to the left of the end it
    // replaces, and the two ends on the left take turns.
    const std::string chord0 = "\tx = 53.112999999895692\tf(x) = -0.000000000104308\n";
    const std::string chord1 = "\tx = 53.112999999430031\tf(x) = -0.000000000569969\n";
    const std::string chords = "0" + chord0 + "1" + chord1 + "2" + chord0 + "3" + chord1;
    char hugeResidual[400];
    std::snprintf(hugeResidual, sizeof hugeResidual, "%.15f", 1 / 1e-300);
    struct Case {
        const char* what;
        std::string report;
        std::string error;  // how the refusal begins; empty where the report is read
    };
    const Case cases[] = {
        {"a constant f: Newton's x is -inf twice",
         typedReport("5", Method::Newton, "0" + minusInf + "1" + minusInf), ""},
        {"the same with a line more",
         typedReport("5", Method::Newton, "0" + minusInf + "1" + minusInf + "2" + minusInf),
         "line 6: expected the end of the newton section, found step 2: roots stops after step 1, where its "
         "last "
         "step is not a number"},
        {"the same cut after the first -inf", typedReport("5", Method::Newton, "0" + minusInf),
         "line 5: the report ends early, in the newton section after step 0: x is -inf, from which roots "
         "takes "
         "one more step"},
        {"an infinite x that is the state kept",
         typedReport("5", Method::Newton,
                     "0\tx = 1.000000000000000\tf(x) = 5.000000000000000\n1" + minusInf + "2" + plusInf +
                         "3" + minusInf),
         ""},
        {"the same with a line more",
         typedReport("5", Method::Newton,
                     "0\tx = 1.000000000000000\tf(x) = 5.000000000000000\n1" + minusInf + "2" + plusInf +
                         "3" + minusInf + "4" + plusInf),
         "line 8: expected the end of the newton section, found step 4: roots stops after step 3, where x "
         "repeats step 1"},
        {"Steffensen's steep chord on x^3 from 10000", typedReport("x^3", Method::Steffensen, cube), ""},
        {"the same with a residual that is not f's there",
         typedReport("x^3", Method::Steffensen, "0\tx = 9999.999999999998181\tf(x) = 1.000000000000000\n"),
         "line 5: the report ends early, in the steffensen section after step 0: its residual, 1.000e+00, "
         "shows a "
         "first step longer than the tolerance 1e-10"},
        {"Steffensen on x^3 from 2 cut after its first step",
         typedReport("x^3", Method::Steffensen, "0\tx = 1.935483870967742\tf(x) = 7.250511899566984\n"),
         "line 5: the report ends early, in the steffensen section after step 0: its residual, 7.251e+00, "
         "shows "
         "a first step longer than the tolerance 1e-10"},
        {"Steffensen's step from 6e6 rounding away",
         typedReport("sqrt((x + x)^5)", Method::Steffensen,
                     "0\tx = 6000000.000000000000000\tf(x) = 498830632579836672.000000000000000\n"),
         ""},
        {"Halley's slope cancelling in doubles",
         typedReport("acos(x) + tan(1e-8 + x) - 6", Method::Halley,
                     "0\tx = 0.000000000000000\tf(x) = -4.429203663205104\n"),
         ""},
        {"Halley from 0.5 on the same f cut after its first step",
         typedReport("acos(x) + tan(1e-8 + x) - 6", Method::Halley,
                     "0\tx = 0.936740323828267\tf(x) = -4.282496920253532\n"),
         "line 5: the report ends early, in the halley section after step 0: its residual, -4.282e+00, shows "
         "a "
         "first step longer than the tolerance 1e-10"},
        {"Halley on sqrt at 0, where f' is infinite", typedReport("sqrt(x)", Method::Halley, atZero), ""},
        {"the secant on cbrt at 0, where f' is infinite", typedReport("cbrt(x)", Method::Secant, atZero), ""},
        {"fixed point on g = sqrt at 0, where g' is infinite",
         typedReport("sin(x)", Method::FixedPoint, atZero, "sqrt(x)"), ""},
        {"fixed point on the same g from 4, cut after its first step",
         typedReport("sin(x)", Method::FixedPoint, "0\tx = 2.000000000000000\tf(x) = 0.909297426825682\n",
                     "sqrt(x)"),
         "line 6: the report ends early, in the fixed point section after step 0: g moves its x by "
         "5.858e-01"},
        {"false position's chord falling outside its bracket, which comes back",
         typedReport("x - 53.113", Method::FalsePosition, chords), ""},
        {"the same with a line more", typedReport("x - 53.113", Method::FalsePosition, chords + "4" + chord0),
         "line 8: expected the end of the false position section, found step 4: roots stops after step 3, "
         "where "
         "its bracket is the one after an earlier step, a cycle"},
        {"the same cut after step 2",
         typedReport("x - 53.113", Method::FalsePosition, chords.substr(0, chords.find("\n3\t") + 1)),
         "line 7: the report ends early, in the false position section after step 2: its last step"},
        {"the secant from 2 with its second start 1e300 given, which no line shows",
         typedReport("log(x*x)", Method::Secant, "0\tx = 2.000000000000000\tf(x) = 1.386294361119891\n"), ""},
        {"Newton on 1/x from 1e-300, its residual 1e300",
         typedReport("1/x", Method::Newton,
                     "0\tx = 0.000000000000000\tf(x) = " + std::string(hugeResidual) + "\n"),
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectReadOrRefused(c.report, c.error);
    }
}

}  // namespace
