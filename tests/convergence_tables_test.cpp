// The convergence tool's tables for reports with other starting data, held
// byte for byte to tests/expected/convergence_tables.txt, whose every figure
// tests/convergence_reference.py derives again in Python's exact arithmetic.
// Everything here runs in-process (the report as roots' own sections write
// it, captured, then the tool's reader and tables), so this test is built on
// every platform: x86-64, and i686, arm64 and armhf under qemu, and 64-bit
// Windows under wine. The page is held to the same tables by the browser
// tests' comparison with native convergence.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "convergence.h"
#include "report.h"
#include "report_reader.h"
#include "support/stdout_capture.h"

namespace {

// The report roots writes for these starts, and the pause's prompt after it.
std::string reportFrom(const StartingData& start)
{
    return captureStdout([&] { writeReport(start); }) + "Press any key to continue . . . \n";
}

TEST(ConvergenceTest, TablesAreTheSameOnEveryPlatform)
{
    const std::string fixture = readFile(ROOTS_CONVERGENCE_TABLES);
    ASSERT_NE("", fixture) << "cannot read " << ROOTS_CONVERGENCE_TABLES;
    int cases = 0;
    for (size_t at = fixture.find("\n== "); at != std::string::npos; cases++) {
        const size_t body = fixture.find('\n', at + 1) + 1;
        const std::string starts = fixture.substr(at + 4, body - at - 5);
        const size_t next = fixture.find("\n== ", body);
        const std::string expected =
            fixture.substr(body, (next == std::string::npos ? fixture.size() : next + 1) - body);
        double value[4] = {};
        const char* p = starts.c_str();
        for (double& v : value) {
            char* end = nullptr;
            v = std::strtod(p, &end);
            ASSERT_NE(p, end) << starts;
            p = end;
        }
        const ReadResult r = readReport(reportFrom({value[0], value[1], value[2], value[3]}));
        EXPECT_EQ("", r.error) << starts;
        EXPECT_EQ(expected, formatTables(r.methods)) << starts;
        at = next;
    }
    EXPECT_EQ(7, cases);
}

}  // namespace
