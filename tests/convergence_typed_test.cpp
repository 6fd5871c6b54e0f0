// convergence on reports that name their function, as rootfind writes them:
// the tables of tests/expected/convergence_typed_tables.txt byte for byte
// (each run made in process by rootfind's core, then read and analysed), so
// that every platform is held to the same digits, whose figures
// tests/convergence_typed_reference.py derives again with mpmath; then what
// the reader accepts and refuses in such a report, and the roots that the
// enclosures find.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "convergence.h"
#include "enclosure.h"
#include "report_reader.h"
#include "rootfind.h"
#include "support/stdout_capture.h"

namespace {

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, from)) {
        parts.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    parts.push_back(text.substr(from));
    return parts;
}

// rootfind's standard output for these arguments, and its line cap.
std::string rootfind(const std::vector<std::string>& arguments, std::size_t* cap = nullptr)
{
    RootfindRun run;
    std::string error;
    EXPECT_EQ(Command::Run, readArguments(arguments, run, error)) << error;
    if (cap != nullptr) {
        *cap = run.lineCap;
    }
    std::string notes;
    return captureStdout([&] { writeRun(run, notes); });
}

ReadResult read(const std::string& report, std::size_t cap = 100000)
{
    ReadOptions options;
    options.lineCap = cap;
    return readReport(report, options);
}

TEST(ConvergenceTypedTest, TablesAreTheSameOnEveryPlatform)
{
    const std::string fixture = readFile(ROOTS_CONVERGENCE_TYPED_TABLES);
    ASSERT_NE("", fixture) << "cannot read " << ROOTS_CONVERGENCE_TYPED_TABLES;
    ASSERT_EQ(0U, fixture.rfind("== ", 0));
    int cases = 0;
    for (std::size_t at = 0; at != std::string::npos; cases++) {
        const std::size_t body = fixture.find('\n', at) + 1;
        const std::vector<std::string> arguments = split(fixture.substr(at + 3, body - at - 4), '\t');
        const std::size_t next = fixture.find("\n== ", body);
        const std::string expected =
            fixture.substr(body, (next == std::string::npos ? fixture.size() : next + 1) - body);
        SCOPED_TRACE(fixture.substr(at, body - at));
        std::size_t cap = 0;
        const std::string report = rootfind(arguments, &cap);
        const ReadResult r = read(report, cap);
        EXPECT_EQ("", r.error);
        EXPECT_EQ(expected, formatTables(r.methods));
        at = next == std::string::npos ? next : next + 1;
    }
    EXPECT_EQ(14, cases);
}

TEST(ConvergenceTypedTest, TheFunctionLinesAreReadOrRefused)
{
    const std::string newton = rootfind({"--newton", "1", "cos(x) - x"});
    ASSERT_EQ(0U, newton.rfind("f(x) = cos(x) - x\n\n-------------- NEWTON", 0));
    const std::string body = newton.substr(newton.find('\n') + 1);
    struct Case {
        const char* what;
        std::string report;
        std::string error;  // the start of the refusal; empty where read
    };
    const Case cases[] = {
        {"rootfind's output", newton, ""},
        {"with the pause's prompt after it", newton + "Press any key to continue . . . \n", ""},
        {"a typed derivative", "f(x) = cos(x) - x\nf'(x) = -sin(x) - 1\n" + body, ""},
        {"an expression the language refuses", "f(x) = sine(x)\n" + body,
         "line 1: f(x) is not understood: unknown name 'sine' at column 1"},
        {"a derivative the language refuses", "f(x) = cos(x)\nf'(x) = -sin(x\n" + body,
         "line 2: f'(x) is not understood: missing ')'"},
        {"the function line cut short", "f(x) = cos(x) - ", "line 1: the report ends early"},
        {"nothing but the function", "f(x) = cos(x) - x\n",
         "line 2: the report ends early, before the bisection, newton, secant, false position, illinois, fixed "
         "point, steffensen, halley or brent banner"},
        {"cut after the first step", newton.substr(0, newton.find("\n1\t") + 1),
         "line 5: the report ends early, in the newton section after step 0"},
        {"the line in the middle", newton.substr(0, newton.find("\n1\t") + 1) + "f(x) = x\n",
         "line 5: expected an iteration line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ReadResult r = read(c.report);
        EXPECT_EQ(0U, r.error.rfind(c.error, 0)) << r.error;
        EXPECT_EQ(c.error.empty(), r.error.empty()) << r.error;
        if (c.error.empty()) {
            ASSERT_EQ(1U, r.methods.size());
            ASSERT_TRUE(r.methods[0].typed);
            EXPECT_EQ("cos(x) - x", r.methods[0].typed->text);
        }
    }
}

TEST(ConvergenceTypedTest, ARunStoppedAtTheLineCapIsReadOnlyWithThatCap)
{
    const std::string capped = rootfind({"--newton", "0.5", "--max-lines", "7", "x^2 + 1"});
    // roots would go on: with another cap, the section ends early.
    EXPECT_EQ(
        0U, read(capped).error.rfind("line 11: the report ends early, in the newton section after step 6", 0))
        << read(capped).error;
    EXPECT_EQ(0U,
              read(capped, 6).error.rfind("line 10: expected the end of the newton section, found step 6", 0))
        << read(capped, 6).error;
    const ReadResult r = read(capped, 7);
    ASSERT_EQ("", r.error);
    EXPECT_TRUE(r.methods[0].capped);
    EXPECT_EQ(Outcome::LineCap, analyse(r.methods[0]).outcome);
    // A run that ended by roots' own rule at exactly that many lines is no
    // capped one.
    const ReadResult whole =
        read(rootfind({"--newton", "1", "--derivative", "-sin(x) - 1", "cos(x) - x"}), 5);
    ASSERT_EQ("", whole.error);
    EXPECT_FALSE(whole.methods[0].capped);
    EXPECT_EQ(Outcome::Converged, analyse(whole.methods[0]).outcome);
}

TEST(ConvergenceTypedTest, RootsAreProvenAndRefined)
{
    struct Case {
        const char* f;
        double near;
        bool found;
        int multiplicity;
        const char* root;  // its first 55 decimals or more
    };
    const Case cases[] = {
        // sqrt(2) to 60 decimals, as the cubic's own 100 give it.
        {"x^3 + x^2 - 2x - 2", 1.4142135623730951, true, 1,
         "1.4142135623730950488016887242096980785696718753769480731"},
        {"x^3 + x^2 - 2x - 2", -1.0000000001, true, 1,
         "-1.0000000000000000000000000000000000000000000000000000000"},
        {"cos(x) - x", 0.7390851332151607, true, 1,
         "0.7390851332151606416553120876738734040134117589007574649"},
        {"exp(x) - 2", 0.69314718056, true, 1, "0.6931471805599453094172321214581765680755001343602552541"},
        {"x^2 - 2x + 1", 1.00000001, true, 2, "1"},
        // f ~ (x - 1)^3 falls below the arithmetic's 2^-320 sooner: 31
        // decimals.
        {"(x - 1)^3", 0.9999999, true, 3, "1"},
        // A sign change without a root, a turning point above 0, no root
        // near: nothing is claimed.
        {"1/x", 1e-12, false, 0, ""},
        {"tan(x)", 1.5707963267948966, false, 0, ""},
        {"x^2 + 1", 0, false, 0, ""},
        {"cos(x) - x", 0.75, false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.f);
        expression::Expression f;
        expression::ParseError error;
        ASSERT_TRUE(expression::Expression::parse(c.f, f, error));
        const expression::RootEnclosure root = expression::encloseRoot(f, c.near, 2e-6);
        EXPECT_EQ(c.found, root.found);
        if (c.found) {
            EXPECT_EQ(c.multiplicity, root.multiplicity);
            Decimal found;
            Decimal expected;
            ASSERT_TRUE(Decimal::parse(root.decimal, found)) << root.decimal;
            ASSERT_TRUE(Decimal::parse(
                std::string(c.root) + (std::string(c.root).find('.') == std::string::npos ? ".0" : ""),
                expected));
            Decimal within;
            Decimal::parse(
                c.multiplicity == 3 ? "0.0000000000000000000000000000001" : "0." + std::string(54, '0') + "1",
                within);
            EXPECT_LT(found - expected, within) << root.decimal;
            EXPECT_LT(expected - found, within) << root.decimal;
            EXPECT_LT(root.width, c.multiplicity == 3 ? 1e-31 : 1e-60);
        }
    }
}

TEST(ConvergenceTypedTest, TheEvaluationBoundHoldsTheRoundings)
{
    // The bound covers the double evaluation's distance from the exact
    // value: at a root of f, the computed value itself; and it is not
    // vacuous, within a few hundred units of the larger terms.
    struct Case {
        const char* f;
        double x;
        double largestTerm;
    };
    const Case cases[] = {
        {"x^3 + x^2 - 2x - 2", 1.4142135623730951, 3},
        {"x*x - 2", 1.4142135623730951, 2},
        {"exp(x) - 2", 0.6931471805599453, 2},
        {"cos(x) - x", 0.7390851332151607, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.f);
        expression::Expression f;
        expression::ParseError error;
        ASSERT_TRUE(expression::Expression::parse(c.f, f, error));
        const double bound = expression::evaluationErrorBound(f, c.x);
        // f(x) at the double nearest the root is far below the bound's
        // scale only where the roundings are: the computed value is within
        // the bound of the exact one, which is within |f'| * 1e-16 of 0.
        EXPECT_LE(std::fabs(f.evaluate(c.x)), bound + 4 * 1.2e-16 * c.largestTerm);
        EXPECT_GT(bound, 0);
        EXPECT_LT(bound, 300 * 1.2e-16 * c.largestTerm);
    }
}

}  // namespace
