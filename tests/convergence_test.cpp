// The convergence tool: its figures on the real report and on reports made
// with other start values, strict and bounded reading of anything else, the
// command line, and the plot.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <istream>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include <stdlib.h>
#include <sys/wait.h>

#include "convergence.h"
#include "report_reader.h"
#include "solvers.h"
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

const std::string head = "\n------------- BISECTION -----------------------------------------\n\n";
const std::string newtonBanner = "\n-------------- NEWTON -------------------------------------------\n";
const std::string secantBanner = "\n-------------- SECANT -------------------------------------------\n";
const std::string line0 = "0\tx = 0.000000000000000\tf(x) = -2.000000000000000\n";
const std::string line1 = "1\tx = 2.500000000000000\tf(x) = 14.875000000000000\n";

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

// A report made with other start values, as a teacher might make one.
std::string reportFrom(double x1, double x2, double newtonStart, double secantStart)
{
    return head + captureStdout([&] { findBisection(x1, x2); }) + newtonBanner +
           captureStdout([&] { findNewton(newtonStart); }) + secantBanner +
           captureStdout([&] { findSecant(secantStart); });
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
        std::ostringstream out;
        writeTables(out, r.methods);
        for (const MethodRun& run : r.methods) {
            SCOPED_TRACE(run.name);
            const Analysis a = analyse(run);
            EXPECT_TRUE(a.converged);
            EXPECT_STREQ(c.root, a.root.name);
            EXPECT_FALSE(tableOf(out.str(), run.name + ", against the root " + c.root + " = ").empty());
            ASSERT_TRUE(a.order.has_value());
            ASSERT_TRUE(a.factor.has_value());
            if (run.method == Method::Bisection) {
                EXPECT_NEAR(1, *a.order, 0.02);
                EXPECT_NEAR(0.5, *a.factor, 0.0005);
            } else {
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
    const Case cases[] = {
        // No sign change in [2, 5]: every step moves the left end, which
        // creeps toward 5.
        {"no root in the bracket",
         reportFrom(2, 5, 10, 10),
         {"bisection, not converged; errors against the root nearest to its last x, sqrt(2)\n",
          "\nbisection: 35 steps, not converged: the last x is 3.586e+00 from the nearest root, sqrt(2)\n"}},
        // Newton and the secant method started at a root stay there.
        {"a start at a root",
         reportFrom(-1.2, -0.5, -1, -1),
         {"\nnewton: 1 step, order unknown, constant unknown (theory: order 2, constant 2)\n",
          "\nsecant: 1 step, order unknown, constant unknown (theory: order 1.618, constant 2)\n",
          "    0  -1.000000000000000           < 5e-16      15       -         -\n"}},
        // Errors 1, 2, 1.9998: an order of -0.00014, which rounds to zero.
        {"an order that rounds to zero",
         head + line0 + newtonBanner + "0\tx = 2.414213562373095\tf(x) = 0.000000000000000\n" +
             "1\tx = 3.414213562373095\tf(x) = 0.000000000000000\n" +
             "2\tx = 3.414013562373095\tf(x) = 0.000000000000000\n" +
             "3\tx = 1.414213562473095\tf(x) = 0.000000000000000\n" + secantBanner + line0,
         {"    2   3.414013562373095         2.000e+00       0   0.000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadResult r = read(c.report);
        ASSERT_EQ("", r.error);
        std::ostringstream out;
        writeTables(out, r.methods);
        for (const std::string& line : c.lines) {
            EXPECT_NE(std::string::npos, out.str().find(line)) << line << "\nin\n" << out.str();
        }
        EXPECT_EQ(std::string::npos, out.str().find("-0.000"));
    }
}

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
        {"an empty line after the prompt", whole + "Press any key to continue . . . \n\n",
         "line 12: expected nothing after the pause's prompt, found an empty line"},
        {"a foreign prompt with more after it", whole + "Appuyez sur une touche...\nmore\n",
         "line 11: expected an iteration line \"<step>\\tx = <number>\\tf(x) = <number>\" with step 1, "
         "found \"Appuyez sur une touche...\""},
        {"a foreign prompt before the secant section", head + line0 + "Appuyez sur une touche...\n",
         "line 5: expected an iteration line"},
        {"a truncated last secant line", whole + "1\tx = 2.5", "line 11: expected an iteration line"},
        {"lines after a gap", whole + "\n1\tx = 2.500000000000000\tf(x) = 14.875000000000000\n",
         "line 12: expected step 1 or a banner after the empty line"},
        {"a huge line", head + std::string(100000, '7') + "\n",
         "line 4: expected a line of a report, found a line longer than 200 characters"},
        {"a line longer than it looks", whole + std::string(200, 'a') + "\rb",
         "line 11: expected a line of a report, found a line longer than 200 characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadResult r = read(c.input);
        EXPECT_EQ(0U, r.error.rfind(c.message, 0)) << r.error;
        EXPECT_TRUE(r.methods.empty());
    }
    EXPECT_EQ("", read(whole).error) << "the table's base input must itself be valid";
}

TEST(ConvergenceTest, OneLastLineOfAnyWordsEndsTheReport)
{
    const std::string whole = head + line0 + newtonBanner + line0 + secantBanner + line0;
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
}

// A stream of one line that never ends (up to a limit, so that a reader that
// does not stop fails rather than hangs), counting what it hands out.
class EndlessLine : public std::streambuf {
public:
    explicit EndlessLine(std::string start) : start_(std::move(start)) {}
    size_t served() const { return served_; }

protected:
    int_type underflow() override
    {
        if (served_ >= limit) {
            return traits_type::eof();
        }
        // One character at a time, so that served_ is exact.
        current_ = served_ < start_.size() ? start_[served_] : '7';
        served_++;
        setg(&current_, &current_, &current_ + 1);
        return traits_type::to_int_type(current_);
    }

private:
    static constexpr size_t limit = 20'000'000;
    std::string start_;
    size_t served_ = 0;
    char current_ = 0;
};

TEST(ConvergenceTest, AnOverlongLineIsRefusedAfterReadingLittleOfIt)
{
    EndlessLine source(head);
    std::istream in(&source);
    const ReadResult r = readReport(in);
    EXPECT_EQ(0U, r.error.rfind("line 4: expected a line of a report, found a line longer than 200", 0))
        << r.error;
    EXPECT_TRUE(r.methods.empty());
    // The banner lines, 201 characters of the long one, and at most one
    // character looked at beyond them.
    EXPECT_LE(source.served(), head.size() + 202);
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

// A word for the shell, whatever characters the path holds.
std::string quoted(const std::string& word)
{
    std::string text = "'";
    for (char c : word) {
        text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return text + "'";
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
        return shell(quoted(CONVERGENCE_EXE) + " " + arguments + " < " + quoted(input) + " > " +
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
        {"help, short", "-h", "/dev/null", "", 0, "usage: ", nullptr},
        {"a full disk", "", ROOTS_EXPECTED_REPORT, "/dev/full", 1, nullptr,
         "convergence: could not write to standard output\n"},
        {"help to a full disk", "--help", "/dev/null", "/dev/full", 1, nullptr,
         "convergence: could not write to standard output\n"},
        {"the version", "--version", "/dev/null", "", 0, "convergence ", nullptr},
        {"the version to a full disk", "--version", "/dev/null", "/dev/full", 1, nullptr,
         "convergence: could not write to standard output\n"},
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

TEST_F(ConvergenceCommandTest, GnuplotRendersThreeMethodsAndTheBracketBound)
{
#ifndef GNUPLOT_EXE
    GTEST_SKIP() << "gnuplot is not installed (apt-get install gnuplot-nox)";
#else
    ASSERT_EQ(0, shell(quoted(CONVERGENCE_EXE) + " --gnuplot < " + quoted(ROOTS_EXPECTED_REPORT) + " | " +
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

}  // namespace
