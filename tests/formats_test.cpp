// The convergence tool's outputs: the tables and their summary lines on
// the real report, and the gnuplot script's notes on what it leaves out.
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "convergence.h"
#include "support/convergence_reports.h"

namespace {

TEST(FormatsTest, TablesAndSummary)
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

// Iterates that are not finite have no error to draw; the script leaves them
// out and says so on the plot, and draws an empty frame when nothing is left.
TEST(FormatsTest, ThePlotSaysWhatItLeavesOut)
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
        expectEachIn(out, c.lines);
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

}  // namespace
