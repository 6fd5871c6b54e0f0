#include "analysis.h"

#include <cmath>

#include "measurement.h"
#include "no_progress_replay.h"
#include "number_text.h"

const Decimal& exactPrintedResolution()
{
    static const Decimal value = decimalOf("0.0000000000000005");
    return value;
}

const Decimal& exactRoundingLevel()
{
    static const Decimal value = decimalOf("0.00000000000005");
    return value;
}

const Decimal& exactConvergedWithin()
{
    static const Decimal value = decimalOf("0.000001");
    return value;
}

namespace {

// The root that a run without steps, or without a finite x, is measured
// against: sqrt(2) for the cubic, none for a typed f.
Root rootWithoutIterates(const MethodRun& run)
{
    Root root = nearestCubicRoot(Decimal());
    if (run.typed) {
        root = Root{};
        root.typed = true;
        root.known = false;
    }
    return root;
}

// How the run ended, measured against a.root from its last finite x.
Outcome outcomeOf(const MethodRun& run, const Analysis& a, bool finite, const Decimal& last)
{
    if (run.capped) {
        return Outcome::LineCap;
    }
    if (!finite) {
        return Outcome::Diverged;
    }
    // At a multiple root the doubles may end a run farther off than 1e-6.
    if (a.root.known && ((last - a.root.value).abs() <= exactConvergedWithin() || hiddenByRounding(a.root))) {
        return Outcome::Converged;
    }
    return noProgress(run).kind != NoProgress::Kind::None ? Outcome::NoProgress : Outcome::NotConverged;
}

// Errors against a root the run never reached show nothing of the method,
// and a bracket without a root bounds nothing.
void forgetFigures(Analysis& a)
{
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

}  // namespace

Analysis analyse(const MethodRun& run)
{
    Analysis a;
    a.root = rootWithoutIterates(run);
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
        a.root = nearestCubicRoot(last);
    } else if (anyFinite) {
        a.root = typedRoot(run, run.iterates[lastFinite].x);
    }
    a.outcome = outcomeOf(run, a, finite, last);
    a.rows = rowsOf(run, a.root);
    if (run.method == Method::Bisection) {
        measureBisection(run, a);
        if (a.outcome != Outcome::Diverged && a.outcome != Outcome::NoProgress &&
            a.outcome != Outcome::LineCap && a.endsKnown && !a.bracketFrom) {
            a.outcome = Outcome::NoBracket;
        }
    } else {
        measureByErrors(run, a);
    }
    if (a.outcome != Outcome::Converged) {
        forgetFigures(a);
    }
    return a;
}

std::vector<Analysis> analyseAll(const std::vector<MethodRun>& runs)
{
    std::vector<Analysis> analyses;
    analyses.reserve(runs.size());
    for (const MethodRun& run : runs) {
        analyses.push_back(analyse(run));
    }
    return analyses;
}
