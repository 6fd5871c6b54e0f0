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

}  // namespace

// The banners hold the name where roots' own hold theirs: centred on the 35
// characters from the left, rounded to the left. On the cubic the bracket
// methods start on [1, 2], where f goes from -2 to 6: on [-5, 5] false
// position's first chord lands on the root -1 exactly and ends there. The
// chord through x and x + f(x) starts at 2: from 10 its auxiliary point lies
// beyond 1000, and its steps, about 1/x^3, take 2,887 lines to arrive.
// clang-format off
const MethodInfo methodTable[methodCount] = {
    // method, name, summary name, key, option,
    // banner, empty lines after it, start, needs a sign change, evaluations a step, what they are, order,
    // start on the cubic, run
    {Method::Bisection, "bisection", "bisection", "bisection", "--bisection",
     "------------- BISECTION -----------------------------------------", 1, StartKind::Interval, false, 1, "f", 1,
     {-5, 5}, beginBisection},
    {Method::Newton, "Newton", "newton", "newton", "--newton",
     "-------------- NEWTON -------------------------------------------", 0, StartKind::Point, false, 2, "f and f'", 2,
     {10}, beginNewton},
    {Method::Secant, "secant", "secant", "secant", "--secant",
     "-------------- SECANT -------------------------------------------", 0, StartKind::Point, false, 1, "f",
     goldenRatio, {10}, beginSecant},
    {Method::FalsePosition, "false position", "false position", "falseposition", "--false-position",
     "---------- FALSE POSITION ---------------------------------------", 0, StartKind::Interval, true, 1, "f", 1,
     {1, 2}, beginFalsePosition},
    {Method::Illinois, "Illinois", "illinois", "illinois", "--illinois",
     "------------- ILLINOIS ------------------------------------------", 0, StartKind::Interval, true, 1, "f",
     cubeRootOf3, {1, 2}, beginIllinois},
    {Method::FixedPoint, "fixed point", "fixed point", "fixedpoint", "--fixed-point",
     "------------ FIXED POINT ----------------------------------------", 0, StartKind::PointAndMap, false, 1, "g", 1,
     {10}, beginFixedPoint},
    {Method::Steffensen, "Steffensen", "steffensen", "steffensen", "--steffensen",
     "------------ STEFFENSEN -----------------------------------------", 0, StartKind::Point, false, 2,
     "f at x and at x + f(x)", 2, {2}, beginPointMethod<Method::Steffensen, steffensenStep>},
    {Method::Halley, "Halley", "halley", "halley", "--halley",
     "-------------- HALLEY -------------------------------------------", 0, StartKind::Point, false, 3,
     "f, f' and f''", 3, {10}, beginPointMethod<Method::Halley, halleyStep>},
    {Method::Brent, "Brent", "brent", "brent", "--brent",
     "--------------- BRENT -------------------------------------------", 0, StartKind::Interval, true, 1, "f",
     noSingleOrder, {1, 2}, beginBrent},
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
