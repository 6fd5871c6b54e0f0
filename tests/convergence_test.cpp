// The convergence tool: its figures on the real report and on reports made
// with other start values, strict and bounded reading of anything else, the
// command line, and the plot.
#include <gtest/gtest.h>

#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include "convergence.h"
#include "iteration_line.h"
#include "report_reader.h"
#include "solvers.h"
#include "support/capped_run.h"
#include "support/child_process.h"
#include "support/stdout_capture.h"

namespace {

std::string realReport()
{
    return readFile(ROOTS_EXPECTED_REPORT);
}

ReadResult read(const std::string& text)
{
    return readReport(text);
}

std::string tablesOf(const std::string& input)
{
    const ReadResult r = read(input);
    EXPECT_EQ("", r.error);
    return formatTables(r.methods);
}

std::string withCrLf(const std::string& text)
{
    std::string out;
    for (char c : text) {
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    return out;
}

const std::string head = "\n------------- BISECTION -----------------------------------------\n\n";
const std::string newtonBanner = "\n-------------- NEWTON -------------------------------------------\n";
const std::string secantBanner = "\n-------------- SECANT -------------------------------------------\n";
const std::string prompt = "Press any key to continue . . . \n";
const std::string line0 = "0\tx = 0.000000000000000\tf(x) = -2.000000000000000\n";
const std::string line1 = "1\tx = 2.500000000000000\tf(x) = 14.875000000000000\n";

// The solvers' lines for other starting data, captured at test time from the
// library that roots links, so that the cases read what roots prints now.
std::string bisectionLines(double x1, double x2)
{
    return stepLines(findBisection(x1, x2));
}

std::string newtonLines(double x)
{
    return stepLines(findNewton(x));
}

std::string secantLines(double x)
{
    return stepLines(findSecant(x));
}

std::string reportOf(const std::string& bisection, const std::string& newton, const std::string& secant)
{
    return head + bisection + newtonBanner + newton + secantBanner + secant;
}

// A report made with other start values, as a teacher might make one.
std::string reportFrom(double x1, double x2, double newtonStart, double secantStart)
{
    return reportOf(bisectionLines(x1, x2), newtonLines(newtonStart), secantLines(secantStart));
}

// Newton's single line from a start at the root -1: a section that is whole.
std::string atRoot()
{
    return newtonLines(-1);
}

// The shortest whole report: one midpoint, and one step at a root each.
std::string smallest()
{
    return reportOf(line0, atRoot(), atRoot());
}

// A figure as the summary prints it, to three decimals.
std::string fixed3(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

// The report as roots writes it on Linux, as saved from a Windows console
// in English and in German (UTF-8 and the console's code page 850, with and
// without the prompt's line end), and without the pause's prompt.
std::vector<std::string> realReportForms()
{
    return {realReport() + "Press any key to continue . . . \n",
            withCrLf(realReport()) + "Press any key to continue... ",
            withCrLf(realReport()) +
                "Dr\xc3\xbc"
                "cken Sie eine beliebige Taste . . . \r\n",
            withCrLf(realReport()) +
                "Dr\x81"
                "cken Sie eine beliebige Taste . . . ",
            realReport()};
}

// |f''(r) / (2 f'(r))| at r = sqrt(2), written out from f = x^3 + x^2 - 2x - 2:
// f'(r) = 3 * 2 + 2r - 2 = 4 + 2r and f''(r) = 6r + 2; 0.76777...
const double constantAtSqrt2 = (6 * std::sqrt(2.0) + 2) / (2 * (4 + 2 * std::sqrt(2.0)));

// Bisection's two rates from the printed iterates, worked out here in long
// double from their nearest doubles, apart from the tool's exact decimals:
// with e[k] = |x[k] - sqrt(2)|, the mean ratio (e[n-1]/e[0])^(1/(n-1)) and
// exp of the least-squares slope of ln e[k] against k. Every error of the
// report's bisection counts: each bracket holds sqrt(2), and the smallest
// error, 1.1e-11, is far above the printed digits' rounding. A double within
// 1.2e-16 of its printed x moves an error by at most 1.1e-5 of itself; the
// fit's weights |k - 18| / 4218 sum to 0.081, so neither rate moves by 1e-6.
std::pair<double, double> bisectionRates(const std::vector<Iterate>& iterates)
{
    std::vector<long double> lnE;
    lnE.reserve(iterates.size());
    for (const Iterate& it : iterates) {
        lnE.push_back(std::log(std::fabs(static_cast<long double>(it.x) - std::sqrt(2.0L))));
    }
    const auto n = static_cast<long double>(lnE.size());
    long double meanK = (n - 1) / 2;
    long double meanLn = 0;
    for (const long double e : lnE) {
        meanLn += e / n;
    }
    long double sxy = 0;
    long double sxx = 0;
    for (size_t k = 0; k < lnE.size(); k++) {
        sxy += (static_cast<long double>(k) - meanK) * (lnE[k] - meanLn);
        sxx += (static_cast<long double>(k) - meanK) * (static_cast<long double>(k) - meanK);
    }
    return {static_cast<double>(std::exp((lnE.back() - lnE.front()) / (n - 1))),
            static_cast<double>(std::exp(sxy / sxx))};
}

TEST(ConvergenceTest, RealReportFiguresAgreeWithTheory)
{
    struct Expected {
        const char* name;
        size_t steps;
        double order;
        double factor;
    };
    const Expected expected[] = {{"newton", 10, 2, constantAtSqrt2},
                                 {"secant", 14, (1 + std::sqrt(5.0)) / 2, constantAtSqrt2}};
    for (const std::string& input : realReportForms()) {
        const ReadResult r = read(input);
        ASSERT_EQ("", r.error);
        ASSERT_EQ(3U, r.methods.size());
        // Bisection's rate, from its errors, over the report: 0.515 and 0.506
        // as the summary prints them.
        const Analysis b = analyse(r.methods[0]);
        EXPECT_EQ(37U, b.rows.size());
        EXPECT_FALSE(b.order.has_value());
        ASSERT_TRUE(b.factor.has_value());
        ASSERT_TRUE(b.fittedRate.has_value());
        const auto [meanRatio, fitted] = bisectionRates(r.methods[0].iterates);
        EXPECT_NEAR(meanRatio, *b.factor, 1e-6);
        EXPECT_NEAR(fitted, *b.fittedRate, 1e-6);
        EXPECT_EQ("0.515", fixed3(meanRatio));
        EXPECT_EQ("0.506", fixed3(fitted));
        EXPECT_EQ(0.5, b.theoryFactor);
        for (size_t i = 0; i < 2; i++) {
            const Expected& e = expected[i];
            SCOPED_TRACE(e.name);
            EXPECT_EQ(e.name, r.methods[i + 1].name);
            const Analysis a = analyse(r.methods[i + 1]);
            ASSERT_EQ(e.steps, a.rows.size());
            EXPECT_NEAR(e.order, a.theoryOrder, 1e-12);
            EXPECT_NEAR(e.factor, a.theoryFactor, 1e-12);
            ASSERT_TRUE(a.order.has_value());
            EXPECT_NEAR(e.order, *a.order, 0.05);
            ASSERT_TRUE(a.factor.has_value());
            EXPECT_NEAR(e.factor, *a.factor, 0.02);
        }
    }
}

Decimal exact(const std::string& text)
{
    Decimal d;
    EXPECT_TRUE(Decimal::parse(text, d)) << text;
    return d;
}

TEST(ConvergenceTest, BisectionIsMeasuredByItsBracket)
{
    const Analysis a = analyse(read(realReport()).methods[0]);
    ASSERT_EQ(37U, a.rows.size());
    // The bracket starts as [-5, 5]: half-width 5, and 2.5 to the next midpoint.
    ASSERT_TRUE(a.rows[0].bound.has_value());
    EXPECT_EQ(exact("5"), *a.rows[0].bound);
    ASSERT_TRUE(a.endsKnown);
    EXPECT_EQ(exact("-5"), a.from);
    EXPECT_EQ(exact("5"), a.to);
    EXPECT_EQ(0U, a.bracketFrom.value_or(99));
    for (size_t k = 0; k < a.rows.size(); k++) {
        SCOPED_TRACE("step " + std::to_string(k));
        const Row& row = a.rows[k];
        EXPECT_FALSE(row.order.has_value());
        EXPECT_FALSE(row.constant.has_value());
        ASSERT_TRUE(row.bound.has_value());
        // The midpoints zigzag, but never leave the bracket.
        EXPECT_LE(row.error, *row.bound + exact("0.0000000000000005"));
        if (k + 1 < a.rows.size()) {
            ASSERT_TRUE(row.stepLength.has_value());
            // Each printed x is within the resolution of its iterate, and
            // both figures are differences of two of them.
            EXPECT_LE((row.bound->half() - *row.stepLength).abs(), exact("0.0000000000000015"));
        } else {
            EXPECT_FALSE(row.stepLength.has_value());
        }
        if (k >= 1 && k + 1 < a.rows.size()) {
            ASSERT_TRUE(row.ratio.has_value());
            EXPECT_NEAR(0.5, *row.ratio, 1e-4);
        }
    }
}

// The lines of text between the heading that starts with title and the next
// empty line.
std::vector<std::string> tableOf(const std::string& text, const std::string& title)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!inside) {
            inside = line.rfind(title, 0) == 0;
        } else if (line.empty()) {
            break;
        } else {
            lines.push_back(line);
        }
    }
    return lines;
}

TEST(ConvergenceTest, TablesAndSummary)
{
    const std::string text = formatTables(read(realReport()).methods);

    const std::vector<std::string> bisection = tableOf(text, "bisection, against the root sqrt(2)");
    ASSERT_EQ(38U, bisection.size());
    EXPECT_EQ(" step                   x           |x - r|  digits       bound  step length   ratio",
              bisection[0]);
    EXPECT_EQ(std::string::npos, bisection[0].find("order"));
    // Step 1 of bisection is 2.5: error 2.5 - sqrt(2) = 1.0858, no correct
    // decimal, in the bracket [0, 5], and 1.25 to the next midpoint.
    EXPECT_EQ("    1   2.500000000000000         1.086e+00       0   2.500e+00    1.250e+00   0.500",
              bisection[2]);
    // 0.078125 to the next midpoint, exactly: a tie, to the even 7.812.
    EXPECT_EQ("    5   1.406250000000000         7.964e-03       1   1.562e-01    7.812e-02   0.500",
              bisection[6]);

    const std::vector<std::string> newton = tableOf(text, "newton, against the root sqrt(2)");
    ASSERT_EQ(11U, newton.size());
    EXPECT_EQ(" step                   x           |x - r|  digits   order  constant", newton[0]);
    // Errors of 1.5 and more are farther from sqrt(2) than halfway to -1:
    // no order or constant from them.
    EXPECT_EQ("    3   2.063493826101102         6.493e-01       0       -         -", newton[4]);
    // The constant e[k]/e[k-1]^2 and the order ln(e[k]/e[k-1]) /
    // ln(e[k-1]/e[k-2]) from the errors |x - sqrt(2)| of the printed x, here
    // e[3..7] = 6.4928e-01, 1.8506e-01, 2.1667e-02, 3.5163e-04, 9.4890e-08:
    // 0.18506 / 0.64928^2 = 0.439; 9.4890e-08 / (3.5163e-04)^2 = 0.767, and
    // ln(9.4890e-08 / 3.5163e-04) / ln(3.5163e-04 / 2.1667e-02) = 1.994.
    EXPECT_EQ("    4   1.599270881094080         1.851e-01       0       -     0.439", newton[5]);
    EXPECT_EQ("    7   1.414213657262753         9.489e-08       6   1.994     0.767", newton[8]);
    // x86-64's 80-bit long double printed this, armhf's double 6.883e-15;
    // exactly it is 1.414213562373102 - sqrt(2) = 6.95119...e-15.
    EXPECT_EQ("    8   1.414213562373102         6.951e-15      13       -         -", newton[9]);
    // Newton's last x equals sqrt(2) to the 15 printed decimals: its error
    // is only known to be below their resolution.
    EXPECT_EQ("    9   1.414213562373095           < 5e-16      15       -         -", newton[10]);

    const std::vector<std::string> secant = tableOf(text, "secant, against the root sqrt(2)");
    ASSERT_EQ(15U, secant.size());
    // The first order from errors near the root has no earlier one to agree
    // with; the next agrees within 20%. With e[4..7] = 9.3390e-01,
    // 4.6865e-01, 1.8512e-01, 4.8275e-02, the constant e[k]/(e[k-1] e[k-2])
    // is 0.18512 / (0.46865 * 0.93390) = 0.423 at step 6 and 0.556 at 7, and
    // ln(0.048275 / 0.18512) / ln(0.18512 / 0.46865) = 1.447.
    EXPECT_EQ("    6   1.599331922623893         1.851e-01       0       -     0.423", secant[7]);
    EXPECT_EQ("    7   1.462488120290268         4.827e-02       1   1.447     0.556", secant[8]);

    // The bisection rates are those that RealReportFiguresAgreeWithTheory
    // works out from the iterates; Newton's and the secant's measured order
    // and constant are their tables' last ones; the theory's constant is
    // constantAtSqrt2, 0.76777..., for both.
    ASSERT_EQ("0.768", fixed3(constantAtSqrt2));
    EXPECT_NE(
        std::string::npos,
        text.find(
            "\nbisection: 37 steps, rate 0.515 by the mean ratio of errors, 0.506 by a least-squares fit "
            "(theory: order 1, rate 0.5, guaranteed by the bracket)\n"
            "newton: 10 steps, order 1.99, constant 0.767 (theory: order 2, constant 0.768; "
            "constant = e[k+1]/e[k]^2)\n"
            "secant: 14 steps, order 1.62, constant 0.768 (theory: order 1.618, constant 0.768; "
            "constant = e[k+1]/(e[k]*e[k-1]))\n"));
}

TEST(ConvergenceTest, EachSectionIsMeasuredAgainstTheRootItReaches)
{
    // |f''(r) / (2 f'(r))| at the three roots, written out from
    // f' = 3x^2 + 2x - 2 and f'' = 6x + 2.
    const double s2 = std::sqrt(2.0);
    const double atMinusSqrt2 = (6 * s2 - 2) / (2 * (4 - 2 * s2));
    struct Case {
        const char* name;
        double x1, x2, newtonStart, secantStart;
        const char* root;
        double constant;
    };
    const Case cases[] = {
        {"the report's start values", -5, 5, 10, 10, "sqrt(2)", constantAtSqrt2},
        {"to the left", -5, 0, -10, -10, "-sqrt(2)", atMinusSqrt2},
        {"near -1", -1.2, -0.5, -0.6, -1.2, "-1", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadResult r = read(reportFrom(c.x1, c.x2, c.newtonStart, c.secantStart));
        ASSERT_EQ("", r.error);
        const std::string out = formatTables(r.methods);
        for (const MethodRun& run : r.methods) {
            SCOPED_TRACE(run.name);
            const Analysis a = analyse(run);
            EXPECT_EQ(Outcome::Converged, a.outcome);
            EXPECT_EQ(std::string(c.root), a.root.name);
            EXPECT_FALSE(tableOf(out, run.name + ", against the root " + c.root + " = ").empty());
            ASSERT_TRUE(a.factor.has_value());
            if (run.method == Method::Bisection) {
                // Measured from the errors, near but not at the bracket's 0.5.
                ASSERT_TRUE(a.fittedRate.has_value());
                EXPECT_NEAR(0.5, *a.factor, 0.02);
                EXPECT_NEAR(0.5, *a.fittedRate, 0.02);
            } else {
                ASSERT_TRUE(a.order.has_value());
                EXPECT_NEAR(c.constant, a.theoryFactor, 1e-12);
                EXPECT_NEAR(c.constant, *a.factor, 0.02 * c.constant);
            }
        }
    }
}

TEST(ConvergenceTest, SummaryInWordsWhereFiguresWouldMislead)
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
        const ReadResult r = read(c.report);
        ASSERT_EQ("", r.error);
        const std::string out = formatTables(r.methods);
        for (const std::string& line : c.lines) {
            EXPECT_NE(std::string::npos, out.find(line)) << line << "\nin\n" << out;
        }
        EXPECT_EQ(std::string::npos, out.find("-0.000"));
    }
}

// sqrt(2), as the analysis takes it, to 100 decimals: r^2 < 2 < (r + 1e-100)^2.
TEST(ConvergenceTest, TheRootsAreRightToAHundredDecimals)
{
    const Analysis a = analyse(read(realReport()).methods[1]);
    ASSERT_EQ("sqrt(2)", a.root.name);
    const Decimal r = a.root.value;
    const Decimal unit = exact("0." + std::string(99, '0') + "1");
    EXPECT_LT(r * r, exact("2"));
    EXPECT_GT((r + unit) * (r + unit), exact("2"));
    // Half the way to -1.
    EXPECT_EQ((r + exact("1")).half(), a.root.near);
    const Analysis left = analyse(read(reportFrom(-5, 0, -10, -10)).methods[1]);
    ASSERT_EQ("-sqrt(2)", left.root.name);
    EXPECT_EQ(-r, left.root.value);
    EXPECT_EQ((r - exact("1")).half(), left.root.near);
}

// Every error is the exact difference of the printed x and the root,
// rounded to four digits, an exact tie to even, and x has d correct
// decimals where that error is below half a unit of the d-th.
TEST(ConvergenceTest, ErrorsAndDigitsAreExact)
{
    const std::string newton =
        "0\tx = -1.050000000000000\tf(x) = -0.107625000000000\n"
        "1\tx = -1.004687500000000\tf(x) = -0.009431488037109\n"
        "2\tx = -1.000000000010000\tf(x) = -0.000000000010000\n"
        "3\tx = -1.000000000000000\tf(x) = 0.000000000000000\n";
    const std::string secant =
        "0\tx = -1.049999999999999\tf(x) = -0.107624999999998\n"
        "1\tx = -1.000000000000000\tf(x) = 0.000000000000000\n"
        "2\tx = -1.000000000000000\tf(x) = 0.000000000000000\n";
    const std::string text = tablesOf(reportOf(line0, newton, secant));
    for (const char* row : {
             // |-1.05 + 1| = 0.05 exactly: not below half a unit of the first
             // decimal, so no correct decimal; a unit of the 15th less is.
             "    0  -1.050000000000000         5.000e-02       0",
             "    0  -1.049999999999999         5.000e-02       1",
             // 0.0046875, a tie, to the even 4.688 (the page printed 4.687).
             "    1  -1.004687500000000         4.688e-03       2",
             "    2  -1.000000000010000         1.000e-11      10",
         }) {
        EXPECT_NE(std::string::npos, text.find(row)) << row << "\nin\n" << text;
    }
    // Bisection on [-1.2, 0.5]: step 6 is -1.00078125, an error of
    // 7.8125e-04 exactly, to the even 7.812 (x86-64 printed 7.813).
    EXPECT_NE(
        std::string::npos,
        tablesOf(reportFrom(-1.2, 0.5, 10, 10))
            .find("    6  -1.000781250000000         7.812e-04       2   1.328e-02    6.641e-03   0.500\n"));
}

TEST(ConvergenceTest, OrdersOnlyWhereTheyMeanOne)
{
    struct Case {
        const char* name;
        std::string report;
        size_t method;
        Unmeasured why;                  // the reason the summary gives
        std::vector<std::string> lines;  // expected in the output
    };
    const std::string secantTheoryAtMinusOne =
        " (theory: order 1.618, constant 2; constant = e[k+1]/(e[k]*e[k-1])): ";
    const Case cases[] = {
        // From -0.00003 the secant method reaches -1 by a jump; its step
        // "orders" were 0.000, -925680947 and 0.067, and 14.02 for the run.
        {"a secant run that jumps to the root",
         reportFrom(-5, 5, 10, -0.00003),
         2,
         Unmeasured::OutsideBand,
         {"    3  -0.999970019762969         2.998e-05       4       -         -\n",
          "    5  -0.999999999101327         8.987e-10       8       -     2.000\n",
          "\nsecant: 8 steps, order not measurable, constant 2.000" + secantTheoryAtMinusOne +
              "the orders from its small, shrinking errors lie outside 1 to 3 (the last 14.02): the errors "
              "do "
              "not yet follow e[k+1] ~ C*e[k]^q\n"}},
        // After a step that only halves the error, the secant method's
        // orders swing, 11.9 then 1.08, before they settle.
        {"a secant run whose orders have not settled",
         reportFrom(-5, 5, 10, 0.00013555624563541172),
         2,
         Unmeasured::Unsettled,
         {"    6  -1.000000000002516         2.516e-12      11       -     2.001\n",
          "\nsecant: 8 steps, order not measurable, constant 2.001" + secantTheoryAtMinusOne +
              "no two successive orders from its small, shrinking errors agree within 20% (the last 1.08): "
              "the "
              "errors have not settled into e[k+1] ~ C*e[k]^q\n"}},
        // Newton and the secant method started at a root stay there.
        {"a start at a root",
         reportFrom(-1.2, -0.5, -1, -1),
         1,
         Unmeasured::TooFewClear,
         {"\nnewton: 1 step, order and constant not measurable (theory: order 2, constant 2; constant = "
          "e[k+1]/e[k]^2): too few successive errors above 5e-14, clear of the printed digits' rounding\n",
          "\nsecant: 1 step, order and constant not measurable" + secantTheoryAtMinusOne +
              "too few successive errors above 5e-14, clear of the printed digits' rounding\n",
          "    0  -1.000000000000000           < 5e-16      15       -         -\n"}},
        // Errors 2 and 1.5, farther than halfway to -1, then a landing on
        // the root: nothing in between to measure.
        {"errors far from the root, then none",
         head + line0 + newtonBanner + "0\tx = 3.414213562373095\tf(x) = 0.000000000000000\n" +
             "1\tx = 2.914213562373095\tf(x) = 0.000000000000000\n" +
             "2\tx = 1.414213562373096\tf(x) = 0.000000000000000\n" +
             "3\tx = 1.414213562373096\tf(x) = 0.000000000000000\n" + secantBanner + atRoot(),
         1,
         Unmeasured::NeverNear,
         {"    1   2.914213562373095         1.500e+00       0       -         -\n",
          ": its errors above 5e-14 are never within 1.207 of sqrt(2), half the way to the nearest other "
          "root, "
          "at successive steps\n"}},
        // Errors 1, 2, 1.9998, 1e-10, 1e-10: the order of the first three was
        // -0.00014, and the last two do not shrink.
        {"errors that do not shrink",
         head + line0 + newtonBanner + "0\tx = 2.414213562373095\tf(x) = 0.000000000000000\n" +
             "1\tx = 3.414213562373095\tf(x) = 0.000000000000000\n" +
             "2\tx = 3.414013562373095\tf(x) = 0.000000000000000\n" +
             "3\tx = 1.414213562473095\tf(x) = 0.000000000000000\n" +
             "4\tx = 1.414213562473095\tf(x) = 0.000000000000000\n" + secantBanner + atRoot(),
         1,
         Unmeasured::NotShrinking,
         {"    2   3.414013562373095         2.000e+00       0       -         -\n",
          ": its errors within 1.207 of sqrt(2) do not shrink at successive steps\n"}},
        // A jump from an error of 1e-10 to one of 1e300 gave a "constant" of
        // 1e320, shown as inf.
        {"a jump away from the root",
         head + line0 + newtonBanner + "0\tx = 1.414213562473095\tf(x) = 0.000000000683096\n" + "1\tx = 1" +
             std::string(300, '0') + ".000000000000000\tf(x) = inf\n" +
             "2\tx = 1.414213562373095\tf(x) = 0.000000000000000\n" +
             "3\tx = 1.414213562373095\tf(x) = 0.000000000000000\n" + secantBanner + atRoot(),
         1,
         Unmeasured::NeverNear,
         {"  1.000e+300       0       -         -\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadResult r = read(c.report);
        ASSERT_EQ("", r.error);
        const Analysis a = analyse(r.methods[c.method]);
        EXPECT_EQ(Outcome::Converged, a.outcome);
        EXPECT_FALSE(a.order.has_value());
        EXPECT_EQ(c.why, a.factor ? a.orderMissing : a.factorMissing);
        for (const Row& row : a.rows) {
            EXPECT_FALSE(row.order.has_value()) << row.step;
        }
        const std::string out = formatTables(r.methods);
        for (const std::string& line : c.lines) {
            EXPECT_NE(std::string::npos, out.find(line)) << line << "\nin\n" << out;
        }
        EXPECT_EQ(std::string::npos, out.find("inf\n"));
    }
    // Where an order is shown it lies in the band, and a secant's agrees
    // with the one before it.
    for (const double start : {10.0, -10.0, 1.5, -0.6, -1.4}) {
        SCOPED_TRACE(start);
        const ReadResult r = read(reportFrom(-5, 5, start, start));
        for (size_t m = 1; m < 3; m++) {
            const Analysis a = analyse(r.methods[m]);
            for (size_t k = 0; k < a.rows.size(); k++) {
                if (a.rows[k].order) {
                    EXPECT_GE(*a.rows[k].order, lowestOrder);
                    EXPECT_LE(*a.rows[k].order, highestOrder);
                }
            }
        }
    }
}

TEST(ConvergenceTest, BisectionWithoutABracketIsNotMeasured)
{
    struct Case {
        const char* name;
        double from, to;
        Outcome outcome;
        size_t bracketFrom;
        std::vector<std::string> lines;  // expected in the output
    };
    const Case cases[] = {
        // No sign change in [2, 5]: every step moves the left end, which
        // creeps toward 5. Its errors shrink by no bracket.
        {"one sign at both ends",
         2,
         5,
         Outcome::NoBracket,
         0,
         {"bisection, no bracket; errors against the root nearest to its last x, sqrt(2)\n",
          "\nbisection: 35 steps, no bracket: f has one sign at the interval's ends, about 2 and 5 (f = "
          "6.000e+00 and 1.380e+02), and at no later bracket's ends do the printed residuals change sign, so "
          "nothing is measured against a bracket's theory\n"}},
        // f(-1) is 0, and f(x) * f(-1) is never negative.
        {"a root at an end",
         -1,
         5,
         Outcome::NoBracket,
         0,
         {"\nbisection: 36 steps, no bracket: f is 0 at one of the interval's ends, about -1 and 5 (f = "
          "0.000e+00 "
          "and 1.380e+02), which roots' test f(x)*f(x1) < 0 takes for no sign change, and at no later "}},
        // One sign at both ends, and two roots inside: the first bracket
        // with a sign change is that of step 3, [-2.4, -1.2].
        {"a sign change found on the way",
         -9.602071113884985,
         -8.954071566790701e-06,
         Outcome::Converged,
         3,
         {"    2  -1.200266724048244         2.139e-01       0           -    6.001e-01   0.500\n",
          "    3  -1.800395609036583         3.862e-01       0   6.001e-01    3.001e-01   0.500\n",
          "\nbisection: 37 steps, rate 0.475 by the mean ratio of errors, 0.499 by a least-squares fit, from "
          "step "
          "3, the first bracket known to hold a sign change (theory: order 1, rate 0.5, guaranteed by the "
          "bracket)\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadResult r = read(reportFrom(c.from, c.to, 10, 10));
        ASSERT_EQ("", r.error);
        const Analysis a = analyse(r.methods[0]);
        EXPECT_EQ(c.outcome, a.outcome);
        EXPECT_TRUE(a.endsKnown);
        EXPECT_EQ(c.from, a.from.toDouble());
        EXPECT_NEAR(c.to, a.to.toDouble(), 1e-15);
        if (c.outcome == Outcome::NoBracket) {
            EXPECT_FALSE(a.bracketFrom.has_value());
            EXPECT_FALSE(a.factor.has_value());
        } else {
            EXPECT_EQ(c.bracketFrom, a.bracketFrom.value_or(0));
        }
        for (size_t k = 0; k < a.rows.size(); k++) {
            EXPECT_EQ(c.outcome == Outcome::Converged && k >= c.bracketFrom, a.rows[k].bound.has_value())
                << k;
        }
        const std::string out = formatTables(r.methods);
        for (const std::string& line : c.lines) {
            EXPECT_NE(std::string::npos, out.find(line)) << line << "\nin\n" << out;
        }
    }
}

TEST(ConvergenceTest, TheLongestNumbersAreRead)
{
    char x[400];
    std::snprintf(x, sizeof x, "%.15f", -DBL_MAX);
    const std::string line = "0\tx = " + std::string(x) + "\tf(x) = " + x + "\n";
    ASSERT_EQ(1 + 309 + 1 + 15U, std::string(x).size());
    const ReadResult r = read(reportOf(line, atRoot(), atRoot()));
    ASSERT_EQ("", r.error);
    EXPECT_EQ(-DBL_MAX, static_cast<double>(r.methods[0].iterates[0].x));
    EXPECT_EQ(-DBL_MAX, static_cast<double>(r.methods[0].iterates[0].fx));
    // One digit more is no number that "%.15f" writes for a double.
    const std::string longer = "0\tx = -1" + std::string(x + 1) + "\tf(x) = 0.000000000000000\n";
    EXPECT_EQ(
        0U, read(reportOf(longer, atRoot(), atRoot())).error.rfind("line 4: expected an iteration line", 0));
    // Nor are 309 digits beyond the largest double.
    const std::string beyond = "0\tx = " + std::string(309, '9') + ".000000000000000\tf(x) = inf\n";
    EXPECT_EQ(
        0U, read(reportOf(beyond, atRoot(), atRoot())).error.rfind("line 4: expected an iteration line", 0));
}

TEST(ConvergenceTest, MalformedInputIsRefusedWithItsLineAndWhatWasExpected)
{
    struct Case {
        const char* name;
        std::string input;
        std::string message;  // the start of the error
    };
    const std::string whole = smallest();
    const std::string newton = newtonLines(10);
    const Case cases[] = {
        {"empty input", "", "line 1: expected the bisection banner"},
        {"unknown banner", "\n------------- REGULA FALSI -------------\n",
         "line 2: expected the bisection banner \"------------- BISECTION ---"},
        {"another method's banner", head + line0 + "\n------------- REGULA -------------\n",
         "line 6: expected the newton banner \"-------------- NEWTON ---------------------------------"
         "----------\", found the unknown banner \"------------- REGULA -------------\""},
        {"a banner with a name not in capitals", head + line0 + "\n------------- Newton -------------\n",
         "line 6: expected an iteration line"},
        {"sections out of order", newtonBanner + line0, "line 2: expected the bisection banner"},
        {"line before any banner", line0, "line 1: expected the bisection banner"},
        {"malformed line", head + "0\tx = 0.0\tf(x) = -2.0\n",
         "line 4: expected an iteration line \"<step>\\tx = <number>\\tf(x) = <number>\" with step 0"},
        {"spaces for tabs", head + "0 x = 0.000000000000000 f(x) = -2.000000000000000\n",
         "line 4: expected an iteration line"},
        {"a nan as roots never prints it", head + "0\tx = NaN\tf(x) = NaN\n",
         "line 4: expected an iteration line"},
        {"a step beyond roots' int", head + "2147483648\tx = 0.000000000000000\tf(x) = 0.000000000000000\n",
         "line 4: expected an iteration line"},
        {"step skipped", head + line0 + "2\tx = 2.500000000000000\tf(x) = 14.875000000000000\n",
         "line 5: expected step 1, found step 2"},
        {"not starting at 0", head + line1, "line 4: expected step 0, found step 1"},
        {"prompt too early", head + line0 + prompt, "line 5: expected the newton banner"},
        {"text after the prompt", whole + prompt + "more\n",
         "line 12: expected nothing after the pause's prompt"},
        {"an empty line after the prompt", whole + prompt + "\n",
         "line 12: expected nothing after the pause's prompt, found an empty line"},
        {"a foreign prompt with more after it", whole + "Appuyez sur une touche...\nmore\n",
         "line 11: expected an iteration line \"<step>\\tx = <number>\\tf(x) = <number>\" with step 1, "
         "found \"Appuyez sur une touche...\""},
        {"a foreign prompt before the secant section", head + line0 + "Appuyez sur une touche...\n",
         "line 5: expected an iteration line"},
        {"a foreign prompt where roots goes on", reportOf(line0, atRoot(), line0) + "Appuyez...\n",
         "line 11: expected an iteration line \"<step>\\tx = <number>\\tf(x) = <number>\" with step 1"},
        {"lines after a gap", whole + "\n1\tx = 2.500000000000000\tf(x) = 14.875000000000000\n",
         "line 12: expected step 1 or a banner after the empty line"},
        {"a huge line", head + std::string(100000, '7') + "\n",
         "line 4: expected a line of a report, found a line longer than 675 characters"},
        {"a line longer than it looks", whole + std::string(675, 'a') + "\rb",
         "line 11: expected a line of a report, found a line longer than 675 characters"},
        // Sections that end where roots would not stop.
        {"a bracket still wide at the next banner", reportOf(line0 + line1, atRoot(), atRoot()),
         "line 6: the bisection section ends early, after step 1: the bracket is 2.500e+00 wide, more than "
         "the "
         "tolerance 1e-10, so roots would print another line"},
        {"an infinite Newton iterate as the last", reportOf(line0, "0\tx = -inf\tf(x) = -nan\n", atRoot()),
         "line 8: the newton section ends early, after step 0: x is -inf, from which roots takes one more "
         "step"},
        // -inf becomes the left end, and the next midpoint is -inf again.
        {"a line after a bisection midpoint of -inf",
         reportOf("0\tx = -inf\tf(x) = -nan\n1\tx = -inf\tf(x) = -nan\n", atRoot(), atRoot()),
         "line 5: expected the end of the bisection section, found step 1: roots stops after step 0, where "
         "its midpoint is -inf, and the next one, -inf again, is an end"},
        {"a first Newton step that cannot be the last", reportOf(line0, line0, atRoot()),
         "line 8: the newton section ends early, after step 0: its residual, -2.000e+00, shows a first step "
         "longer than the tolerance 1e-10"},
        {"a section that goes on after roots stops",
         reportOf(line0, newton + "10\tx = 1.414213562373095\tf(x) = 0.000000000000001\n", atRoot()),
         "line 17: expected the end of the newton section, found step 10: roots stops after step 9, where "
         "its "
         "last step, |x[k] - x[k-1]|, is 7.000e-15, within the tolerance 1e-10"},
        {"a step after a nan", reportOf(line0, "0\tx = nan\tf(x) = nan\n1\tx = nan\tf(x) = nan\n", atRoot()),
         "line 8: expected the end of the newton section, found step 1: roots stops after step 0, where x is "
         "nan"},
        // Two reports in one input.
        {"the bisection section twice", head + line0 + head + line0,
         "line 6: a second report begins at line 5; convergence reads one report at a time"},
        {"a report given twice", realReport() + realReport(), "line 70: a second report begins at line 69"},
        {"a report given twice with its prompts", whole + prompt + whole + prompt,
         "line 13: a second report begins at line 12"},
        {"a report given twice with foreign prompts", whole + "Appuyez...\r\n" + withCrLf(whole),
         "line 13: a second report begins at line 12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadResult r = read(c.input);
        EXPECT_EQ(0U, r.error.rfind(c.message, 0)) << r.error;
        EXPECT_TRUE(r.methods.empty());
    }
    EXPECT_EQ("", read(whole).error) << "the table's base input must itself be valid";
}

// Where a report is cut: after the line that holds the given text, or in
// the middle of it. Each cut is refused as one that ends early.
TEST(ConvergenceTest, ACutReportIsRefusedAsEndingEarlyWhereItEnds)
{
    struct Case {
        const char* name;
        std::string input;
        std::string message;
    };
    const std::string report = realReport();
    const auto upTo = [&](const std::string& text) {
        return report.substr(0, report.find(text) + text.size());
    };
    const Case cases[] = {
        {"after the first line", "\n", "line 2: the report ends early, before the bisection banner"},
        {"after the bisection banner", head, "line 4: the report ends early, after the bisection banner"},
        {"in the middle of a banner", upTo("\n-------------- NEWT"),
         "line 42: the report ends early, in the middle of the newton banner"},
        {"in the newton section, as head -n 45 cuts it",
         upTo("\n2\tx = 2.942692106437179\tf(x) = 26.256109035920346\n"),
         "line 46: the report ends early, in the newton section after step 2: its last step, |x[k] - "
         "x[k-1]|, "
         "is 1.438e+00, more than the tolerance 1e-10, so roots would print another line"},
        {"in the secant section, as head -n 60 cuts it",
         upTo("\n5\tx = 1.882860002057037\tf(x) = 4.454485113447397\n"),
         "line 61: the report ends early, in the secant section after step 5: its last step, |x[k] - "
         "x[k-1]|, "
         "is 4.652e-01, more than the tolerance 1e-10, so roots would print another line"},
        {"after the secant's first line", upTo("\n0\tx = 6.920000000000000\tf(x) = 363.420288000000028\n"),
         "line 56: the report ends early, in the secant section after step 0: its residual, 3.634e+02, shows "
         "a "
         "first step longer than the tolerance 1e-10"},
        {"after the secant's last line but one",
         upTo("\n12\tx = 1.414213562373095\tf(x) = 0.000000000000001\n"),
         "line 68: the report ends early, in the secant section after step 12: its last step, |x[k] - "
         "x[k-1]|, "
         "is 1.674e-10, more than the tolerance 1e-10, so roots would print another line"},
        {"in the middle of a number", upTo("\n13\tx = 1.4142"),
         "line 68: the report ends early, in the middle of the line of step 13 of the secant section"},
        {"before the last line end", report.substr(0, report.size() - 1),
         "line 68: the report ends early, in the middle of the line of step 13 of the secant section"},
        {"an empty secant section without the prompt after it",
         reportOf(bisectionLines(-5, 5), newtonLines(10), secantLines(9007199254740992.0)),
         "line 55: the report ends early, after the secant banner: roots follows a secant section without "
         "steps "
         "with the pause's prompt, and there is none"},
        {"after an infinite secant iterate", reportOf(line0, atRoot(), "0\tx = -inf\tf(x) = -nan\n"),
         "line 11: the report ends early, in the secant section after step 0: x is -inf, from which roots "
         "takes "
         "one more step"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadResult r = read(c.input);
        EXPECT_EQ(0U, r.error.rfind(c.message, 0)) << r.error;
        EXPECT_TRUE(r.methods.empty());
    }
}

// The reader's two stop tests on printed values, each with a case just
// inside and just beyond its bound, so that loosening or tightening either
// bound turns a case around.
TEST(ConvergenceTest, TheStopTestsHoldAtTheirBounds)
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

// The line number that a refusal names.
int refusedAt(const std::string& error)
{
    return error.rfind("line ", 0) == 0 ? std::atoi(error.c_str() + 5) : -1;
}

// Reports as roots prints them, to be cut: the real one, saved on Windows
// with a German prompt, from other starts, with sections without steps, and
// started near the root, where the first Newton and secant lines leave
// residuals of 1.7e-4 and 2.8e-4, small, yet far more than a first step
// within the tolerance could leave.
std::vector<std::string> reportsToCut()
{
    return {
        realReport() + prompt,
        withCrLf(realReport()) +
            "Dr\xc3\xbc"
            "cken Sie eine beliebige Taste . . . \r\n",
        reportOf(bisectionLines(-5, 5), newtonLines(-1.2152504370215302), secantLines(0)) + prompt,
        reportOf(bisectionLines(5, -5), newtonLines(9007199254740992.0), secantLines(9007199254740992.0)) +
            prompt,
        reportFrom(-5, 0, -10, -10) + prompt,
        reportFrom(1.414213562, 1.414213563, 1.42, 1.4143) + prompt,
    };
}

// Every report that roots prints, cut after any of its lines, is refused as
// ending early, at or before the line after the cut. Only the whole report
// is read.
TEST(ConvergenceTest, EveryLineCutOfAReportIsRefused)
{
    for (const std::string& report : reportsToCut()) {
        SCOPED_TRACE(report.substr(0, 400));
        ASSERT_EQ("", read(report).error);
        int line = 0;
        // Cut at each line end before the line before the prompt, so that at
        // least one banner or iteration line is lost.
        const size_t promptAt = report.rfind('\n', report.size() - 2) + 1;
        const size_t lastLineAt = report.rfind('\n', promptAt - 2) + 1;
        for (size_t end = report.find('\n'); end + 1 < lastLineAt; end = report.find('\n', end + 1)) {
            line++;
            SCOPED_TRACE("cut after line " + std::to_string(line));
            const ReadResult r = read(report.substr(0, end + 1));
            EXPECT_NE(std::string::npos, r.error.find(": the report ends early, ")) << r.error;
            EXPECT_GE(line + 1, refusedAt(r.error)) << r.error;
            EXPECT_LE(1, refusedAt(r.error)) << r.error;
        }
        EXPECT_GT(line, 3);
    }
}

// Each section of those reports cut short, with what followed it spliced
// on (the later sections and the prompt), has lost lines that roots printed
// as well: it is refused at the line after the cut, where the section gives
// way. But a bisection section of one line may be whole (the first
// bracket's width is not printed), and so may a section without lines
// (roots prints one where it refuses its start): those read as they are.
TEST(ConvergenceTest, EverySectionCutShortBeforeTheNextIsRefused)
{
    size_t splices = 0;
    for (const std::string& report : reportsToCut()) {
        SCOPED_TRACE(report.substr(0, 400));
        const ReadResult whole = read(report);
        ASSERT_EQ("", whole.error);
        std::vector<std::string> lines;
        for (size_t at = 0; at < report.size();) {
            const size_t end = report.find('\n', at) + 1;
            lines.push_back(report.substr(at, end - at));
            at = end;
        }
        const auto numbered = [&](size_t i) { return lines[i][0] >= '0' && lines[i][0] <= '9'; };
        size_t section = 0;
        for (size_t banner = 0; banner < lines.size(); banner++) {
            if (lines[banner].rfind("--", 0) != 0) {
                continue;
            }
            const MethodRun& run = whole.methods.at(section++);
            // One past the section's last line: the prompt follows the last.
            size_t end = banner + 1;
            for (size_t i = end; i < lines.size() && lines[i].rfind("--", 0) != 0; i++) {
                end = numbered(i) ? i + 1 : end;
            }
            std::string rest;
            for (size_t i = end; i < lines.size(); i++) {
                rest += lines[i];
            }
            std::string kept;
            for (size_t i = 0; i < banner; i++) {
                kept += lines[i];
            }
            size_t steps = 0;
            for (size_t cut = banner; cut + 1 < end; cut++) {
                kept += lines[cut];
                if (cut > banner && !numbered(cut)) {
                    continue;
                }
                steps += cut > banner ? 1 : 0;
                splices++;
                SCOPED_TRACE(run.name + " cut after " + std::to_string(steps) + " lines");
                const ReadResult r = read(kept + rest);
                if (steps == 0 || (run.method == Method::Bisection && steps == 1)) {
                    ASSERT_EQ("", r.error);
                    for (size_t m = 0; m < 3; m++) {
                        EXPECT_EQ(m + 1 == section ? steps : whole.methods[m].iterates.size(),
                                  r.methods[m].iterates.size());
                    }
                } else {
                    EXPECT_EQ(static_cast<int>(cut) + 2, refusedAt(r.error)) << r.error;
                    EXPECT_TRUE(r.methods.empty());
                }
            }
        }
        EXPECT_EQ(3U, section);
    }
    EXPECT_GT(splices, 100U);
}

// One iteration line as roots prints it.
std::string iterationLine(size_t step, double x)
{
    char text[800];
    std::snprintf(text, sizeof text, "%zu\tx = %.15f\tf(x) = %.15f\n", step, x, f(x));
    return text;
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
TEST(ConvergenceTest, ABracketThatCannotShrinkEndsTheBisectionSection)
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
TEST(ConvergenceTest, APrintedXFrom8OnNamesItsDouble)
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
TEST(ConvergenceTest, AStateThatComesBackEndsNewtonAndSecantSections)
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

TEST(ConvergenceTest, OneLastLineOfAnyWordsEndsTheReport)
{
    const std::string whole = smallest();
    const std::string endings[] = {
        "",
        "\n",
        "Press any key to continue . . . \n",
        "Press any key to continue . . . ",
        "\nPress any key to continue . . . \n",
        "Appuyez sur une touche pour continuer...\r\n",
        "\xe7\xb6\x9a\xe8\xa1\x8c\xe3\x81\x99\xe3\x82\x8b\xe3\x81\xab\xe3\x81\xaf . . .",
    };
    for (const std::string& ending : endings) {
        SCOPED_TRACE(ending);
        const ReadResult r = read(whole + ending);
        EXPECT_EQ("", r.error);
        ASSERT_EQ(3U, r.methods.size());
        EXPECT_EQ(1U, r.methods[2].iterates.size());
    }
    // A secant section without steps is told from a cut one by the prompt.
    for (const std::string& ending : {prompt, std::string("Appuyez sur une touche pour continuer...")}) {
        const ReadResult r = read(reportOf(line0, atRoot(), secantLines(9007199254740992.0)) + ending);
        EXPECT_EQ("", r.error);
        ASSERT_EQ(3U, r.methods.size());
        EXPECT_TRUE(r.methods[2].iterates.empty());
    }
}

// What the page passes: its report is whole, though it writes no prompt,
// and holds only the sections whose starts it accepted. Either option alone
// changes only what it says; neither lets a cut or disordered report through.
TEST(ConvergenceTest, AWholeReportOfAnySectionsIsReadWhenTheCallerSaysSo)
{
    struct Case {
        const char* name;
        std::string input;
        ReadOptions options;
        // Empty for a report, otherwise how the refusal begins.
        std::string error;
        std::vector<std::string> methods;
    };
    const ReadOptions strict;
    const ReadOptions whole{true, false};
    const ReadOptions any{false, true};
    const ReadOptions page{true, true};
    const std::string bisection = head + bisectionLines(-5, 5);
    const std::string newton = newtonBanner + newtonLines(10);
    const std::string secant = secantBanner + secantLines(10);
    const std::string emptySecant = secantBanner + secantLines(9007199254740992.0);
    const std::string emptyNewton = newtonBanner + newtonLines(9007199254740992.0);
    const std::string cutNewton = newtonBanner + newtonLines(10).substr(0, newtonLines(10).find("\n3\t") + 1);
    const Case cases[] = {
        {"an empty secant section at the end, strict",
         bisection + newton + emptySecant,
         strict,
         "line 55: the report ends early, after the secant banner",
         {}},
        {"the same, whole", bisection + newton + emptySecant, whole, "", {"bisection", "newton", "secant"}},
        {"the same, as the page reads it",
         bisection + newton + emptySecant,
         page,
         "",
         {"bisection", "newton", "secant"}},
        {"no secant section, whole",
         bisection + newton,
         whole,
         "line 53: the report ends early, after the newton section: expected the secant banner",
         {}},
        {"no newton section, strict", bisection + secant, strict, "line 42: expected the newton banner", {}},
        {"no newton section, any sections", bisection + secant, any, "", {"bisection", "secant"}},
        {"the secant section alone, as the page reads it", secant, page, "", {"secant"}},
        {"the newton section alone, ending without steps, any sections",
         emptyNewton,
         any,
         "line 3: the report ends early, after the newton banner: roots follows a newton section without "
         "steps with the pause's prompt",
         {}},
        {"the same, whole", emptyNewton, page, "", {"newton"}},
        {"the same, with the pause's prompt", emptyNewton + prompt, any, "", {"newton"}},
        {"the bisection section alone, cut, whole",
         head + line0 + line1,
         page,
         "line 6: the report ends early, in the bisection section after step 1",
         {}},
        {"a newton section cut after step 2, whole",
         bisection + cutNewton,
         page,
         "line 46: the report ends early, in the newton section after step 2",
         {}},
        {"the secant section before the newton section",
         bisection + secant + newton,
         page,
         "line 58: expected the false position, illinois, fixed point, steffensen, halley or brent banner, "
         "found the unknown banner",
         {}},
        {"the newton section twice",
         newton + newton,
         page,
         "line 14: expected the secant, false position, illinois, fixed point, steffensen, halley or brent "
         "banner",
         {}},
        {"the bisection section after another",
         newton + bisection,
         page,
         "line 14: a second report begins at line 13",
         {}},
        {"a cut banner, any sections",
         bisection + "\n-------------- SEC",
         page,
         "line 42: the report ends early, in the middle of the secant banner",
         {}},
        {"nothing at all",
         "",
         page,
         "line 1: expected the bisection, newton, secant, false position, illinois, fixed point, steffensen, "
         "halley or brent banner, but the input is empty",
         {}},
        {"the prompt alone",
         prompt,
         page,
         "line 1: expected the bisection, newton, secant, false position, illinois, fixed point, steffensen, "
         "halley or brent banner before the pause's prompt",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadResult r = readReport(c.input, c.options);
        EXPECT_EQ(0U, r.error.rfind(c.error, 0)) << r.error;
        EXPECT_EQ(c.error.empty(), r.error.empty()) << r.error;
        std::vector<std::string> names;
        for (const MethodRun& run : r.methods) {
            names.push_back(run.name);
        }
        EXPECT_EQ(c.methods, names);
    }
    // The tables of a report read whole are those of the same report with
    // the prompt after it.
    const std::string pageTables = formatTables(readReport(bisection + newton + emptySecant, page).methods);
    const std::string nativeTables =
        formatTables(readReport(bisection + newton + emptySecant + prompt).methods);
    EXPECT_EQ(nativeTables, pageTables);
    EXPECT_NE(std::string::npos, pageTables.find("secant: 0 steps")) << pageTables;
}

// UTF-16 code units of an ASCII or UTF-8 text, in either byte order, after
// the byte-order mark.
std::string utf16(const std::string& text, bool bigEndian)
{
    std::string out = bigEndian ? "\xfe\xff" : "\xff\xfe";
    const auto unit = [&](unsigned u) {
        const char high = static_cast<char>(u >> 8);
        const char low = static_cast<char>(u & 0xff);
        out += bigEndian ? std::string{high, low} : std::string{low, high};
    };
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const size_t length = c < 0x80 ? 1 : c < 0xe0 ? 2 : c < 0xf0 ? 3 : 4;
        unsigned long code = length == 1 ? c : length == 2 ? c & 0x1f : length == 3 ? c & 0x0f : c & 0x07;
        for (size_t k = 1; k < length; k++) {
            code = code << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3f);
        }
        if (code >= 0x10000) {
            unit(0xd800 + ((code - 0x10000) >> 10));
            unit(0xdc00 + ((code - 0x10000) & 0x3ff));
        } else {
            unit(code);
        }
        i += length;
    }
    return out;
}

TEST(ConvergenceTest, ReportsSavedOnWindowsAreDecoded)
{
    const std::string german =
        "Dr\xc3\xbc"
        "cken Sie eine beliebige Taste . . . \r\n";
    // A prompt with a letter beyond the 16-bit plane, a surrogate pair.
    const std::string wide = "\xf0\x9f\x98\x80 . . .";
    const std::string failing =
        reportOf(bisectionLines(5, -5), newtonLines(-1.2152504370215302), secantLines(0)) + prompt;
    for (const std::string& report : {realReport() + prompt, failing}) {
        const std::string expected = tablesOf(report);
        const std::string crlf = withCrLf(report);
        // Marked UTF-8, and the UTF-16 that Windows PowerShell 5.1's > writes.
        for (const std::string& form :
             {"\xef\xbb\xbf" + report, "\xef\xbb\xbf" + crlf, utf16(crlf, false), utf16(crlf, true)}) {
            SCOPED_TRACE(form.substr(0, 6));
            EXPECT_EQ(expected, tablesOf(form));
        }
    }
    // A lone surrogate reads as U+FFFD, and what follows it as itself, a
    // NUL too: the refusal quotes the same line as for that text in UTF-8.
    const std::string lone = std::string("\xff\xfe\x0a\x00\x3d\xd8\x00\x00\x41\x00", 10);
    EXPECT_EQ(read(std::string("\n\xef\xbf\xbd\0A", 6)).error, read(lone).error);
    EXPECT_EQ(
        "line 2: expected the bisection banner \"------------- BISECTION "
        "-----------------------------------------\", found \"????A\"",
        read(lone).error);
    // The prompt in other letters than ASCII.
    for (const bool bigEndian : {false, true}) {
        EXPECT_EQ(tablesOf(realReport()), tablesOf(utf16(withCrLf(realReport()) + german, bigEndian)));
        EXPECT_EQ(tablesOf(realReport()), tablesOf(utf16(withCrLf(realReport()) + wide, bigEndian)));
    }
}

TEST(ConvergenceTest, OtherEncodingsAreRefusedByName)
{
    const std::string report = realReport();
    std::string utf16le;
    std::string utf16be;
    std::string utf32le;
    std::string ebcdic;
    for (const char c : report) {
        utf16le += std::string{c, '\0'};
        utf16be += std::string{'\0', c};
        utf32le += std::string{c, '\0', '\0', '\0'};
        // EBCDIC's line feed and hyphen; the rest does not matter here.
        ebcdic += c == '\n' ? '\x25' : c == '-' ? '\x60' : c;
    }
    struct Case {
        const char* name;
        std::string input;
        std::string message;
    };
    const Case cases[] = {
        {"UTF-32, its mark", std::string("\xff\xfe\0\0", 4) + utf32le, "UTF-32 (little-endian)"},
        {"UTF-32 big-endian, its mark", std::string("\0\0\xfe\xff", 4), "UTF-32 (big-endian)"},
        {"UTF-32 without a mark", utf32le, "UTF-32 (little-endian) without its byte-order mark"},
        {"UTF-16 without a mark", utf16le, "UTF-16 (little-endian) without its byte-order mark"},
        {"UTF-16 big-endian without a mark", utf16be, "UTF-16 (big-endian) without its byte-order mark"},
        {"UTF-7", "+/v8" + report, "UTF-7"},
        {"GB 18030", "\x84\x31\x95\x33" + report, "GB 18030"},
        {"UTF-1", "\xf7\x64\x4c" + report, "UTF-1"},
        {"UTF-EBCDIC", "\xdd\x73\x66\x73" + report, "UTF-EBCDIC"},
        {"SCSU", std::string("\x0e\xfe\xff") + report, "SCSU"},
        {"BOCU-1", "\xfb\xee\x28" + report, "BOCU-1"},
        {"EBCDIC", ebcdic, "EBCDIC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadResult r = read(c.input);
        EXPECT_EQ(
            "line 1: the input is in " + c.message +
                "; convergence reads a report in UTF-8 (or ASCII), or in UTF-16 with its byte-order mark",
            r.error);
        EXPECT_TRUE(r.methods.empty());
    }
    // UTF-16 cut in the middle of a code unit, or of a surrogate pair.
    for (const std::string& tail : {std::string("\x41"), std::string("\x3d\xd8")}) {
        const ReadResult r = read(utf16(report, false) + tail);
        EXPECT_NE(std::string::npos, r.error.find(": the input ends in the middle of a UTF-16 character"))
            << r.error;
    }
}

// A source of one line that never ends (up to a limit, so that a reader that
// does not stop fails rather than hangs), counting what it hands out.
class EndlessLine : public ByteSource {
public:
    explicit EndlessLine(std::string start) : start_(std::move(start)) {}
    size_t served() const { return served_; }

    int next() override
    {
        if (served_ >= limit) {
            return -1;
        }
        const char c = served_ < start_.size() ? start_[served_] : '7';
        served_++;
        return static_cast<unsigned char>(c);
    }

private:
    static constexpr size_t limit = 20'000'000;
    std::string start_;
    size_t served_ = 0;
};

TEST(ConvergenceTest, AnOverlongLineIsRefusedAfterReadingLittleOfIt)
{
    EndlessLine source(head);
    const ReadResult r = readReport(source);
    EXPECT_EQ(0U, r.error.rfind("line 4: expected a line of a report, found a line longer than 675", 0))
        << r.error;
    EXPECT_TRUE(r.methods.empty());
    // The banner lines, 676 characters of the long one, and at most one
    // character looked at beyond them.
    EXPECT_LE(source.served(), head.size() + 677);
}

// A report, or a clear refusal: never a partial result.
void expectReportOrRefusal(const ReadResult& r)
{
    if (r.error.empty()) {
        EXPECT_EQ(3U, r.methods.size());
    } else {
        EXPECT_EQ(0U, r.error.rfind("line ", 0)) << r.error;
        EXPECT_TRUE(r.methods.empty());
    }
}

TEST(ConvergenceTest, TruncatedAndRandomInputNeverCrashes)
{
    // Cut anywhere, the report is refused; only the whole of it is read.
    const std::string report = realReport();
    for (size_t n = 0; n <= report.size(); n++) {
        const ReadResult r = read(report.substr(0, n));
        expectReportOrRefusal(r);
        EXPECT_EQ(n < report.size(), !r.error.empty()) << n;
    }
    // Random bytes, and the report with random bytes changed.
    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < 300; i++) {
        std::string noise(static_cast<size_t>(random() % 400), '\0');
        for (char& c : noise) {
            c = static_cast<char>(byte(random));
        }
        expectReportOrRefusal(read(noise));
        std::string damaged = report;
        for (int k = 0; k < 3; k++) {
            damaged[random() % damaged.size()] = static_cast<char>(byte(random));
        }
        expectReportOrRefusal(read(damaged));
    }
}

// Runs a shell command line; returns its exit status.
int shell(const std::string& command)
{
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A word for the shell, whatever characters the path holds.
std::string quoted(const std::string& word)
{
    std::string text = "'";
    for (char c : word) {
        text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return text + "'";
}

// The tool as the shell starts it: in a cross build, through the emulator
// that runs this test (qemu), since the build machine's shell cannot start
// the target's programs itself.
std::string convergenceCommand()
{
#ifdef ROOTS_EMULATOR
    return quoted(ROOTS_EMULATOR) + " " + quoted(CONVERGENCE_EXE);
#else
    return quoted(CONVERGENCE_EXE);
#endif
}

// The command-line tests, each in a temporary directory of its own, so that
// parallel runs and other users of the machine do not meet.
class ConvergenceCommandTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = testing::TempDir() + "convergence-test-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern.data()));
        dir_ = pattern + "/";
    }

    void TearDown() override
    {
        if (!dir_.empty()) {
            std::filesystem::remove_all(dir_);
        }
    }

    std::string path(const std::string& name) const { return dir_ + name; }

    // convergence with these arguments and standard input from the file at
    // input, its output in out.txt and err.txt; returns its exit status.
    int run(const std::string& arguments, const std::string& input, const std::string& output = "")
    {
        return shell(convergenceCommand() + " " + arguments + " < " + quoted(input) + " > " +
                     quoted(output.empty() ? path("out.txt") : output) + " 2> " + quoted(path("err.txt")));
    }

    std::string out() const { return readFile(path("out.txt")); }
    std::string err() const { return readFile(path("err.txt")); }

private:
    std::string dir_;
};

TEST_F(ConvergenceCommandTest, ExitStatusAndMessages)
{
    const std::string bad = path("bad report.txt");
    std::ofstream(bad) << head << line0 << "7\tx = 1.0\n";
    struct Case {
        const char* name;
        std::string arguments;
        std::string input;
        std::string output;  // standard output's file, out.txt if empty
        int status;
        const char* outStart;  // the start of standard output, or nullptr for none
        const char* errStart;  // the start of standard error, or nullptr for none
    };
    const Case cases[] = {
        {"a report", "", ROOTS_EXPECTED_REPORT, "", 0, "bisection, against the root sqrt(2)", nullptr},
        {"not a report", "", bad, "", 2, nullptr,
         "convergence: not a roots report: line 5: expected an iteration line"},
        {"an unknown option", "--plot", "/dev/null", "", 2, nullptr,
         "convergence: unknown option '--plot'\nusage: "},
        {"help", "--help", "/dev/null", "", 0, "usage: ", nullptr},
        {"help, short", "-h", "/dev/null", "", 0,
         "usage: roots < /dev/null | convergence [--gnuplot | --csv]\n"
         "       rootfind EXPR | convergence [--gnuplot | --csv] [--max-lines N]\n"
         "       convergence -h | --help | --version\n",
         nullptr},
        {"a line cap of 0", "--max-lines 0", "/dev/null", "", 2, nullptr,
         "convergence: --max-lines needs a whole number from 1 to 1000000000, as rootfind's\nusage: "},
        {"a line cap without its number", "--max-lines", "/dev/null", "", 2, nullptr,
         "convergence: --max-lines needs a whole number"},
        {"a line cap that is no number", "--max-lines=3e5", "/dev/null", "", 2, nullptr,
         "convergence: --max-lines needs a whole number"},
        {"a full disk", "", ROOTS_EXPECTED_REPORT, "/dev/full", 1, nullptr,
         "convergence: could not write to standard output\n"},
        {"help to a full disk", "--help", "/dev/null", "/dev/full", 1, nullptr,
         "convergence: could not write to standard output\n"},
        {"the version", "--version", "/dev/null", "", 0, "convergence ", nullptr},
        {"the version to a full disk", "--version", "/dev/null", "/dev/full", 1, nullptr,
         "convergence: could not write to standard output\n"},
        {"both outputs", "--csv --gnuplot", "/dev/null", "", 2, nullptr,
         "convergence: --gnuplot and --csv are two outputs: give one\nusage: "},
        {"the tables as CSV", "--csv", ROOTS_EXPECTED_REPORT, "", 0,
         "method,step,x,|x - r|,digits,bound,step length,ratio,order,constant\n"
         "bisection,0,0.000000000000000,1.414e+00,0,5.000e+00,2.500e+00,-,,\n",
         nullptr},
        {"a file name", "report.txt", "/dev/null", "", 2, nullptr,
         "convergence: unexpected argument 'report.txt': the report is read from standard input\nusage: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.status, run(c.arguments, c.input, c.output));
        if (c.output.empty()) {
            EXPECT_EQ(0U, out().rfind(c.outStart != nullptr ? c.outStart : "", 0)) << out();
            EXPECT_EQ(c.outStart == nullptr, out().empty());
        }
        EXPECT_EQ(0U, err().rfind(c.errStart != nullptr ? c.errStart : "", 0)) << err();
        EXPECT_EQ(c.errStart == nullptr, err().empty());
    }
    EXPECT_NE(std::string::npos,
              (run("", ROOTS_EXPECTED_REPORT), out()).find("\nsecant: 14 steps, order 1.62, "));
}

// Waits for child's end, as runChild does, for at most the time a child may
// run: false, after killing it, where it runs on, so that a convergence that
// never ends fails its test rather than hanging the suite.
bool endsInTime(pid_t child, int& status)
{
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(ROOTS_CHILD_TIMEOUT_SECONDS);
    for (;;) {
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended != 0) {
            return ended == child;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// With nothing piped in, at a terminal, one line on standard error says what
// convergence waits for; then it reads the terminal as it would a pipe.
TEST_F(ConvergenceCommandTest, AtATerminalOneLineSaysWhatItReads)
{
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_NE(-1, child);
    if (child == 0) {
        // The terminal stays on standard input only.
        std::freopen(path("out.txt").c_str(), "w", stdout);
        std::freopen(path("err.txt").c_str(), "w", stderr);
#ifdef ROOTS_EMULATOR
        execl(ROOTS_EMULATOR, ROOTS_EMULATOR, CONVERGENCE_EXE, static_cast<char*>(nullptr));
#else
        execl(CONVERGENCE_EXE, CONVERGENCE_EXE, static_cast<char*>(nullptr));
#endif
        _exit(127);
    }
    // End of input at the start of a line: an empty report.
    ASSERT_EQ(1, write(terminal, "\x04", 1));
    int status = 0;
    const bool ended = endsInTime(child, status);
    close(terminal);
    ASSERT_TRUE(ended) << "convergence did not end within " << ROOTS_CHILD_TIMEOUT_SECONDS
                       << " s of the end of input";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(2, WEXITSTATUS(status));
    EXPECT_EQ(
        "convergence: reading a roots report from the terminal (end with Ctrl-D); give it one with: "
        "roots < /dev/null | convergence\n"
        "convergence: not a roots report: line 1: expected the bisection banner "
        "\"------------- BISECTION -----------------------------------------\", but the input is empty\n",
        err());
    EXPECT_EQ("", out());
}

// Iterates that are not finite have no error to draw; the script leaves them
// out and says so on the plot, and draws an empty frame when nothing is left.
TEST(ConvergenceTest, ThePlotSaysWhatItLeavesOut)
{
    struct Case {
        const char* name;
        std::string report;
        std::vector<std::string> lines;  // expected in the script
    };
    const Case cases[] = {
        {"a zero derivative and a flat chord",
         reportOf(bisectionLines(-5, 5), newtonLines(-1.2152504370215302), secantLines(0)),
         {"set label 1 'newton: steps 0 (x = -inf), 1 (x = ",
          "set label 2 'secant: steps 0 (x = -inf), 1 (x = ",
          "nan) left out, not finite' at graph 0.02, graph 0.11 noenhanced\n",
          "\nplot $bisection using 1:2"}},
        {"no steps anywhere",
         reportOf("", newtonLines(9007199254740992.0), secantLines(9007199254740992.0)) + prompt,
         {"set label 1 'bisection: no steps, nothing to draw' at graph 0.02, graph 0.05 noenhanced\n",
          "set label 3 'secant: no steps, nothing to draw'", "\nplot -1 notitle\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadResult r = read(c.report);
        ASSERT_EQ("", r.error);
        const std::string out = formatGnuplot(r.methods);
        for (const std::string& line : c.lines) {
            EXPECT_NE(std::string::npos, out.find(line)) << line << "\nin\n" << out;
        }
        // Only finite errors reach the data.
        std::istringstream script(out);
        std::string line;
        while (std::getline(script, line)) {
            if (!line.empty() && isdigit(static_cast<unsigned char>(line[0]))) {
                EXPECT_EQ(std::string::npos, line.find("inf")) << line;
                EXPECT_EQ(std::string::npos, line.find("nan")) << line;
            }
        }
    }
}

TEST_F(ConvergenceCommandTest, GnuplotRendersThreeMethodsAndTheBracketBound)
{
#ifndef GNUPLOT_EXE
    GTEST_SKIP() << "gnuplot is not installed (apt-get install gnuplot-nox)";
#else
    ASSERT_EQ(0, shell(convergenceCommand() + " --gnuplot < " + quoted(ROOTS_EXPECTED_REPORT) + " | " +
                       quoted(GNUPLOT_EXE) + " > " + quoted(path("convergence.svg"))));
    const std::string text = readFile(path("convergence.svg"));
    EXPECT_NE(std::string::npos, text.find("<svg"));
    for (const char* series : {"gnuplot_plot_1", "gnuplot_plot_2", "gnuplot_plot_3", "gnuplot_plot_4"}) {
        EXPECT_NE(std::string::npos, text.find(series)) << series;
    }
    EXPECT_EQ(std::string::npos, text.find("gnuplot_plot_5"));
    for (const char* title : {">bisection (to sqrt(2))<", ">bisection bracket bound<",
                              ">newton (to sqrt(2))<", ">secant (to sqrt(2))<"}) {
        EXPECT_NE(std::string::npos, text.find(title)) << title;
    }
    // The bound is dashed, the midpoints' errors are not.
    const size_t midpoints = text.find("gnuplot_plot_1");
    const size_t bound = text.find("gnuplot_plot_2");
    const size_t newton = text.find("gnuplot_plot_3");
    ASSERT_LT(midpoints, bound);
    ASSERT_LT(bound, newton);
    EXPECT_NE(std::string::npos, text.substr(bound, newton - bound).find("stroke-dasharray"));
    EXPECT_EQ(std::string::npos, text.substr(midpoints, bound - midpoints).find("stroke-dasharray"));
#endif
}

TEST_F(ConvergenceCommandTest, GnuplotDrawsWhatIsFiniteAndSaysWhatItLeftOut)
{
#ifndef GNUPLOT_EXE
    GTEST_SKIP() << "gnuplot is not installed (apt-get install gnuplot-nox)";
#else
    const std::string inputs[] = {
        reportOf(bisectionLines(-5, 5), newtonLines(-1.2152504370215302), secantLines(0)) + prompt,
        reportOf("", newtonLines(9007199254740992.0), secantLines(9007199254740992.0)) + prompt,
    };
    const char* const notes[] = {">newton: steps 0 (x = -inf), 1 (x = ",
                                 ">bisection: no steps, nothing to draw<"};
    for (size_t i = 0; i < 2; i++) {
        SCOPED_TRACE(notes[i]);
        std::ofstream(path("report.txt"), std::ios::binary) << inputs[i];
        ASSERT_EQ(0, shell(convergenceCommand() + " --gnuplot < " + quoted(path("report.txt")) + " | " +
                           quoted(GNUPLOT_EXE) + " > " + quoted(path("plot.svg")) + " 2> " +
                           quoted(path("gnuplot.txt"))));
        const std::string svg = readFile(path("plot.svg"));
        EXPECT_NE(std::string::npos, svg.find("</svg>"));
        EXPECT_NE(std::string::npos, svg.find(notes[i]));
        EXPECT_EQ("", readFile(path("gnuplot.txt")));
    }
#endif
}

}  // namespace
