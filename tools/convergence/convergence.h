#ifndef ROOTS_CONVERGENCE_CONVERGENCE_H
#define ROOTS_CONVERGENCE_CONVERGENCE_H

#include <optional>
#include <ostream>
#include <vector>

#include "report_reader.h"

// One row of a method's table.
struct Row {
    int step = 0;
    long double x = 0;
    long double error = 0;  // |x - sqrt(2)|
    int digits = 0;         // correct decimals of x
    // q = ln(e[k+1]/e[k]) / ln(e[k]/e[k-1]) with this row as k + 1, where the
    // three errors are clear of rounding.
    std::optional<double> order;
};

// Errors below this are at the level of the report's 15 printed decimals
// and of double rounding near sqrt(2); orders are not estimated from them.
constexpr long double roundingLevel = 5e-14L;

std::vector<Row> analyse(const MethodRun& run);

// The last order estimate that the errors allow, if any.
std::optional<double> lastOrder(const std::vector<Row>& rows);

// Per method, a table and then one summary line each.
void writeTables(std::ostream& out, const std::vector<MethodRun>& methods);

// A gnuplot script, data inline, that draws the errors on a logarithmic axis
// as an SVG on standard output.
void writeGnuplot(std::ostream& out, const std::vector<MethodRun>& methods);

#endif
