/*
 * Parsing stores a program that each evaluation walks with runProgram; the number class handed to
 * it decides whether a double or Taylor coefficients come back.
 */
#include "expression.h"

#include <vector>

#include "evaluator.h"
#include "parser.h"
#include "plain.h"
#include "series.h"

namespace expression {

bool Expression::parse(std::string_view text, Expression& out, ParseError& error)
{
    // Parsing fills a local, so a failed parse leaves `out` as it was.
    Expression parsed;
    if (!parseProgram(text, parsed.program_, error, &parsed.notes_)) {
        return false;
    }
    out = parsed;
    return true;
}

double Expression::evaluate(double x) const
{
    Plain<double> numbers(x);
    return runProgram(program_, numbers);
}

std::vector<double> Expression::taylor(double x, int order) const
{
    Series<double> numbers(x, order);
    return runProgram(program_, numbers);
}

std::vector<double> Expression::derivatives(double x, int order) const
{
    std::vector<double> d = taylor(x, order);
    double factorial = 1;
    for (std::size_t k = 1; k < d.size(); k++) {
        // Now k!, built up step by step: for x^3 at 2, coefficients 8, 12, 6, 1 become 8, 12, 12,
        // 6.
        factorial = factorial * static_cast<double>(k);
        d[k] = d[k] * factorial;
    }
    return d;
}

}  // namespace expression
