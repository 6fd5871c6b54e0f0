// convergence on reports that name their function, as rootfind writes them:
// the tables of tests/expected/convergence_typed_tables.txt byte for byte
// (each run made in process by rootfind's core, then read and analysed), so
// that every platform is held to the same digits, whose figures
// tests/convergence_typed_reference.py derives again with mpmath; then what
// the reader accepts and refuses in such a report, and the roots that the
// enclosures find.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "convergence.h"
#include "enclosure.h"
#include "report_reader.h"
#include "rootfind.h"
#include "support/fixture_cases.h"
#include "support/stdout_capture.h"

namespace {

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

// Reads each case's report: refused with an error that begins with the
// case's, or, where that is empty, read and held to `check`.
template <class Case, std::size_t n, class Check>
void readEach(const Case (&cases)[n], Check check)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ReadResult r = read(c.report);
        EXPECT_EQ(0U, r.error.rfind(c.error, 0)) << r.error;
        EXPECT_EQ(c.error.empty(), r.error.empty()) << r.error;
        if (c.error.empty()) {
            check(c, r);
        }
    }
}

// Each case of a fixture: rootfind run in process on its arguments (one
// line after "== ", tab-separated), its report read and analysed, the
// tables compared byte for byte. Returns the number of cases.
int checkFixture(const std::string& path)
{
    const std::string fixture = readFile(path);
    EXPECT_NE("", fixture) << "cannot read " << path;
    const std::vector<FixtureCase> cases = fixtureCases(fixture);
    for (const FixtureCase& c : cases) {
        SCOPED_TRACE(c.heading);
        std::size_t cap = 0;
        const std::string report = rootfind(c.arguments, &cap);
        const ReadResult r = read(report, cap);
        EXPECT_EQ("", r.error);
        EXPECT_EQ(c.expected, formatTables(r.methods));
    }
    return static_cast<int>(cases.size());
}

TEST(ConvergenceTypedTest, TablesAreTheSameOnEveryPlatform)
{
    EXPECT_EQ(14, checkFixture(ROOTS_CONVERGENCE_TYPED_TABLES));
}

// The six further methods on the cubic from their starts, on cos(x) - x
// with roots' three beside them, on exp(x) - 2 and x^2 - 2 (fixed point
// with Newton's map, quadratic), at a double and a triple root, without a
// sign change and with a root at an end: their tables, summaries and cost.
TEST(ConvergenceTypedTest, TheSixFurtherMethodsTablesAreTheSameOnEveryPlatform)
{
    EXPECT_EQ(8, checkFixture(ROOTS_CONVERGENCE_METHODS_TABLES));
}

// The CSV of `convergence --csv` holds every row of every table, each cell
// the table's text without its padding, under the columns of all the
// tables: at the double root of (x - 1)^2 (x + 2) Newton's and the secant's
// last column is a rate, beside Halley's constant at the simple root and
// bisection's bound.
TEST(ConvergenceTypedTest, TheCsvHoldsEveryRowOfTheTablesUnderAllTheirColumns)
{
    const ReadResult r = read(rootfind(
        {"--bisection", "-3,0", "--newton", "3", "--secant", "3", "--halley", "-3", "x^3 - 3x + 2"}));
    ASSERT_EQ("", r.error);
    // A table's line cut where two or more spaces stand; a CSV line at its
    // commas (no cell here holds one, so none is quoted).
    const auto cellsOf = [](const std::string& line) {
        std::vector<std::string> cells;
        size_t at = line.find_first_not_of(' ');
        while (at != std::string::npos) {
            const size_t end = line.find("  ", at);
            cells.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
            at = end == std::string::npos ? end : line.find_first_not_of(' ', end);
        }
        return cells;
    };
    const auto fieldsOf = [](const std::string& line) {
        std::vector<std::string> fields;
        std::istringstream in(line + ",");
        std::string field;
        while (std::getline(in, field, ',')) {
            fields.push_back(field);
        }
        return fields;
    };
    // The tables' rows by method, each cell by its column's head: a table
    // is its heading line, its heads (" step ...") and its rows, up to an
    // empty line.
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> rows;
    std::istringstream tables(formatTables(r.methods));
    std::vector<std::string> lines;
    for (std::string line; std::getline(tables, line);) {
        lines.push_back(line);
    }
    for (size_t i = 0; i + 1 < lines.size(); i++) {
        if (lines[i + 1].rfind(" step ", 0) != 0) {
            continue;
        }
        const std::string method = lines[i].substr(0, lines[i].find(", "));
        const std::vector<std::string> heads = cellsOf(lines[i + 1]);
        for (i += 2; i < lines.size() && !lines[i].empty(); i++) {
            const std::vector<std::string> cells = cellsOf(lines[i]);
            ASSERT_EQ(heads.size(), cells.size()) << lines[i];
            rows.push_back({method, {}});
            for (size_t c = 0; c < cells.size(); c++) {
                rows.back().second.emplace_back(heads[c], cells[c]);
            }
        }
    }
    std::string line;
    std::istringstream csv(formatCsv(r.methods));
    ASSERT_TRUE(std::getline(csv, line));
    const std::vector<std::string> columns = fieldsOf(line);
    EXPECT_EQ((std::vector<std::string>{"method", "step", "x", "|x - r|", "digits", "bound", "step length",
                                        "ratio", "order", "rate", "constant"}),
              columns);
    size_t n = 0;
    while (std::getline(csv, line)) {
        ASSERT_LT(n, rows.size()) << line;
        const std::vector<std::string> cells = fieldsOf(line);
        ASSERT_EQ(columns.size(), cells.size()) << line;
        EXPECT_EQ(rows[n].first, cells[0]);
        for (size_t i = 1; i < columns.size(); i++) {
            std::string expected;
            for (const auto& [head, cell] : rows[n].second) {
                if (head == columns[i]) {
                    expected = cell;
                }
            }
            EXPECT_EQ(expected, cells[i]) << line << ": " << columns[i];
        }
        n++;
    }
    EXPECT_EQ(rows.size(), n);
    EXPECT_GT(n, 20U);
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
         "line 2: the report ends early, before the bisection, newton, secant, false position, illinois, "
         "fixed "
         "point, steffensen, halley or brent banner"},
        {"cut after the first step", newton.substr(0, newton.find("\n1\t") + 1),
         "line 5: the report ends early, in the newton section after step 0"},
        {"the line in the middle", newton.substr(0, newton.find("\n1\t") + 1) + "f(x) = x\n",
         "line 5: expected an iteration line"},
    };
    readEach(cases, [](const Case& /*c*/, const ReadResult& r) {
        ASSERT_EQ(1U, r.methods.size());
        ASSERT_TRUE(r.methods[0].typed);
        EXPECT_EQ("cos(x) - x", r.methods[0].typed->text);
    });
}

// Every method stops on the line where f(x) is exactly 0, and Brent's last
// line prints the point that he returns (on sin over [3, 4] the double
// nearest pi, after his nudge of tol past it): the reader takes each such
// report whole, says so where f is 0 away from any root, and refuses
// Brent's cut after the nudge, or with a line more.
TEST(ConvergenceTypedTest, RunsEndingOnAnExactRootOrOnBrentsAnswerAreRead)
{
    const std::vector<std::vector<std::string>> exact = {
        {"--bisection",
         "0,1",
         "--newton",
         "0",
         "--secant",
         "0",
         "--false-position",
         "0,1",
         "--illinois",
         "0,1",
         "--fixed-point",
         "0",
         "--g",
         "0.5 + (x - 0.5)^2",
         "--steffensen",
         "0",
         "--halley",
         "0",
         "--brent",
         "0,1",
         "x - 0.5"},
        {"--bisection", "0,3", "x - 0.75"},
        {"--newton", "-0.00003", "x^3 + x^2 - 2x - 2"},
    };
    for (const std::vector<std::string>& arguments : exact) {
        SCOPED_TRACE(arguments.back());
        const ReadResult r = read(rootfind(arguments));
        ASSERT_EQ("", r.error);
        for (const MethodRun& run : r.methods) {
            ASSERT_FALSE(run.iterates.empty());
            EXPECT_EQ(0, run.iterates.back().fx) << static_cast<int>(run.method);
        }
    }
    // exp(x) underflows to 0 at -746, where Newton's method from 0 arrives
    // by steps of 1: an exact 0 of f in doubles, though no root.
    const ReadResult underflow = read(rootfind({"--newton", "0", "exp(x)"}));
    ASSERT_EQ("", underflow.error);
    const MethodRun& newton = underflow.methods[0];
    EXPECT_EQ(
        "newton: 746 steps, stopped where f(x) is 0 in doubles (f rounds or underflows to 0 there): f(x) = "
        "0.000e+00 at the last x, -746, and no root of f lies within 1e-6 of it (not a root)",
        summaryLine(newton, analyse(newton)));
    const std::string brent = rootfind({"--brent", "3,4", "sin(x)"});
    const ReadResult whole = read(brent);
    ASSERT_EQ("", whole.error);
    ASSERT_EQ(6U, whole.methods[0].iterates.size());
    EXPECT_EQ(3.141592653589793, whole.methods[0].iterates.back().x);
    const std::size_t nudge = brent.find("\n5\t") + 1;
    EXPECT_EQ(
        "line 9: the report ends early, in the brent section after step 4: its bracket [b, c] is within "
        "twice Brent's tolerance, and c, at x = 3.142e+00, has the smaller |f(x)|: he returns it, on a line "
        "of its own, so roots would print another line",
        read(brent.substr(0, nudge)).error);
    EXPECT_EQ(0U, read(brent + "6\tx = 3.141592653589793\tf(x) = 0.000000000000000\n")
                      .error.rfind("line 10: expected the end of the brent section, found step 6", 0));
}

// The six further methods' sections end where their own stop rules hold on
// the printed values: cut after any line but a section's last, the report
// ends early, except where the values leave the rule open (Brent's first
// point, whose bracket's other end is a start that the lines do not print);
// a line after a section's last is refused; and the line of words of a
// method without a sign change stands for its steps, and only that.
TEST(ConvergenceTypedTest, TheSixFurtherMethodsSectionsEndWhereTheirRulesHold)
{
    const std::string report = rootfind({"--false-position", "1,2", "--illinois", "1,2", "--fixed-point",
                                         "10", "--g", "(2*x + 2/x)/3", "--steffensen", "2", "--halley", "10",
                                         "--brent", "1,2", "x^3 + x^2 - 2x - 2"});
    ASSERT_EQ("", read(report).error);
    const std::vector<std::string> lines = split(report, '\n');
    std::string section;
    std::size_t end = 0;
    int cuts = 0;
    int extended = 0;
    for (std::size_t i = 0; i + 1 < lines.size(); i++) {
        end += lines[i].size() + 1;
        if (lines[i].rfind("---", 0) == 0) {
            section = lines[i];
            continue;
        }
        if (lines[i].empty() || lines[i][0] < '0' || lines[i][0] > '9') {
            continue;
        }
        const std::string step = lines[i].substr(0, lines[i].find('\t'));
        std::string trace = section;
        trace += " cut after step ";
        trace += step;
        SCOPED_TRACE(trace);
        const bool last = lines[i + 1].empty() || lines[i + 1][0] < '0' || lines[i + 1][0] > '9';
        if (last) {
            // One more line where roots stops is refused.
            std::string more = report.substr(0, end);
            more += std::to_string(std::stoi(step) + 1);
            more += lines[i].substr(step.size());
            more += '\n';
            more += report.substr(end);
            EXPECT_NE(std::string::npos, read(more).error.find(": expected the end of the "))
                << read(more).error;
            extended++;
            continue;
        }
        const ReadResult cut = read(report.substr(0, end));
        if (section.find("BRENT") != std::string::npos && step == "0") {
            EXPECT_EQ("", cut.error);
        } else {
            EXPECT_NE(std::string::npos, cut.error.find(": the report ends early, in the ")) << cut.error;
        }
        // With the sections after it, the cut one is refused where it gives
        // way to them.
        const std::size_t next = report.find("\n\n", end);
        if (next != std::string::npos && section.find("BRENT") == std::string::npos) {
            std::string spliced = report.substr(0, end);
            spliced += report.substr(next + 1);
            std::string where = " section ends early, after step ";
            where += step;
            const std::string error = read(spliced).error;
            EXPECT_NE(std::string::npos, error.find(where)) << error;
        }
        cuts++;
    }
    // Brent's 8 lines: his 7 steps and the point he returns, which his last
    // step, a nudge of tol, left as c.
    EXPECT_EQ(22 + 8 + 27 + 13 + 7 + 8 - 6, cuts);
    EXPECT_EQ(6, extended);

    const std::string head =
        "f(x) = x^2 - 2\n\n---------- FALSE POSITION ---------------------------------------\n";
    const std::string illinois = "\n------------- ILLINOIS ------------------------------------------\n";
    const std::string fixedPoint = "\n------------ FIXED POINT ----------------------------------------\n";
    const std::string words =
        "no steps: f(a) = 2.000000000000000 at a = 2.000000000000000 and f(b) = 7.000000000000000 at b = "
        "3.000000000000000 are not of opposite signs\n";
    struct Case {
        const char* what;
        std::string report;
        std::string error;  // the start of the refusal; empty where read
        std::size_t steps;
    };
    const Case cases[] = {
        {"rootfind's words without a sign change",
         rootfind({"--false-position", "2,3", "--brent", "2,3", "x^2 - 2"}), "", 0},
        {"rootfind's words for a root at an end", rootfind({"--illinois", "1,2", "x - 1"}), "", 0},
        {"a Brent bracket within twice the tolerance, no line",
         rootfind({"--brent", "1.41421356237,1.41421356238", "x^2 - 2"}), "", 0},
        {"the words twice, then a section", head + words + words + illinois, "line 5: expected", 0},
        {"a step after the words", head + words + "0\tx = 1.000000000000000\tf(x) = -1.000000000000000\n",
         "line 5: expected the end of the false position section", 0},
        {"words of values of opposite signs",
         head +
             "no steps: f(a) = -1.000000000000000 at a = 1.000000000000000 and f(b) = 2.000000000000000 at "
             "b = 2.000000000000000 are not of opposite signs\n",
         "line 4: the false position section has no steps, but f(a) and f(b) are of opposite signs", 0},
        {"other words", head + "no steps: none needed\n", "line 4: expected \"no steps: ...\"", 0},
        {"the words cut short", head + words.substr(0, 30),
         "line 4: the report ends early, in the middle of the line", 0},
        {"a false position section without a line", head + illinois + words,
         "line 5: the false position section ends early, after its banner", 0},
        {"the false position section alone without a line", head,
         "line 4: the report ends early, in the false position section after its banner", 0},
        {"fixed point without its map",
         "f(x) = x^2 - 2\n" + fixedPoint + "0\tx = 1.500000000000000\tf(x) = 0.250000000000000\n",
         "line 3: the fixed point section needs its map g", 0},
        {"fixed point's map refused", "f(x) = x^2 - 2\ng(x) = (x + 2/x\n", "line 2: g(x) is not understood",
         0},
    };
    readEach(cases, [](const Case& c, const ReadResult& r) {
        ASSERT_FALSE(r.methods.empty());
        EXPECT_EQ(c.steps, r.methods[0].iterates.size());
        EXPECT_EQ(Outcome::NoSteps, analyse(r.methods[0]).outcome);
    });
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

// The tables of rootfind's runs for these arguments, read with its cap.
std::string tablesOfRun(const std::vector<std::string>& arguments)
{
    std::size_t cap = 0;
    const std::string report = rootfind(arguments, &cap);
    const ReadResult r = read(report, cap);
    EXPECT_EQ("", r.error);
    return formatTables(r.methods);
}

// Summaries that name what ended a run rather than its last symptom: a
// triple root typed expanded, where f's rounding hides f from about
// eps^(1/3) away and the runs end there (before, no root was found within
// 1e-6 and f = 0 was called "not small"), and a quadruple one; a printed
// zero that is no root;
// x doubling at every step of cbrt until it overflows (before, the overflow
// was named alone); f of one sign over a capped run of x^2 + 1.
TEST(ConvergenceTypedTest, SummariesNameWhatEndedTheRun)
{
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    const std::string nearest =
        ", about as near as doubles come to a root of multiplicity 3: "
        "f's value there lies within its rounding error (at most ";
    const std::string triple =
        "newton, against the root r = 1.000000000000000000000000000000 (to 30 "
        "decimals), of multiplicity 3\n";
    const Case cases[] = {
        {{"--newton", "2", "--halley", "2", "x^3 - 3x^2 + 3x - 1"},
         {triple, "halley" + triple.substr(6),
          " steps, root of multiplicity 3, order 1.00, rate 0.667 (theory: order 1, "
          "rate 0.667 = (m-1)/m for m = 3; rate = e[k+1]/e[k]); "
          "the last x is 8.207e-06 from r = 1.000000000000000" +
              nearest,
          " steps, root of multiplicity 3, order 1.00, rate 0.500 (theory: order 1, "
          "rate 0.5 = (m-1)/(m+1) for m = 3; rate = e[k+1]/e[k]); "
          "the last x is 3.815e-06 from r = 1.000000000000000" +
              nearest},
         {"not small", "not converged", "no root"}},
        // At a quadruple root f's rounding hides errors below 1.0e-03, and
        // only those above count (before, none was hidden: rate 0.826).
        {{"--newton", "2", "x^4 - 4x^3 + 6x^2 - 4x + 1"},
         {" steps, root of multiplicity 4, order 1.00, rate 0.750 (theory: order 1, "
          "rate 0.75 = (m-1)/m for m = 4; rate = e[k+1]/e[k]); "
          "the last x is 1.560e-04 from r = 1.000000000000000, "
          "about as near as doubles come to a root of multiplicity 4"},
         {}},
        // A triple root reached within 1e-6 is not remarked on.
        {{"--newton", "1.2", "(x - 1)^3"}, {"rate 0.667 (theory: "}, {"the last x is"}},
        // f = (x - 1)^2 + 1e-30 keeps above 0, and prints as 0 near 1.
        {{"--newton", "2", "(x - 1)^2 + 1e-30"},
         {"stopped by the step test where f is 0 to the printed digits: "
          "f(x) = 0.000e+00 at the last x, 1.000000000058, "
          "and no root of f lies within 1e-6 of it (f small there, but not a root)\n"},
         {"not small"}},
        {{"--newton", "1", "cbrt(x)"},
         {"newton: 1025 steps, diverged: x became inf at step 1023 "
          "after |x| doubled at each of the last 1022 steps, x[k+1] = -2*x[k], "
          "to 8.988e+307 (diverging); at last the step f(x)/f'(x) overflowed\n"},
         {}},
        {{"--newton", "0.5", "--max-lines", "1000", "x^2 + 1"},
         {"stopped at the line cap, before roots' stop rule held: "
          "no root of f lies within 1e-6 of the last x, -0.089568726166; "
          "f kept one sign at every x, and |f(x)| was never below 1.000e+00 (step 986): "
          "no sign change points to a root\n"},
         {}},
        // Where f changes sign among the iterates, that is not claimed.
        {{"--newton", "1.2", "--max-lines", "3", "sin(x)"},
         {"stopped at the line cap, before roots' stop rule held: "
          "no root of f lies within 1e-6 of the last x, 3.107599516381\n"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        const std::string tables = tablesOfRun(c.arguments);
        for (const std::string& words : c.present) {
            EXPECT_NE(std::string::npos, tables.find(words)) << words << "\nin\n" << tables;
        }
        for (const std::string& words : c.absent) {
            EXPECT_EQ(std::string::npos, tables.find(words)) << words << "\nin\n" << tables;
        }
    }
}

// The root a run is measured against: within 1e-6 of its last x, or, where
// f's value there lies within its rounding, a multiple root as far off as
// that rounding can hide one, and then only a multiple one.
TEST(ConvergenceTypedTest, AMultipleRootIsFoundAsFarAsFsRoundingHidesIt)
{
    struct Case {
        const char* f;
        double x;
        bool known;
        int multiplicity;
        bool hidden;  // f's value at x within its rounding, at a multiple root
    };
    const Case cases[] = {
        // Newton's and Halley's last x on the triple root typed expanded.
        {"x^3 - 3x^2 + 3x - 1", 1.000008207355344, true, 3, true},
        {"x^3 - 3x^2 + 3x - 1", 1.000003814697266, true, 3, true},
        {"x^3 - 3x^2 + 3x - 1", 0.99999, true, 3, true},
        // f = 1e-6 there, far above its rounding.
        {"x^3 - 3x^2 + 3x - 1", 1.01, false, 0, false},
        // Written as a cube, f keeps its digits: reached within 1e-6.
        {"(x - 1)^3", 1.0000001, true, 3, false},
        {"x^2 - 2x + 1", 1.00000001, true, 2, true},
        // Small and printed as 0, but above its rounding and no root.
        {"(x - 1)^2 + 1e-30", 1.000000000058208, false, 0, false},
        {"x^2 + 1", 0.5, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.f) + " at " + std::to_string(c.x));
        expression::Expression f;
        expression::ParseError error;
        ASSERT_TRUE(expression::Expression::parse(c.f, f, error));
        MethodRun run;
        run.method = Method::Newton;
        run.typed = std::make_shared<const TypedReport>(c.f, f, "", std::nullopt);
        const Root root = typedRoot(run, c.x);
        EXPECT_EQ(c.known, root.known);
        EXPECT_EQ(c.hidden, hiddenByRounding(root));
        if (c.known) {
            EXPECT_EQ(c.multiplicity, root.multiplicity);
            EXPECT_EQ("r = 1.000000000000000", root.name);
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
