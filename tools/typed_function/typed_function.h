// A function that a user types, as the solvers see it (function.h): f from
// its expression, evaluated exactly as written; f' from a second expression
// if one is typed, otherwise by automatic differentiation of f's; f'' by
// automatic differentiation of whichever gives f'.
#ifndef ROOTS_TYPED_FUNCTION_H
#define ROOTS_TYPED_FUNCTION_H

#include <optional>
#include <utility>

#include "expression.h"
#include "function.h"

class TypedFunction final : public Function {
public:
    explicit TypedFunction(expression::Expression f, std::optional<expression::Expression> derivative = {})
        : f_(std::move(f)), derivative_(std::move(derivative))
    {
    }

    double operator()(double x) const override { return f_.evaluate(x); }

    double derivative(double x) const override;

    double secondDerivative(double x) const override;

private:
    expression::Expression f_;
    std::optional<expression::Expression> derivative_;
};

#endif
