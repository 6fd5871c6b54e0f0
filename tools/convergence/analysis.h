#ifndef ROOTS_CONVERGENCE_ANALYSIS_H
#define ROOTS_CONVERGENCE_ANALYSIS_H

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "decimal.h"
#include "measured_root.h"
#include "report_run.h"

// One row of a method's table. A figure stays empty where the data do not
// allow it.
//
// The figures of the printed values are exact: x as printed, its error
// |x - r| (r to 100 decimals, enough that no printed figure depends on the
// rest), the bound and the step length. They are printed rounded to the
// digits shown, an exact tie to the even digit. Orders, constants and ratios
// are computed from them rounded to doubles, with IEEE arithmetic and the
// correctly rounded logarithm of crmath.h: the same bits on every platform.
struct Row {
    int step = 0;
    double x = 0;    // as printed, as the nearest double: an infinity or a nan too
    Decimal exactX;  // a finite x as printed
    Decimal error;   // |x - r|, for a finite x
    int digits = 0;  // correct decimals of a finite x: |x - r| < 0.5 * 10^-digits

    // Bisection, measured by its bracket. The printed x is the midpoint of a
    // bracket that holds the root, so |x - r| is at most half its width:
    // shown for a bracket known to hold a sign change.
    std::optional<Decimal> bound;
    // |x[k+1] - x[k]|: the next bracket's half-width, so half the bound, and
    // ratio = step[k] / step[k-1] is 0.5 but for the printed rounding.
    std::optional<Decimal> stepLength;
    std::optional<double> ratio;

    // Newton and secant, measured by their errors, with this row as k + 1:
    // q = ln(e[k+1]/e[k]) / ln(e[k]/e[k-1]), and the asymptotic error
    // constant, e[k+1]/e[k]^2 for Newton and e[k+1]/(e[k] e[k-1]) for the
    // secant method. Each only where it means one (see Unmeasured).
    std::optional<double> order;
    std::optional<double> constant;
};

enum class Outcome {
    Converged,     // the last iterate is within convergedWithin of a root
    NotConverged,  // finite iterates, the last one away from every root
    NoProgress,    // away from every root, where roots could make no progress (noProgress)
    NoBracket,     // bisection whose brackets never show a sign change
    Diverged,      // an iterate became an infinity or a nan
    NoSteps,       // roots printed no line for the section
    LineCap,       // rootfind stopped the run at its line cap (MethodRun::capped)
};

// Why a Newton or secant run has no order, or no constant, to show. A step's
// figure is measured only from errors that are all above roundingLevel, all
// within the root's `near` distance, and strictly shrinking: farther out the
// errors follow the cubic's global shape, not the expansion about the root
// that the order and the constant describe. An order must also lie between 1
// and 3, the band that theory allows these methods at a root of this cubic
// (1 for linear convergence, 3 for Newton where f'' vanishes at the root);
// outside it the errors do not yet follow e[k+1] ~ C e[k]^q. Newton's next
// error follows from the last one alone (e[k+1] ~ C e[k]^2), so one step in
// that regime shows its order; the secant method's follows from the last
// two (e[k+1] ~ C e[k] e[k-1]), and its errors take steps to settle into
// e[k+1] ~ C e[k]^1.618 after one that broke the pattern (a jump, or a step
// that merely halved the error): its estimates swing from 12 to 1.08 to 1.9
// on the way to 1.618. So a secant step's order is shown only where the
// previous step's also met all of the above and the two agree within 20%.
enum class Unmeasured {
    None,
    TooFewClear,   // no run of successive errors above roundingLevel long enough
    NeverNear,     // no such run within the root's near distance
    NotShrinking,  // no such run that shrinks
    OutsideBand,   // every order from such a run lies outside [1, 3]
    Unsettled,     // secant: no two successive orders in the band agree within 20%
};

// A method's table and the figures of its summary line: the last estimates
// that the data allow beside what theory predicts at the root.
struct Analysis {
    // The root nearest to the last iterate. Only a run that has converged to
    // it gets figures.
    Root root;
    Outcome outcome = Outcome::NoSteps;
    // Diverged: the first step whose x is not finite.
    size_t firstNonFinite = 0;
    std::vector<Row> rows;
    // Newton and secant only: bisection's errors zigzag and show no order.
    std::optional<double> order;
    // Bisection: the rate at which the errors shrink per step, as the mean
    // ratio (e[last]/e[first])^(1/steps between them); Newton and secant: the
    // asymptotic error constant.
    std::optional<double> factor;
    // Bisection: the same rate from a least-squares fit of ln e against k.
    std::optional<double> fittedRate;
    double theoryOrder = 0;
    double theoryFactor = 0;
    // Newton and secant, converged: why order or factor is empty, and the
    // last estimate of the order from small, shrinking errors.
    Unmeasured orderMissing = Unmeasured::None;
    Unmeasured factorMissing = Unmeasured::None;
    std::optional<double> lastEstimate;
    // Bisection: the first step whose bracket is known to hold a sign change
    // (f of opposite signs at its ends, from the printed residuals and f at
    // the first bracket's ends), which its bound and rate start from. The
    // first bracket's ends, found from the first two midpoints, and f there.
    std::optional<size_t> bracketFrom;
    bool endsKnown = false;
    Decimal from;
    Decimal to;
    double fFrom = 0;
    double fTo = 0;
    // The six further methods (see Further below): what their last column
    // shows, and beside theory's order and figure the words that say where
    // that figure comes from. theoryFactor is a nan where theory gives none
    // (Illinois' and Brent's constants), and Brent's theoryOrder too.
    std::string theoryWords;
    // Their last column, "rate" or "constant", its definition, and the band
    // in which a step's order is shown.
    std::string figureName;
    std::string figureDefinition;
    std::string band;
    // The lowest and highest order shown in the table (Brent's range).
    std::optional<double> lowestMeasured;
    std::optional<double> highestMeasured;
    // The sum of the logarithms of the orders shown, and their count.
    double meanLogOrder = 0;
    int ordersShown = 0;
    // False position: the end of the bracket that its last steps kept, from
    // which theory's rate follows.
    std::optional<double> keptEnd;
};

// The report prints 15 decimals, so a printed x is within 5e-16 of the
// iterate it stands for; an error below it cannot be told from zero (and x
// then has 15 correct decimals). Orders, rates and constants use only errors
// and step lengths above 5e-14: a hundredfold margin over that resolution
// keeps the rounding of the last printed digit below 1% of every figure they
// are made of. A run counts as converged when its last iterate is within
// 1e-6 of a root. The comparisons with these are exact.
constexpr double printedResolution = 5e-16;
constexpr double roundingLevel = 5e-14;
constexpr double convergedWithin = 1e-6;
// The band of orders that theory allows here (see Unmeasured).
constexpr double lowestOrder = 1;
constexpr double highestOrder = 3;
// How far two successive orders may be apart, as a ratio, to be shown.
constexpr double settledWithin = 1.2;

// The same three, exactly.
const Decimal& exactPrintedResolution();
const Decimal& exactRoundingLevel();
const Decimal& exactConvergedWithin();

// A method's table and summary figures from its run: the root it is measured
// against, how the run ended, and what its errors show beside theory.
Analysis analyse(const MethodRun& run);

// Each run's, in order: the formats below take them made once.
std::vector<Analysis> analyseAll(const std::vector<MethodRun>& runs);

#endif
