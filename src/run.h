// A method's run as a value: its steps, each with what it was made from, and
// how it ended. The solvers make runs; the report's writer prints them, the
// analysis measures them and the page draws them, none of them reading
// printed text back.
#ifndef ROOTS_RUN_H
#define ROOTS_RUN_H

#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

#include "method.h"

// Which kind of step a method took, for a drawing of it.
enum class StepKind {
    // The method's one kind of step, as every method but false position,
    // Illinois and Brent has; and a step of false position or
    // Illinois whose f(x) is 0 or nan, after which the run ends.
    Plain,
    // False position and Illinois: the chord's x replaced b and the bracket
    // keeps a (f(x) has the other sign from f(a)), or it replaced a and the
    // bracket keeps b.
    KeptA,
    KeptB,
    // Brent: the midpoint of b and c; the secant through b and a; the
    // inverse quadratic through a, b and c; or, where the one chosen was
    // shorter than the tolerance, a step of the tolerance toward c.
    Bisection,
    Secant,
    InverseQuadratic,
    Minimal,
    // Brent: no step but the point he returns, c printed again, where his
    // last step left c the end with the smaller |f(x)|.
    Returned,
};

constexpr double noValue = std::numeric_limits<double>::quiet_NaN();

// One step: the iterate that its line prints with its residual, and what it
// was made from; NaN where a method has no such value.
struct Step {
    double x = noValue;
    // f(x), the line's residual.
    double fx = noValue;
    StepKind kind = StepKind::Plain;
    // The two points the step was made from: the bracket [a, b] that
    // bisection keeps after halving; the point a = b that a point method
    // (point_iteration.h) mapped to x, such as Newton's tangent point or the
    // cobweb's x of fixed point; the two points of the secant's chord, the
    // newer one a; the two ends of false position's and Illinois' chord
    // before the step; Brent's b (the best point so far) and c (the other
    // end of his bracket) before the step.
    double a = noValue;
    double b = noValue;
    // The values the step used at a and b: false position's f(a) and f(b),
    // Illinois' too but where one of them is halved (the point that its
    // chord really runs through), f(x) twice for the chord through x and
    // x + f(x), Brent's f(b) and f(c).
    double fa = noValue;
    double fb = noValue;
    // A third point and the value used there: x + f(x), through which that
    // chord runs; Brent's a, the older point of his secant and inverse
    // quadratic.
    double point = noValue;
    double fpoint = noValue;
    // Halley's f' and f'' at a, from which his hyperbola is drawn.
    double slope = noValue;
    double curvature = noValue;
};

// Why a run ended.
enum class Ending {
    // The method's own test: the step, or bisection's bracket, no longer
    // than the tolerance (Brent: his bracket within twice his tol).
    Converged,
    // f(x) is exactly 0 on the last line: every method stops there.
    ExactRoot,
    // A value that is not a number failed the loop's test.
    NotANumber,
    // The state came back (no_progress.h): the same lines would follow for
    // ever. Run::period says after how many steps.
    Cycle,
    // Bisection: the midpoint is one of the ends, so the bracket cannot
    // shrink.
    NoProgress,
    // The caller's line cap.
    LineCap,
    // No step taken: f is not of opposite signs at the interval's ends
    // (Run::start says what it is there).
    NoSignChange,
};

// An interval's ends and f at them.
struct Ends {
    double a = noValue;
    double fa = noValue;
    double b = noValue;
    double fb = noValue;
};

struct SolverRun {
    Method method = Method::Bisection;
    std::vector<Step> steps;
    Ending ending = Ending::Converged;
    std::size_t period = 0;
    // NoSignChange: where the method would have started.
    Ends start;
};

constexpr std::size_t noLineCap = std::numeric_limits<std::size_t>::max();

// A method's run in progress, one step at a time, as GSL's iterate: a
// caller that prints as it goes holds no steps, and one that keeps them has
// the run. Each method's file holds one.
class Iteration {
public:
    explicit Iteration(Method method) : method_(method) {}
    Iteration(const Iteration&) = delete;
    Iteration& operator=(const Iteration&) = delete;
    Iteration(Iteration&&) = delete;
    Iteration& operator=(Iteration&&) = delete;
    virtual ~Iteration() = default;

    // The next step, or nothing once the run has ended.
    std::optional<Step> next()
    {
        if (ended_) {
            return std::nullopt;
        }
        return step();
    }

    Method method() const { return method_; }
    bool ended() const { return ended_; }
    Ending ending() const { return ending_; }
    std::size_t period() const { return period_; }
    const Ends& start() const { return start_; }

    // For a caller that stops the run before the method does.
    void cap() { end(Ending::LineCap); }

protected:
    // The method's step; it calls end() where the run ends, before or after
    // the step it returns.
    virtual std::optional<Step> step() = 0;

    // Ends the run after a step whose f(x) is exactly 0: x is a root, and
    // a method's next step would only move away from it or divide by that 0.
    bool endsOnRoot(const Step& step)
    {
        if (step.fx != 0) {
            return false;
        }
        end(Ending::ExactRoot);
        return true;
    }

    void end(Ending ending, std::size_t period = 0)
    {
        ended_ = true;
        ending_ = ending;
        period_ = period;
    }

    // The loop's test on the last step's length: true, with the run ended,
    // where it is no longer than the tolerance or is not a number.
    bool endsOnLength(double length, double tolerance)
    {
        if (length > tolerance) {
            return false;
        }
        end(length != length ? Ending::NotANumber : Ending::Converged);
        return true;
    }

    void endWithoutSignChange(const Ends& ends)
    {
        start_ = ends;
        end(Ending::NoSignChange);
    }

private:
    Method method_;
    bool ended_ = false;
    Ending ending_ = Ending::Converged;
    std::size_t period_ = 0;
    Ends start_;
};

// The whole run, stopped after lineCap steps if it has not ended by then.
SolverRun collect(Iteration& iteration, std::size_t lineCap = noLineCap);
inline SolverRun collect(Iteration&& iteration, std::size_t lineCap = noLineCap)
{
    return collect(iteration, lineCap);
}

#endif
