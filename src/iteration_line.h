// The lines of a section: one a step, with the step number, the iterate and
// its residual f(x), or in place of steps the words that say why a method
// took none. Every section goes through here, so that the format that
// readers compare digit by digit stands in one place.
#ifndef ROOTS_ITERATION_LINE_H
#define ROOTS_ITERATION_LINE_H

#include <string>

#include "run.h"

void printIteration(int say, const Step& step);

// A value as a line prints it: "%.15f", every nan as "-nan".
std::string shownValue(double v);

// For a method that needs f(a) and f(b) of opposite signs and has not got
// them: one line of words in place of its steps, which names the end that
// is a root where one is, and otherwise both values.
void printNoSignChange(const Ends& ends);

// That line's words after "no steps: ", as the analysis quotes them.
std::string noSignChangeWords(const Ends& ends);

#endif
