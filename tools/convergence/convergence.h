#ifndef ROOTS_CONVERGENCE_CONVERGENCE_H
#define ROOTS_CONVERGENCE_CONVERGENCE_H

#include <optional>
#include <string>
#include <vector>

#include "report_reader.h"

// One row of a method's table. A figure stays empty where the data do not
// allow it.
struct Row {
    int step = 0;
    long double x = 0;      // as printed: an infinity or a nan too
    long double error = 0;  // |x - r|, for a finite x
    int digits = 0;         // correct decimals of a finite x

    // Bisection, measured by its bracket. The printed x is the midpoint of a
    // bracket that holds the root, so |x - r| is at most half its width.
    std::optional<double> bound;
    // |x[k+1] - x[k]|: the next bracket's half-width, so exactly half the
    // bound, and ratio = step[k] / step[k-1] is exactly 0.5.
    std::optional<double> stepLength;
    std::optional<double> ratio;

    // Newton and secant, measured by their errors, with this row as k + 1:
    // q = ln(e[k+1]/e[k]) / ln(e[k]/e[k-1]), and the asymptotic error
    // constant, e[k+1]/e[k]^2 for Newton and e[k+1]/(e[k] e[k-1]) for the
    // secant method.
    std::optional<double> order;
    std::optional<double> constant;
};

// The root a section is measured against.
struct Root {
    const char* name;
    long double value;
};

enum class Outcome {
    Converged,     // the last iterate is within convergedWithin of a root
    NotConverged,  // finite iterates, the last one away from every root
    Diverged,      // an iterate became an infinity or a nan
    NoSteps,       // roots printed no line for the section
};

// A method's table and the figures of its summary line: the last estimates
// that the data allow beside what theory predicts at the root.
struct Analysis {
    // The root nearest to the last iterate. Only a run that has converged to
    // it gets figures.
    Root root;
    Outcome outcome = Outcome::NoSteps;
    // Diverged: the first step whose x is not finite.
    size_t firstNonFinite = 0;
    std::vector<Row> rows;
    // Newton and secant only: bisection's errors zigzag and show no order.
    std::optional<double> order;
    // Bisection: the rate at which the errors shrink per step, as the mean
    // ratio (e[last]/e[first])^(1/steps between them); Newton and secant: the
    // asymptotic error constant.
    std::optional<double> factor;
    // Bisection: the same rate from a least-squares fit of ln e against k.
    std::optional<double> fittedRate;
    double theoryOrder = 0;
    double theoryFactor = 0;
};

// The report prints 15 decimals, so a printed x is within this of the iterate
// it stands for; an error below it cannot be told from zero.
constexpr long double printedResolution = 5e-16L;

// Orders, rates and constants use only errors and step lengths above this:
// a hundredfold margin over the printed resolution keeps the rounding of the
// last printed digit below 1% of every figure they are made of.
constexpr long double roundingLevel = 5e-14L;

// How close the last iterate must be to a root for a run to count as
// converged to it.
constexpr long double convergedWithin = 1e-6L;

Analysis analyse(const MethodRun& run);

// "newton: 10 steps, order 1.99, constant 0.768 (theory: order 2, constant 0.768)",
// or in words what happened: "newton: 2 steps, diverged: x became -inf at
// step 0 (...)", "bisection: 0 steps: the interval is empty or reversed (...)"
std::string summaryLine(const MethodRun& run, const Analysis& analysis);

// Per method, a table and then one summary line each: what `convergence`
// prints. Built as text rather than written to a stream, so that the page's
// module carries no iostreams.
std::string formatTables(const std::vector<MethodRun>& methods);

// A gnuplot script, data inline, that draws the errors on a logarithmic axis,
// and the bound of the bisection bracket dashed, as an SVG on standard output.
// Iterates that are not finite have no error to draw: the script leaves them
// out and says so on the plot, as it does for a section without steps.
std::string formatGnuplot(const std::vector<MethodRun>& methods);

#endif
