// The convergence tool's words for runs whose figures would mislead: a
// vanishing derivative, a flat chord, an empty or reversed interval, starts
// that do not move, overflowing midpoints and a first midpoint at the root;
// and when a run's f is said to keep one sign.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "convergence.h"
#include "support/convergence_reports.h"
#include "words.h"

namespace {

TEST(WordsTest, SummaryInWordsWhereFiguresWouldMislead)
{
    struct Case {
        const char* name;
        std::string report;
        std::vector<std::string> lines;  // expected in the output
    };
    const double twoTo53 = 9007199254740992.0;
    // The digits "%.15f" gives the first midpoint of [-1.7e308, 1.7e308]
    // after 0, half of 1.7e308: 309 of them before the point.
    char huge[400];
    std::snprintf(huge, sizeof huge, "%.15f", 1.7e308 / 2);
    const Case cases[] = {
        // f'(x) = 0 at (-1 - sqrt(7)) / 3; f(0) = f(1) = -2.
        {"a zero derivative and a flat chord",
         reportOf(bisectionLines(-5, 5), newtonLines(-1.2152504370215302), secantLines(0)) + prompt,
         {"newton, diverged\n", "    0                -inf                 -       -       -         -\n",
          "nan                 -       -       -         -\n",
          "\nnewton: 2 steps, diverged: x became -inf at step 0 (the derivative vanished)\n",
          "\nsecant: 2 steps, diverged: x became -inf at step 0 (the first chord was flat: " +
              std::string("f(x + 1) equals f(x) at the start)\n")}},
        {"a reversed interval and starts that do not move",
         reportOf(bisectionLines(5, -5), newtonLines(twoTo53), secantLines(twoTo53)) + prompt,
         {"bisection, no steps\n",
          "\nbisection: 0 steps: the interval is empty or reversed (its width x2 - x1 is not above the "
          "tolerance 1e-10)\n",
          "\nnewton: 0 steps: the start does not move (x + 1 equals x, as for |x| from 2^53 on, or x is not "
          "finite)\n",
          "\nsecant: 0 steps: the start does not move"}},
        // f is not a number at -1.7e308 (x^3 + x^2 is -inf + inf) nor at
        // 1.7e308 (where 2x overflows too): only the residuals of the first
        // two midpoints, -2 and inf, show a sign change, so the errors count
        // from step 2. Measured from step 0 instead, whose error is 1.4
        // beside a bound of 1.7e308, the mean ratio was 0.977.
        {"an interval as wide as the doubles",
         reportFrom(-1.7e308, 1.7e308, 10, 10),
         {"    0   0.000000000000000         1.414e+00       0           -   8.500e+307       -\n",
          "    1  " + std::string(huge) + "        8.500e+307       0           -   4.250e+307   0.500\n",
          "bisection, against the root sqrt(2) = ",
          "\nbisection: 1059 steps, rate 0.500 by the mean ratio of errors, 0.500 by a least-squares fit, "
          "from "
          "step 2, the first bracket known to hold a sign change (theory: "}},
        {"an interval from -inf to inf",
         reportFrom(-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(), 10,
                    10),
         {"nan at step 0 (the midpoint of an interval from -inf to inf)\n"}},
        {"a midpoint that overflows",
         reportFrom(1e308, 1.7e308, 10, 10),
         {"\nbisection: 1 step, diverged: x became inf at step 0 (the midpoint overflowed)\n"}},
        // -inf becomes the left end, and roots stops before the next
        // midpoint, -inf again.
        // The first midpoint is sqrt(2) to the printed digits: one error
        // clear of their rounding is left, and no rate comes from one.
        {"a first midpoint at the root",
         reportOf(bisectionLines(std::sqrt(2.0) - 1.5e-10, std::sqrt(2.0) + 1.5e-10), atRoot(), atRoot()) +
             prompt,
         {"    0   1.414213562373095           < 5e-16      15   1.500e-10    7.500e-11       -\n",
          "\nbisection: 2 steps, rate unknown (theory: order 1, rate 0.5, guaranteed by the bracket)\n"}},
        {"a midpoint that overflows to -inf",
         reportFrom(-1.7e308, -1e308, 10, 10),
         {"\nbisection: 1 step, diverged: x became -inf at step 0 (the midpoint overflowed, and so would the "
          "next one: the bracket cannot shrink)\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = tablesOf(c.report);
        expectEachIn(out, c.lines);
        EXPECT_EQ(std::string::npos, out.find("-0.000"));
    }
}

// A run's f is said to keep one sign only where every printed residual
// shows the same side of 0: not where one is 0 (no side), not a number, or
// on the other side; nor for a method that keeps a bracket, whose ends hold
// a sign change that its iterates need not show (false position's stay on
// one side of the root).
TEST(WordsTest, FKeepsOneSignOnlyWhereEveryResidualShowsIt)
{
    struct Case {
        const char* what;
        std::vector<double> residuals;
        std::string words;
        Method method = Method::Newton;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"above 0",
         {2, 1.5, 3},
         "; f kept one sign at every x, and |f(x)| was never below 1.500e+00 (step 1): no sign change points "
         "to "
         "a root"},
        {"below 0, the first least",
         {-0.25, -3, -0.25},
         "; f kept one sign at every x, and |f(x)| was never below 2.500e-01 (step 0): no sign change points "
         "to "
         "a root"},
        {"a sign change", {2, -1, 3}, ""},
        {"a zero", {2, 0, 3}, ""},
        {"a printed -0", {-2, -0.0, -3}, ""},
        {"not a number", {2, nan}, ""},
        {"no lines", {}, ""},
        {"the secant's",
         {2, 1.5, 3},
         "; f kept one sign at every x, and |f(x)| was never below 1.500e+00 (step 1): no sign change points "
         "to "
         "a root",
         Method::Secant},
        {"false position's", {2, 1.5, 3}, "", Method::FalsePosition},
        {"bisection's", {2, 1.5, 3}, "", Method::Bisection},
        {"Brent's", {2, 1.5, 3}, "", Method::Brent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MethodRun run;
        run.method = c.method;
        for (size_t k = 0; k < c.residuals.size(); k++) {
            Iterate it;
            it.step = static_cast<int>(k);
            it.x = static_cast<double>(k);
            it.fx = c.residuals[k];
            run.iterates.push_back(it);
        }
        EXPECT_EQ(c.words, oneSignWords(run));
    }
}

}  // namespace
