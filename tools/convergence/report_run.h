#ifndef ROOTS_CONVERGENCE_REPORT_RUN_H
#define ROOTS_CONVERGENCE_REPORT_RUN_H

#include <memory>
#include <optional>
#include <string>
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

// Whether a method is one of the six that follow roots' three.
bool isFurtherMethod(Method method);

// The heading of its tables' last column at a simple root, as the table of
// methods gives it: "constant" or "rate".
const char* lastColumnOf(Method method);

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
          derivative(derivative),
          function(std::move(expression), std::move(derivative)),
          g(std::move(gExpression))
    {
    }

    std::string text;            // as the line gives it
    std::string derivativeText;  // empty where f' is automatic
    std::string gText;           // empty where no map is named
    expression::Expression f;
    // f' as typed, where it is.
    std::optional<expression::Expression> derivative;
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

// The side of 0 of a residual printed on a line that roots went on after:
// printf writes a negative one as "-0.000000000000000" however small. A nan
// has none (0).
int sideOf(double fx);

#endif
