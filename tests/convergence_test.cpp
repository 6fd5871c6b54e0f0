// The convergence tool: orders measured on the real report, strict reading
// of anything else, and the plot.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "convergence.h"
#include "report_reader.h"
#include "support/stdout_capture.h"

namespace {

std::string realReport()
{
    return readFile(ROOTS_EXPECTED_REPORT);
}

ReadResult read(const std::string& text)
{
    std::istringstream in(text);
    return readReport(in);
}

std::string withCrLf(const std::string& text)
{
    std::string out;
    for (char c : text) {
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    return out;
}

// The report as roots writes it on Linux, as saved from a Windows console,
// and without the pause's prompt.
std::vector<std::string> realReportForms()
{
    return {realReport() + "Press any key to continue . . . \n",
            withCrLf(realReport()) + "Press any key to continue... ", realReport()};
}

// |f''(r) / (2 f'(r))| at r = sqrt(2), written out from f = x^3 + x^2 - 2x - 2.
const double constantAtSqrt2 = (6 * std::sqrt(2.0) + 2) / (2 * (4 + 2 * std::sqrt(2.0)));

TEST(ConvergenceTest, RealReportFiguresAgreeWithTheory)
{
    struct Expected {
        const char* name;
        size_t steps;
        double order;
        double orderTolerance;
        double factor;
        double factorTolerance;
    };
    const Expected expected[] = {{"bisection", 37, 1, 0.02, 0.5, 0.0005},
                                 {"newton", 10, 2, 0.05, constantAtSqrt2, 0.02},
                                 {"secant", 14, (1 + std::sqrt(5.0)) / 2, 0.05, constantAtSqrt2, 0.02}};
    for (const std::string& input : realReportForms()) {
        const ReadResult r = read(input);
        ASSERT_EQ("", r.error);
        ASSERT_EQ(3U, r.methods.size());
        for (size_t i = 0; i < 3; i++) {
            const Expected& e = expected[i];
            SCOPED_TRACE(e.name);
            EXPECT_EQ(e.name, r.methods[i].name);
            const Analysis a = analyse(r.methods[i]);
            ASSERT_EQ(e.steps, a.rows.size());
            EXPECT_NEAR(e.order, a.theoryOrder, 1e-12);
            EXPECT_NEAR(e.factor, a.theoryFactor, 1e-12);
            ASSERT_TRUE(a.order.has_value());
            EXPECT_NEAR(e.order, *a.order, e.orderTolerance);
            ASSERT_TRUE(a.factor.has_value());
            EXPECT_NEAR(e.factor, *a.factor, e.factorTolerance);
        }
    }
}

TEST(ConvergenceTest, BisectionIsMeasuredByItsBracket)
{
    const Analysis a = analyse(read(realReport()).methods[0]);
    ASSERT_EQ(37U, a.rows.size());
    // The bracket starts as [-5, 5]: half-width 5, and 2.5 to the next midpoint.
    ASSERT_TRUE(a.rows[0].bound.has_value());
    EXPECT_DOUBLE_EQ(5, *a.rows[0].bound);
    for (size_t k = 0; k < a.rows.size(); k++) {
        SCOPED_TRACE("step " + std::to_string(k));
        const Row& row = a.rows[k];
        EXPECT_FALSE(row.order.has_value());
        EXPECT_FALSE(row.constant.has_value());
        ASSERT_TRUE(row.bound.has_value());
        // The midpoints zigzag, but never leave the bracket.
        EXPECT_LE(row.error, *row.bound + printedResolution);
        if (k + 1 < a.rows.size()) {
            ASSERT_TRUE(row.stepLength.has_value());
            // Each printed x is within the resolution of its iterate, and
            // both figures are differences of two of them.
            EXPECT_NEAR(*row.bound / 2, *row.stepLength, 3 * printedResolution);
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
    std::ostringstream out;
    writeTables(out, read(realReport()).methods);
    const std::string text = out.str();

    const std::vector<std::string> bisection = tableOf(text, "bisection, against the root sqrt(2)");
    ASSERT_EQ(38U, bisection.size());
    EXPECT_EQ(" step                   x           |x - r|  digits       bound  step length   ratio",
              bisection[0]);
    EXPECT_EQ(std::string::npos, bisection[0].find("order"));
    // Step 1 of bisection is 2.5: error 2.5 - sqrt(2) = 1.0858, no correct
    // decimal, in the bracket [0, 5], and 1.25 to the next midpoint.
    EXPECT_EQ("    1   2.500000000000000         1.086e+00       0   2.500e+00    1.250e+00   0.500",
              bisection[2]);

    const std::vector<std::string> newton = tableOf(text, "newton, against the root sqrt(2)");
    ASSERT_EQ(11U, newton.size());
    EXPECT_EQ(" step                   x           |x - r|  digits   order  constant", newton[0]);
    EXPECT_EQ("    7   1.414213657262753         9.489e-08       6   1.994     0.767", newton[8]);
    // Newton's last x equals sqrt(2) to the 15 printed decimals: its error
    // is only known to be below their resolution.
    EXPECT_EQ("    9   1.414213562373095           < 5e-16      15       -         -", newton[10]);

    EXPECT_NE(
        std::string::npos,
        text.find("\nbisection: 37 steps, order 1.00, rate 0.500 (theory: order 1, rate 0.5)\n"
                  "newton: 10 steps, order 1.99, constant 0.767 (theory: order 2, constant 0.768)\n"
                  "secant: 14 steps, order 1.62, constant 0.768 (theory: order 1.618, constant 0.768)\n"));
}

const std::string head = "\n------------- BISECTION -----------------------------------------\n\n";
const std::string newtonBanner = "\n-------------- NEWTON -------------------------------------------\n";
const std::string secantBanner = "\n-------------- SECANT -------------------------------------------\n";
const std::string line0 = "0\tx = 0.000000000000000\tf(x) = -2.000000000000000\n";
const std::string line1 = "1\tx = 2.500000000000000\tf(x) = 14.875000000000000\n";

TEST(ConvergenceTest, MalformedInputIsRefusedWithItsLineAndWhatWasExpected)
{
    struct Case {
        const char* name;
        std::string input;
        const char* message;  // the start of the error
    };
    const std::string whole = head + line0 + newtonBanner + line0 + secantBanner + line0;
    const Case cases[] = {
        {"empty input", "", "line 1: expected the bisection banner"},
        {"unknown banner", "\n------------- REGULA FALSI -------------\n",
         "line 2: expected the bisection banner \"------------- BISECTION ---"},
        {"sections out of order", newtonBanner + line0, "line 2: expected the bisection banner"},
        {"section twice", head + line0 + head + line0, "line 6: expected the newton banner"},
        {"line before any banner", line0, "line 1: expected the bisection banner"},
        {"malformed line", head + "0\tx = 0.0\tf(x) = -2.0\n",
         "line 4: expected an iteration line \"<step>\\tx = <number>\\tf(x) = <number>\" with step 0"},
        {"spaces for tabs", head + "0 x = 0.000000000000000 f(x) = -2.000000000000000\n",
         "line 4: expected an iteration line"},
        {"truncated in a number", head + "0\tx = 0.0000", "line 4: expected an iteration line"},
        {"truncated at the line end", head + line0.substr(0, line0.size() - 1),
         "line 4: expected the end of the iteration line"},
        {"step skipped", head + line0 + "2\tx = 2.500000000000000\tf(x) = 14.875000000000000\n",
         "line 5: expected step 1, found step 2"},
        {"not starting at 0", head + line1, "line 4: expected step 0, found step 1"},
        {"empty section", head + newtonBanner + line0, "line 5: expected an iteration line of the bisection"},
        {"missing sections", head + line0 + line1, "line 6: expected the newton banner"},
        {"missing secant lines", head + line0 + newtonBanner + line0 + secantBanner,
         "line 10: expected an iteration line of the secant section, but the input ends"},
        {"prompt too early", head + line0 + "Press any key to continue . . . \n",
         "line 5: expected the newton banner"},
        {"text after the prompt", whole + "Press any key to continue . . . \nmore\n",
         "line 12: expected nothing after the pause's prompt"},
        {"lines after a gap", whole + "\n1\tx = 2.500000000000000\tf(x) = 14.875000000000000\n",
         "line 12: expected step 1 or a banner after the empty line"},
        {"a huge line", head + std::string(100000, '7') + "\n", "line 4: expected a line of a report"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadResult r = read(c.input);
        EXPECT_EQ(0U, r.error.rfind(c.message, 0)) << r.error;
        EXPECT_TRUE(r.methods.empty());
    }
    EXPECT_EQ("", read(whole).error) << "the table's base input must itself be valid";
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
    const std::string report = realReport();
    for (size_t n = 0; n <= report.size(); n++) {
        expectReportOrRefusal(read(report.substr(0, n)));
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

TEST(ConvergenceTest, CommandLineExitsWithTwoAndSaysWhereTheInputWentWrong)
{
    const std::string dir = testing::TempDir();
    const std::string bad = dir + "bad-report.txt";
    std::ofstream(bad) << head << line0 << "7\tx = 1.0\n";
    EXPECT_EQ(
        2, shell(std::string(CONVERGENCE_EXE) + " < " + bad + " > " + dir + "out.txt 2> " + dir + "err.txt"));
    EXPECT_EQ("", readFile(dir + "out.txt"));
    EXPECT_EQ(0U, readFile(dir + "err.txt")
                      .find("convergence: not a roots report: line 5: expected an iteration line"));

    EXPECT_EQ(2, shell(std::string(CONVERGENCE_EXE) + " --plot < /dev/null > " + dir + "out.txt 2> " + dir +
                       "err.txt"));
    EXPECT_EQ("", readFile(dir + "out.txt"));
    EXPECT_EQ(0U, readFile(dir + "err.txt").find("convergence: unknown option '--plot'\nusage: "));

    EXPECT_EQ(0, shell(std::string(CONVERGENCE_EXE) + " --help < /dev/null > " + dir + "out.txt 2> " + dir +
                       "err.txt"));
    EXPECT_EQ(0U, readFile(dir + "out.txt").find("usage: "));
    EXPECT_EQ("", readFile(dir + "err.txt"));

    EXPECT_EQ(0, shell(std::string(CONVERGENCE_EXE) + " < " ROOTS_EXPECTED_REPORT " > " + dir + "out.txt"));
    EXPECT_NE(std::string::npos, readFile(dir + "out.txt").find("\nsecant: 14 steps, order 1.62, "));
}

#ifdef GNUPLOT_EXE
TEST(ConvergenceTest, GnuplotRendersThreeMethodsAndTheBracketBound)
{
    const std::string svg = testing::TempDir() + "convergence.svg";
    ASSERT_EQ(0, shell(std::string(CONVERGENCE_EXE) +
                       " --gnuplot < " ROOTS_EXPECTED_REPORT " | " GNUPLOT_EXE " > " + svg));
    const std::string text = readFile(svg);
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
}
#endif

}  // namespace
