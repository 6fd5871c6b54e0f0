#include "iteration_line.h"

#include <cmath>
#include <cstdio>

namespace {

// "%.15f" of a value, but every nan as "-nan". A nan's sign means nothing,
// and which sign an operation gives it differs between processors (x86 sets
// it where ARM does not) and even between compilations (a + b and b + a pick
// different operands' nans); and C libraries print a nan's sign their own way
// (mingw-w64's 32-bit printf drops it). So a nan is written here, as x86's
// glibc has always printed the nans of these lines, and a line reads the same
// on every platform.
struct Shown {
    // The longest is -DBL_MAX: 309 digits, a point, 15 decimals, the sign.
    char text[352];
};

Shown shown(double v)
{
    Shown out{};
    if (std::isnan(v)) {
        std::snprintf(out.text, sizeof out.text, "-nan");
    } else {
        std::snprintf(out.text, sizeof out.text, "%.15f", v);
    }
    return out;
}

}  // namespace

void printIteration(int say, const Step& step)
{
    // printf rather than a stream: "%.15f" gives the exact decimal digits of
    // the double, which is what a reader checks one method against another by.
    // Straight into the one call where neither is a nan: a line is most of
    // what roots costs beyond starting up.
    if (!std::isnan(step.x) && !std::isnan(step.fx)) {
        std::printf("%d\tx = %.15f\tf(x) = %.15f\n", say, step.x, step.fx);
        return;
    }
    std::printf("%d\tx = %s\tf(x) = %s\n", say, shown(step.x).text, shown(step.fx).text);
}

std::string shownValue(double v)
{
    return shown(v).text;
}

std::string noSignChangeWords(const Ends& ends)
{
    if (ends.fa == 0 || ends.fb == 0) {
        const bool atA = ends.fa == 0;
        const std::string end = atA ? "a" : "b";
        return end + " = " + shown(atA ? ends.a : ends.b).text + " is a root, f(" + end + ") = 0";
    }
    return std::string("f(a) = ") + shown(ends.fa).text + " at a = " + shown(ends.a).text +
           " and f(b) = " + shown(ends.fb).text + " at b = " + shown(ends.b).text +
           " are not of opposite signs";
}

void printNoSignChange(const Ends& ends)
{
    std::printf("no steps: %s\n", noSignChangeWords(ends).c_str());
}
