#ifndef ROOTS_ITERATION_LINE_H
#define ROOTS_ITERATION_LINE_H

// Writes one line of a solver's section: the step number, the iterate and its
// residual. All three solvers go through here so that the format that readers
// compare digit by digit stands in one place.
void printIteration(int say, double x);

#endif
