#ifndef ROOTS_CONVERGENCE_REPORT_READER_H
#define ROOTS_CONVERGENCE_REPORT_READER_H

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "decimal.h"
#include "expression.h"
#include "method.h"
#include "typed_function.h"

// One iteration line of a roots report. The values are as printed: finite,
// or an infinity or a nan where roots' arithmetic gave one.
struct Iterate {
    int step = 0;
    // As the nearest double.
    double x = 0;
    double fx = 0;
    // A finite x exactly as printed: the analysis computes from these digits.
    Decimal exactX;
};

// The function of a report whose first line names one, "f(x) = EXPR" (and
// whose second may name its derivative, "f'(x) = EXPR", and the next the map
// of fixed-point iteration, "g(x) = EXPR"), as rootfind and the page write
// it. A report without that line is roots' own, on its cubic.
struct TypedReport {
    TypedReport(std::string text, expression::Expression expression, std::string derivativeText,
                std::optional<expression::Expression> derivative, std::string gText = {},
                std::optional<expression::Expression> gExpression = {})
        : text(std::move(text)),
          derivativeText(std::move(derivativeText)),
          gText(std::move(gText)),
          f(expression),
          function(std::move(expression), std::move(derivative)),
          g(std::move(gExpression))
    {
    }

    std::string text;            // as the line gives it
    std::string derivativeText;  // empty where f' is automatic
    std::string gText;           // empty where no map is named
    expression::Expression f;
    TypedFunction function;  // what the solvers ran on
    // Fixed point's map, where the report names one.
    std::optional<expression::Expression> g;
};

// One section: which method, its name as the summary writes it, and its
// iterates, of which there may be none.
struct MethodRun {
    Method method = Method::Bisection;
    std::string name;
    std::vector<Iterate> iterates;
    // The report's function, where it names one; otherwise roots' cubic.
    std::shared_ptr<const TypedReport> typed;
    // rootfind stopped the run at its line cap (ReadOptions::lineCap) before
    // roots' own stop rule held.
    bool capped = false;
    // False position, Illinois and Brent without a sign change at the ends:
    // the line of words that stands in place of their steps, after "no
    // steps: ". Empty otherwise.
    std::string noSteps;
};

// The function that a section's run evaluated.
const Function& functionOf(const MethodRun& run);

// The expression of that function, for its derivatives of any order: the
// typed f, or roots' cubic written in the expression language.
const expression::Expression& expressionOf(const MethodRun& run);

// Fixed point's map g: the one the report names, or for roots' cubic its
// map (2*x + 2/x)/3 (cubicFixedPointMap); none for a typed f without one.
const expression::Expression* mapOf(const MethodRun& run);

struct ReadResult {
    std::vector<MethodRun> methods;
    // Empty when the input was a report; otherwise "line N: ..." saying what
    // was expected there.
    std::string error;
};

// What a caller knows about its input beyond the text. By default nothing:
// the `convergence` command reads whatever it is given.
struct ReadOptions {
    // The input is known to hold every line of its sections: its end is the
    // end of the last section, as if the pause's prompt followed. (The page
    // knows that it ran each section to its end; it writes no prompt.)
    bool whole = false;
    // Any of the nine sections (roots' three and the six further methods),
    // in their order, each at most once, rather than roots' three: the page
    // leaves out a method whose start it refused, and runs the six where its
    // user asks.
    bool anySections = false;
    // A report that names its function comes from rootfind or the page,
    // which stop a run after this many lines (rootfind's --max-lines): a
    // section of exactly as many lines may end where roots would go on.
    std::size_t lineCap = 100000;
};

// Reads a report as roots writes it, strictly: the three sections in their
// order, steps numbered from 0 without gaps, each section ending where roots'
// own stop rule holds on the printed values, and after the last one at most
// the pause's prompt, in any language: one last line, with or without its
// line end. A report may begin with a line naming its function,
// "f(x) = EXPR", one naming its derivative, "f'(x) = EXPR", and one naming
// fixed point's map, "g(x) = EXPR", as rootfind writes them: then it may
// hold any of the nine sections, in their order, with no prompt after them,
// and each is read against that function; each of the six further methods'
// sections ends where its own stop rule holds on the printed values, as far
// as they tell (report_reader.cpp says where they cannot), and false
// position's, Illinois' and Brent's may hold, in place of steps, the line of
// words "no steps: ..." that rootfind writes without a sign change. Accepts CR LF line ends, and UTF-8 with
// or without its byte-order mark or UTF-16 with one in either byte order; other encodings it recognises are
// refused by name. Stops at the first line that is not part of a report, and reads no line further than the
// longest it accepts.
ReadResult readReport(std::string_view text, const ReadOptions& options = {});

// Where the reader takes its bytes from when they are not all in memory at
// once (standard input): one at a time, so that it reads no further than it
// needs to. No iostreams: they would bring libc++'s locale machinery, most of
// its size, into the page's WebAssembly module.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // The next byte (0 to 255), or -1 at the end of input. Not called again
    // once it has returned -1.
    virtual int next() = 0;
};

ReadResult readReport(ByteSource& in, const ReadOptions& options = {});

// What ended a section of a report that readReport accepted, where roots
// stopped because it could make no progress: a bisection bracket whose ends
// are neighbouring doubles (its midpoint is one of them), or Newton's x or
// the secant's last two x coming back (src/no_progress.h). Kind::None for a
// section ended by the tolerance, by a value that is not a number, or where
// the printed values do not show it.
struct NoProgress {
    enum class Kind { None, Bracket, Cycle };
    Kind kind = Kind::None;
    // Bracket: the last bracket's width, one unit in the last place of its
    // ends; 0 where the printed values leave it open.
    double width = 0;
    // Cycle: the step of the x that the last line repeats (for the secant,
    // the first of the two), and the cycle's period in steps.
    size_t repeats = 0;
    size_t period = 0;
};
NoProgress noProgress(const MethodRun& run);

#endif
