// Numbers that are one value each, for the evaluator (evaluator.h): doubles
// for Expression::evaluate, and balls under the evaluation's error bound.
#ifndef ROOTS_EXPRESSION_PLAIN_H
#define ROOTS_EXPRESSION_PLAIN_H

#include <cstddef>
#include <vector>

#include "arithmetic.h"
#include "evaluator.h"
#include "program.h"

namespace expression {

// Supplies the operations the evaluator needs, with one C for each stack slot. An operation on two
// values leaves its result in the first: subtract makes u into u - a.
template <typename C>
class Plain {
public:
    using Value = C;
    using Result = C;

    explicit Plain(const C& x) : x_(x) {}

    std::vector<C> stack(std::size_t size) const { return std::vector<C>(size); }
    C result(const C& v) const { return v; }
    C emptyResult() const { return A::emptyValue(); }

    // Conversions go through Arithmetic<C>, so the same class serves doubles and balls.
    void constant(C& v, double value) const { v = A::fromDouble(value); }
    void variable(C& v) const { v = x_; }
    void one(C& v) const { v = A::one(); }
    void copy(C& to, const C& from) const { to = from; }

    void add(C& u, const C& a) const { u = u + a; }
    void subtract(C& u, const C& a) const { u = u - a; }
    void multiply(C& u, const C& a) const { u = u * a; }
    void divide(C& u, const C& a) const { u = u / a; }
    void negate(C& a) const { a = -a; }
    void reciprocal(C& a) const { a = A::one() / a; }
    // raise() works through this object's own operations; `p` is its room for the product, for
    // which Series passes a scratch series.
    void power(C& a, int n)
    {
        C p{};
        raise(*this, a, n, p);
    }
    void pow(C& u, const C& a) const { u = A::pow(u, a); }
    void abs(C& a) const { a = A::abs(a); }
    void function(Op op, C& a) const { a = A::function(op, a); }

private:
    using A = Arithmetic<C>;

    // Held by value, so the argument given to the constructor need not live on.
    C x_;
};

}  // namespace expression

#endif
