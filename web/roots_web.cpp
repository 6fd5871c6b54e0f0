// What the page calls in WebAssembly: roots' own report sections and the
// convergence tool's reader and tables, each behind a C name that JavaScript
// can find, and every figure that the step graph draws or words. The page's
// JavaScript collects what is written to standard output and standard error,
// and does no arithmetic on f, f', the iterates or the roots.
#include <cmath>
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

// The cubic's three roots, -sqrt(2), -1 and sqrt(2), as the nearest doubles,
// for the graph's marks.
ROOTS_EXPORT("roots_root") double rootsRoot(int which)
{
    static const double roots[] = {-std::sqrt(2.0), -1.0, std::sqrt(2.0)};
    return which >= 0 && which < 3 ? roots[which] : 0;
}

namespace {

// What the graph draws for one step, stepFields numbers a step in this
// order (web/stepper.js reads them by the same names):
enum StepField {
    // The iterate and f there.
    stepX,
    stepFx,
    // The points the step was made from, and f at each: bisection's bracket
    // before the step; the point of Newton's tangent (twice); the newer and
    // the older point of the secant's chord.
    stepP0,
    stepFp0,
    stepP1,
    stepFp1,
    // The slope of the drawn line: f' at Newton's point, the chord's
    // (f(p0) - f(p1)) / (p0 - p1); NaN for bisection.
    stepSlope,
    // The bracket that bisection keeps; NaN for the others.
    stepKept0,
    stepKept1,
    // Why the iterate is not a finite number (a StepFailure), 0 if it is.
    stepFailure,
    stepFields
};

// Why a step leaves the number line, for the page to put in words.
enum StepFailure {
    drawn = 0,
    bracketSumOverflows = 1,    // bisection: x is infinite
    bracketNotNumbers = 2,      // bisection: x is nan
    noTangent = 3,              // Newton from an iterate that is not finite
    tangentFlat = 4,            // f' is 0 at the point
    tangentStepOverflows = 5,   // otherwise, x is infinite
    tangentStepNotANumber = 6,  // otherwise, x is nan
    noChord = 7,                // the secant through a point that is not finite
    chordFlat = 8,              // f is the same at both points
    chordStepOverflows = 9,     // otherwise, x is infinite
    chordStepNotANumber = 10,   // otherwise, x is nan
};

std::vector<double> steps;
int stepMethod = 0;
// Bisection's bracket before the next step.
double bracket[2] = {0, 0};

StepFailure failure(double x, double p0, double p1, double slope, double fp0, double fp1)
{
    if (std::isfinite(x)) {
        return drawn;
    }
    const bool infinite = std::isinf(x);
    if (stepMethod == 0) {
        return infinite ? bracketSumOverflows : bracketNotNumbers;
    }
    if (stepMethod == 1) {
        if (!std::isfinite(p0)) {
            return noTangent;
        }
        if (slope == 0) {
            return tangentFlat;
        }
        return infinite ? tangentStepOverflows : tangentStepNotANumber;
    }
    if (!std::isfinite(p0) || !std::isfinite(p1)) {
        return noChord;
    }
    if (fp0 == fp1) {
        return chordFlat;
    }
    return infinite ? chordStepOverflows : chordStepNotANumber;
}

// The solvers' step observer: the iterate and the bracket bisection keeps,
// the point of Newton's tangent, or the secant's two points, with f and f'
// of the function that the solver ran on.
void keepStep(const Function& f, double x, double a, double b)
{
    const double nan = std::nan("");
    double p0 = a;
    double p1 = b;
    double slope = nan;
    double kept0 = nan;
    double kept1 = nan;
    if (stepMethod == 0) {
        p0 = bracket[0];
        p1 = bracket[1];
        kept0 = bracket[0] = a;
        kept1 = bracket[1] = b;
    }
    const double fp0 = f(p0);
    const double fp1 = f(p1);
    if (stepMethod == 1) {
        slope = f.derivative(p0);
    } else if (stepMethod == 2) {
        slope = (fp0 - fp1) / (p0 - p1);
    }
    const double record[stepFields] = {
        x,   f(x),  p0,    fp0,   p1,
        fp1, slope, kept0, kept1, static_cast<double>(failure(x, p0, p1, slope, fp0, fp1))};
    steps.insert(steps.end(), record, record + stepFields);
}

}  // namespace

// One section of the report, 0 bisection (on [a, b]), 1 Newton (from a),
// 2 secant (from a), flushed. Afterwards roots_steps and roots_step_count
// give what the graph draws for each of its steps (see StepField).
ROOTS_EXPORT("roots_section") void rootsSection(int method, double a, double b)
{
    steps.clear();
    stepMethod = method;
    bracket[0] = a;
    bracket[1] = b;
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
    return steps.size() / stepFields;
}

ROOTS_EXPORT("roots_step_fields") int rootsStepFields()
{
    return stepFields;
}

// For drawing the curve: the cubic as the solvers evaluate it.
ROOTS_EXPORT("roots_f") double rootsF(double x)
{
    return f(x);
}

// Space for a report that JavaScript hands to convergence_run; freed by it.
ROOTS_EXPORT("roots_alloc") char* rootsAlloc(std::size_t size)
{
    return static_cast<char*>(std::malloc(size == 0 ? 1 : size));
}

// What `convergence` (gnuplot 0) or `convergence --gnuplot` (gnuplot 1) does
// with this text on standard input, with its exit status. flags: 1 the text
// is whole (the page ran each section to its end and writes no prompt), 2 it
// may hold any of the sections (the page leaves out a method it refused).
ROOTS_EXPORT("convergence_run") int convergenceRun(char* text, std::size_t size, int gnuplot, int flags)
{
    const ReadResult report =
        readReport(std::string_view(text, size), ReadOptions{(flags & 1) != 0, (flags & 2) != 0});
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
