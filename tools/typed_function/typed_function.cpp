#include "typed_function.h"

double TypedFunction::derivative(double x) const
{
    return derivative_ ? derivative_->evaluate(x) : f_.derivatives(x, 1)[1];
}

double TypedFunction::secondDerivative(double x) const
{
    // A typed f' is the user's word on the derivative: f'' follows from it,
    // not from f, so that the two cannot disagree.
    return derivative_ ? derivative_->derivatives(x, 1)[1] : f_.derivatives(x, 2)[2];
}
