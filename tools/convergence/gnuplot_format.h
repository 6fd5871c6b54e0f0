#ifndef ROOTS_CONVERGENCE_GNUPLOT_FORMAT_H
#define ROOTS_CONVERGENCE_GNUPLOT_FORMAT_H

#include <string>
#include <vector>

#include "report_run.h"

// A gnuplot script, data inline, that draws the errors on a logarithmic axis,
// and the bound of the bisection bracket dashed, as an SVG on standard output.
// Iterates that are not finite have no error to draw: the script leaves them
// out and says so on the plot, as it does for a section without steps.
std::string formatGnuplot(const std::vector<MethodRun>& methods);

#endif
