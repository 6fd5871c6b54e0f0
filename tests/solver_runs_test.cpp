// The analysis's runs taken from the solvers directly (as the page takes
// them) against the same runs read back from the report they print (as
// `convergence` reads a file): the same iterates to the bit, the same words,
// the same tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "convergence.h"
#include "expression.h"
#include "method_table.h"
#include "report.h"
#include "solver_runs.h"
#include "solvers.h"
#include "support/stdout_capture.h"
#include "typed_function.h"

namespace {

struct Case {
    const char* f;  // nullptr: roots' cubic, its report naming no function
    const char* g;  // fixed point's map, or nullptr
    Method method;
    double a;
    double b;  // the second start or the interval's end, or NaN
    std::size_t lineCap;
};

const double none = std::nan("");

// Each way a run ends, and both kinds of report.
const std::vector<Case> cases = {
    {nullptr, nullptr, Method::Bisection, -5, 5, noLineCap},
    {nullptr, nullptr, Method::Newton, 10, none, noLineCap},
    {nullptr, nullptr, Method::Secant, 10, none, noLineCap},
    {"x^3 + x^2 - 2x - 2", "(2*x + 2/x)/3", Method::FixedPoint, 10, none, noLineCap},
    {"x*exp(x) - 1", nullptr, Method::FalsePosition, 0, 1, noLineCap},
    {"x*exp(x) - 1", nullptr, Method::Illinois, 0, 1, noLineCap},
    {"x*exp(x) - 1", nullptr, Method::Steffensen, 0.5, none, noLineCap},
    {"x*exp(x) - 1", nullptr, Method::Halley, 2, none, noLineCap},
    {"sin(x)", nullptr, Method::Brent, 3, 4, noLineCap},
    // No sign change: the words in place of steps, an end that is a root.
    {"x^2 + 1", nullptr, Method::Brent, 1, 2, noLineCap},
    {"x - 1", nullptr, Method::FalsePosition, 1, 2, noLineCap},
    // Overflow to an infinity, a nan, a cycle, the line cap.
    {"exp(x)", nullptr, Method::Newton, 0, none, noLineCap},
    {"sqrt(x)", nullptr, Method::Newton, 1, none, noLineCap},
    {"x^3 - 2x + 2", nullptr, Method::Newton, 0, none, noLineCap},
    {"x^2 + 1", nullptr, Method::Secant, 0.5, none, 40},
    // A zero residual printed with its minus sign, a multiple root.
    {"(x - 1)^3", nullptr, Method::Newton, 2, none, noLineCap},
};

struct Made {
    std::vector<MethodRun> read;
    std::vector<MethodRun> taken;
};

Made runBothWays(const Case& c)
{
    std::string heading;
    std::unique_ptr<TypedFunction> typed;
    std::unique_ptr<TypedFunction> map;
    if (c.f != nullptr) {
        expression::Expression f;
        expression::ParseError why;
        EXPECT_TRUE(expression::Expression::parse(c.f, f, why)) << c.f;
        typed = std::make_unique<TypedFunction>(f, std::nullopt);
        heading = std::string("f(x) = ") + c.f + "\n";
    }
    if (c.g != nullptr) {
        expression::Expression g;
        expression::ParseError why;
        EXPECT_TRUE(expression::Expression::parse(c.g, g, why)) << c.g;
        map = std::make_unique<TypedFunction>(g);
        heading += std::string("g(x) = ") + c.g + "\n";
    }
    const Function& f = typed ? static_cast<const Function&>(*typed) : cubic;
    const SolverRun run = findMethod(c.method, f, MethodStart{c.a, c.b, map.get()}, c.lineCap);
    const std::string text = heading + captureStdout([&] { writeSection(run); });
    ReadOptions options{true, true};
    options.lineCap = c.lineCap == noLineCap ? options.lineCap : c.lineCap;
    ReadResult read = readReport(text, options);
    EXPECT_EQ("", read.error) << text;
    Made made{read.methods, {}};
    if (!read.methods.empty()) {
        made.taken.push_back(methodRunOf(run, read.methods[0].typed));
    }
    return made;
}

// Equal to the bit, a negative zero told from a positive one; any two nans.
bool sameBits(double a, double b)
{
    std::uint64_t bitsA = 0;
    std::uint64_t bitsB = 0;
    std::memcpy(&bitsA, &a, sizeof a);
    std::memcpy(&bitsB, &b, sizeof b);
    return bitsA == bitsB || (std::isnan(a) && std::isnan(b));
}

TEST(SolverRunsTest, RunsTakenDirectlyAreTheRunsReadFromTheirReport)
{
    for (const Case& c : cases) {
        const std::string what =
            std::string(c.f != nullptr ? c.f : "the cubic") + ", " + methodInfo(c.method).summaryName;
        const Made made = runBothWays(c);
        ASSERT_EQ(1U, made.read.size()) << what;
        ASSERT_EQ(1U, made.taken.size()) << what;
        const MethodRun& read = made.read[0];
        const MethodRun& taken = made.taken[0];
        EXPECT_EQ(read.method, taken.method) << what;
        EXPECT_EQ(read.name, taken.name) << what;
        EXPECT_EQ(read.capped, taken.capped) << what;
        EXPECT_EQ(read.noSteps, taken.noSteps) << what;
        ASSERT_EQ(read.iterates.size(), taken.iterates.size()) << what;
        for (std::size_t k = 0; k < read.iterates.size(); k++) {
            const Iterate& r = read.iterates[k];
            const Iterate& t = taken.iterates[k];
            EXPECT_EQ(r.step, t.step) << what;
            EXPECT_TRUE(sameBits(r.x, t.x)) << what << " step " << k << ": " << r.x << " " << t.x;
            EXPECT_TRUE(sameBits(r.fx, t.fx)) << what << " step " << k << ": " << r.fx << " " << t.fx;
            EXPECT_TRUE(r.exactX == t.exactX) << what << " step " << k;
        }
        EXPECT_EQ(formatTables(made.read), formatTables(made.taken)) << what;
        EXPECT_EQ(formatGnuplot(made.read), formatGnuplot(made.taken)) << what;
    }
}

// The tables' text written once with the places of its rows: each place is
// that row's line, and the formats made from one analysis are those made
// from the runs alone.
TEST(SolverRunsTest, RowPlacesAreTheRowsLines)
{
    std::vector<MethodRun> runs;
    for (const Method method : {Method::Bisection, Method::Newton, Method::Secant}) {
        const MethodInfo& info = methodInfo(method);
        runs.push_back(methodRunOf(findMethod(method, cubic, info.cubicStart, noLineCap), nullptr));
    }
    const std::vector<Analysis> analyses = analyseAll(runs);
    std::vector<RowPlace> places;
    const std::string tables = formatTables(runs, analyses, &places);
    EXPECT_EQ(formatTables(runs), tables);
    EXPECT_EQ(formatCsv(runs), formatCsv(runs, analyses));
    EXPECT_EQ(formatGnuplot(runs), formatGnuplot(runs, analyses));
    std::size_t rows = 0;
    for (std::size_t i = 0; i < runs.size(); i++) {
        for (const Row& r : analyses[i].rows) {
            ASSERT_LT(rows, places.size());
            const RowPlace& place = places[rows++];
            EXPECT_EQ(i, place.method);
            EXPECT_EQ(r.step, place.step);
            const std::string line = tables.substr(place.start, place.end - place.start);
            EXPECT_EQ('\n', tables[place.end]);
            EXPECT_EQ(0U, place.start == 0 ? 0U : static_cast<unsigned>(tables[place.start - 1] != '\n'));
            // The row's cells, in its columns, are its line.
            const std::vector<std::string> cells = tableCells(runs[i], analyses[i], r);
            std::size_t at = 0;
            for (const std::string& cell : cells) {
                at = line.find(cell, at);
                ASSERT_NE(std::string::npos, at) << line << " lacks " << cell;
                at += cell.size();
            }
        }
    }
    EXPECT_EQ(places.size(), rows);
}

}  // namespace
