// The methods by name: roots' three, then the six that rootfind and the page
// run beside them, in the order in which their sections follow one another.
// What each one is and does is in method_table.h.
#ifndef ROOTS_METHOD_H
#define ROOTS_METHOD_H

enum class Method {
    Bisection,
    Newton,
    Secant,
    FalsePosition,
    Illinois,
    FixedPoint,
    Steffensen,
    Halley,
    Brent
};

#endif
