// What the page calls in WebAssembly: roots' own report sections and the
// convergence tool's reader and tables, each behind a C name that JavaScript
// can find. Everything here only forwards; the page's JavaScript collects
// what is written to standard output and standard error.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "convergence.h"
#include "iteration_line.h"
#include "report.h"
#include "report_reader.h"
#include "solvers.h"

#define ROOTS_EXPORT(name) extern "C" __attribute__((export_name(name)))

// The report's starting data, in the order of the page's fields: the
// bisection interval's two ends, Newton's start, the secant's start.
ROOTS_EXPORT("roots_start") double rootsStart(int field)
{
    const StartingData start;
    const double values[] = {start.bisectionFrom, start.bisectionTo, start.newton, start.secant};
    return field >= 0 && field < 4 ? values[field] : 0;
}

namespace {

// Each step of the latest section, three numbers a step as the solver
// reported them (its iterate and what it was made from): for drawing.
std::vector<double> steps;

void keepStep(double x, double a, double b)
{
    steps.push_back(x);
    steps.push_back(a);
    steps.push_back(b);
}

}  // namespace

// One section of the report, 0 bisection (on [a, b]), 1 Newton (from a),
// 2 secant (from a), flushed. Afterwards roots_steps and roots_step_count
// tell what each of its steps was made from.
ROOTS_EXPORT("roots_section") void rootsSection(int method, double a, double b)
{
    steps.clear();
    setStepObserver(keepStep);
    if (method == 0) {
        writeBisectionSection(a, b);
    } else if (method == 1) {
        writeNewtonSection(a);
    } else if (method == 2) {
        writeSecantSection(a);
    }
    std::fflush(stdout);
}

ROOTS_EXPORT("roots_steps") const double* rootsSteps()
{
    return steps.data();
}

ROOTS_EXPORT("roots_step_count") std::size_t rootsStepCount()
{
    return steps.size() / 3;
}

// For drawing: the cubic and its derivative as the solvers evaluate them.
ROOTS_EXPORT("roots_f") double rootsF(double x)
{
    return f(x);
}

ROOTS_EXPORT("roots_fp") double rootsFp(double x)
{
    return fp(x);
}

// Space for a report that JavaScript hands to convergence_run; freed by it.
ROOTS_EXPORT("roots_alloc") char* rootsAlloc(std::size_t size)
{
    return static_cast<char*>(std::malloc(size == 0 ? 1 : size));
}

// What `convergence` (gnuplot 0) or `convergence --gnuplot` (gnuplot 1) does
// with this text on standard input, with its exit status.
ROOTS_EXPORT("convergence_run") int convergenceRun(char* text, std::size_t size, int gnuplot)
{
    const ReadResult report = readReport(std::string_view(text, size));
    std::free(text);
    int status = 0;
    if (!report.error.empty()) {
        const std::string message = "convergence: not a roots report: " + report.error + "\n";
        std::fwrite(message.data(), 1, message.size(), stderr);
        status = 2;
    } else {
        const std::string out = gnuplot != 0 ? formatGnuplot(report.methods) : formatTables(report.methods);
        std::fwrite(out.data(), 1, out.size(), stdout);
    }
    std::fflush(stdout);
    std::fflush(stderr);
    return status;
}
