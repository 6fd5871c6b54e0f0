/*
 * Builds report texts for the tests by running the solvers and joining their lines with fixed
 * banners, then reads or formats such texts through the convergence tool's own functions. The
 * checks record a test failure and carry on, so a helper still returns a value after one.
 */
#include "support/convergence_reports.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>

#include "convergence.h"
#include "solvers.h"
#include "support/capped_run.h"
#include "support/stdout_capture.h"

// The header's extern declarations let other files link to these constants. They are filled in at
// start-up, in no fixed order relative to other files' globals, so such globals must not be built
// from them.
const std::string head = "\n------------- BISECTION -----------------------------------------\n\n";
const std::string newtonBanner = "\n-------------- NEWTON -------------------------------------------\n";
const std::string secantBanner = "\n-------------- SECANT -------------------------------------------\n";
const std::string prompt = "Press any key to continue . . . \n";
const std::string line0 = "0\tx = 0.000000000000000\tf(x) = -2.000000000000000\n";
const std::string line1 = "1\tx = 2.500000000000000\tf(x) = 14.875000000000000\n";

const double constantAtSqrt2 = (6 * std::sqrt(2.0) + 2) / (2 * (4 + 2 * std::sqrt(2.0)));

std::string realReport()
{
    return readFile(ROOTS_EXPECTED_REPORT);
}

ReadResult read(const std::string& text)
{
    return readReport(text);
}

void expectReadOrRefused(const std::string& text, const std::string& error)
{
    const ReadResult r = read(text);
    // An empty prefix matches any error, so this check alone would pass a refused report; the next
    // one demands that the error be empty exactly when none is expected.
    EXPECT_EQ(0U, r.error.rfind(error, 0)) << r.error;
    EXPECT_EQ(error.empty(), r.error.empty()) << r.error;
}

std::string tablesOf(const std::string& input)
{
    const ReadResult r = read(input);
    EXPECT_EQ("", r.error);
    return formatTables(r.methods);
}

void expectEachIn(const std::string& text, const std::vector<std::string>& parts)
{
    for (const std::string& part : parts) {
        EXPECT_NE(std::string::npos, text.find(part)) << part << "\nin\n" << text;
    }
}

std::string withCrLf(const std::string& text)
{
    std::string out;
    for (char c : text) {
        // A line that already ends in \r\n would come out as \r\r\n, so the input should have bare
        // newlines.
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    return out;
}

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
    // Nothing is added between the parts: each section must end its own last line, and the newline
    // that opens the next banner then makes the empty line between sections.
    return head + bisection + newtonBanner + newton + secantBanner + secant;
}

std::string reportFrom(double x1, double x2, double newtonStart, double secantStart)
{
    return reportOf(bisectionLines(x1, x2), newtonLines(newtonStart), secantLines(secantStart));
}

std::string atRoot()
{
    return newtonLines(-1);
}

std::string smallest()
{
    return reportOf(line0, atRoot(), atRoot());
}

std::string iterationLine(size_t step, double x)
{
    // The largest double takes 309 digits, a point and 15 decimals, 326 characters with a sign, so
    // two of them and the labels fit in 800.
    char text[800];
    std::snprintf(text, sizeof text, "%zu\tx = %.15f\tf(x) = %.15f\n", step, x, f(x));
    return text;
}

std::string fixed3(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

std::vector<std::string> tableOf(const std::string& text, const std::string& title)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!inside) {
            // The heading itself is not collected, and a title that never appears gives an empty
            // list.
            inside = line.rfind(title, 0) == 0;
        } else if (line.empty()) {
            break;
        } else {
            lines.push_back(line);
        }
    }
    return lines;
}

Decimal exact(const std::string& text)
{
    Decimal d;
    EXPECT_TRUE(Decimal::parse(text, d)) << text;
    return d;
}
