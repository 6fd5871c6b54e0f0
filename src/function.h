// A real function of one real variable as the solvers see it: its value and
// its derivatives, each a double evaluated in an order that the function
// itself fixes. Each method is written once, against this interface, and
// runs on any function: the program's cubic (solvers.h), a function in a
// test, and later one that a user types.
//
// An abstract class rather than a template: each solver stays compiled once
// in its own source file, whatever functions the program holds (the page's
// module would otherwise carry one copy of every solver per kind of
// function), and a call through it costs an indirect call where the solvers
// already called f and fp in another source file, which no compiler
// inlined either.
#ifndef ROOTS_FUNCTION_H
#define ROOTS_FUNCTION_H

class Function {
public:
    Function() = default;
    Function(const Function&) = default;
    Function& operator=(const Function&) = default;
    Function(Function&&) = default;
    Function& operator=(Function&&) = default;
    virtual ~Function() = default;

    // f(x): what every method evaluates, and what each iteration line prints
    // beside its x.
    virtual double operator()(double x) const = 0;

    // f'(x), for Newton's method; bisection and the secant method never ask.
    virtual double derivative(double x) const = 0;

    // f''(x): nothing in the three methods asks; the theory of Newton's and
    // the secant's error constants does, and so will Halley's method.
    virtual double secondDerivative(double x) const = 0;
};

#endif
