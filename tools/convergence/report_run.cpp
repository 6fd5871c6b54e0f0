/*
 * Picks what a section is measured against: the function, expression and map its report names, or
 * roots' cubic and its map where run.typed is null. The references and pointers returned for a
 * typed run point into its TypedReport, so they last only as long as that is held.
 */
#include "report_run.h"

#include <cmath>

#include "method_table.h"
#include "solvers.h"

bool isFurtherMethod(Method method)
{
    return method != Method::Bisection && method != Method::Newton && method != Method::Secant;
}

const char* lastColumnOf(Method method)
{
    return methodInfo(method).lastColumn;
}

const Function& functionOf(const MethodRun& run)
{
    return run.typed ? static_cast<const Function&>(run.typed->function) : cubic;
}

namespace {

// Drops parse's outcome and its error, so pass only literals known to parse.
expression::Expression parsed(const char* text)
{
    expression::Expression e;
    expression::ParseError why;
    expression::Expression::parse(text, e, why);
    return e;
}

}  // namespace

const expression::Expression& expressionOf(const MethodRun& run)
{
    // roots' f, ((x*x*x + x*x) - 2*x) - 2, as the language evaluates it.
    static const expression::Expression cubicExpression = parsed("x*x*x + x*x - 2*x - 2");
    return run.typed ? run.typed->f : cubicExpression;
}

const expression::Expression* mapOf(const MethodRun& run)
{
    // cubicFixedPointMap, evaluated alike.
    static const expression::Expression cubicMap = parsed("(2*x + 2/x)/3");
    if (run.typed) {
        return run.typed->g ? &*run.typed->g : nullptr;
    }
    return &cubicMap;
}

int sideOf(double fx)
{
    // signbit, not fx < 0, since -0.0 < 0 is false: -0.0 gives -1 and 0.0 gives 1. The nan test
    // comes first because a nan carries a sign bit too.
    return std::isnan(fx) ? 0 : std::signbit(fx) ? -1 : 1;
}
