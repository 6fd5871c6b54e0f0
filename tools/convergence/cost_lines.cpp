#include "cost_lines.h"

#include <cmath>
#include <cstddef>

#include "crmath.h"
#include "measurement.h"
#include "method_table.h"
#include "number_text.h"

namespace {

// q^(1/n), from the correctly rounded logarithm and exponential of crmath.h,
// so that the figure is the same on every platform.
double efficiency(double order, int evaluations)
{
    return evaluations == 1 ? order : crmath::exp(crmath::log(order) / evaluations);
}

// The index from the measured order: the summary's, or for bisection none
// (its errors zigzag) and for Brent the mean of his steps'.
std::string measuredIndex(const MethodRun& run, const Analysis& a, int n)
{
    if (a.outcome == Outcome::NoSteps) {
        return "not measured (no steps)";
    }
    if (a.outcome != Outcome::Converged) {
        return "not measured (not converged)";
    }
    if (run.method == Method::Brent && a.order && a.root.multiplicity == 1) {
        return fixedText(efficiency(meanOrder(a), n), 3) + " measured (the mean order)";
    }
    if (a.order && a.root.multiplicity == 1) {
        return fixedText(efficiency(*a.order, n), 3) + " measured";
    }
    return "not measured";
}

// Theory's index: an order 1 method has index 1 whatever its rate, and the
// rate then decides; Brent's steps have no single order.
std::string theoryIndex(const MethodRun& run, const Analysis& a, int n)
{
    const bool linear = a.root.multiplicity != 1 || a.theoryOrder == 1;
    if (run.method == Method::Brent || std::isnan(a.theoryOrder)) {
        return ", none in theory (no single order)";
    }
    if (a.outcome == Outcome::Converged && linear) {
        return ", 1 in theory (order 1: the rate decides)";
    }
    if (a.outcome == Outcome::Converged) {
        return ", " + fixedText(efficiency(a.theoryOrder, n), 3) + " in theory (order " +
               plainText(a.theoryOrder) + ")";
    }
    return "";
}

std::string costLine(const MethodRun& run, const Analysis& a)
{
    const MethodInfo& info = methodInfo(run.method);
    const int n = info.evaluationsPerStep;
    const std::string power = n == 1 ? "order" : "order^(1/" + std::to_string(n) + ")";
    return run.name + ": " + std::to_string(n) + (n == 1 ? " evaluation" : " evaluations") + " a step (" +
           info.evaluated + "), efficiency index " + power + ": " + measuredIndex(run, a, n) +
           theoryIndex(run, a, n) + "\n";
}

}  // namespace

std::string costLines(const std::vector<MethodRun>& methods, const std::vector<Analysis>& analyses)
{
    bool any = false;
    for (const MethodRun& run : methods) {
        any = any || isFurtherMethod(run.method);
    }
    if (!any) {
        return "";
    }
    std::string out =
        "\ncost: evaluations a step (a derivative counts as one), and the efficiency index "
        "order^(1/evaluations), the order per evaluation\n";
    for (size_t i = 0; i < methods.size(); i++) {
        out += costLine(methods[i], analyses[i]);
    }
    return out;
}
