#include "convergence.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "solvers.h"

namespace {

// A long double as a double, one beyond the double's range as an infinity:
// the bare conversion would be undefined there, and the figures made from
// the iterates of a far-flung run get that large.
double narrowed(long double value)
{
    if (value > DBL_MAX) {
        return std::numeric_limits<double>::infinity();
    }
    if (value < -DBL_MAX) {
        return -std::numeric_limits<double>::infinity();
    }
    return static_cast<double>(value);
}

// The cubic's second derivative, beside roots' own fp, for what theory
// predicts.
long double fpp(long double x)
{
    return 6 * x + 2;
}

// f = (x + 1)(x^2 - 2). The report's runs close in on sqrt(2), but other
// start values lead to the other two.
Root nearestRoot(long double x)
{
    const Root roots[] = {{"-sqrt(2)", -std::sqrt(2.0L)}, {"-1", -1.0L}, {"sqrt(2)", std::sqrt(2.0L)}};
    const Root* nearest = &roots[0];
    for (const Root& r : roots) {
        if (std::fabs(x - r.value) < std::fabs(x - nearest->value)) {
            nearest = &r;
        }
    }
    return *nearest;
}

// Near a simple root r, Newton's and the secant method's errors shrink as
// e[k+1] ~ C e[k]^2 and e[k+1] ~ C e[k] e[k-1], both with this C.
double errorConstant(long double r)
{
    return static_cast<double>(std::fabs(fpp(r) / (2 * fp(static_cast<double>(r)))));
}

int correctDigits(long double error)
{
    if (!std::isfinite(error)) {
        return 0;
    }
    // x is right to d decimals when the error is below half a unit there;
    // the report shows 15 decimals, so no more can be claimed.
    if (error < printedResolution) {
        return 15;
    }
    const long double d = std::floor(-std::log10(2 * error));
    return d < 0 ? 0 : d > 15 ? 15 : static_cast<int>(d);
}

bool clear(long double value)
{
    return value > roundingLevel;
}

// q from three successive errors or step lengths a, b, c.
std::optional<double> orderOf(long double a, long double b, long double c)
{
    if (!clear(a) || !clear(b) || !clear(c) || a == b) {
        return std::nullopt;
    }
    return narrowed(std::log(c / b) / std::log(b / a));
}

// Room for "%.15Lf" of the largest double: 309 digits before the point.
std::string format(const char* pattern, long double value)
{
    char text[400];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// An iterate as the report prints it, infinities and nans included.
std::string xText(long double x)
{
    if (std::isnan(x)) {
        return std::signbit(x) ? "-nan" : "nan";
    }
    if (std::isinf(x)) {
        return x < 0 ? "-inf" : "inf";
    }
    return format("%.15Lf", x);
}

// Fixed decimals, without the sign of a value that rounds to zero.
std::string fixed(double value, int decimals)
{
    std::string text = format(("%." + std::to_string(decimals) + "Lf").c_str(), value);
    if (text.find_first_not_of("-0.") == std::string::npos && text[0] == '-') {
        text.erase(0, 1);
    }
    return text;
}

// Up to three decimals, trailing zeros dropped: 1, 0.5, 1.618.
std::string plain(double value)
{
    std::string text = fixed(value, 3);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') {
        text.pop_back();
    }
    return text;
}

std::string optionalFixed(const std::optional<double>& value, int decimals)
{
    return value ? fixed(*value, decimals) : "-";
}

std::string optionalExp(const std::optional<double>& value)
{
    return value ? format("%.3Le", *value) : "-";
}

// An error below the printed resolution is shown as that bound: its digits
// would be those of the rounding, not of the iterate.
std::string errorText(long double error)
{
    return error < printedResolution ? "< " + format("%.0Le", printedResolution) : format("%.3Le", error);
}

std::optional<double> lastOf(const std::vector<Row>& rows, std::optional<double> Row::*field)
{
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if ((*it).*field) {
            return (*it).*field;
        }
    }
    return std::nullopt;
}

void measureBisection(Analysis& a)
{
    std::vector<Row>& rows = a.rows;
    const size_t n = rows.size();
    std::vector<long double> steps;
    for (size_t k = 0; k + 1 < n; k++) {
        steps.push_back(std::fabs(rows[k + 1].x - rows[k].x));
        rows[k].stepLength = narrowed(steps[k]);
    }
    // The first bracket's midpoint is x[0] and the next one's is x[1], a
    // quarter of the first bracket's width away; every later bracket has the
    // previous midpoint as one end, so its half-width is the step into it.
    if (n >= 2) {
        rows[0].bound = narrowed(2 * steps[0]);
    }
    for (size_t k = 1; k < n; k++) {
        rows[k].bound = narrowed(steps[k - 1]);
    }
    for (size_t k = 1; k < steps.size(); k++) {
        rows[k].ratio = narrowed(steps[k] / steps[k - 1]);
    }
    // The step lengths halve by construction, so they cannot contradict
    // theory; the errors can. Only errors clear of the printed rounding count.
    std::vector<std::pair<long double, long double>> points;  // (k, ln e[k])
    for (const Row& r : rows) {
        if (clear(r.error)) {
            points.emplace_back(r.step, std::log(r.error));
        }
    }
    if (points.size() >= 2) {
        const auto& [k0, first] = points.front();
        const auto& [k1, last] = points.back();
        a.factor = narrowed(std::exp((last - first) / (k1 - k0)));
        long double meanK = 0;
        long double meanLog = 0;
        for (const auto& [k, e] : points) {
            meanK += k;
            meanLog += e;
        }
        meanK /= points.size();
        meanLog /= points.size();
        long double sxy = 0;
        long double sxx = 0;
        for (const auto& [k, e] : points) {
            sxy += (k - meanK) * (e - meanLog);
            sxx += (k - meanK) * (k - meanK);
        }
        a.fittedRate = narrowed(std::exp(sxy / sxx));
    }
    a.theoryOrder = 1;
    a.theoryFactor = 0.5;
}

void measureByErrors(Analysis& a, Method method)
{
    std::vector<Row>& rows = a.rows;
    for (size_t j = 1; j < rows.size(); j++) {
        const long double e1 = rows[j - 1].error;
        const long double e2 = rows[j].error;
        if (j >= 2) {
            rows[j].order = orderOf(rows[j - 2].error, e1, e2);
        }
        if (method == Method::Newton && clear(e1) && clear(e2)) {
            rows[j].constant = narrowed(e2 / (e1 * e1));
        } else if (method == Method::Secant && j >= 2 && clear(rows[j - 2].error) && clear(e1) && clear(e2)) {
            rows[j].constant = narrowed(e2 / (e1 * rows[j - 2].error));
        }
    }
    a.order = lastOf(rows, &Row::order);
    a.factor = lastOf(rows, &Row::constant);
    a.theoryOrder = method == Method::Newton ? 2 : static_cast<double>((1 + std::sqrt(5.0L)) / 2);
    a.theoryFactor = errorConstant(a.root.value);
}

std::string stepCount(size_t n)
{
    return std::to_string(n) + (n == 1 ? " step" : " steps");
}

// Beyond this |x|, x*x*x overflows and f is an infinity or a nan.
const long double overflowsFrom = std::cbrt(static_cast<long double>(DBL_MAX));

// Why the first iterate that is not finite became what it is, from the
// solvers' formulas. A Newton step is infinite where f' is 0, or where f
// overflows at a huge positive x; the secant step where the chord is flat,
// f having one value at both of its points; a bisection midpoint where the
// ends' sum overflows. A nan follows an infinite iterate (f is not a number
// there), or comes from f overflowing into inf - inf or inf / inf. A start
// is never huge enough for f to overflow: from 2^53 on it does not move.
std::string divergenceReason(const MethodRun& run, size_t k)
{
    const long double x = run.iterates[k].x;
    const bool afterInfinity = k > 0 && std::isinf(run.iterates[k - 1].x);
    const bool hugeBefore = k > 0 && std::fabs(run.iterates[k - 1].x) >= overflowsFrom;
    if (afterInfinity) {
        return "f is not a number at an infinite x";
    }
    switch (run.method) {
        case Method::Bisection:
            return std::isnan(x) ? "the midpoint of an interval from -inf to inf" : "the midpoint overflowed";
        case Method::Newton:
            if (std::isnan(x)) {
                return "f overflowed, and the step f(x)/f'(x) was not a number";
            }
            // f overflows only beyond 2^53, where a start does not move.
            return hugeBefore ? "f overflowed" : "the derivative vanished";
        case Method::Secant:
            if (std::isnan(x)) {
                return "f overflowed, or the chord ran through two roots: its step was not a number";
            }
            return k == 0 ? "the first chord was flat: f(x + 1) equals f(x) at the start"
                          : "the chord was flat: f had the same value at both of its points";
    }
    return "";
}

const char* noStepsReason(Method method)
{
    return method == Method::Bisection
               ? "the interval is empty or reversed (its width x2 - x1 is not above the tolerance 1e-10)"
               : "the start does not move (x + 1 equals x, as for |x| from 2^53 on, or x is not finite)";
}

// Right-aligned in a column of at least this width.
std::string cell(const std::string& text, size_t width)
{
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

}  // namespace

Analysis analyse(const MethodRun& run)
{
    Analysis a{nearestRoot(0), Outcome::NoSteps, 0, {}, std::nullopt, std::nullopt, std::nullopt, 0, 0};
    if (run.iterates.empty()) {
        return a;
    }
    bool finite = true;
    for (size_t k = 0; k < run.iterates.size() && finite; k++) {
        finite = std::isfinite(run.iterates[k].x);
        a.firstNonFinite = k;
    }
    // A diverged run is measured against the root nearest to its last finite
    // x, if it had one.
    const size_t lastFinite = finite ? run.iterates.size() - 1 : a.firstNonFinite - 1;
    const long double last = finite || a.firstNonFinite > 0 ? run.iterates[lastFinite].x : 0;
    a.root = nearestRoot(last);
    a.outcome = !finite                                             ? Outcome::Diverged
                : std::fabs(last - a.root.value) <= convergedWithin ? Outcome::Converged
                                                                    : Outcome::NotConverged;
    a.rows.reserve(run.iterates.size());
    for (const Iterate& it : run.iterates) {
        const long double error = std::fabs(it.x - a.root.value);
        a.rows.push_back({it.step, it.x, error, correctDigits(error), {}, {}, {}, {}, {}});
    }
    if (run.method == Method::Bisection) {
        measureBisection(a);
    } else {
        measureByErrors(a, run.method);
    }
    if (a.outcome != Outcome::Converged) {
        // Errors against a root the run never reached show nothing of the
        // method, and a bracket without a root bounds nothing.
        for (Row& r : a.rows) {
            r.bound.reset();
            r.order.reset();
            r.constant.reset();
            if (!std::isfinite(r.x)) {
                r.stepLength.reset();
                r.ratio.reset();
            }
        }
        if (a.outcome == Outcome::Diverged) {
            // The steps into and out of an infinite iterate are not lengths.
            for (size_t k = a.firstNonFinite > 0 ? a.firstNonFinite - 1 : 0; k < a.rows.size(); k++) {
                a.rows[k].stepLength.reset();
                a.rows[k].ratio.reset();
            }
        }
        a.order.reset();
        a.factor.reset();
        a.fittedRate.reset();
    }
    return a;
}

std::string summaryLine(const MethodRun& run, const Analysis& a)
{
    const std::string head = run.name + ": " + stepCount(a.rows.size());
    switch (a.outcome) {
        case Outcome::NoSteps:
            return head + ": " + noStepsReason(run.method);
        case Outcome::Diverged:
            return head + ", diverged: x became " + xText(a.rows[a.firstNonFinite].x) + " at step " +
                   std::to_string(a.rows[a.firstNonFinite].step) + " (" +
                   divergenceReason(run, a.firstNonFinite) + ")";
        case Outcome::NotConverged:
            return head + ", not converged: the last x is " + errorText(a.rows.back().error) +
                   " from the nearest root, " + a.root.name;
        case Outcome::Converged:
            break;
    }
    if (run.method == Method::Bisection) {
        if (!a.factor || !a.fittedRate) {
            return head + ", rate unknown (theory: order 1, rate 0.5, guaranteed by the bracket)";
        }
        return head + ", rate " + fixed(*a.factor, 3) + " by the mean ratio of errors, " +
               fixed(*a.fittedRate, 3) +
               " by a least-squares fit (theory: order 1, rate 0.5, guaranteed by the bracket)";
    }
    const std::string order = a.order ? fixed(*a.order, 2) : "unknown";
    const std::string factor = a.factor ? fixed(*a.factor, 3) : "unknown";
    return head + ", order " + order + ", constant " + factor + " (theory: order " + plain(a.theoryOrder) +
           ", constant " + plain(a.theoryFactor) + ")";
}

std::string formatTables(const std::vector<MethodRun>& methods)
{
    std::string out;
    std::vector<std::string> summary;
    for (const MethodRun& run : methods) {
        const Analysis a = analyse(run);
        switch (a.outcome) {
            case Outcome::Converged:
                out += run.name + ", against the root " + a.root.name + " = " +
                       format("%.15Lf", a.root.value) + "\n";
                break;
            case Outcome::NotConverged:
                out += run.name + ", not converged; errors against the root nearest to its last x, " +
                       a.root.name + "\n";
                break;
            case Outcome::Diverged:
                out += run.name + ", diverged";
                if (a.firstNonFinite > 0) {
                    out +=
                        std::string("; errors against the root nearest to its last finite x, ") + a.root.name;
                }
                out += "\n";
                break;
            case Outcome::NoSteps:
                out += run.name + ", no steps\n";
                break;
        }
        const bool bisection = run.method == Method::Bisection;
        const std::vector<size_t> widths = bisection ? std::vector<size_t>{5, 18, 16, 6, 10, 11, 6}
                                                     : std::vector<size_t>{5, 18, 16, 6, 6, 8};
        const auto write = [&](const std::vector<std::string>& cells) {
            for (size_t i = 0; i < cells.size(); i++) {
                out += (i > 0 ? "  " : "") + cell(cells[i], widths[i]);
            }
            out += "\n";
        };
        if (bisection) {
            write({"step", "x", "|x - r|", "digits", "bound", "step length", "ratio"});
        } else {
            write({"step", "x", "|x - r|", "digits", "order", "constant"});
        }
        for (const Row& r : a.rows) {
            const bool finite = std::isfinite(r.x);
            std::vector<std::string> cells = {std::to_string(r.step), xText(r.x),
                                              finite ? errorText(r.error) : "-",
                                              finite ? std::to_string(r.digits) : "-"};
            if (bisection) {
                cells.insert(cells.end(),
                             {optionalExp(r.bound), optionalExp(r.stepLength), optionalFixed(r.ratio, 3)});
            } else {
                cells.insert(cells.end(), {optionalFixed(r.order, 3), optionalFixed(r.constant, 3)});
            }
            write(cells);
        }
        out += "\n";
        summary.push_back(summaryLine(run, a));
    }
    for (const std::string& s : summary) {
        out += s + "\n";
    }
    return out;
}

std::string formatGnuplot(const std::vector<MethodRun>& methods)
{
    std::string out =
        "# Errors of the roots report, one line per method, and the bound that\n"
        "# the bisection bracket guarantees.\n"
        "set terminal svg size 800,500 dynamic enhanced font 'sans,12' background rgb 'white'\n"
        "set title 'Convergence on f(x) = x^3 + x^2 - 2x - 2'\n"
        "set xlabel 'step'\n"
        "set ylabel '|x - r|'\n"
        "set logscale y\n"
        "set format y '10^{%L}'\n"
        "set grid\n"
        "set key top right\n";
    std::vector<std::string> series;
    // What the plot cannot show, said on the plot itself.
    std::vector<std::string> notes;
    // One datablock per line; a line without points is left out, since
    // gnuplot refuses a plot in which nothing can be drawn.
    const auto data = [&](const std::string& block, const std::string& style, const std::string& title,
                          const std::vector<std::pair<int, long double>>& points) {
        if (points.empty()) {
            return;
        }
        out += "$" + block + " << EOD\n";
        for (const auto& [step, value] : points) {
            out += std::to_string(step) + " " + format("%.6Le", value) + "\n";
        }
        out += "EOD\n";
        series.push_back("$" + block + " using 1:2 with " + style + " title '" + title + "'");
    };
    for (size_t i = 0; i < methods.size(); i++) {
        const MethodRun& run = methods[i];
        const Analysis a = analyse(run);
        const std::string colour = " linecolor " + std::to_string(i + 1);
        std::vector<std::pair<int, long double>> errors;
        std::vector<std::pair<int, long double>> bounds;
        std::vector<std::string> leftOut;
        for (const Row& r : a.rows) {
            if (!std::isfinite(r.x)) {
                leftOut.push_back(std::to_string(r.step) + " (x = " + xText(r.x) + ")");
                continue;
            }
            // Errors below the printed resolution are rounding, not data.
            if (r.error >= printedResolution) {
                errors.emplace_back(r.step, r.error);
            }
            if (r.bound) {
                bounds.emplace_back(r.step, *r.bound);
            }
        }
        if (a.outcome == Outcome::NoSteps) {
            notes.push_back(run.name + ": no steps, nothing to draw");
        } else if (!leftOut.empty()) {
            std::string note = run.name + (leftOut.size() == 1 ? ": step " : ": steps ");
            for (size_t k = 0; k < leftOut.size(); k++) {
                note += (k > 0 ? ", " : "") + leftOut[k];
            }
            notes.push_back(note + " left out, not finite");
        }
        const std::string to = a.outcome == Outcome::Converged  ? " (to " + std::string(a.root.name) + ")"
                               : a.outcome == Outcome::Diverged ? " (diverged)"
                                                                : " (not converged)";
        data(run.name, "linespoints" + colour, run.name + to, errors);
        data(run.name + "_bound", "lines dashtype 2" + colour, run.name + " bracket bound", bounds);
    }
    for (size_t i = 0; i < notes.size(); i++) {
        out += "# Not drawn: " + notes[i] + "\n";
        out += "set label " + std::to_string(i + 1) + " '" + notes[i] + "' at graph 0.02, graph " +
               format("%.2Lf", 0.05L + 0.06L * static_cast<long double>(i)) + " noenhanced\n";
    }
    if (series.empty()) {
        // Nothing to draw: an empty frame with the notes, which gnuplot
        // draws only with some plot command.
        out +=
            "unset logscale y\nset format y '%g'\nset xrange [0:1]\nset yrange [0:1]\n"
            "plot -1 notitle\n";
        return out;
    }
    out += "plot ";
    for (size_t i = 0; i < series.size(); i++) {
        out += (i > 0 ? ", \\\n     " : "") + series[i];
    }
    out += "\n";
    return out;
}
