#include "solvers.h"

// The double nearest to 1e-10; never assigned after start-up.
const double tolerans = 1e-10;

// Both polynomials are evaluated in this fixed order, left to right, rather
// than in Horner form: the order decides the last bits of every printed
// residual, and at the infinities it decides between inf and nan.
double f(double x)
{
    return ((x * x * x + x * x) - 2 * x) - 2;
}

double fp(double x)
{
    return ((3 * x) * x + 2 * x) - 2;
}

namespace {

// The solvers reach f and fp through here, so each value is the one that
// the functions above return, whoever asks for it.
class Cubic final : public Function {
public:
    double operator()(double x) const override { return f(x); }

    double derivative(double x) const override { return fp(x); }

    double secondDerivative(double x) const override { return 6 * x + 2; }
};

const Cubic theCubic{};

// g(x) = (2x + 2/x) / 3 (solvers.h), its derivative (2 - 2/x^2) / 3 and
// its second 4 / (3x^3), each in the order written.
class CubicFixedPointMap final : public Function {
public:
    double operator()(double x) const override { return (2 * x + 2 / x) / 3; }

    double derivative(double x) const override { return (2 - 2 / (x * x)) / 3; }

    double secondDerivative(double x) const override { return 4 / (3 * x * x * x); }
};

const CubicFixedPointMap theCubicFixedPointMap{};

}  // namespace

const Function& cubic = theCubic;
const Function& cubicFixedPointMap = theCubicFixedPointMap;
