// The nine methods as every part of the project names them: the report's
// writer and reader, rootfind's options, the analysis and the page all read
// this one table, so that a tenth method is its own file, a row here, its
// drawing and its theory.
#ifndef ROOTS_METHOD_TABLE_H
#define ROOTS_METHOD_TABLE_H

#include <cstddef>
#include <memory>

#include "method.h"
#include "solvers.h"

// What a method starts from.
enum class StartKind {
    Interval,     // [a, b]: bisection, and the methods that need a sign change there
    Point,        // x
    Points,       // x, and a second point that may be left out: the secant's chord
    PointAndMap,  // x and the map g of x = g(x)
};

struct MethodInfo {
    Method method;
    // As prose names it: "bisection", "Newton", "false position".
    const char* name;
    // As the analysis' summary lines begin: "bisection", "newton", "false position".
    const char* summaryName;
    // The page's address key and the word that rootfind also takes after "--".
    const char* key;
    // rootfind's option, and what it takes there: "A,B", "X", "X[,Y]".
    const char* option;
    const char* operand;
    // The section's heading line, 65 characters, and the empty lines after it.
    const char* banner;
    int emptyLinesAfterBanner;
    StartKind start;
    // Needs f of opposite signs at the ends of its interval, and takes no
    // step without them.
    bool needsSignChange;
    // Evaluations a step, each derivative counting as one: the efficiency
    // index order^(1/evaluations) compares the methods per evaluation.
    int evaluationsPerStep;
    // What those evaluations are: "f and f'".
    const char* evaluated;
    // The order at a simple root in theory (fixed point's where g'(r) is not
    // 0); a nan where no single order holds, as for Brent's, which varies
    // with the kind of step.
    double theoryOrder;
    // The tables' last column (convergence) at a simple root: "constant"
    // where the errors follow e[k+1] ~ C*e[k]^q with q > 1, "rate" where
    // they shrink linearly, bisection's "ratio" of its bound.
    const char* lastColumn;
    // For the six further methods: their theory as convergence's help sums
    // it up after the name, and what can make an iterate infinite or not a
    // number, as its summary words it (the lines do not show which it was).
    // Empty for roots' three, whose words go step by step.
    const char* theoryInBrief;
    const char* divergence;
    // Where it starts on roots' cubic: roots' own starting data for the
    // three, and for the six starts from which each closes in on sqrt 2, as
    // the three do (rootfind and the page offer them).
    MethodStart cubicStart;
    // Its run, step by step.
    std::unique_ptr<Iteration> (*begin)(const Function& f, const MethodStart& start);
};

constexpr std::size_t methodCount = 9;
extern const MethodInfo methodTable[methodCount];

const MethodInfo& methodInfo(Method method);

// The method whose key or option is this text; nullptr for none.
const MethodInfo* methodByKey(const char* key);
const MethodInfo* methodByOption(const char* option);

#endif
