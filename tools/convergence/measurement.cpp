#include "measurement.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "crmath.h"
#include "number_text.h"
#include "theory.h"

namespace {

// Half a unit of the d-th decimal, 0.5 * 10^-d, for d from 0 to 15.
const std::vector<Decimal>& halfUnits()
{
    static const std::vector<Decimal> units = [] {
        std::vector<Decimal> u;
        for (int d = 0; d <= 15; d++) {
            u.push_back(decimalOf(("0." + std::string(static_cast<size_t>(d), '0') + "5").c_str()));
        }
        return u;
    }();
    return units;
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
    return value > exactRoundingLevel();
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

// Each step's length |x[k+1] - x[k]| between finite iterates, kept in its
// row too.
std::vector<std::optional<Decimal>> stepLengths(std::vector<Row>& rows)
{
    std::vector<std::optional<Decimal>> steps(rows.size());
    for (size_t k = 0; k + 1 < rows.size(); k++) {
        if (std::isfinite(rows[k].x) && std::isfinite(rows[k + 1].x)) {
            steps[k] = (rows[k + 1].exactX - rows[k].exactX).abs();
        }
        rows[k].stepLength = steps[k];
    }
    return steps;
}

// The first bracket's midpoint is x[0] and the next one's is x[1], a
// quarter of the first bracket's width away; every later bracket has the
// previous midpoint as one end, so its half-width is the step into it.
void boundsAndRatios(std::vector<Row>& rows, const std::vector<bool>& proven,
                     const std::vector<std::optional<Decimal>>& steps)
{
    const size_t n = rows.size();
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
}

// The step lengths halve by construction, so they cannot contradict
// theory; the errors can. Only errors clear of the printed rounding, of
// midpoints of brackets known to hold the root, count: their rate as the
// mean ratio from the first to the last, and from a least-squares fit of
// ln e against k.
void bisectionRates(const std::vector<Row>& rows, const std::vector<bool>& proven, Analysis& a)
{
    std::vector<std::pair<double, double>> points;  // (k, ln e[k])
    for (size_t k = 0; k < rows.size(); k++) {
        if (proven[k] && std::isfinite(rows[k].x) && clear(rows[k].error)) {
            points.emplace_back(rows[k].step, crmath::log(rows[k].error.toDouble()));
        }
    }
    if (points.size() < 2) {
        return;
    }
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

// How far the errors e[from..to] go toward a measurable figure: the number
// of the conditions of Unmeasured that they meet, in its order.
int stageOf(const std::vector<Row>& rows, size_t from, size_t to, const Root& root)
{
    for (size_t k = from; k <= to; k++) {
        if (!std::isfinite(rows[k].x) ||
            !(rows[k].error > std::max(root.hiddenBelow, exactRoundingLevel()))) {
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

// A step's rate or constant, from e[k+1] and the errors before it.
double figureAt(const std::vector<Row>& rows, size_t j, const ErrorRule& rule)
{
    const double e2 = rows[j].error.toDouble();
    const double e1 = rows[j - 1].error.toDouble();
    switch (rule.figure) {
        case ErrorRule::Figure::NewtonsConstant:
            return e2 / e1 / e1;
        case ErrorRule::Figure::SecantsConstant:
            return e2 / e1 / rows[j - 2].error.toDouble();
        case ErrorRule::Figure::Power:
            break;
    }
    double divisor = e1;
    for (int p = 1; p < rule.power; p++) {
        divisor = divisor * e1;
    }
    return e2 / divisor;
}

// A step's order q = ln(e[k+1]/e[k]) / ln(e[k]/e[k-1]); over three steps
// (Illinois), the logarithms' ratio from e[k-3] and e[k-4] grows by q^3.
double orderAt(const std::vector<Row>& rows, size_t j, const ErrorRule& rule)
{
    const size_t span = rule.orderSpan();
    const double e0 = rows[j - span].error.toDouble();
    const double e1 = rows[j - span + 1].error.toDouble();
    const double e2 = rows[j - 1].error.toDouble();
    const double e3 = rows[j].error.toDouble();
    const double q = crmath::log(e3 / e2) / crmath::log(e1 / e0);
    if (rule.overThreeSteps) {
        return q > 0 ? crmath::exp(crmath::log(q) / 3) : q;
    }
    return q;
}

// An order that the table shows, kept for the summary's range and mean.
void keepOrder(Analysis& a, double order)
{
    a.meanLogOrder += crmath::log(order);
    a.ordersShown++;
    a.lowestMeasured = std::min(a.lowestMeasured.value_or(order), order);
    a.highestMeasured = std::max(a.highestMeasured.value_or(order), order);
}

}  // namespace

std::vector<Row> rowsOf(const MethodRun& run, const Root& root)
{
    std::vector<Row> rows;
    rows.reserve(run.iterates.size());
    for (const Iterate& it : run.iterates) {
        Row row;
        row.step = it.step;
        row.x = it.x;
        if (std::isfinite(it.x)) {
            row.exactX = it.exactX;
            if (root.known) {
                row.error = (it.exactX - root.value).abs();
                row.digits = correctDigits(row.error);
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void measureBisection(const MethodRun& run, Analysis& a)
{
    const std::vector<std::optional<Decimal>> steps = stepLengths(a.rows);
    const std::vector<bool> proven = signChanges(run, a);
    for (size_t k = 0; k < proven.size(); k++) {
        if (proven[k] && !a.bracketFrom) {
            a.bracketFrom = k;
        }
    }
    boundsAndRatios(a.rows, proven, steps);
    bisectionRates(a.rows, proven, a);
    bisectionTheory(a);
}

namespace {

// The rows that steps made. Brent's last line may print again the point
// that he returns, an earlier line's x: no step lands there (each lands
// inside his bracket, which holds no earlier point), so it has no figure.
size_t stepRows(const MethodRun& run, const std::vector<Row>& rows)
{
    if (run.method != Method::Brent || run.iterates.size() < 2) {
        return rows.size();
    }
    const Iterate& last = run.iterates.back();
    for (size_t k = 0; k + 1 < run.iterates.size(); k++) {
        if (run.iterates[k].x == last.x && run.iterates[k].fx == last.fx) {
            return rows.size() - 1;
        }
    }
    return rows.size();
}

}  // namespace

// One pass over the steps for every method: a step's figure where the
// errors it is made of are all clear, near and shrinking (stageOf), and its
// order where that lies in the band too and, for the secant, agrees with
// the step before.
void measureByErrors(const MethodRun& run, Analysis& a)
{
    const ErrorRule rule = errorTheory(run, a);
    std::vector<Row>& rows = a.rows;
    int figureStage = 0;
    int orderStage = 0;
    // The previous step's order, if it met every condition but settling.
    std::optional<double> previous;
    const size_t stepped = stepRows(run, rows);
    for (size_t j = 1; j < stepped; j++) {
        if (j >= rule.figureSpan()) {
            const int stage = stageOf(rows, j - rule.figureSpan(), j, a.root);
            figureStage = std::max(figureStage, stage);
            if (stage == 3) {
                rows[j].constant = figureAt(rows, j, rule);
            }
        }
        if (j < rule.orderSpan()) {
            continue;
        }
        int stage = stageOf(rows, j - rule.orderSpan(), j, a.root);
        std::optional<double> estimate;
        if (stage == 3) {
            const double q = orderAt(rows, j, rule);
            if (q >= rule.lowest && q <= rule.highest) {
                estimate = q;
                const bool settled = !rule.needsAgreement || (previous && q <= settledWithin * *previous &&
                                                              *previous <= settledWithin * q);
                stage = settled ? 5 : 4;
            }
            a.lastEstimate = q;
        }
        if (stage == 5) {
            rows[j].order = estimate;
            keepOrder(a, *estimate);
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
        a.factorMissing = missing(std::min(figureStage, 2));
    }
}

double meanOrder(const Analysis& a)
{
    return crmath::exp(a.meanLogOrder / a.ordersShown);
}
