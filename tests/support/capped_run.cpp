#include "support/capped_run.h"

#include <string>

#include "iteration_line.h"

namespace {

struct CapReached {};

std::vector<ObservedStep>* observed = nullptr;
std::size_t stepCap = 0;

void observe(const Function& /*f*/, double x, double a, double b)
{
    observed->push_back({x, a, b});
    if (observed->size() >= stepCap) {
        throw CapReached{};
    }
}

}  // namespace

CappedRun runCapped(const std::function<void()>& solver, std::size_t cap)
{
    CappedRun run;
    observed = &run.steps;
    stepCap = cap;
    setStepObserver(observe);
    const std::string text = captureStdout([&] {
        try {
            solver();
            run.ended = true;
        } catch (const CapReached&) {
            run.ended = false;
        }
    });
    setStepObserver(nullptr);
    observed = nullptr;
    run.lines = parseIterationLines(text);
    return run;
}
