// Every report that rootfind writes is one that convergence reads: random
// typed functions, each with random starts for all nine methods, run in
// process by rootfind's own core and read back by convergence's reader. The
// draws come from the generator's raw output alone, so that every platform
// runs the same cases; a refusal prints the command that repeats it.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "method_table.h"
#include "report_reader.h"
#include "rootfind.h"
#include "support/stdout_capture.h"

#ifndef ROOTS_REPORT_CASES
#define ROOTS_REPORT_CASES 10000
#endif

namespace {

// Draws from mt19937_64's output, which the standard fixes, rather than
// through its distributions, which each library implements its own way.
class Draw {
public:
    explicit Draw(std::uint64_t seed) : random_(seed) {}

    // 0 to n - 1.
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(random_() % n); }

    bool chance(std::size_t in) { return below(in) == 0; }

    template <class T, std::size_t n>
    const T& of(const T (&items)[n])
    {
        return items[below(n)];
    }

private:
    std::mt19937_64 random_;
};

// A number as a user types it: small integers, decimals, exponents, and
// now and then a large or a tiny one.
std::string number(Draw& draw)
{
    static const char* const odd[] = {"0", "1e-3", "1e10", "1e300", "1e-300", "0.1", "2.5", "1e20", "-1e5"};
    switch (draw.below(4)) {
        case 0:
            return std::to_string(static_cast<long>(draw.below(21)) - 10);
        case 1: {
            const long hundredths = static_cast<long>(draw.below(2001)) - 1000;
            const long whole = hundredths / 100;
            const long part = (hundredths < 0 ? -hundredths : hundredths) % 100;
            return std::string(hundredths < 0 && whole == 0 ? "-" : "") + std::to_string(whole) + "." +
                   (part < 10 ? "0" : "") + std::to_string(part);
        }
        case 2:
            return std::to_string(draw.below(9) + 1) + "e" +
                   std::to_string(static_cast<long>(draw.below(13)) - 6);
        default:
            return draw.of(odd);
    }
}

// A constant as the grammar takes it, never negative: a sign is an operator.
std::string constant(Draw& draw)
{
    static const char* const named[] = {"pi", "e", "2", "3", "0.5", "10", "1e-8", "1e8", "0"};
    if (draw.chance(3)) {
        return draw.of(named);
    }
    const std::string n = number(draw);
    return n[0] == '-' ? n.substr(1) : n;
}

// A random expression in x, at most `depth` operations deep; now and then
// one without x at all, whose f is constant.
std::string expression(Draw& draw, int depth)
{
    if (depth == 0 || draw.chance(4)) {
        return draw.chance(3) ? constant(draw) : "x";
    }
    static const char* const functions[] = {"sqrt", "cbrt", "abs",   "exp",  "exp2", "log",
                                            "ln",   "log2", "log10", "sin",  "cos",  "tan",
                                            "asin", "acos", "atan",  "sinh", "cosh", "tanh"};
    static const char* const realPowers[] = {"0.5", "(1/3)", "-1.5", "2.5", "(-x)", "x", "pi"};
    static const char* const operators[] = {" + ", " - ", "*", "/"};
    switch (draw.below(6)) {
        case 0:
        case 1:
        case 2:
            return "(" + expression(draw, depth - 1) + ")" + draw.of(operators) + "(" +
                   expression(draw, depth - 1) + ")";
        case 3:
            return std::string(draw.of(functions)) + "(" + expression(draw, depth - 1) + ")";
        case 4:
            // A whole power is repeated multiplication, any other the real power.
            return "(" + expression(draw, depth - 1) + ")^" +
                   (draw.chance(3) ? std::string(draw.of(realPowers))
                                   : std::to_string(static_cast<long>(draw.below(9)) - 3));
        default:
            return "-(" + expression(draw, depth - 1) + ")";
    }
}

// rootfind's arguments for one case: every method from its own start, fixed
// point's map being either random or a damped step on f, which converges
// where f's slope allows.
std::vector<std::string> arguments(Draw& draw, const std::string& f, const std::string& value,
                                   std::size_t lineCap)
{
    std::vector<std::string> out = {"--max-lines", std::to_string(lineCap)};
    if (draw.chance(10)) {
        // A derivative typed, right or wrong: the methods follow it either way.
        out.emplace_back("--derivative");
        out.push_back(expression(draw, 3));
    }
    for (const MethodInfo& info : methodTable) {
        std::string start = number(draw);
        if (info.start == StartKind::Interval || (info.method == Method::Secant && draw.chance(3))) {
            start += "," + number(draw);  // the secant's second start, given
        }
        out.push_back(std::string(info.option) + "=" + start);
    }
    out.emplace_back("--g");
    out.push_back(draw.chance(2) || value.size() > 400 ? expression(draw, 3)
                                                       : "x - (" + value + ")/" + constant(draw));
    out.push_back("--");
    out.push_back(f);
    return out;
}

std::string commandLine(const std::vector<std::string>& arguments)
{
    std::string text = "rootfind";
    for (const std::string& a : arguments) {
        text += " '" + a + "'";
    }
    return text;
}

TEST(RootfindReportsReadTest, ConvergenceReadsEveryReportOfRandomFunctionsAndStarts)
{
    Draw draw(20261218);
    std::size_t refused = 0;
    std::size_t sections = 0;
    for (int i = 0; i < ROOTS_REPORT_CASES; i++) {
        std::string f = expression(draw, 1 + static_cast<int>(draw.below(4)));
        // Now and then an equation, whose first line names it as typed.
        const std::string right = draw.chance(20) ? expression(draw, 2) : "";
        if (right.empty() && draw.chance(100)) {
            // A long one, as far as the first line may go.
            while (f.size() < 900) {
                f += " \xe2\x88\x92 (" + expression(draw, 2) + ")";
            }
        }
        // f's value as an expression, for the fixed-point map built from it.
        std::string value = f;
        if (!right.empty()) {
            value.append(" - (").append(right).append(")");
            f.append(" = ").append(right);
        }
        // A cap short enough to keep the runs quick, and now and then one
        // that stops a run in the middle.
        const std::size_t lineCap = draw.chance(8) ? 1 + draw.below(20) : 300;
        const std::vector<std::string> args = arguments(draw, f, value, lineCap);
        RootfindRun run;
        std::string error;
        if (readArguments(args, run, error) != Command::Run) {
            ADD_FAILURE() << commandLine(args) << ": " << error;
            continue;
        }
        std::string notes;
        const std::string report = captureStdout([&] { writeRun(run, notes); });
        ReadOptions options;
        options.lineCap = lineCap;
        const ReadResult read = readReport(report, options);
        sections += read.methods.size();
        if (!read.error.empty()) {
            refused++;
            ADD_FAILURE() << commandLine(args) << " | convergence --max-lines " << lineCap << "\n"
                          << read.error;
        }
    }
    EXPECT_EQ(0U, refused) << "of " << ROOTS_REPORT_CASES;
    // Every read report holds all nine sections.
    EXPECT_EQ(methodCount * (ROOTS_REPORT_CASES - refused), sections);
}

}  // namespace
