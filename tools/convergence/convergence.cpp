#include "convergence.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// The root all three runs of the report close in on.
const long double root = std::sqrt(2.0L);

int correctDigits(long double error)
{
    // x is right to d decimals when the error is below half a unit there;
    // the report shows 15 decimals, so no more can be claimed.
    if (error <= 0) {
        return 15;
    }
    const long double d = std::floor(-std::log10(2 * error));
    return d < 0 ? 0 : d > 15 ? 15 : static_cast<int>(d);
}

std::string format(const char* pattern, long double value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

}  // namespace

std::vector<Row> analyse(const MethodRun& run)
{
    std::vector<Row> rows;
    rows.reserve(run.iterates.size());
    for (const Iterate& it : run.iterates) {
        const long double error = std::fabs(it.x - root);
        rows.push_back({it.step, it.x, error, correctDigits(error), std::nullopt});
    }
    for (size_t k = 1; k + 1 < rows.size(); k++) {
        const long double e0 = rows[k - 1].error;
        const long double e1 = rows[k].error;
        const long double e2 = rows[k + 1].error;
        if (e0 > roundingLevel && e1 > roundingLevel && e2 > roundingLevel && e1 != e0) {
            rows[k + 1].order = static_cast<double>(std::log(e2 / e1) / std::log(e1 / e0));
        }
    }
    return rows;
}

std::optional<double> lastOrder(const std::vector<Row>& rows)
{
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (it->order) {
            return it->order;
        }
    }
    return std::nullopt;
}

void writeTables(std::ostream& out, const std::vector<MethodRun>& methods)
{
    std::vector<std::string> summary;
    for (const MethodRun& run : methods) {
        const std::vector<Row> rows = analyse(run);
        out << run.name << "\n"
            << " step                   x     |x - sqrt(2)|  digits   order\n";
        for (const Row& r : rows) {
            char line[128];
            std::snprintf(line, sizeof line, "%5d  %18.15Lf  %16.3Le  %6d  %6s\n", r.step, r.x, r.error,
                          r.digits, r.order ? format("%.3Lf", *r.order).c_str() : "-");
            out << line;
        }
        out << "\n";
        const std::optional<double> q = lastOrder(rows);
        summary.push_back(run.name + ": " + std::to_string(rows.size()) + " steps, order " +
                          (q ? format("%.2Lf", *q) : std::string("unknown")));
    }
    for (const std::string& s : summary) {
        out << s << "\n";
    }
}

void writeGnuplot(std::ostream& out, const std::vector<MethodRun>& methods)
{
    out << "# Errors of the roots report, one line per method.\n"
           "set terminal svg size 800,500 dynamic enhanced font 'sans,12' background rgb 'white'\n"
           "set title 'Convergence to sqrt(2) of f(x) = x^3 + x^2 - 2x - 2'\n"
           "set xlabel 'step'\n"
           "set ylabel '|x - sqrt(2)|'\n"
           "set logscale y\n"
           "set format y '10^{%L}'\n"
           "set grid\n"
           "set key top right\n";
    for (const MethodRun& run : methods) {
        out << "$" << run.name << " << EOD\n";
        for (const Row& r : analyse(run)) {
            // A zero error has no place on a logarithmic axis.
            if (r.error > 0) {
                out << r.step << " " << format("%.6Le", r.error) << "\n";
            }
        }
        out << "EOD\n";
    }
    out << "plot ";
    for (size_t i = 0; i < methods.size(); i++) {
        const std::string& name = methods[i].name;
        out << (i > 0 ? ", \\\n     " : "") << "$" << name << " using 1:2 with linespoints title '" << name
            << "'";
    }
    out << "\n";
}
