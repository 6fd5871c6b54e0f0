#include "method_table.h"

#include <cstring>
#include <limits>

#include "point_iteration.h"

// The six further methods' runs, or the maps of those that map a point to
// the next with f alone, each defined in its own file.
std::unique_ptr<Iteration> beginFalsePosition(const Function& f, const MethodStart& start);
std::unique_ptr<Iteration> beginIllinois(const Function& f, const MethodStart& start);
std::unique_ptr<Iteration> beginFixedPoint(const Function& f, const MethodStart& start);
Step steffensenStep(const Function& f, double x);
Step halleyStep(const Function& f, double x);
std::unique_ptr<Iteration> beginBrent(const Function& f, const MethodStart& start);

namespace {

// The golden ratio (1 + sqrt 5)/2 and 3^(1/3), each the double nearest.
constexpr double goldenRatio = 0x1.9e3779b97f4a8p+0;
constexpr double cubeRootOf3 = 0x1.7137449123ef6p+0;
constexpr double noSingleOrder = std::numeric_limits<double>::quiet_NaN();

const char* const chordOverflowed =
    "the chord's step f(b)*(b - a)/(f(b) - f(a)) overflowed or was not a number";

}  // namespace

// The banners hold the name where roots' own hold theirs: centred on the 35
// characters from the left, rounded to the left. On the cubic the bracket
// methods start on [1, 2], where f goes from -2 to 6: on [-5, 5] false
// position's first chord lands on the root -1 exactly and ends there. The
// chord through x and x + f(x) starts at 2: from 10 its auxiliary point lies
// beyond 1000, and its steps, about 1/x^3, take 2,887 lines to arrive.
// clang-format off
const MethodInfo methodTable[methodCount] = {
    // method, name, summary name, key, option, what it takes,
    // banner, empty lines after it, start, needs a sign change, evaluations a step, what they are, order,
    // the tables' last column, theory in brief, why an iterate may diverge,
    // start on the cubic, run
    {Method::Bisection, "bisection", "bisection", "bisection", "--bisection", "A,B",
     "------------- BISECTION -----------------------------------------", 1, StartKind::Interval, false, 1, "f", 1,
     "ratio", "", "",
     {-5, 5}, beginBisection},
    {Method::Newton, "Newton", "newton", "newton", "--newton", "X",
     "-------------- NEWTON -------------------------------------------", 0, StartKind::Point, false, 2, "f and f'", 2,
     "constant", "", "",
     {10}, beginNewton},
    {Method::Secant, "secant", "secant", "secant", "--secant", "X[,Y]",
     "-------------- SECANT -------------------------------------------", 0, StartKind::Points, false, 1, "f",
     goldenRatio, "constant", "", "",
     {10}, beginSecant},
    {Method::FalsePosition, "false position", "false position", "falseposition", "--false-position", "A,B",
     "---------- FALSE POSITION ---------------------------------------", 0, StartKind::Interval, true, 1, "f", 1,
     "rate",
     "linear, rate |1 - f'(r)(z - r)/f(z)| for the end z it kept",
     chordOverflowed,
     {1, 2}, beginFalsePosition},
    {Method::Illinois, "Illinois", "illinois", "illinois", "--illinois", "A,B",
     "------------- ILLINOIS ------------------------------------------", 0, StartKind::Interval, true, 1, "f",
     cubeRootOf3, "rate",
     "order 3^(1/3) per step, measured over three steps",
     chordOverflowed,
     {1, 2}, beginIllinois},
    {Method::FixedPoint, "fixed point", "fixed point", "fixedpoint", "--fixed-point", "X --g EXPR",
     "------------ FIXED POINT ----------------------------------------", 0, StartKind::PointAndMap, false, 1, "g", 1,
     "rate",
     "linear at the rate |g'(r)| (quadratic, constant |g''(r)/2|, where g'(r) = 0)",
     "g was not finite at the x before: outside its domain, or overflowed",
     {10}, beginFixedPoint},
    {Method::Steffensen, "Steffensen", "steffensen", "steffensen", "--steffensen", "X",
     "------------ STEFFENSEN -----------------------------------------", 0, StartKind::Point, false, 2,
     "f at x and at x + f(x)", 2, "constant",
     "order 2, constant |f''/(2f')*(1 + f'(r))|",
     "the chord through x and x + f(x) was flat, or f was not finite at one of them",
     {2}, beginPointMethod<Method::Steffensen, steffensenStep>},
    {Method::Halley, "Halley", "halley", "halley", "--halley", "X",
     "-------------- HALLEY -------------------------------------------", 0, StartKind::Point, false, 3,
     "f, f' and f''", 3, "constant",
     "order 3, constant |f'''/(6f') - (f''/(2f'))^2|",
     "the denominator 2f'^2 - f*f'' vanished, or f or its derivatives were not finite",
     {10}, beginPointMethod<Method::Halley, halleyStep>},
    {Method::Brent, "Brent", "brent", "brent", "--brent", "A,B",
     "--------------- BRENT -------------------------------------------", 0, StartKind::Interval, true, 1, "f",
     noSingleOrder, "rate",
     "no single order (the range and mean of his steps' orders)",
     "f or the step overflowed",
     {1, 2}, beginBrent},
};
// clang-format on

const MethodInfo& methodInfo(Method method)
{
    return methodTable[static_cast<std::size_t>(method)];
}

const MethodInfo* methodByKey(const char* key)
{
    for (const MethodInfo& info : methodTable) {
        if (std::strcmp(info.key, key) == 0) {
            return &info;
        }
    }
    return nullptr;
}

const MethodInfo* methodByOption(const char* option)
{
    for (const MethodInfo& info : methodTable) {
        if (std::strcmp(info.option, option) == 0) {
            return &info;
        }
    }
    return nullptr;
}

std::unique_ptr<Iteration> beginMethod(Method method, const Function& f, const MethodStart& start)
{
    return methodInfo(method).begin(f, start);
}

SolverRun findMethod(Method method, const Function& f, const MethodStart& start, std::size_t lineCap)
{
    return collect(*beginMethod(method, f, start), lineCap);
}
