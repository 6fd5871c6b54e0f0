// The built program run as a child process: its whole report, the frame's
// structure, and the same report whatever odd surroundings it is started in.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "support/child_process.h"
#include "support/stdout_capture.h"

namespace {

#ifdef _WIN32
// Standard output stays in text mode, so every newline arrives as CR LF.
const char* const lineEnd = "\r\n";
#else
const char* const lineEnd = "\n";
#endif

// The expected report, with the platform's line ends.
const std::string& expectedReport()
{
    static const std::string report = [] {
        std::string text;
        for (char c : readFile(ROOTS_EXPECTED_REPORT)) {
            text += c == '\n' ? std::string(lineEnd) : std::string(1, c);
        }
        return text;
    }();
    return report;
}

// The report with its line ends made plain; a bare LF on a platform that
// writes CR LF is a failure.
std::string plainLineEnds(const std::string& text)
{
    const bool crlf = std::string(lineEnd) == "\r\n";
    std::string plain;
    for (size_t i = 0; i < text.size(); i++) {
        if (crlf && text.compare(i, 2, "\r\n") == 0) {
            continue;
        }
        if (crlf && text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) {
            ADD_FAILURE() << "a newline without carriage return at byte " << i;
        }
        plain += text[i];
    }
    return plain;
}

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

// A complete run: the whole report, then what the pause wrote, status 1,
// nothing on standard error.
void expectNormalRun(const ChildResult& r, bool outputCaptured = true)
{
    EXPECT_FALSE(r.timedOut) << "roots did not end";
    EXPECT_TRUE(r.exited) << "roots was ended by signal " << r.status;
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("", r.err);
    if (!outputCaptured) {
        return;
    }
    const std::string& report = expectedReport();
    ASSERT_EQ(report, r.out.substr(0, report.size()));
    const std::string pause = r.out.substr(report.size());
#ifdef _WIN32
    // cmd.exe's own prompt, in whatever words the system uses; not a line
    // of the report, which would mean the report came out after it.
    EXPECT_FALSE(pause.empty()) << "PAUSE wrote nothing";
    EXPECT_EQ(std::string::npos, pause.find('\t')) << pause;
#else
    EXPECT_EQ("Press any key to continue . . . \n", pause);
#endif
}

TEST(ReportTest, WholeOutputIsTheExpectedReportThenThePause)
{
    expectNormalRun(runChild(ROOTS_EXE, {}));
}

TEST(ReportTest, FrameHasItsBannersEmptyLinesAndNumberedSections)
{
    const std::string out = plainLineEnds(runChild(ROOTS_EXE, {}).out);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ('\n', out[0]);

    struct Section {
        const char* banner;
        bool emptyLineAfterBanner;
        size_t lines;
    };
    const Section sections[] = {
        {"------------- BISECTION -----------------------------------------", true, 37},
        {"-------------- NEWTON -------------------------------------------", false, 10},
        {"-------------- SECANT -------------------------------------------", false, 14},
    };
    const std::vector<std::string> lines = splitLines(out);
    size_t at = 0;
    for (const Section& s : sections) {
        ASSERT_LT(at + 2, lines.size());
        EXPECT_EQ("", lines[at++]);
        EXPECT_EQ(65U, lines[at].size());
        EXPECT_EQ(s.banner, lines[at++]);
        if (s.emptyLineAfterBanner) {
            EXPECT_EQ("", lines[at++]);
        }
        std::string body;
        for (size_t i = 0; i < s.lines && at < lines.size(); i++) {
            body += lines[at++] + "\n";
        }
        const std::vector<IterationLine> parsed = parseIterationLines(body);
        ASSERT_EQ(s.lines, parsed.size()) << s.banner;
        for (size_t i = 0; i < parsed.size(); i++) {
            EXPECT_EQ(static_cast<int>(i), parsed[i].say);
        }
    }
    // Only the pause's prompt follows the last section.
    EXPECT_EQ(at + 1, lines.size());
}

TEST(ReportTest, FirstLinesOfEachSectionHaveIndependentlyDerivedDigits)
{
    // Worked by hand: the midpoints 0, 2.5 and 1.25 with f = -2, 14.875 and
    // -0.984375; Newton's 10 - f(10)/fp(10) = 10 - 1078/318; the secant
    // through 10 and 11, 10 - 1078 * (-1) / (1078 - 1428) = 6.92.
    char newton[96];
    std::snprintf(newton, sizeof newton, "0\tx = %.15f\t", 10 - 1078.0 / 318.0);
    const std::string out = plainLineEnds(runChild(ROOTS_EXE, {}).out);
    for (const std::string& expected :
         {std::string("\n\n0\tx = 0.000000000000000\tf(x) = -2.000000000000000\n"
                      "1\tx = 2.500000000000000\tf(x) = 14.875000000000000\n"
                      "2\tx = 1.250000000000000\tf(x) = -0.984375000000000\n"),
          "-\n" + std::string(newton), std::string("-\n0\tx = 6.920000000000000\t")}) {
        EXPECT_NE(std::string::npos, out.find(expected)) << expected;
    }
}

struct Surroundings {
    const char* name;  // also the case's name in the test's full name
    ChildOptions options;
};

void PrintTo(const Surroundings& s, std::ostream* os)
{
    *os << s.name;
}

std::vector<Surroundings> oddSurroundings()
{
    std::vector<std::string> many;
    many.reserve(2000);
    for (int i = 0; i < 2000; i++) {
        many.push_back("arg" + std::to_string(i));
    }
#ifdef _WIN32
    const size_t longest = 30000;  // a Windows command line holds 32767 characters
#else
    const size_t longest = 100000;
#endif
    auto args = [](std::vector<std::string> a) {
        ChildOptions o;
        o.args = std::move(a);
        return o;
    };
    auto input = [](Stdin in) {
        ChildOptions o;
        o.in = in;
        return o;
    };
    return {
        {"OneArgument", args({"--help"})},
        {"TheVersionOptionOfTheConvergenceTool", args({"--version"})},
        {"ManyArguments", args(many)},
        {"EmptyArguments", args({"", ""})},
        {"VeryLongArgument", args({std::string(longest, 'x')})},
        {"ArgumentsNotValidUtf8", args({"\xff\xfe", "\xc3\x28", "\x80"})},
        {"StdinPipeWithData", input(Stdin::PipeWithData)},
#ifndef _WIN32
        {"StdinClosed", input(Stdin::Closed)},
#endif
    };
}

// One case per surrounding, so that a build whose every process start is
// slow can run just one of them by name.
class OddSurroundingsTest : public ::testing::TestWithParam<Surroundings> {};

TEST_P(OddSurroundingsTest, LeaveTheReportUnchanged)
{
    expectNormalRun(runChild(ROOTS_EXE, GetParam().options));
}

INSTANTIATE_TEST_SUITE_P(ReportTest, OddSurroundingsTest, ::testing::ValuesIn(oddSurroundings()),
                         [](const ::testing::TestParamInfo<Surroundings>& info) {
                             return std::string(info.param.name);
                         });

#ifndef _WIN32
// A locale in the environment must not reach the report: roots never calls
// setlocale, so a locale with a decimal comma still gets points. On Windows
// the C runtime takes no locale from the environment in a program that never
// calls setlocale, so there these cases could not fail and are not built.
struct LocaleCase {
    const char* name;
    const char* locale;  // must be installed, or the case is skipped
    bool decimalComma;   // what the locale itself prints, checked first
    std::vector<std::string> env;
};

void PrintTo(const LocaleCase& c, std::ostream* os)
{
    *os << c.name;
}

// Whether the named locale exists here, and whether it writes 0.5 as "0,5".
bool installedLocale(const char* locale, bool* decimalComma)
{
    if (std::setlocale(LC_ALL, locale) == nullptr) {
        return false;
    }
    char half[8];
    std::snprintf(half, sizeof half, "%.1f", 0.5);
    *decimalComma = std::string(half) == "0,5";
    std::setlocale(LC_ALL, "C");
    return true;
}

class ReportLocaleTest : public testing::TestWithParam<LocaleCase> {};

TEST_P(ReportLocaleTest, LocaleInTheEnvironmentLeavesTheReportUnchanged)
{
    const LocaleCase& c = GetParam();
    bool decimalComma = false;
    if (!installedLocale(c.locale, &decimalComma)) {
        GTEST_SKIP() << "locale " << c.locale << " is not installed here";
    }
    // Otherwise a roots that took the locale over would pass unnoticed.
    ASSERT_EQ(c.decimalComma, decimalComma) << c.locale;

    ChildOptions options;
    options.env = c.env;
    expectNormalRun(runChild(ROOTS_EXE, options));
}

// "LC_ALL=" hides an LC_ALL inherited from the test's own environment, which
// would otherwise win over LANG and LC_NUMERIC.
INSTANTIATE_TEST_SUITE_P(
    Locales, ReportLocaleTest,
    testing::Values(
        LocaleCase{"German_LC_ALL", "de_DE.UTF-8", true, {"LC_ALL=de_DE.UTF-8", "LANG=de_DE.UTF-8"}},
        LocaleCase{"German_LANG", "de_DE.UTF-8", true, {"LC_ALL=", "LANG=de_DE.UTF-8"}},
        LocaleCase{"German_LC_NUMERIC", "de_DE.UTF-8", true, {"LC_ALL=", "LC_NUMERIC=de_DE.UTF-8"}},
        LocaleCase{"C", "C", false, {"LC_ALL=C"}},
        LocaleCase{"C_UTF_8", "C.UTF-8", false, {"LC_ALL=C.UTF-8"}}),
    [](const testing::TestParamInfo<LocaleCase>& info) { return std::string(info.param.name); });

TEST(ReportTest, FailedWritesAreQuietAndTheStatusIsStillOne)
{
    struct Case {
        const char* name;
        Stdout out;
        int runs;
    };
    // Whether a write meets the reader of head -c 1 still there or already
    // gone depends on timing, so that case runs many times.
    const Case cases[] = {
        {"stdout closed", Stdout::Closed, 1},
        {"stdout full", Stdout::DevFull, 1},
        {"reader gone before the start", Stdout::PipeClosed, 1},
        {"reader takes one byte and leaves", Stdout::PipeReadOnce, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChildOptions options;
        options.out = c.out;
        for (int run = 0; run < c.runs && !HasFailure(); run++) {
            SCOPED_TRACE("run " + std::to_string(run + 1));
            const ChildResult r = runChild(ROOTS_EXE, options);
            expectNormalRun(r, false);
            if (c.out == Stdout::PipeReadOnce) {
                EXPECT_EQ("\n", r.out) << "the reader did not get the report's first byte";
            }
        }
    }
}

void writeScript(const std::string& path, const std::string& marker)
{
    std::ofstream(path) << "#!/bin/sh\ntouch '" << marker << "'\n";
    chmod(path.c_str(), 0755);
}

TEST(ReportTest, NoProgramNamedPauseOnThePathIsRun)
{
    char pattern[] = "/tmp/roots-test-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    const std::string dir = pattern;
    const std::string marker = dir + "/ran";
    writeScript(dir + "/PAUSE", marker);
    writeScript(dir + "/pause", marker);
    const char* path = std::getenv("PATH");
    ChildOptions options;
    options.env = {"PATH=" + dir + ":" + (path != nullptr ? path : "/usr/bin:/bin")};

    expectNormalRun(runChild(ROOTS_EXE, options));
    EXPECT_NE(0, access(marker.c_str(), F_OK)) << "a PAUSE script was run";

    for (const char* name : {"/PAUSE", "/pause", "/ran"}) {
        unlink((dir + name).c_str());
    }
    rmdir(dir.c_str());
}
#endif

}  // namespace
