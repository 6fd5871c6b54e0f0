#include "convergence.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "crmath.h"
#include "enclosure.h"
#include "expression.h"
#include "solvers.h"

namespace {

// 10^-n for 1 <= n <= 30, as the compiler reads the literals: the nearest
// doubles, the same everywhere, where the C library's pow need not be (and
// would bring its tables into the page's module).
double tenToTheMinus(int n)
{
    static const double powers[] = {1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,  1e-8,  1e-9,  1e-10,
                                    1e-11, 1e-12, 1e-13, 1e-14, 1e-15, 1e-16, 1e-17, 1e-18, 1e-19, 1e-20,
                                    1e-21, 1e-22, 1e-23, 1e-24, 1e-25, 1e-26, 1e-27, 1e-28, 1e-29, 1e-30};
    return powers[n - 1];
}

Decimal decimal(const char* text)
{
    Decimal d;
    Decimal::parse(text, d);
    return d;
}

// sqrt(2) to 100 decimals (cut, not rounded). An error |x - sqrt(2)| is then
// known within 1e-100, and no printed figure can depend on more: a printed
// figure turns on which side of a rational boundary (a rounding point of
// the figure, a threshold, the point where the nearest double changes) the
// error lies, and sqrt(2) is never nearer than 1/(3 q^2) to a fraction p/q;
// here q is at most 2^98 * 5^15 (below 10^40), which keeps sqrt(2) at least
// 1e-81 from every boundary.
const Decimal sqrt2 = decimal(
    "1.4142135623730950488016887242096980785696718753769480731766797379907324784621070388503875343276415727");
const Decimal one = decimal("1");
const Decimal resolution = decimal("0.0000000000000005");  // printedResolution
const Decimal clearAbove = decimal("0.00000000000005");    // roundingLevel
const Decimal convergedLimit = decimal("0.000001");        // convergedWithin

// Half a unit of the d-th decimal, 0.5 * 10^-d, for d from 0 to 15.
const std::vector<Decimal>& halfUnits()
{
    static const std::vector<Decimal> units = [] {
        std::vector<Decimal> u;
        for (int d = 0; d <= 15; d++) {
            u.push_back(decimal(("0." + std::string(static_cast<size_t>(d), '0') + "5").c_str()));
        }
        return u;
    }();
    return units;
}

// f = (x + 1)(x^2 - 2). The report's runs close in on sqrt(2), but other
// start values lead to the other two. -1 is nearest to both square roots.
Root nearestRoot(const Decimal& x)
{
    const Decimal nearMinusOne = (sqrt2 - one).half();
    const Root roots[] = {{"-sqrt(2)", -sqrt2, nearMinusOne, true, 1, false, {}},
                          {"-1", -one, nearMinusOne, true, 1, false, {}},
                          {"sqrt(2)", sqrt2, (sqrt2 + one).half(), true, 1, false, {}}};
    const Root* nearest = &roots[0];
    for (const Root& r : roots) {
        if ((x - r.value).abs() < (x - nearest->value).abs()) {
            nearest = &r;
        }
    }
    return *nearest;
}

// Near a simple root r, Newton's and the secant method's errors shrink as
// e[k+1] ~ C e[k]^2 and e[k+1] ~ C e[k] e[k-1], both with this C: from the
// cubic's derivatives as roots defines them, or from a typed f's automatic
// ones (not from a typed f', which only Newton's steps follow).
double errorConstant(const MethodRun& run, const Decimal& root)
{
    const double r = root.toDouble();
    if (run.typed) {
        const std::vector<double> d = run.typed->f.derivatives(r, 2);
        return std::fabs(d[2] / (2 * d[1]));
    }
    return std::fabs(cubic.secondDerivative(r) / (2 * cubic.derivative(r)));
}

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

// A root of a typed f within convergedWithin of the last finite x (the
// search looks twice as far, and the caller compares exactly), proven and
// refined far past the printed digits (enclosure.h).
Root typedRoot(const MethodRun& run, double x)
{
    Root r;
    r.typed = true;
    r.known = false;
    if (!std::isfinite(x)) {
        return r;
    }
    const expression::RootEnclosure e = expression::encloseRoot(run.typed->f, x, 2 * convergedWithin);
    if (!e.found || !Decimal::parse(e.decimal, r.value)) {
        return r;
    }
    r.known = true;
    r.multiplicity = e.multiplicity;
    // As many decimals as the enclosure settles, at most 30: all 30 for a
    // simple root (2^-200 wide), fewer where a multiple root's flat f hides
    // its sign sooner (about 31 at a triple root).
    while (r.decimals > 1 && !(e.width * 10 < tenToTheMinus(r.decimals))) {
        r.decimals--;
    }
    r.name = "r = " + r.value.fixed(15);
    // Unbounded, as far as these errors go.
    r.near = decimal("1000000000000000000000000000000");
    if (e.multiplicity > 1) {
        // Near a root of multiplicity m, f is c (x - r)^m, and where that is
        // within a hundredfold of f's rounding the iterates follow the
        // rounding, not the method: their errors count only above that.
        const std::vector<double> d = run.typed->f.derivatives(x, e.multiplicity);
        double c = std::fabs(d[static_cast<size_t>(e.multiplicity)]);
        for (int k = 2; k <= e.multiplicity; k++) {
            c = c / k;
        }
        const double rounding = expression::evaluationErrorBound(run.typed->f, r.value.toDouble());
        const double floor = crmath::exp(crmath::log(100 * rounding / c) / e.multiplicity);
        if (std::isfinite(floor) && floor > 5e-14 && floor < 1e-3) {
            char text[64];
            std::snprintf(text, sizeof text, "%.1e", floor);
            // "3.3e-07" as a plain decimal.
            double rounded = 0;
            std::string unused;
            expression::parseNumber(text, rounded, unused);
            std::snprintf(text, sizeof text, "%.20f", rounded);
            Decimal::parse(text, r.hiddenBelow);
        }
    }
    if (e.multiplicity == 1) {
        const double c = errorConstant(run, r.value);
        if (c > 0 && c < 1e300 && 0.5 / c < 1e30) {
            char text[64];
            std::snprintf(text, sizeof text, "%.6f", 0.5 / c);
            Decimal::parse(text, r.near);
        }
    }
    return r;
}

// x is right to d decimals when the error is below half a unit there (an
// error of exactly 0.05 leaves 0 correct decimals); the report shows 15
// decimals, so no more can be claimed.
int correctDigits(const Decimal& error)
{
    int d = 0;
    while (d < 15 && error < halfUnits()[static_cast<size_t>(d) + 1]) {
        d++;
    }
    return d;
}

bool clear(const Decimal& value)
{
    return value > clearAbove;
}

// Fixed decimals, without the sign of a value that rounds to zero.
std::string fixed(double value, int decimals)
{
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string shown = text;
    if (shown.find_first_not_of("-0.") == std::string::npos && shown[0] == '-') {
        shown.erase(0, 1);
    }
    return shown;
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

// An iterate as the report prints it, infinities and nans included.
std::string xText(double x, const Decimal& exact)
{
    if (std::isnan(x)) {
        return std::signbit(x) ? "-nan" : "nan";
    }
    if (std::isinf(x)) {
        return x < 0 ? "-inf" : "inf";
    }
    return exact.fixed(15);
}

std::string optionalFixed(const std::optional<double>& value, int decimals)
{
    return value ? fixed(*value, decimals) : "-";
}

std::string optionalExp(const std::optional<Decimal>& value)
{
    return value ? value->scientific(3) : "-";
}

// An error below the printed resolution is shown as that bound: its digits
// would be those of the rounding, not of the iterate.
std::string errorText(const Decimal& error)
{
    return error < resolution ? "< 5e-16" : error.scientific(3);
}

template <typename T>
std::optional<T> lastOf(const std::vector<Row>& rows, std::optional<T> Row::*field)
{
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if ((*it).*field) {
            return (*it).*field;
        }
    }
    return std::nullopt;
}

// a / b for two exact values, each as a double: both halved while the
// divisor is beyond the doubles, so that the quotient of two lengths near
// the largest double is still one.
double quotient(const Decimal& a, const Decimal& b)
{
    Decimal p = a;
    Decimal q = b;
    while (std::isinf(q.toDouble())) {
        p = p.half();
        q = q.half();
    }
    return p.toDouble() / q.toDouble();
}

// The sign of f as roots' own arithmetic finds it at x: 0 where it is 0 or
// not a number, which the bisection's test f(x) * f(x1) < 0 never counts as
// a sign change.
int signOf(double value)
{
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

// The sign of a printed residual: "-0.000000000000000" is negative (roots'
// f is never -0), "0.000000000000000" may be 0.
int printedSign(double fx)
{
    return std::isnan(fx) ? 0 : std::signbit(fx) ? -1 : signOf(fx);
}

// Which of bisection's brackets are known to hold a sign change. The first
// bracket's ends follow from the first two midpoints: x[0] is its middle,
// and x[1] the middle of the half that the first step kept, so that end is
// 2 x[1] - x[0] and the other 2 x[0] minus it. After that every step shows
// which end it moved, by the side on which the next midpoint lies, and the
// moved end takes the midpoint's printed residual.
std::vector<bool> signChanges(const MethodRun& run, Analysis& a)
{
    const std::vector<Iterate>& it = run.iterates;
    const size_t n = it.size();
    std::vector<bool> proven(n, false);
    if (n < 2 || !std::isfinite(it[0].x) || !std::isfinite(it[1].x) || it[0].exactX == it[1].exactX) {
        // Nothing shows the first bracket: each is taken to hold the root.
        proven.assign(n, true);
        return proven;
    }
    const Decimal kept = it[1].exactX + it[1].exactX - it[0].exactX;
    const Decimal other = it[0].exactX + it[0].exactX - kept;
    const bool movedLeft = it[1].exactX > it[0].exactX;
    a.endsKnown = true;
    a.from = movedLeft ? other : kept;
    a.to = movedLeft ? kept : other;
    a.fFrom = functionOf(run)(a.from.toDouble());
    a.fTo = functionOf(run)(a.to.toDouble());
    int left = signOf(a.fFrom);
    int right = signOf(a.fTo);
    for (size_t k = 0; k < n; k++) {
        proven[k] = left * right < 0;
        if (k + 1 == n || !std::isfinite(it[k + 1].x) || it[k + 1].exactX == it[k].exactX) {
            break;
        }
        (it[k + 1].exactX > it[k].exactX ? left : right) = printedSign(it[k].fx);
    }
    return proven;
}

void measureBisection(const MethodRun& run, Analysis& a)
{
    std::vector<Row>& rows = a.rows;
    const size_t n = rows.size();
    std::vector<std::optional<Decimal>> steps(n);
    for (size_t k = 0; k + 1 < n; k++) {
        if (std::isfinite(rows[k].x) && std::isfinite(rows[k + 1].x)) {
            steps[k] = (rows[k + 1].exactX - rows[k].exactX).abs();
        }
        rows[k].stepLength = steps[k];
    }
    const std::vector<bool> proven = signChanges(run, a);
    for (size_t k = 0; k < n; k++) {
        if (proven[k] && !a.bracketFrom) {
            a.bracketFrom = k;
        }
    }
    // The first bracket's midpoint is x[0] and the next one's is x[1], a
    // quarter of the first bracket's width away; every later bracket has the
    // previous midpoint as one end, so its half-width is the step into it.
    if (n >= 2 && proven[0] && steps[0]) {
        rows[0].bound = *steps[0] + *steps[0];
    }
    for (size_t k = 1; k < n; k++) {
        if (proven[k]) {
            rows[k].bound = steps[k - 1];
        }
    }
    for (size_t k = 1; k + 1 < n; k++) {
        if (steps[k] && steps[k - 1] && !steps[k - 1]->isZero()) {
            rows[k].ratio = quotient(*steps[k], *steps[k - 1]);
        }
    }
    // The step lengths halve by construction, so they cannot contradict
    // theory; the errors can. Only errors clear of the printed rounding, of
    // midpoints of brackets known to hold the root, count.
    std::vector<std::pair<double, double>> points;  // (k, ln e[k])
    for (size_t k = 0; k < n; k++) {
        if (proven[k] && std::isfinite(rows[k].x) && clear(rows[k].error)) {
            points.emplace_back(rows[k].step, crmath::log(rows[k].error.toDouble()));
        }
    }
    if (points.size() >= 2) {
        const auto& [k0, first] = points.front();
        const auto& [k1, last] = points.back();
        a.factor = crmath::exp((last - first) / (k1 - k0));
        double meanK = 0;
        double meanLog = 0;
        for (const auto& [k, e] : points) {
            meanK += k;
            meanLog += e;
        }
        meanK /= static_cast<double>(points.size());
        meanLog /= static_cast<double>(points.size());
        double sxy = 0;
        double sxx = 0;
        for (const auto& [k, e] : points) {
            sxy += (k - meanK) * (e - meanLog);
            sxx += (k - meanK) * (k - meanK);
        }
        a.fittedRate = crmath::exp(sxy / sxx);
    }
    a.theoryOrder = 1;
    a.theoryFactor = 0.5;
}

// How far the errors e[from..to] go toward a measurable figure: the number
// of the conditions of Unmeasured that they meet, in its order.
int stageOf(const std::vector<Row>& rows, size_t from, size_t to, const Root& root)
{
    for (size_t k = from; k <= to; k++) {
        if (!std::isfinite(rows[k].x) || !(rows[k].error > std::max(root.hiddenBelow, clearAbove))) {
            return 0;
        }
    }
    for (size_t k = from; k <= to; k++) {
        if (!(rows[k].error < root.near)) {
            return 1;
        }
    }
    for (size_t k = from; k < to; k++) {
        if (!(rows[k + 1].error < rows[k].error)) {
            return 2;
        }
    }
    return 3;
}

Unmeasured missing(int stage)
{
    const Unmeasured reasons[] = {Unmeasured::TooFewClear, Unmeasured::NeverNear, Unmeasured::NotShrinking,
                                  Unmeasured::OutsideBand, Unmeasured::Unsettled};
    return reasons[stage];
}

void measureByErrors(const MethodRun& run, Analysis& a)
{
    const Method method = run.method;
    std::vector<Row>& rows = a.rows;
    const bool newton = method == Method::Newton;
    // At a multiple root both converge linearly: the figure is the rate
    // e[k+1]/e[k], from two errors, and the orders lie about 1.
    const bool linear = a.root.multiplicity != 1;
    const double lowest = linear ? 0.5 : lowestOrder;
    const double highest = linear ? 1.5 : highestOrder;
    int constantStage = 0;
    int orderStage = 0;
    // The previous step's order, if it met every condition but settling.
    std::optional<double> previous;
    for (size_t j = 1; j < rows.size(); j++) {
        // Newton's constant needs two errors, the secant's and the order three.
        if (newton || linear || j >= 2) {
            const int stage = stageOf(rows, newton || linear ? j - 1 : j - 2, j, a.root);
            constantStage = std::max(constantStage, stage);
            if (stage == 3) {
                const double e2 = rows[j].error.toDouble();
                const double e1 = rows[j - 1].error.toDouble();
                const double e0 = newton || linear ? e1 : rows[j - 2].error.toDouble();
                rows[j].constant = linear ? e2 / e1 : e2 / e1 / e0;
            }
        }
        if (j < 2) {
            continue;
        }
        int stage = stageOf(rows, j - 2, j, a.root);
        std::optional<double> estimate;
        if (stage == 3) {
            const double e0 = rows[j - 2].error.toDouble();
            const double e1 = rows[j - 1].error.toDouble();
            const double e2 = rows[j].error.toDouble();
            const double q = crmath::log(e2 / e1) / crmath::log(e1 / e0);
            if (q >= lowest && q <= highest) {
                estimate = q;
                // Newton's next error follows from the last alone, the
                // secant's from the last two, whose pattern takes steps to
                // settle: its order needs the previous one's agreement.
                const bool settled =
                    newton || (previous && q <= settledWithin * *previous && *previous <= settledWithin * q);
                stage = settled ? 5 : 4;
            }
            a.lastEstimate = q;
        }
        if (stage == 5) {
            rows[j].order = estimate;
        }
        previous = estimate;
        orderStage = std::max(orderStage, stage);
    }
    a.order = lastOf(rows, &Row::order);
    a.factor = lastOf(rows, &Row::constant);
    if (!a.order) {
        a.orderMissing = missing(std::min(orderStage, 4));
    }
    if (!a.factor) {
        a.factorMissing = missing(std::min(constantStage, 2));
    }
    if (linear) {
        a.theoryOrder = 1;
        a.theoryFactor = a.root.multiplicity > 1 ? linearRate(method, a.root.multiplicity)
                                                 : std::numeric_limits<double>::quiet_NaN();
        return;
    }
    a.theoryOrder = newton ? 2 : (1 + std::sqrt(5.0)) / 2;
    a.theoryFactor = errorConstant(run, a.root.value);
}

// Whether a method is one of the six that follow roots' three.
bool further(Method method)
{
    return method != Method::Bisection && method != Method::Newton && method != Method::Secant;
}

bool bracketed(Method method)
{
    return method == Method::FalsePosition || method == Method::Illinois || method == Method::Brent;
}

// The side of 0 of a residual printed on a line that roots went on after:
// printf writes a negative one as "-0.000000000000000" however small.
int sideOf(double fx)
{
    return std::isnan(fx) ? 0 : std::signbit(fx) ? -1 : 1;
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

// The six further methods' figures, from their errors as Newton's and the
// secant's (stageOf), beside their theory at a simple root:
// - false position: linear; near the root r, with z the end it keeps,
//   e[k+1]/e[k] tends to |1 - f'(r)(z - r)/f(z)| (about |f''/(2f')|·|z - r|
//   for z near r): the chord's slope to z against the tangent's;
// - Illinois: order 3^(1/3), about 1.442, per step (Dowell and Jarratt,
//   BIT 11, 1971): its pattern of two chords and one with a halved end has
//   order 3 per three steps, and the estimates of single steps swing with
//   the pattern (from 0.005 to 528 on the cubic); so its order is measured
//   over three steps, ln(e[k]/e[k-1]) / ln(e[k-3]/e[k-4]) being q^3, from
//   five errors; no constant is claimed, and the last column is the ratio
//   e[k+1]/e[k];
// - fixed point: linear at the rate |g'(r)|, from g's automatic
//   derivatives; quadratic where g'(r) vanishes, with the constant
//   |g''(r)/2|;
// - Steffensen: order 2, the constant |f''/(2f')·(1 + f'(r))|: its chord's
//   slope (f(x + f(x)) - f(x))/f(x) is f' + f''·f(x)/2 + ..., which adds
//   f''/(2f')·f'(r) to Newton's constant;
// - Halley: order 3, the constant |f'''/(6f') - (f''/(2f'))^2| (Traub,
//   Iterative Methods for the Solution of Equations, 1964; the sign is left
//   out, as for the others);
// - Brent: no single order, since his steps mix inverse quadratic
//   interpolation (order about 1.84), the secant (1.618) and bisection, and
//   the lines do not show which each step took (that needs his points a and
//   c); each step's order is shown where it lies in the band, and in the
//   summary their range and their geometric mean, the order of the run.
// At a multiple root all of them are linear; theory's rate is Newton's
// (m - 1)/m for Steffensen, whose chord tends to the tangent, and
// (m - 1)/(m + 1) for Halley; none is claimed for the others.
void measureFurther(const MethodRun& run, Analysis& a)
{
    std::vector<Row>& rows = a.rows;
    const Method method = run.method;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const bool simple = a.root.multiplicity == 1;
    const double r = a.root.value.toDouble();
    const std::vector<double> d = expressionOf(run).derivatives(r, 3);
    int power = 1;
    // The errors e[k-span..k] that a step's order is measured from.
    size_t span = 2;
    double lowest = 0.5;
    double highest = 1.5;
    a.theoryOrder = 1;
    a.theoryFactor = nan;
    std::string figure = "rate";
    const expression::Expression* map = mapOf(run);
    if (method == Method::FixedPoint) {
        // Without a map (a report that names none) theory has nothing to say.
        const std::vector<double> g =
            map != nullptr ? map->derivatives(r, 2) : std::vector<double>{0, nan, 0};
        if (std::isnan(g[1])) {
            a.theoryWords = "";
        } else if (std::fabs(g[1]) > 1e-8) {
            a.theoryFactor = std::fabs(g[1]);
            a.theoryWords = " = |g'(r)|";
        } else {
            power = 2;
            lowest = lowestOrder;
            highest = highestOrder;
            a.theoryOrder = 2;
            a.theoryFactor = std::fabs(g[2] / 2);
            a.theoryWords = " = |g''(r)/2|, g'(r) being 0";
            figure = "constant";
        }
    } else if (!simple) {
        const double m = a.root.multiplicity;
        if (a.root.multiplicity > 1 && method == Method::Steffensen) {
            a.theoryFactor = (m - 1) / m;
            a.theoryWords = " = (m-1)/m for m = " + std::to_string(a.root.multiplicity);
        } else if (a.root.multiplicity > 1 && method == Method::Halley) {
            a.theoryFactor = (m - 1) / (m + 1);
            a.theoryWords = " = (m-1)/(m+1) for m = " + std::to_string(a.root.multiplicity);
        }
    } else if (method == Method::FalsePosition) {
        a.keptEnd = keptEnd(run);
        if (a.keptEnd) {
            const double z = *a.keptEnd;
            const double rate = std::fabs(1 - d[1] * (z - r) / functionOf(run)(z));
            a.theoryFactor = std::isfinite(rate) ? rate : nan;
            a.theoryWords = " = |1 - f'(r)(z - r)/f(z)| for the end z = " + plain(z) + " that it kept";
        }
    } else if (method == Method::Illinois || method == Method::Brent) {
        span = method == Method::Illinois ? 4 : 2;
        lowest = lowestOrder;
        highest = highestOrder;
        a.theoryOrder = method == Method::Illinois ? crmath::cbrt(3.0) : nan;
    } else {
        const bool halley = method == Method::Halley;
        power = halley ? 3 : 2;
        lowest = lowestOrder;
        highest = halley ? 4 : highestOrder;
        a.theoryOrder = power;
        const double c = d[2] / (2 * d[1]);
        a.theoryFactor = halley ? std::fabs(d[3] / (6 * d[1]) - c * c) : std::fabs(c * (1 + d[1]));
        a.theoryWords = halley ? " = |f'''/(6f') - (f''/(2f'))^2|" : " = |f''/(2f')*(1 + f'(r))|";
        figure = "constant";
    }
    a.figureName = figure;
    a.figureDefinition = power == 1 ? "e[k+1]/e[k]" : "e[k+1]/e[k]^" + std::to_string(power);
    a.band = plain(lowest) + " to " + plain(highest);
    int constantStage = 0;
    int orderStage = 0;
    for (size_t j = 1; j < rows.size(); j++) {
        const int two = stageOf(rows, j - 1, j, a.root);
        constantStage = std::max(constantStage, two);
        if (two == 3) {
            const double e1 = rows[j - 1].error.toDouble();
            double divisor = e1;
            for (int p = 1; p < power; p++) {
                divisor = divisor * e1;
            }
            rows[j].constant = rows[j].error.toDouble() / divisor;
        }
        if (j < span) {
            continue;
        }
        int stage = stageOf(rows, j - span, j, a.root);
        std::optional<double> estimate;
        if (stage == 3) {
            const double e0 = rows[j - span].error.toDouble();
            const double e1 = rows[j - span + 1].error.toDouble();
            const double e2 = rows[j - 1].error.toDouble();
            const double e3 = rows[j].error.toDouble();
            double q = crmath::log(e3 / e2) / crmath::log(e1 / e0);
            if (span == 4) {
                // Per step, from three: the logarithms' ratio grows by q^3.
                q = q > 0 ? crmath::exp(crmath::log(q) / 3) : q;
            }
            if (q >= lowest && q <= highest) {
                estimate = q;
                stage = 5;
            }
            a.lastEstimate = q;
        }
        if (stage == 5) {
            rows[j].order = estimate;
            a.meanLogOrder += crmath::log(*estimate);
            a.ordersShown++;
            a.lowestMeasured = std::min(a.lowestMeasured.value_or(*estimate), *estimate);
            a.highestMeasured = std::max(a.highestMeasured.value_or(*estimate), *estimate);
        }
        orderStage = std::max(orderStage, stage);
    }
    a.order = lastOf(rows, &Row::order);
    a.factor = lastOf(rows, &Row::constant);
    if (!a.order) {
        a.orderMissing = missing(std::min(orderStage, 3));
    }
    if (!a.factor) {
        a.factorMissing = missing(std::min(constantStage, 2));
    }
}

std::string stepCount(size_t n)
{
    return std::to_string(n) + (n == 1 ? " step" : " steps");
}

// Beyond this |x|, x*x*x overflows and f is an infinity or a nan.
const double overflowsFrom = crmath::cbrt(DBL_MAX);

// What can make an iterate of the six further methods infinite or not a
// number, from their updates; the lines do not show which it was.
std::string furtherDivergence(Method method)
{
    switch (method) {
        case Method::FalsePosition:
        case Method::Illinois:
            return "the chord's step f(b)*(b - a)/(f(b) - f(a)) overflowed or was not a number";
        case Method::FixedPoint:
            return "g was not finite at the x before: outside its domain, or overflowed";
        case Method::Steffensen:
            return "the chord through x and x + f(x) was flat, or f was not finite at one of them";
        case Method::Halley:
            return "the denominator 2f'^2 - f*f'' vanished, or f or its derivatives were not finite";
        case Method::Brent:
            return "f or the step overflowed";
        case Method::Bisection:
        case Method::Newton:
        case Method::Secant:
            break;
    }
    return "";
}

// Why the first iterate that is not finite became what it is, from the
// solvers' formulas. A Newton step is infinite where f' is 0, or where f
// overflows at a huge positive x; the secant step where the chord is flat,
// f having one value at both of its points; a bisection midpoint where the
// ends' sum overflows. A nan follows an infinite iterate (f is not a number
// there), or comes from f overflowing into inf - inf or inf / inf. A start
// is never huge enough for f to overflow: from 2^53 on it does not move.
std::string divergenceReason(const MethodRun& run, size_t k)
{
    const double x = run.iterates[k].x;
    const bool afterInfinity = k > 0 && std::isinf(run.iterates[k - 1].x);
    const bool hugeBefore = k > 0 && std::fabs(run.iterates[k - 1].x) >= overflowsFrom;
    if (afterInfinity) {
        return "f is not a number at an infinite x";
    }
    if (further(run.method)) {
        return furtherDivergence(run.method);
    }
    if (run.typed && run.method == Method::Newton && k == 0) {
        // The start is not printed.
        return std::isnan(x)
                   ? "the first step f(x)/f'(x) was not a number: f and f' vanish at the start, or f "
                     "is not defined there"
                   : "the derivative vanished at the start";
    }
    if (run.typed && run.method != Method::Bisection && k > 0) {
        // What the step left from: a typed f has no one place where it
        // overflows.
        const Function& f = functionOf(run);
        const double before = run.iterates[k - 1].x;
        const double fx = f(before);
        if (!std::isfinite(fx)) {
            return std::string("f was ") + (std::isnan(fx) ? "not a number" : "infinite") +
                   " at the x before (outside its domain, or overflowed)";
        }
        if (run.method == Method::Newton) {
            const double d = f.derivative(before);
            return d == 0              ? "the derivative vanished"
                   : !std::isfinite(d) ? "the derivative was not finite at the x before"
                                       : "the step f(x)/f'(x) overflowed";
        }
    }
    switch (run.method) {
        case Method::Bisection:
            if (std::isnan(x)) {
                return "the midpoint of an interval from -inf to inf";
            }
            // -inf becomes the left end, and the next midpoint is -inf again.
            return x < 0 ? "the midpoint overflowed, and so would the next one: the bracket cannot shrink"
                         : "the midpoint overflowed";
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
        case Method::FalsePosition:
        case Method::Illinois:
        case Method::FixedPoint:
        case Method::Steffensen:
        case Method::Halley:
        case Method::Brent:
            break;
    }
    return "";
}

const char* noStepsReason(Method method)
{
    if (method == Method::Brent) {
        return "the interval is no wider than twice the tolerance, where Brent's procedure ends before its "
               "first "
               "step";
    }
    return method == Method::Bisection
               ? "the interval is empty or reversed (its width x2 - x1 is not above the tolerance 1e-10)"
               : "the start does not move (x + 1 equals x, as for |x| from 2^53 on, or x is not finite)";
}

// Why roots ended a run that could make no progress.
std::string noProgressReason(const MethodRun& run, const Analysis& a)
{
    const NoProgress end = noProgress(run);
    if (end.kind == NoProgress::Kind::Bracket) {
        // The width is a difference of neighbouring doubles, exact, and
        // printf rounds it correctly on every platform.
        char width[32];
        std::snprintf(width, sizeof width, "%.3e", end.width);
        return "the bracket cannot shrink below one unit in the last place" +
               (end.width > 0 ? ", " + std::string(width) + "," : std::string()) +
               " at x = " + a.rows.back().exactX.scientific(3) +
               " (its ends are neighbouring doubles: the midpoint rounds to one of them)";
    }
    const std::string period = ", a cycle of period " + std::to_string(end.period) +
                               " (from there on the same steps would come back for ever)";
    if (run.method == Method::Secant) {
        return "its last two x repeat steps " + std::to_string(end.repeats) + " and " +
               std::to_string(end.repeats + 1) + period;
    }
    return "x repeats step " + std::to_string(end.repeats) + period;
}

// Right-aligned in a column of at least this width.
std::string cell(const std::string& text, size_t width)
{
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

}  // namespace

Analysis analyse(const MethodRun& run)
{
    Analysis a;
    a.root = nearestRoot(Decimal());
    if (run.typed) {
        a.root = Root{};
        a.root.typed = true;
        a.root.known = false;
    }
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
    const bool anyFinite = finite || a.firstNonFinite > 0;
    const Decimal last = anyFinite ? run.iterates[lastFinite].exactX : Decimal();
    if (!run.typed) {
        a.root = nearestRoot(last);
    } else if (anyFinite) {
        a.root = typedRoot(run, run.iterates[lastFinite].x);
    }
    a.outcome = !finite                                                         ? Outcome::Diverged
                : a.root.known && (last - a.root.value).abs() <= convergedLimit ? Outcome::Converged
                                                                                : Outcome::NotConverged;
    if (a.outcome == Outcome::NotConverged && noProgress(run).kind != NoProgress::Kind::None) {
        a.outcome = Outcome::NoProgress;
    }
    if (run.capped) {
        a.outcome = Outcome::LineCap;
    }
    a.rows.reserve(run.iterates.size());
    for (const Iterate& it : run.iterates) {
        Row row;
        row.step = it.step;
        row.x = it.x;
        if (std::isfinite(it.x)) {
            row.exactX = it.exactX;
            if (a.root.known) {
                row.error = (it.exactX - a.root.value).abs();
                row.digits = correctDigits(row.error);
            }
        }
        a.rows.push_back(std::move(row));
    }
    if (further(run.method)) {
        measureFurther(run, a);
    } else if (run.method == Method::Bisection) {
        measureBisection(run, a);
        if (a.outcome != Outcome::Diverged && a.outcome != Outcome::NoProgress &&
            a.outcome != Outcome::LineCap && a.endsKnown && !a.bracketFrom) {
            a.outcome = Outcome::NoBracket;
        }
    } else {
        measureByErrors(run, a);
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
        a.orderMissing = Unmeasured::None;
        a.factorMissing = Unmeasured::None;
        a.lastEstimate.reset();
    }
    return a;
}

namespace {

// Why no order or constant is shown, in words.
std::string unmeasuredWords(const Analysis& a, Unmeasured why)
{
    switch (why) {
        case Unmeasured::TooFewClear:
            if (a.root.hiddenBelow > clearAbove) {
                return "too few successive errors above " + a.root.hiddenBelow.scientific(1) +
                       ", where f's rounding hides its values at a root of this multiplicity";
            }
            return "too few successive errors above 5e-14, clear of the printed digits' rounding";
        case Unmeasured::NeverNear:
            return "its errors above 5e-14 are never within " + a.root.near.fixed(3) + " of " + a.root.name +
                   (!a.figureName.empty() && a.root.typed
                        ? ", 1/(2C) for Newton's constant C = |f''/(2f')|, where the quadratic term at most "
                          "halves the error,"
                    : a.root.typed
                        ? ", 1/(2C) for theory's constant C, where the quadratic term at most halves "
                          "the error,"
                        : ", half the way to the nearest other root,") +
                   " at successive steps";
        case Unmeasured::NotShrinking:
            return "its errors within " + a.root.near.fixed(3) + " of " + a.root.name +
                   " do not shrink at successive steps";
        case Unmeasured::OutsideBand:
            return std::string("the orders from its small, shrinking errors lie outside ") +
                   (!a.band.empty()            ? a.band
                    : a.root.multiplicity != 1 ? "0.5 to 1.5"
                                               : "1 to 3") +
                   " (the last " + fixed(a.lastEstimate.value_or(0), 2) +
                   "): the errors do not yet follow e[k+1] ~ C*e[k]^q";
        case Unmeasured::Unsettled:
            return "no two successive orders from its small, shrinking errors agree within 20% (the last " +
                   fixed(a.lastEstimate.value_or(0), 2) +
                   "): the errors have not settled into e[k+1] ~ C*e[k]^q";
        case Unmeasured::None:
            break;
    }
    return "";
}

// An end of the first bracket, found from printed midpoints and so known to
// about 1e-15: to 12 decimals, trailing zeros dropped, and beyond a million
// in exponent form (so 1.7e+308 rather than 309 digits).
std::string about(const Decimal& end)
{
    const bool large = end.abs() >= decimal("1000000");
    std::string text = large ? end.scientific(11) : end.fixed(12);
    const size_t e = large ? text.find('e') : text.size();
    size_t last = text.find_last_not_of('0', e - 1);
    if (text[last] == '.') {
        last--;
    }
    text.erase(last + 1, e - last - 1);
    return text == "-0" ? "0" : text;
}

// Why bisection had no bracket, from the first interval's ends.
std::string noSignChange(const Analysis& a)
{
    const std::string ends = "the interval's ends, about " + about(a.from) + " and " + about(a.to);
    char values[128];
    std::snprintf(values, sizeof values, " (f = %.3e and %.3e)", a.fFrom, a.fTo);
    std::string what;
    if (std::isnan(a.fFrom) || std::isnan(a.fTo)) {
        what = "f is not a number at one of " + ends + values;
    } else if (a.fFrom == 0 || a.fTo == 0) {
        what = "f is 0 at one of " + ends + values +
               ", which roots' test f(x)*f(x1) < 0 takes for no sign change";
    } else {
        what = "f has one sign at " + ends + values;
    }
    return what;
}

std::string noBracketWords(const Analysis& a)
{
    return "no bracket: " + noSignChange(a) +
           ", and at no later bracket's ends do the printed residuals change sign, so nothing is measured "
           "against a bracket's theory";
}

// A typed f's run that stopped away from any root: in roots' methods only
// the step test, |x[k] - x[k-1]| or the bracket within 1e-10, ends a run
// that made progress, and it holds where f is flat as well as at a root.
std::string notARoot(const MethodRun& run)
{
    const Iterate& last = run.iterates.back();
    char fx[64];
    std::snprintf(fx, sizeof fx, "%.3e", last.fx);
    const std::string where = "f(x) = " + std::string(fx) + " at the last x, " + about(last.exactX) +
                              ", and no root of f lies within 1e-6 of it";
    if (run.method == Method::Bisection) {
        return ", not converged: " + where +
               ": the bracket closed where f changes sign without a root (a pole or a jump), or where a "
               "midpoint at which f was exactly 0 moved an end, since roots' test f(x)*f(x1) < 0 takes no "
               "sign change there";
    }
    if (bracketed(run.method)) {
        return ", not converged: " + where +
               ": the bracket closed where f changes sign without a root (a pole or a jump)";
    }
    return ", stopped by the step test where f is not small: " + where + " (not a root)";
}

// The x of a typed f's cycle, as a course shows them.
std::string cycleValues(const MethodRun& run)
{
    const NoProgress end = noProgress(run);
    if (!run.typed || end.kind != NoProgress::Kind::Cycle) {
        return "";
    }
    // The x that come back: from the one repeated to the last line's (the
    // secant's pair adds the x after it).
    const size_t from = end.repeats;
    const size_t to =
        std::min(run.iterates.size() - 1, from + end.period - (run.method == Method::Secant ? 0 : 1));
    std::string values;
    constexpr size_t most = 8;
    for (size_t k = from; k <= to && k - from < most; k++) {
        values += (k > from ? ", " : "") + about(run.iterates[k].exactX);
    }
    return "; its x: " + values + (to - from + 1 > most ? ", ..." : "");
}

// How far a run stopped at the line cap got: growing without bound, or near
// a root.
std::string capWords(const Analysis& a)
{
    const std::vector<Row>& rows = a.rows;
    size_t growing = 0;
    while (growing + 1 < rows.size() && growing < 10) {
        const Decimal& later = rows[rows.size() - 1 - growing].exactX;
        const Decimal& earlier = rows[rows.size() - 2 - growing].exactX;
        if (!(later.abs() >= earlier.abs() + earlier.abs())) {
            break;
        }
        growing++;
    }
    if (growing >= 5) {
        return ": |x| at least doubled at each of the last " + std::to_string(growing) + " steps, to " +
               rows.back().exactX.abs().scientific(3) + " (diverging)";
    }
    if (a.root.known) {
        return ": the last x is " + errorText(rows.back().error) + " from the nearest root, " + a.root.name;
    }
    return ": no root of f lies within 1e-6 of the last x, " + about(rows.back().exactX);
}

// The geometric mean of the orders that a table shows.
double meanOrder(const Analysis& a)
{
    return crmath::exp(a.meanLogOrder / a.ordersShown);
}

// A summary line of one of the six further methods that converged.
std::string furtherSummary(const MethodRun& run, const Analysis& a, const std::string& head)
{
    const Method method = run.method;
    const std::string& name = a.figureName;
    const std::string definition = name + " = " + a.figureDefinition;
    const std::string multiple = a.root.multiplicity == 1 ? ""
                                 : a.root.multiplicity == 0
                                     ? ", root of multiplicity unknown"
                                     : ", root of multiplicity " + std::to_string(a.root.multiplicity);
    std::string theory;
    if (method == Method::Brent) {
        theory =
            " (theory: no single order: each step is inverse quadratic interpolation, a secant step or "
            "bisection, which the lines do not show; " +
            definition + ")";
    } else {
        theory = " (theory: order " + plain(a.theoryOrder) +
                 (method == Method::Illinois && a.root.multiplicity == 1 ? " = 3^(1/3) per step" : "");
        if (!std::isnan(a.theoryFactor)) {
            theory += ", " + name + " " + plain(a.theoryFactor) + a.theoryWords;
        } else if (method == Method::Illinois && a.root.multiplicity == 1) {
            theory += ", no constant claimed";
        } else if (method == Method::FalsePosition && a.root.multiplicity == 1) {
            theory += ", its rate set by the end it kept, which the lines do not show";
        } else {
            theory += ", no rate claimed at this root";
        }
        theory += "; " + definition + ")";
    }
    const std::string what = head + multiple;
    // Illinois' and Brent's ratios e[k+1]/e[k] tend to 0 and name no figure
    // of theirs: the table shows them, the summary the orders.
    if ((method == Method::Brent || method == Method::Illinois) && a.root.multiplicity == 1) {
        if (!a.order) {
            return what + ", order not measurable" + theory + ": " + unmeasuredWords(a, a.orderMissing);
        }
        if (method == Method::Illinois) {
            return what + ", order " + fixed(*a.order, 2) + " per step, measured over three" + theory;
        }
        return what + ", orders by step from " + fixed(*a.lowestMeasured, 2) + " to " +
               fixed(*a.highestMeasured, 2) + ", " + fixed(meanOrder(a), 2) + " on average" + theory;
    }
    if (a.order && a.factor) {
        return what + ", order " + fixed(*a.order, 2) + ", " + name + " " + fixed(*a.factor, 3) + theory;
    }
    if (a.order) {
        return what + ", order " + fixed(*a.order, 2) + ", " + name + " not measurable" + theory + ": " +
               unmeasuredWords(a, a.factorMissing);
    }
    if (a.factor) {
        return what + ", order not measurable, " + name + " " + fixed(*a.factor, 3) + theory + ": " +
               unmeasuredWords(a, a.orderMissing);
    }
    return what + ", order and " + name + " not measurable" + theory + ": " +
           unmeasuredWords(a, a.factorMissing);
}

}  // namespace

std::string summaryLine(const MethodRun& run, const Analysis& a)
{
    const std::string head = run.name + ": " + stepCount(a.rows.size());
    switch (a.outcome) {
        case Outcome::NoSteps:
            return head + ": " + (run.noSteps.empty() ? noStepsReason(run.method) : run.noSteps);
        case Outcome::Diverged:
            return head + ", diverged: x became " + xText(a.rows[a.firstNonFinite].x, Decimal()) +
                   " at step " + std::to_string(a.rows[a.firstNonFinite].step) + " (" +
                   divergenceReason(run, a.firstNonFinite) + ")";
        case Outcome::NotConverged:
            if (!a.root.known) {
                return head + notARoot(run);
            }
            return head + ", not converged: the last x is " + errorText(a.rows.back().error) +
                   " from the nearest root, " + a.root.name;
        case Outcome::NoProgress:
            return head + ", stopped: " + noProgressReason(run, a) + cycleValues(run) +
                   (a.endsKnown && !a.bracketFrom ? "; no bracket: " + noSignChange(a) : std::string());
        case Outcome::LineCap:
            return head + ", stopped at the line cap, before roots' stop rule held" + capWords(a);
        case Outcome::NoBracket:
            return head + ", " + noBracketWords(a);
        case Outcome::Converged:
            break;
    }
    if (run.method == Method::Bisection) {
        if (!a.factor || !a.fittedRate) {
            return head + ", rate unknown (theory: order 1, rate 0.5, guaranteed by the bracket)";
        }
        const std::string from = a.bracketFrom.value_or(0) > 0
                                     ? ", from step " + std::to_string(*a.bracketFrom) +
                                           ", the first bracket known to hold a sign change"
                                     : "";
        return head + ", rate " + fixed(*a.factor, 3) + " by the mean ratio of errors, " +
               fixed(*a.fittedRate, 3) + " by a least-squares fit" + from +
               " (theory: order 1, rate 0.5, guaranteed by the bracket)";
    }
    if (further(run.method)) {
        return furtherSummary(run, a, head);
    }
    if (a.root.multiplicity != 1) {
        // A multiple root: linear convergence, its rate beside theory's.
        const std::string m = std::to_string(a.root.multiplicity);
        const std::string theory =
            a.root.multiplicity == 0
                ? " (theory: order 1; the multiplicity, above " +
                      std::to_string(expression::kMaxMultiplicity) +
                      " or unknown, gives no rate; rate = e[k+1]/e[k])"
                : " (theory: order 1, rate " + plain(a.theoryFactor) +
                      (run.method == Method::Newton ? " = (m-1)/m" : ", the root t of t^m + t^(m-1) = 1") +
                      " for m = " + m + "; rate = e[k+1]/e[k])";
        const std::string what =
            head + ", root of multiplicity " + (a.root.multiplicity == 0 ? "unknown" : m) + ", ";
        if (a.order && a.factor) {
            return what + "order " + fixed(*a.order, 2) + ", rate " + fixed(*a.factor, 3) + theory;
        }
        if (a.factor) {
            return what + "order not measurable, rate " + fixed(*a.factor, 3) + theory + ": " +
                   unmeasuredWords(a, a.orderMissing);
        }
        return what + "order and rate not measurable" + theory + ": " + unmeasuredWords(a, a.factorMissing);
    }
    const std::string theory =
        " (theory: order " + plain(a.theoryOrder) + ", constant " + plain(a.theoryFactor) +
        "; constant = " + (run.method == Method::Newton ? "e[k+1]/e[k]^2" : "e[k+1]/(e[k]*e[k-1])") + ")";
    if (a.order && a.factor) {
        return head + ", order " + fixed(*a.order, 2) + ", constant " + fixed(*a.factor, 3) + theory;
    }
    if (a.factor) {
        return head + ", order not measurable, constant " + fixed(*a.factor, 3) + theory + ": " +
               unmeasuredWords(a, a.orderMissing);
    }
    return head + ", order and constant not measurable" + theory + ": " + unmeasuredWords(a, a.factorMissing);
}

namespace {

// The heads of a method's table, and the cells of one of its rows, as the
// tables and the CSV show them.
std::vector<std::string> tableHeads(const MethodRun& run, const Analysis& a)
{
    if (run.method == Method::Bisection) {
        return {"step", "x", "|x - r|", "digits", "bound", "step length", "ratio"};
    }
    const std::string figure =
        !a.figureName.empty() ? a.figureName
        : further(run.method)
            ? (run.method == Method::Steffensen || run.method == Method::Halley ? "constant" : "rate")
        : a.root.multiplicity != 1 ? "rate"
                                   : "constant";
    return {"step", "x", "|x - r|", "digits", "order", figure};
}

std::vector<std::string> tableCells(const MethodRun& run, const Analysis& a, const Row& r)
{
    const bool finite = std::isfinite(r.x) && a.root.known;
    std::vector<std::string> cells = {std::to_string(r.step), xText(r.x, r.exactX),
                                      finite ? errorText(r.error) : "-",
                                      finite ? std::to_string(r.digits) : "-"};
    if (run.method == Method::Bisection) {
        cells.insert(cells.end(),
                     {optionalExp(r.bound), optionalExp(r.stepLength), optionalFixed(r.ratio, 3)});
    } else {
        cells.insert(cells.end(), {optionalFixed(r.order, 3), optionalFixed(r.constant, 3)});
    }
    return cells;
}

// A CSV field: quoted where it holds a comma, a quote or a line end, a
// quote inside written twice.
std::string csvField(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string out = "\"";
    for (const char c : text) {
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return out + "\"";
}

}  // namespace

std::string formatCsv(const std::vector<MethodRun>& methods)
{
    // Every table's columns, in the order in which they first come, after
    // the method's name; a row leaves a column of another table empty.
    std::vector<std::string> columns;
    struct Line {
        std::string method;
        std::vector<std::string> heads;
        std::vector<std::string> cells;
    };
    std::vector<Line> lines;
    for (const MethodRun& run : methods) {
        const Analysis a = analyse(run);
        const std::vector<std::string> heads = tableHeads(run, a);
        for (const std::string& head : heads) {
            if (std::find(columns.begin(), columns.end(), head) == columns.end()) {
                columns.push_back(head);
            }
        }
        for (const Row& r : a.rows) {
            lines.push_back({run.name, heads, tableCells(run, a, r)});
        }
    }
    std::string out = "method";
    for (const std::string& column : columns) {
        out += "," + csvField(column);
    }
    out += "\n";
    for (const Line& line : lines) {
        out += csvField(line.method);
        for (const std::string& column : columns) {
            const auto at = std::find(line.heads.begin(), line.heads.end(), column);
            out += "," +
                   (at == line.heads.end() ? std::string() : csvField(line.cells[at - line.heads.begin()]));
        }
        out += "\n";
    }
    return out;
}

std::string formatTables(const std::vector<MethodRun>& methods)
{
    std::string out;
    std::vector<std::string> summary;
    std::vector<Analysis> analyses;
    for (const MethodRun& run : methods) {
        analyses.push_back(analyse(run));
        const Analysis& a = analyses.back();
        // A typed f's root is named by its value; where none lies within
        // 1e-6 of the last x, the errors are not shown.
        const std::string against = a.root.known
                                        ? "; errors against the root nearest to its last x, " + a.root.name
                                        : "; no root of f within 1e-6 of its last x";
        switch (a.outcome) {
            case Outcome::Converged:
                if (a.root.typed) {
                    const int decimals = a.root.decimals;
                    out += run.name + ", against the root r = " + a.root.value.fixed(decimals) + " (to " +
                           std::to_string(decimals) + " decimals)" +
                           (a.root.multiplicity == 1 ? ""
                            : a.root.multiplicity == 0
                                ? ", of multiplicity unknown"
                                : ", of multiplicity " + std::to_string(a.root.multiplicity)) +
                           "\n";
                    break;
                }
                out += run.name + ", against the root " + a.root.name + " = " + a.root.value.fixed(15) + "\n";
                break;
            case Outcome::NotConverged:
            case Outcome::NoProgress:
                out += run.name + ", not converged" + against + "\n";
                break;
            case Outcome::NoBracket:
                out += run.name + ", no bracket" + against + "\n";
                break;
            case Outcome::LineCap:
                out += run.name + ", stopped at the line cap" + against + "\n";
                break;
            case Outcome::Diverged:
                out += run.name + ", diverged";
                if (a.firstNonFinite > 0 && a.root.known) {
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
        write(tableHeads(run, a));
        for (const Row& r : a.rows) {
            write(tableCells(run, a, r));
        }
        out += "\n";
        summary.push_back(summaryLine(run, a));
    }
    for (const std::string& s : summary) {
        out += s + "\n";
    }
    return out + costLines(methods, analyses);
}

namespace {

// Text inside a gnuplot string in single quotes, where a quote is written
// twice.
std::string quotedForGnuplot(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        out += c == '\'' ? std::string("''") : std::string(1, c);
    }
    return out;
}

}  // namespace

std::string formatGnuplot(const std::vector<MethodRun>& methods)
{
    std::string out =
        "# Errors of the roots report, one line per method, and the bound that\n"
        "# the bisection bracket guarantees.\n"
        "set terminal svg size 800,500 dynamic enhanced font 'sans,12' background rgb 'white'\n"
        "set title 'Convergence on f(x) = " +
        (methods.empty() || !methods[0].typed ? std::string("x^3 + x^2 - 2x - 2")
                                              : quotedForGnuplot(methods[0].typed->text)) +
        "'\n"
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
                          const std::vector<std::pair<int, Decimal>>& points) {
        if (points.empty()) {
            return;
        }
        out += "$" + block + " << EOD\n";
        for (const auto& [step, value] : points) {
            out += std::to_string(step) + " " + value.scientific(6) + "\n";
        }
        out += "EOD\n";
        series.push_back("$" + block + " using 1:2 with " + style + " title '" + title + "'");
    };
    for (size_t i = 0; i < methods.size(); i++) {
        const MethodRun& run = methods[i];
        const Analysis a = analyse(run);
        const std::string colour = " linecolor " + std::to_string(i + 1);
        std::vector<std::pair<int, Decimal>> errors;
        std::vector<std::pair<int, Decimal>> bounds;
        std::vector<std::string> leftOut;
        for (const Row& r : a.rows) {
            if (!std::isfinite(r.x)) {
                leftOut.push_back(std::to_string(r.step) + " (x = " + xText(r.x, r.exactX) + ")");
                continue;
            }
            // Errors below the printed resolution are rounding, not data.
            if (a.root.known && r.error >= resolution) {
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
        const std::string to = a.outcome == Outcome::Converged   ? " (to " + std::string(a.root.name) + ")"
                               : a.outcome == Outcome::Diverged  ? " (diverged)"
                               : a.outcome == Outcome::NoBracket ? " (no bracket)"
                               : a.outcome == Outcome::LineCap   ? " (line cap)"
                                                                 : " (not converged)";
        // A datablock's name is one word: "false position" becomes false_position.
        std::string block = run.name;
        for (char& c : block) {
            c = c == ' ' ? '_' : c;
        }
        data(block, "linespoints" + colour, run.name + to, errors);
        data(block + "_bound", "lines dashtype 2" + colour, run.name + " bracket bound", bounds);
    }
    for (size_t i = 0; i < notes.size(); i++) {
        out += "# Not drawn: " + notes[i] + "\n";
        // 0.05, 0.11, 0.17, ... of the graph's height, in hundredths.
        const std::string height = std::to_string(5 + 6 * i);
        out += "set label " + std::to_string(i + 1) + " '" + notes[i] + "' at graph 0.02, graph " +
               (height.size() < 2 ? "0.0" : "0.") + height + " noenhanced\n";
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

int evaluationsPerStep(Method method)
{
    switch (method) {
        case Method::Newton:
        case Method::Steffensen:
            return 2;
        case Method::Halley:
            return 3;
        case Method::Bisection:
        case Method::Secant:
        case Method::FalsePosition:
        case Method::Illinois:
        case Method::FixedPoint:
        case Method::Brent:
            break;
    }
    return 1;
}

namespace {

// What a method evaluates at each step.
const char* evaluated(Method method)
{
    switch (method) {
        case Method::Newton:
            return "f and f'";
        case Method::Steffensen:
            return "f at x and at x + f(x)";
        case Method::Halley:
            return "f, f' and f''";
        case Method::FixedPoint:
            return "g";
        case Method::Bisection:
        case Method::Secant:
        case Method::FalsePosition:
        case Method::Illinois:
        case Method::Brent:
            break;
    }
    return "f";
}

// q^(1/n), from the correctly rounded logarithm and exponential of crmath.h,
// so that the figure is the same on every platform.
double efficiency(double order, int evaluations)
{
    return evaluations == 1 ? order : crmath::exp(crmath::log(order) / evaluations);
}

}  // namespace

std::string costLines(const std::vector<MethodRun>& methods, const std::vector<Analysis>& analyses)
{
    bool any = false;
    for (const MethodRun& run : methods) {
        any = any || further(run.method);
    }
    if (!any) {
        return "";
    }
    std::string out =
        "\ncost: evaluations a step (a derivative counts as one), and the efficiency index "
        "order^(1/evaluations), "
        "the order per evaluation\n";
    for (size_t i = 0; i < methods.size(); i++) {
        const MethodRun& run = methods[i];
        const Analysis& a = analyses[i];
        const int n = evaluationsPerStep(run.method);
        const std::string power = n == 1 ? "order" : "order^(1/" + std::to_string(n) + ")";
        std::string line = run.name + ": " + std::to_string(n) + (n == 1 ? " evaluation" : " evaluations") +
                           " a step (" + evaluated(run.method) + "), efficiency index " + power + ": ";
        // The measured order: the summary's, or for bisection none (its
        // errors zigzag) and for Brent the last of his steps'.
        if (a.outcome == Outcome::NoSteps) {
            line += "not measured (no steps)";
        } else if (a.outcome != Outcome::Converged) {
            line += "not measured (not converged)";
        } else if (run.method == Method::Brent && a.order && a.root.multiplicity == 1) {
            line += fixed(efficiency(meanOrder(a), n), 3) + " measured (the mean order)";
        } else if (a.order && a.root.multiplicity == 1) {
            line += fixed(efficiency(*a.order, n), 3) + " measured";
        } else {
            line += "not measured";
        }
        // Theory's: an order 1 method has index 1 whatever its rate, and
        // the rate then decides; Brent's steps have no single order.
        const bool linear = a.root.multiplicity != 1 || a.theoryOrder == 1;
        if (run.method == Method::Brent || std::isnan(a.theoryOrder)) {
            line += ", none in theory (no single order)";
        } else if (a.outcome == Outcome::Converged && linear) {
            line += ", 1 in theory (order 1: the rate decides)";
        } else if (a.outcome == Outcome::Converged) {
            line += ", " + fixed(efficiency(a.theoryOrder, n), 3) + " in theory (order " +
                    plain(a.theoryOrder) + ")";
        }
        out += line + "\n";
    }
    return out;
}
