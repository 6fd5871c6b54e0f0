// The natural logarithm and exponential for the analysis' orders, rates and
// constants, written with IEEE 754's basic operations only (+, -, *, / on
// doubles, each correctly rounded) and the exact frexp, ldexp and floor. The
// C library's log and exp differ in their last bits from one platform to
// the next (glibc, musl in the page, mingw-w64); these give the same bits
// everywhere, in a build that fuses no multiply-add (-ffp-contract=off),
// which the project's build ensures. Accurate to a few units in the last
// place, far beyond the three decimals that the tables print.
#ifndef ROOTS_CONVERGENCE_ELEMENTARY_H
#define ROOTS_CONVERGENCE_ELEMENTARY_H

// ln x for x > 0; nan for x <= 0 or a nan, inf for inf.
double naturalLog(double x);

// e^x; 0 or inf where it leaves the doubles.
double naturalExp(double x);

#endif
