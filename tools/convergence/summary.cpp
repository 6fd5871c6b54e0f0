#include "summary.h"

#include <cmath>

#include "enclosure.h"
#include "measurement.h"
#include "number_text.h"
#include "words.h"

namespace {

const char* const bisectionTheoryWords = " (theory: order 1, rate 0.5, guaranteed by the bracket)";

std::string stepCount(size_t n)
{
    return std::to_string(n) + (n == 1 ? " step" : " steps");
}

// What ended a run that did not converge, after its step count.
std::string endWords(const MethodRun& run, const Analysis& a)
{
    switch (a.outcome) {
        case Outcome::NoSteps:
            return ": " + (run.noSteps.empty() ? std::string(noStepsReason(run.method)) : run.noSteps);
        case Outcome::Diverged: {
            // Where |x| grew step by step, that is the cause; the last step
            // that overflowed only its symptom.
            const std::string growth = growthWords(a);
            const std::string reason = divergenceReason(run, a.firstNonFinite);
            return ", " + outcomeWords(a.outcome) + ": x became " +
                   xText(a.rows[a.firstNonFinite].x, Decimal()) + " at step " +
                   std::to_string(a.rows[a.firstNonFinite].step) +
                   (growth.empty() ? " (" + reason + ")" : " after " + growth + "; at last " + reason);
        }
        case Outcome::NotConverged:
            if (!a.root.known) {
                return notARoot(run);
            }
            return ", " + outcomeWords(a.outcome) + ": " + lastXFromRoot(a);
        case Outcome::NoProgress:
            return ", stopped: " + noProgressReason(run, a) +
                   (a.endsKnown && !a.bracketFrom ? "; no bracket: " + noSignChange(a) : std::string());
        case Outcome::LineCap:
            return ", " + outcomeWords(a.outcome) + ", before roots' stop rule held" + capWords(run, a);
        case Outcome::NoBracket:
            return ", " + noBracketWords(a);
        case Outcome::Converged:
            break;
    }
    return "";
}

std::string bisectionSummary(const Analysis& a)
{
    if (!a.factor || !a.fittedRate) {
        return std::string(", rate unknown") + bisectionTheoryWords;
    }
    const std::string from = a.bracketFrom.value_or(0) > 0
                                 ? ", from step " + std::to_string(*a.bracketFrom) +
                                       ", the first bracket known to hold a sign change"
                                 : "";
    return ", rate " + fixedText(*a.factor, 3) + " by the mean ratio of errors, " +
           fixedText(*a.fittedRate, 3) + " by a least-squares fit" + from + bisectionTheoryWords;
}

// The order and the figure that a run shows, named `figure` ("rate" or
// "constant"), each in words where it is missing; theory between them and
// the reason.
std::string measuredWords(const Analysis& a, const std::string& figure, const std::string& theory)
{
    if (a.order && a.factor) {
        return "order " + fixedText(*a.order, 2) + ", " + figure + " " + fixedText(*a.factor, 3) + theory;
    }
    if (a.order) {
        return "order " + fixedText(*a.order, 2) + ", " + figure + " not measurable" + theory + ": " +
               unmeasuredWords(a, a.factorMissing);
    }
    if (a.factor) {
        return "order not measurable, " + figure + " " + fixedText(*a.factor, 3) + theory + ": " +
               unmeasuredWords(a, a.orderMissing);
    }
    return "order and " + figure + " not measurable" + theory + ": " + unmeasuredWords(a, a.factorMissing);
}

// Newton's and the secant method's at a multiple root: linear convergence,
// its rate beside theory's.
std::string multipleRootSummary(const MethodRun& run, const Analysis& a)
{
    const std::string theory =
        a.root.multiplicity == 0
            ? " (theory: order 1; the multiplicity, above " + std::to_string(expression::kMaxMultiplicity) +
                  " or unknown, gives no rate; rate = e[k+1]/e[k])"
            : " (theory: order 1, rate " + plainText(a.theoryFactor) +
                  (run.method == Method::Newton ? " = (m-1)/m" : ", the root t of t^m + t^(m-1) = 1") +
                  " for m = " + std::to_string(a.root.multiplicity) + "; rate = e[k+1]/e[k])";
    return ", root of " + multiplicityWords(a.root.multiplicity) + ", " + measuredWords(a, "rate", theory);
}

// Newton's and the secant method's at a simple root.
std::string simpleRootSummary(const MethodRun& run, const Analysis& a)
{
    const std::string theory =
        " (theory: order " + plainText(a.theoryOrder) + ", constant " + plainText(a.theoryFactor) +
        "; constant = " + (run.method == Method::Newton ? "e[k+1]/e[k]^2" : "e[k+1]/(e[k]*e[k-1])") + ")";
    return ", " + measuredWords(a, "constant", theory);
}

// The six further methods' theory, in the words of their summaries.
std::string furtherTheoryWords(Method method, const Analysis& a)
{
    const std::string definition = a.figureName + " = " + a.figureDefinition;
    if (method == Method::Brent) {
        return " (theory: no single order: each step is inverse quadratic interpolation, a secant step or "
               "bisection, which the lines do not show; " +
               definition + ")";
    }
    const bool simple = a.root.multiplicity == 1;
    std::string theory = " (theory: order " + plainText(a.theoryOrder) +
                         (method == Method::Illinois && simple ? " = 3^(1/3) per step" : "");
    if (!std::isnan(a.theoryFactor)) {
        theory += ", " + a.figureName + " " + plainText(a.theoryFactor) + a.theoryWords;
    } else if (method == Method::Illinois && simple) {
        theory += ", no constant claimed";
    } else if (method == Method::FalsePosition && simple) {
        theory += ", its rate set by the end it kept, which the lines do not show";
    } else {
        theory += ", no rate claimed at this root";
    }
    return theory + "; " + definition + ")";
}

// One of the six further methods that converged.
std::string furtherSummary(const MethodRun& run, const Analysis& a)
{
    const Method method = run.method;
    const std::string multiple =
        a.root.multiplicity == 1 ? "" : ", root of " + multiplicityWords(a.root.multiplicity);
    const std::string theory = furtherTheoryWords(method, a);
    // Illinois' and Brent's ratios e[k+1]/e[k] tend to 0 and name no figure
    // of theirs: the table shows them, the summary the orders.
    if ((method == Method::Brent || method == Method::Illinois) && a.root.multiplicity == 1) {
        if (!a.order) {
            return multiple + ", order not measurable" + theory + ": " + unmeasuredWords(a, a.orderMissing);
        }
        if (method == Method::Illinois) {
            return multiple + ", order " + fixedText(*a.order, 2) + " per step, measured over three" + theory;
        }
        return multiple + ", orders by step from " + fixedText(*a.lowestMeasured, 2) + " to " +
               fixedText(*a.highestMeasured, 2) + ", " + fixedText(meanOrder(a), 2) + " on average" + theory;
    }
    return multiple + ", " + measuredWords(a, a.figureName, theory);
}

// A converged run's figures beside theory.
std::string figuresWords(const MethodRun& run, const Analysis& a)
{
    if (run.method == Method::Bisection) {
        return bisectionSummary(a);
    }
    if (isFurtherMethod(run.method)) {
        return furtherSummary(run, a);
    }
    if (a.root.multiplicity != 1) {
        return multipleRootSummary(run, a);
    }
    return simpleRootSummary(run, a);
}

}  // namespace

std::string summaryLine(const MethodRun& run, const Analysis& a)
{
    const std::string head = run.name + ": " + stepCount(a.rows.size());
    if (a.outcome != Outcome::Converged) {
        return head + endWords(run, a);
    }
    // Farther than 1e-6 only at a multiple root that f's rounding hid.
    const bool farOff = a.rows.back().error > exactConvergedWithin();
    return head + figuresWords(run, a) + (farOff ? "; " + hiddenRootWords(a) : std::string());
}
