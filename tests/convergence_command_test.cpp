// The convergence command: its exit status and messages, its hint at a
// terminal, and (where gnuplot is installed) the SVGs its script draws.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/child_process.h"
#include "support/convergence_reports.h"
#include "support/stdout_capture.h"

namespace {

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

// The help's paragraphs that name the six further methods come from the
// table of methods, wrapped to the width of the rest of the text, formulas
// unbroken.
TEST_F(ConvergenceCommandTest, TheHelpNamesTheFurtherMethodsAndTheirTheory)
{
    ASSERT_EQ(0, run("--help", "/dev/null"));
    const std::string help = out();
    EXPECT_NE(std::string::npos,
              help.find("\nA report whose first line is \"f(x) = EXPR\" (rootfind's, or the page's\n"
                        "download) is analysed against that f: its sections may be any of the nine\n"
                        "(roots' three, false position, Illinois, fixed point with its \"g(x) = EXPR\"\n"
                        "line, Steffensen, Halley, Brent), and a section of exactly N lines\n"
                        "(rootfind's --max-lines, 100000 unless given) may end where roots would go\n"
                        "on. Each run is measured against the\n"))
        << help;
    EXPECT_NE(std::string::npos,
              help.find("\nThe six further methods are set beside their theory: false position linear,\n"
                        "rate |1 - f'(r)(z - r)/f(z)| for the end z it kept; Illinois order 3^(1/3)\n"
                        "per step, measured over three steps; fixed point linear at the rate |g'(r)|\n"
                        "(quadratic, constant |g''(r)/2|, where g'(r) = 0); Steffensen order 2,\n"
                        "constant |f''/(2f')*(1 + f'(r))|; Halley order 3, constant\n"
                        "|f'''/(6f') - (f''/(2f'))^2|; Brent no single order (the range and mean of\n"
                        "his steps' orders). Where a report holds any of them, a last block gives each\n"
                        "method's evaluations a step (a derivative counts as one) and its efficiency\n"
                        "index order^(1/evaluations), measured and in theory.\n"))
        << help;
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
        execProgram(CONVERGENCE_EXE);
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
