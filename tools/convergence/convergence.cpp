#include "convergence.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "solvers.h"

namespace {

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
    return static_cast<double>(std::log(c / b) / std::log(b / a));
}

std::string format(const char* pattern, long double value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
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
        rows[k].stepLength = static_cast<double>(steps[k]);
    }
    // The first bracket's midpoint is x[0] and the next one's is x[1], a
    // quarter of the first bracket's width away; every later bracket has the
    // previous midpoint as one end, so its half-width is the step into it.
    if (n >= 2) {
        rows[0].bound = static_cast<double>(2 * steps[0]);
    }
    for (size_t k = 1; k < n; k++) {
        rows[k].bound = static_cast<double>(steps[k - 1]);
    }
    std::optional<double> rate;
    std::optional<double> order;
    for (size_t k = 1; k < steps.size(); k++) {
        rows[k].ratio = static_cast<double>(steps[k] / steps[k - 1]);
        if (clear(steps[k]) && clear(steps[k - 1])) {
            rate = rows[k].ratio;
        }
        if (k >= 2) {
            if (const std::optional<double> q = orderOf(steps[k - 2], steps[k - 1], steps[k])) {
                order = q;
            }
        }
    }
    a.order = order;
    a.factor = rate;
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
            rows[j].constant = static_cast<double>(e2 / (e1 * e1));
        } else if (method == Method::Secant && j >= 2 && clear(rows[j - 2].error) && clear(e1) && clear(e2)) {
            rows[j].constant = static_cast<double>(e2 / (e1 * rows[j - 2].error));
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

}  // namespace

Analysis analyse(const MethodRun& run)
{
    const long double last = run.iterates.empty() ? 0 : run.iterates.back().x;
    Analysis a{nearestRoot(last), false, {}, std::nullopt, std::nullopt, 0, 0};
    a.converged = !run.iterates.empty() && std::fabs(last - a.root.value) <= convergedWithin;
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
    if (!a.converged) {
        // Errors against a root the run never reached show nothing of the
        // method, and a bracket without a root bounds nothing.
        for (Row& r : a.rows) {
            r.bound.reset();
            r.order.reset();
            r.constant.reset();
        }
        a.order.reset();
        a.factor.reset();
    }
    return a;
}

std::string summaryLine(const MethodRun& run, const Analysis& a)
{
    const std::string head = run.name + ": " + stepCount(a.rows.size());
    if (!a.converged) {
        return head + ", not converged: the last x is " +
               errorText(a.rows.empty() ? 0 : a.rows.back().error) + " from the nearest root, " + a.root.name;
    }
    const bool bisection = run.method == Method::Bisection;
    const char* factorName = bisection ? "rate" : "constant";
    const std::string order = a.order ? fixed(*a.order, 2) : "unknown";
    const std::string factor = a.factor ? fixed(*a.factor, 3) : "unknown";
    return head + ", order " + order + ", " + factorName + " " + factor + " (theory: order " +
           plain(a.theoryOrder) + ", " + factorName + " " + plain(a.theoryFactor) + ")";
}

void writeTables(std::ostream& out, const std::vector<MethodRun>& methods)
{
    std::vector<std::string> summary;
    for (const MethodRun& run : methods) {
        const Analysis a = analyse(run);
        if (a.converged) {
            out << run.name << ", against the root " << a.root.name << " = " << format("%.15Lf", a.root.value)
                << "\n";
        } else {
            out << run.name << ", not converged; errors against the root nearest to its last x, "
                << a.root.name << "\n";
        }
        char line[160];
        if (run.method == Method::Bisection) {
            const char* const shape = "%5s  %18s  %16s  %6s  %10s  %11s  %6s\n";
            std::snprintf(line, sizeof line, shape, "step", "x", "|x - r|", "digits", "bound", "step length",
                          "ratio");
            out << line;
            for (const Row& r : a.rows) {
                std::snprintf(line, sizeof line, shape, std::to_string(r.step).c_str(),
                              format("%.15Lf", r.x).c_str(), errorText(r.error).c_str(),
                              std::to_string(r.digits).c_str(), optionalExp(r.bound).c_str(),
                              optionalExp(r.stepLength).c_str(), optionalFixed(r.ratio, 3).c_str());
                out << line;
            }
        } else {
            const char* const shape = "%5s  %18s  %16s  %6s  %6s  %8s\n";
            std::snprintf(line, sizeof line, shape, "step", "x", "|x - r|", "digits", "order", "constant");
            out << line;
            for (const Row& r : a.rows) {
                std::snprintf(line, sizeof line, shape, std::to_string(r.step).c_str(),
                              format("%.15Lf", r.x).c_str(), errorText(r.error).c_str(),
                              std::to_string(r.digits).c_str(), optionalFixed(r.order, 3).c_str(),
                              optionalFixed(r.constant, 3).c_str());
                out << line;
            }
        }
        out << "\n";
        summary.push_back(summaryLine(run, a));
    }
    for (const std::string& s : summary) {
        out << s << "\n";
    }
}

void writeGnuplot(std::ostream& out, const std::vector<MethodRun>& methods)
{
    out << "# Errors of the roots report, one line per method, and the bound that\n"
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
    // One datablock per line; a line without points is left out, since
    // gnuplot refuses a plot in which nothing can be drawn.
    const auto data = [&](const std::string& block, const std::string& style, const std::string& title,
                          const std::vector<std::pair<int, long double>>& points) {
        if (points.empty()) {
            return;
        }
        out << "$" << block << " << EOD\n";
        for (const auto& [step, value] : points) {
            out << step << " " << format("%.6Le", value) << "\n";
        }
        out << "EOD\n";
        series.push_back("$" + block + " using 1:2 with " + style + " title '" + title + "'");
    };
    for (size_t i = 0; i < methods.size(); i++) {
        const MethodRun& run = methods[i];
        const Analysis a = analyse(run);
        const std::string colour = " linecolor " + std::to_string(i + 1);
        std::vector<std::pair<int, long double>> errors;
        std::vector<std::pair<int, long double>> bounds;
        for (const Row& r : a.rows) {
            // Errors below the printed resolution are rounding, not data.
            if (r.error >= printedResolution) {
                errors.emplace_back(r.step, r.error);
            }
            if (r.bound) {
                bounds.emplace_back(r.step, *r.bound);
            }
        }
        const std::string to = a.converged ? " (to " + std::string(a.root.name) + ")" : " (not converged)";
        data(run.name, "linespoints" + colour, run.name + to, errors);
        data(run.name + "_bound", "lines dashtype 2" + colour, run.name + " bracket bound", bounds);
    }
    out << "plot ";
    for (size_t i = 0; i < series.size(); i++) {
        out << (i > 0 ? ", \\\n     " : "") << series[i];
    }
    out << "\n";
}
