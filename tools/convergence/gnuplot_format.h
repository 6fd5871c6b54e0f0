#ifndef ROOTS_CONVERGENCE_GNUPLOT_FORMAT_H
#define ROOTS_CONVERGENCE_GNUPLOT_FORMAT_H

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "analysis.h"
#include "report_run.h"

// A gnuplot script, data inline, that draws the errors on a logarithmic axis,
// and the bound of the bisection bracket dashed, as an SVG on standard output.
// Iterates that are not finite have no error to draw: the script leaves them
// out and says so on the plot, as it does for a section without steps.
std::string formatGnuplot(const std::vector<MethodRun>& methods);

// One line of the plot: a run's errors, or bisection's bracket bound
// (dashed), in the colour of the run, each point a step and its value.
struct PlotSeries {
    std::size_t method = 0;  // the run's index; its colour is method + 1
    bool bound = false;
    std::string title;
    std::vector<std::pair<int, Decimal>> points;
};

// The plot's lines, those without points left out; and what cannot be
// drawn, said in words (notes).
std::vector<PlotSeries> plotSeries(const std::vector<MethodRun>& methods,
                                   const std::vector<Analysis>& analyses, std::vector<std::string>& notes);

std::string formatGnuplot(const std::vector<MethodRun>& methods, const std::vector<Analysis>& analyses);

#endif
