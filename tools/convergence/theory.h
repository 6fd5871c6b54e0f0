#ifndef ROOTS_CONVERGENCE_THEORY_H
#define ROOTS_CONVERGENCE_THEORY_H

#include <cstddef>

#include "analysis.h"
#include "decimal.h"
#include "report_run.h"

// What theory says of each method at the root a run reached: its order, its
// rate or constant and, for the six further methods, the words that say
// where that figure comes from; and from that, how the run's errors are
// measured (measurement.h).

// How a method's errors are measured, as its theory says they shrink.
struct ErrorRule {
    // A step's figure, its rate or constant: e[k+1]/e[k]^power, but for
    // Newton's and the secant method's constants at a simple root as their
    // theory writes them, e[k+1]/e[k]/e[k] and e[k+1]/e[k]/e[k-1].
    enum class Figure { Power, NewtonsConstant, SecantsConstant };
    Figure figure = Figure::Power;
    int power = 1;
    // Illinois' order is measured over three steps, from five errors;
    // every other's over one, from three.
    bool overThreeSteps = false;
    // The band in which a step's order is shown: about 1 for a linear
    // method, lowestOrder to highestOrder for the others.
    double lowest = 0.5;
    double highest = 1.5;
    // The secant's order is shown only where the previous step's agrees
    // with it (see Unmeasured).
    bool needsAgreement = false;

    // The errors before e[k+1] that the figure and the order use.
    std::size_t figureSpan() const { return figure == Figure::SecantsConstant ? 2 : 1; }
    std::size_t orderSpan() const { return overThreeSteps ? 4 : 2; }
};

// Near a simple root r, Newton's and the secant method's errors shrink as
// e[k+1] ~ C e[k]^2 and e[k+1] ~ C e[k] e[k-1], both with this C: from the
// cubic's derivatives as roots defines them, or from a typed f's automatic
// ones (not from a typed f', which only Newton's steps follow).
double errorConstant(const MethodRun& run, const Decimal& root);

// Bisection: order 1, rate 0.5, which its bracket guarantees.
void bisectionTheory(Analysis& a);

// Every other method, at a.root: sets theoryOrder and theoryFactor (a nan
// where theory gives none), for the six further methods also theoryWords,
// figureName, figureDefinition, band and false position's keptEnd; returns
// how the errors are measured.
ErrorRule errorTheory(const MethodRun& run, Analysis& a);

#endif
