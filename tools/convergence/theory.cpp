#include "theory.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "method_table.h"
#include "number_text.h"
#include "solvers.h"

double errorConstant(const MethodRun& run, const Decimal& root)
{
    const double r = root.toDouble();
    if (run.typed) {
        const std::vector<double> d = run.typed->f.derivatives(r, 2);
        return std::fabs(d[2] / (2 * d[1]));
    }
    return std::fabs(cubic.secondDerivative(r) / (2 * cubic.derivative(r)));
}

void bisectionTheory(Analysis& a)
{
    a.theoryOrder = 1;
    a.theoryFactor = 0.5;
}

namespace {

const double nan = std::numeric_limits<double>::quiet_NaN();

// At a root of multiplicity m > 1 both methods converge linearly. Newton's
// step leaves e[k+1] ~ (m - 1)/m e[k]; the secant's, with e[k] = t e[k-1],
// t = (t^(m-1) - 1)/(t^m - 1), so t^m + t^(m-1) = 1 (the golden ratio's
// inverse, 0.618, at a double root). Found by halving [0, 1] in doubles.
double linearRate(Method method, int m)
{
    if (method == Method::Newton) {
        return static_cast<double>(m - 1) / m;
    }
    double low = 0;
    double high = 1;
    for (int i = 0; i < 60; i++) {
        const double t = (low + high) / 2;
        double power = 1;
        for (int k = 1; k < m; k++) {
            power = power * t;
        }
        (power * t + power < 1 ? low : high) = t;
    }
    return (low + high) / 2;
}

// Newton's and the secant method's theory. At a multiple root both
// converge linearly: the figure is the rate e[k+1]/e[k], from two errors,
// and the orders lie about 1.
ErrorRule rootsTheory(const MethodRun& run, Analysis& a)
{
    const bool newton = run.method == Method::Newton;
    ErrorRule rule;
    // Newton's next error follows from the last alone, the secant's from the
    // last two, whose pattern takes steps to settle.
    rule.needsAgreement = !newton;
    if (a.root.multiplicity != 1) {
        a.theoryOrder = 1;
        a.theoryFactor = a.root.multiplicity > 1 ? linearRate(run.method, a.root.multiplicity) : nan;
        return rule;
    }
    rule.figure = newton ? ErrorRule::Figure::NewtonsConstant : ErrorRule::Figure::SecantsConstant;
    rule.lowest = lowestOrder;
    rule.highest = highestOrder;
    a.theoryOrder = methodInfo(run.method).theoryOrder;
    a.theoryFactor = errorConstant(run, a.root.value);
    return rule;
}

// The end that false position's last steps kept: the latest x whose f has
// the other sign from the last x's, or where there is none, the end of the
// first interval that no step replaced, which the lines do not print. Each
// chord runs through that end and the x before it, and meets the axis at
// the next x; so the chords of steps 1 and 2 cross at it: the end is where
// the line through (x[0], f(x[0])) and (x[1], 0) meets the one through
// (x[1], f(x[1])) and (x[2], 0).
std::optional<double> keptEnd(const MethodRun& run)
{
    const std::vector<Iterate>& it = run.iterates;
    const size_t n = it.size();
    const int side = sideOf(it[n - 1].fx);
    for (size_t j = n - 1; j-- > 0;) {
        if (sideOf(it[j].fx) == -side) {
            return it[j].x;
        }
    }
    if (n < 3) {
        return std::nullopt;
    }
    const Function& f = functionOf(run);
    const double s1 = f(it[0].x) / (it[0].x - it[1].x);
    const double s2 = f(it[1].x) / (it[1].x - it[2].x);
    const double z = (s1 * it[1].x - s2 * it[2].x) / (s1 - s2);
    return std::isfinite(z) ? std::optional<double>(z) : std::nullopt;
}

// A method faster than linear: its orders are shown from lowestOrder on.
void superlinear(ErrorRule& rule, double highest = highestOrder)
{
    rule.lowest = lowestOrder;
    rule.highest = highest;
}

// Fixed point: linear at the rate |g'(r)|, from g's automatic derivatives;
// quadratic where g'(r) vanishes, with the constant |g''(r)/2|. Without a
// map (a report that names none) theory has nothing to say.
void fixedPointTheory(const MethodRun& run, Analysis& a, ErrorRule& rule)
{
    const expression::Expression* map = mapOf(run);
    const double r = a.root.value.toDouble();
    const std::vector<double> g = map != nullptr ? map->derivatives(r, 2) : std::vector<double>{0, nan, 0};
    if (std::isnan(g[1])) {
        a.theoryWords = "";
    } else if (std::fabs(g[1]) > 1e-8) {
        a.theoryFactor = std::fabs(g[1]);
        a.theoryWords = " = |g'(r)|";
    } else {
        rule.power = 2;
        superlinear(rule);
        a.theoryOrder = 2;
        a.theoryFactor = std::fabs(g[2] / 2);
        a.theoryWords = " = |g''(r)/2|, g'(r) being 0";
    }
}

// At a multiple root all six are linear; theory's rate is Newton's
// (m - 1)/m for Steffensen, whose chord tends to the tangent, and
// (m - 1)/(m + 1) for Halley; none is claimed for the others.
void multipleRootTheory(Method method, Analysis& a)
{
    const int multiplicity = a.root.multiplicity;
    const double m = multiplicity;
    if (multiplicity > 1 && method == Method::Steffensen) {
        a.theoryFactor = (m - 1) / m;
        a.theoryWords = " = (m-1)/m for m = " + std::to_string(multiplicity);
    } else if (multiplicity > 1 && method == Method::Halley) {
        a.theoryFactor = (m - 1) / (m + 1);
        a.theoryWords = " = (m-1)/(m+1) for m = " + std::to_string(multiplicity);
    }
}

// False position: linear; near the root r, with z the end it keeps,
// e[k+1]/e[k] tends to |1 - f'(r)(z - r)/f(z)| (about |f''/(2f')|·|z - r|
// for z near r): the chord's slope to z against the tangent's.
void falsePositionTheory(const MethodRun& run, Analysis& a)
{
    a.keptEnd = keptEnd(run);
    if (!a.keptEnd) {
        return;
    }
    const double r = a.root.value.toDouble();
    const std::vector<double> d = expressionOf(run).derivatives(r, 3);
    const double z = *a.keptEnd;
    const double rate = std::fabs(1 - d[1] * (z - r) / functionOf(run)(z));
    a.theoryFactor = std::isfinite(rate) ? rate : nan;
    a.theoryWords = " = |1 - f'(r)(z - r)/f(z)| for the end z = " + plainText(z) + " that it kept";
}

// Steffensen: order 2, the constant |f''/(2f')·(1 + f'(r))|: its chord's
// slope (f(x + f(x)) - f(x))/f(x) is f' + f''·f(x)/2 + ..., which adds
// f''/(2f')·f'(r) to Newton's constant. Halley: order 3, the constant
// |f'''/(6f') - (f''/(2f'))^2| (Traub, Iterative Methods for the Solution
// of Equations, 1964; the sign is left out, as for the others).
void steffensenOrHalleyTheory(const MethodRun& run, Analysis& a, ErrorRule& rule)
{
    const bool halley = run.method == Method::Halley;
    const std::vector<double> d = expressionOf(run).derivatives(a.root.value.toDouble(), 3);
    rule.power = halley ? 3 : 2;
    superlinear(rule, halley ? 4 : highestOrder);
    const double c = d[2] / (2 * d[1]);
    a.theoryFactor = halley ? std::fabs(d[3] / (6 * d[1]) - c * c) : std::fabs(c * (1 + d[1]));
    a.theoryWords = halley ? " = |f'''/(6f') - (f''/(2f'))^2|" : " = |f''/(2f')*(1 + f'(r))|";
}

// The six further methods' theory at a.root, their figures measured from
// their errors as Newton's and the secant's. Illinois: order 3^(1/3), about
// 1.442, per step (Dowell and Jarratt, BIT 11, 1971): its pattern of two
// chords and one with a halved end has order 3 per three steps, and the
// estimates of single steps swing with the pattern (from 0.005 to 528 on
// the cubic); so its order is measured over three steps, ln(e[k]/e[k-1]) /
// ln(e[k-3]/e[k-4]) being q^3, from five errors; no constant is claimed,
// and the last column is the ratio e[k+1]/e[k]. Brent: no single order,
// since his steps mix inverse quadratic interpolation (order about 1.84),
// the secant (1.618) and bisection, and the lines do not show which each
// step took (that needs his points a and c); each step's order is shown
// where it lies in the band, and in the summary their range and their
// geometric mean, the order of the run.
ErrorRule furtherTheory(const MethodRun& run, Analysis& a)
{
    const Method method = run.method;
    ErrorRule rule;
    // The table's order holds at a simple root; at a multiple one all six
    // are linear.
    a.theoryOrder = a.root.multiplicity == 1 ? methodInfo(method).theoryOrder : 1;
    a.theoryFactor = nan;
    if (method == Method::FixedPoint) {
        fixedPointTheory(run, a, rule);
    } else if (a.root.multiplicity != 1) {
        multipleRootTheory(method, a);
    } else if (method == Method::FalsePosition) {
        falsePositionTheory(run, a);
    } else if (method == Method::Illinois || method == Method::Brent) {
        rule.overThreeSteps = method == Method::Illinois;
        superlinear(rule);
    } else {
        steffensenOrHalleyTheory(run, a, rule);
    }
    a.figureName = rule.power == 1 ? "rate" : "constant";
    a.figureDefinition = rule.power == 1 ? "e[k+1]/e[k]" : "e[k+1]/e[k]^" + std::to_string(rule.power);
    a.band = plainText(rule.lowest) + " to " + plainText(rule.highest);
    return rule;
}

}  // namespace

ErrorRule errorTheory(const MethodRun& run, Analysis& a)
{
    return isFurtherMethod(run.method) ? furtherTheory(run, a) : rootsTheory(run, a);
}
