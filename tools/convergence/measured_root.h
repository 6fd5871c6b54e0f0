#ifndef ROOTS_CONVERGENCE_MEASURED_ROOT_H
#define ROOTS_CONVERGENCE_MEASURED_ROOT_H

#include <string>

#include "decimal.h"
#include "report_run.h"

// The root a section is measured against. For roots' cubic, the one of its
// three nearest to the last iterate; for a typed f, the root within
// convergedWithin of the last iterate that expression/enclosure.h proves
// and refines, if there is one.
struct Root {
    std::string name;
    Decimal value;  // to 100 decimals for the cubic, 64 for a typed f
    // Cubic: half the distance to the nearest other root of f, so that an
    // iterate this close is nearer to this root than halfway to any other.
    // Typed f: 1/(2C) for Newton's constant C at a simple root, within which
    // the quadratic term at most halves the error (unbounded where C is 0
    // or the root multiple).
    Decimal near;
    bool known = true;
    // Typed f: the root's multiplicity (1 simple; 0 where none of the first
    // kMaxMultiplicity derivatives shows itself not to vanish).
    int multiplicity = 1;
    bool typed = false;
    // At a typed f's multiple root, f's own rounding hides errors below
    // this: orders and rates use only errors above it rather than above
    // roundingLevel. Zero elsewhere.
    Decimal hiddenBelow;
    // Typed f: the decimals of the root that its heading shows.
    int decimals = 30;
    // Typed f at a multiple root: the bound on the rounding of f at the last
    // x where f's value there lies within it (so no double evaluation tells
    // that x from a root, and a run can come no nearer); zero elsewhere.
    double hidingRounding = 0;
};

// Of roots' cubic's three roots, the one nearest to x.
Root nearestCubicRoot(const Decimal& x);

// A root of a typed f within convergedWithin of the last finite x (the
// search looks twice as far, and the caller compares exactly), proven and
// refined far past the printed digits (enclosure.h); known is false where
// there is none. Where f's value at x lies within its rounding, a multiple
// root as far off as that rounding can hide one is looked for too.
Root typedRoot(const MethodRun& run, double x);

// Whether a finite x is as near a's root as the doubles let a run come: a
// multiple root, where f's rounding hides its value at x.
bool hiddenByRounding(const Root& root);

#endif
