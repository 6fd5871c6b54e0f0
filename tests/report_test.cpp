// The built program run as a child process: its whole report, the frame's
// structure, and the same report whatever odd surroundings it is started in.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "support/child_process.h"
#include "support/stdout_capture.h"

namespace {

const char* const prompt = "Press any key to continue . . . \n";

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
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

std::string expectedOutput()
{
    return readFile(ROOTS_EXPECTED_REPORT) + prompt;
}

void expectNormalRun(const ChildResult& r)
{
    EXPECT_FALSE(r.timedOut) << "roots did not end";
    EXPECT_TRUE(r.exited) << "roots was ended by signal " << r.status;
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("", r.err);
}

TEST(ReportTest, WholeOutputMatchesTheExpectedReport)
{
    const ChildResult r = runChild(ROOTS_EXE, {});
    expectNormalRun(r);
    EXPECT_EQ(expectedOutput(), r.out);
}

TEST(ReportTest, FrameHasItsBannersEmptyLinesAndNumberedSections)
{
    const std::string out = runChild(ROOTS_EXE, {}).out;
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
    ASSERT_EQ(at + 1, lines.size());
    EXPECT_EQ(std::string(prompt), lines[at] + "\n");
}

TEST(ReportTest, FirstLinesOfEachSectionHaveIndependentlyDerivedDigits)
{
    // Worked by hand: the midpoints 0, 2.5 and 1.25 with f = -2, 14.875 and
    // -0.984375; Newton's 10 - f(10)/fp(10) = 10 - 1078/318; the secant
    // through 10 and 11, 10 - 1078 * (-1) / (1078 - 1428) = 6.92.
    char newton[96];
    std::snprintf(newton, sizeof newton, "0\tx = %.15f\t", 10 - 1078.0 / 318.0);
    const std::string out = runChild(ROOTS_EXE, {}).out;
    for (const std::string& expected :
         {std::string("\n\n0\tx = 0.000000000000000\tf(x) = -2.000000000000000\n"
                      "1\tx = 2.500000000000000\tf(x) = 14.875000000000000\n"
                      "2\tx = 1.250000000000000\tf(x) = -0.984375000000000\n"),
          "-\n" + std::string(newton), std::string("-\n0\tx = 6.920000000000000\t")}) {
        EXPECT_NE(std::string::npos, out.find(expected)) << expected;
    }
}

std::string temporaryDirectory()
{
    char pattern[] = "/tmp/roots-test-XXXXXX";
    const char* dir = mkdtemp(pattern);
    return dir != nullptr ? dir : "/tmp";
}

void writeScript(const std::string& path, const std::string& marker)
{
    std::ofstream(path) << "#!/bin/sh\ntouch '" << marker << "'\n";
    chmod(path.c_str(), 0755);
}

struct Surroundings {
    const char* name;
    ChildOptions options;
};

std::vector<Surroundings> oddSurroundings()
{
    std::vector<std::string> many;
    many.reserve(2000);
    for (int i = 0; i < 2000; i++) {
        many.push_back("arg" + std::to_string(i));
    }
    auto args = [](std::vector<std::string> a) {
        ChildOptions o;
        o.args = std::move(a);
        return o;
    };
    auto env = [](std::vector<std::string> e) {
        ChildOptions o;
        o.env = std::move(e);
        return o;
    };
    auto input = [](Stdin in) {
        ChildOptions o;
        o.in = in;
        return o;
    };
    return {
        {"one argument", args({"--help"})},
        {"many arguments", args(many)},
        {"empty arguments", args({"", ""})},
        {"a very long argument", args({std::string(100000, 'x')})},
        {"arguments not valid UTF-8", args({"\xff\xfe", "\xc3\x28", "\x80"})},
        {"German locale", env({"LC_ALL=de_DE.UTF-8", "LANG=de_DE.UTF-8"})},
        {"C locale", env({"LC_ALL=C"})},
        {"stdin closed", input(Stdin::Closed)},
        {"stdin a pipe with data", input(Stdin::PipeWithData)},
    };
}

TEST(ReportTest, OddSurroundingsLeaveTheReportUnchanged)
{
    for (const Surroundings& s : oddSurroundings()) {
        SCOPED_TRACE(s.name);
        const ChildResult r = runChild(ROOTS_EXE, s.options);
        expectNormalRun(r);
        EXPECT_EQ(expectedOutput(), r.out);
    }
}

TEST(ReportTest, FailedWritesAreQuietAndTheStatusIsStillOne)
{
    for (Stdout out : {Stdout::Closed, Stdout::DevFull}) {
        ChildOptions options;
        options.out = out;
        expectNormalRun(runChild(ROOTS_EXE, options));
    }
}

TEST(ReportTest, NoProgramNamedPauseOnThePathIsRun)
{
    const std::string dir = temporaryDirectory();
    const std::string marker = dir + "/ran";
    writeScript(dir + "/PAUSE", marker);
    writeScript(dir + "/pause", marker);
    const char* path = std::getenv("PATH");
    ChildOptions options;
    options.env = {"PATH=" + dir + ":" + (path != nullptr ? path : "/usr/bin:/bin")};

    const ChildResult r = runChild(ROOTS_EXE, options);
    expectNormalRun(r);
    EXPECT_EQ(expectedOutput(), r.out);
    EXPECT_NE(0, access(marker.c_str(), F_OK)) << "a PAUSE script was run";

    for (const char* name : {"/PAUSE", "/pause", "/ran"}) {
        unlink((dir + name).c_str());
    }
    rmdir(dir.c_str());
}

}  // namespace
