// How Newton's method and the secant method notice that they can make no
// progress: each is a fixed map of its state (Newton's x, the secant's last
// two iterates), so once a state comes back, every line after it has been
// printed before, and the step test would never end the loop.
//
// Brent's cycle detection rather than a history of every state: it keeps one
// state and a count, so a solver still allocates nothing and takes constant
// time per step however long it runs, and the rule can be replayed from the
// printed lines alone. The states are numbered from 0 as printed (Newton's
// x on line n is state n; the secant's x on lines n and n + 1 is state n),
// and state n >= 1 is compared with state keptFor(n) = 2^floor(log2 n) - 1:
// state 1 with 0, states 2 and 3 with 1, states 4 to 7 with 3, and so on. A
// cycle of period p entered at state m is found at state 2 max(m, p) + p at
// the latest. Only printed states count, so that a reader of the report can
// check the rule: Newton's start and the secant's first pair (which holds the
// start) are not printed.
#ifndef ROOTS_NO_PROGRESS_H
#define ROOTS_NO_PROGRESS_H

#include <cstddef>

// The number of the state that state n (n >= 1) is compared with.
constexpr std::size_t keptFor(std::size_t n)
{
    std::size_t power = 1;
    while (power <= n / 2) {
        power *= 2;
    }
    return power - 1;
}

template <class State>
class CycleCheck {
public:
    // Takes the states in the order printed. True when this one equals the
    // one kept (state keptFor(n)): the iteration then repeats itself for
    // ever, with the period n - keptFor(n). A nan equals nothing, so it is
    // never found again; roots' step test ends the loop there.
    bool repeats(const State& state)
    {
        const bool again = count_ > 0 && state == kept_;
        if (again) {
            period_ = count_ - keptFor(count_);
        }
        count_++;
        // count_ a power of two: this state is the one that the next ones meet.
        if ((count_ & (count_ - 1)) == 0) {
            kept_ = state;
        }
        return again;
    }

    // Where repeats was true: the number of steps after which the state
    // came back.
    std::size_t period() const { return period_; }

private:
    State kept_{};
    std::size_t count_ = 0;
    std::size_t period_ = 0;
};

#endif
