// The convergence tool: orders measured on the real report, strict reading
// of anything else, and the plot.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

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

TEST(ConvergenceTest, RealReportOrdersLandInTheirBands)
{
    struct Band {
        const char* name;
        size_t steps;
        double low;
        double high;
    };
    const Band bands[] = {{"bisection", 37, 0.8, 1.3}, {"newton", 10, 1.8, 2.2}, {"secant", 14, 1.5, 1.75}};
    // As roots writes it on Linux, and as saved from a Windows console, each
    // with the pause's prompt that ends the output.
    const std::string inputs[] = {
        realReport() + "Press any key to continue . . . \n",
        withCrLf(realReport()) + "Press any key to continue... ",
        realReport(),
    };
    for (const std::string& input : inputs) {
        const ReadResult r = read(input);
        ASSERT_EQ("", r.error);
        ASSERT_EQ(3U, r.methods.size());
        for (size_t i = 0; i < 3; i++) {
            SCOPED_TRACE(bands[i].name);
            EXPECT_EQ(bands[i].name, r.methods[i].name);
            const std::vector<Row> rows = analyse(r.methods[i]);
            ASSERT_EQ(bands[i].steps, rows.size());
            const std::optional<double> q = lastOrder(rows);
            ASSERT_TRUE(q.has_value());
            EXPECT_GE(*q, bands[i].low);
            EXPECT_LE(*q, bands[i].high);
        }
    }
}

TEST(ConvergenceTest, TableRowsAndSummary)
{
    std::ostringstream out;
    writeTables(out, read(realReport()).methods);
    const std::string text = out.str();
    // Step 1 of bisection is 2.5: error 2.5 - sqrt(2) = 1.0858, no correct
    // decimal; Newton's last x equals sqrt(2) to 15 decimals.
    EXPECT_NE(std::string::npos, text.find("    1   2.500000000000000         1.086e+00       0       -\n"));
    EXPECT_NE(std::string::npos, text.find("    9   1.414213562373095         4.879e-17      15       -\n"));
    EXPECT_NE(std::string::npos, text.find("\nbisection: 37 steps, order 1.06\n"
                                           "newton: 10 steps, order 1.99\n"
                                           "secant: 14 steps, order 1.62\n"));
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

    EXPECT_EQ(2, shell(std::string(CONVERGENCE_EXE) + " --plot < /dev/null 2> /dev/null"));
    EXPECT_EQ(0, shell(std::string(CONVERGENCE_EXE) + " < " ROOTS_EXPECTED_REPORT " > " + dir + "out.txt"));
    EXPECT_NE(std::string::npos, readFile(dir + "out.txt").find("secant: 14 steps, order 1.62\n"));
}

#ifdef GNUPLOT_EXE
TEST(ConvergenceTest, GnuplotRendersThreeSeries)
{
    const std::string svg = testing::TempDir() + "convergence.svg";
    ASSERT_EQ(0, shell(std::string(CONVERGENCE_EXE) +
                       " --gnuplot < " ROOTS_EXPECTED_REPORT " | " GNUPLOT_EXE " > " + svg));
    const std::string text = readFile(svg);
    EXPECT_NE(std::string::npos, text.find("<svg"));
    for (const char* series : {"gnuplot_plot_1", "gnuplot_plot_2", "gnuplot_plot_3"}) {
        EXPECT_NE(std::string::npos, text.find(series)) << series;
    }
    EXPECT_EQ(std::string::npos, text.find("gnuplot_plot_4"));
    for (const char* title : {">bisection<", ">newton<", ">secant<"}) {
        EXPECT_NE(std::string::npos, text.find(title)) << title;
    }
}
#endif

}  // namespace
