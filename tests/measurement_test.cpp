// The convergence tool's analysis: its figures on the real report and on
// reports made with other start values, set beside theory; the exact errors
// and correct decimals; orders and constants only where they mean one; the
// bisection bracket's bound and rate.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "convergence.h"
#include "support/convergence_reports.h"

namespace {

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

TEST(MeasurementTest, RealReportFiguresAgreeWithTheory)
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

TEST(MeasurementTest, BisectionIsMeasuredByItsBracket)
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

TEST(MeasurementTest, EachSectionIsMeasuredAgainstTheRootItReaches)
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

// sqrt(2), as the analysis takes it, to 100 decimals: r^2 < 2 < (r + 1e-100)^2.
TEST(MeasurementTest, TheRootsAreRightToAHundredDecimals)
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
TEST(MeasurementTest, ErrorsAndDigitsAreExact)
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

TEST(MeasurementTest, OrdersOnlyWhereTheyMeanOne)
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
        expectEachIn(out, c.lines);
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

TEST(MeasurementTest, BisectionWithoutABracketIsNotMeasured)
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
        expectEachIn(out, c.lines);
    }
}

}  // namespace
