// Truncated Taylor series as the evaluator's numbers (evaluator.h): the
// coefficients c[0..order] of f(x + t) in t, each operation's by the
// recurrences of forward-mode automatic differentiation, over coefficients
// of any arithmetic (arithmetic.h): doubles for derivatives, balls for the
// enclosures. c[0] is always what Plain numbers give, bit for bit.
#ifndef ROOTS_EXPRESSION_SERIES_H
#define ROOTS_EXPRESSION_SERIES_H

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "arithmetic.h"
#include "evaluator.h"
#include "program.h"

namespace expression {

template <typename C>
class Series {
public:
    // A series is where its n coefficients lie in this object's storage;
    // the operations write their results to scratch room and exchange it
    // with their operand's, so that nothing is allocated while the walk runs.
    using Value = C*;
    using Result = std::vector<C>;

    Series(const C& x, int order) : x_(x), n_(static_cast<std::size_t>(order < 0 ? 0 : order) + 1) {}

    std::vector<C*> stack(std::size_t size)
    {
        storage_.resize((size + kScratch) * n_);
        const auto room = [this](std::size_t i) { return &storage_[i * n_]; };
        std::vector<C*> values(size);
        for (std::size_t i = 0; i < size; i++) {
            values[i] = room(i);
        }
        s1_ = room(size);
        s2_ = room(size + 1);
        s3_ = room(size + 2);
        s4_ = room(size + 3);
        return values;
    }
    Result result(const C* v) const { return Result(v, v + n_); }
    Result emptyResult() const { return Result(n_, A::emptyValue()); }

    void constant(C* v, double value) const { setConstant(v, A::fromDouble(value)); }
    void variable(C* v) const
    {
        setConstant(v, x_);
        if (n_ > 1) {
            v[1] = A::one();
        }
    }
    void one(C* v) const { setConstant(v, A::one()); }
    void copy(C* to, const C* from) const { std::copy(from, from + n_, to); }

    void add(C* u, const C* a) const
    {
        for (std::size_t k = 0; k < n_; k++) {
            u[k] = u[k] + a[k];
        }
    }
    void subtract(C* u, const C* a) const
    {
        for (std::size_t k = 0; k < n_; k++) {
            u[k] = u[k] - a[k];
        }
    }
    void multiply(C*& u, const C* a)
    {
        product(u, a, s1_);
        std::swap(u, s1_);
    }
    void divide(C*& u, const C* a)
    {
        quotient(u, a, s1_);
        std::swap(u, s1_);
    }
    void negate(C* a) const
    {
        for (std::size_t k = 0; k < n_; k++) {
            a[k] = -a[k];
        }
    }
    void reciprocal(C*& a)
    {
        one(s3_);
        quotient(s3_, a, s1_);
        std::swap(a, s1_);
    }
    void power(C*& a, int n) { raise(*this, a, n, s4_); }

    // p = u^a, p' = p (a ln|u|)': the value crmath's pow, the rest through
    // ln|u|, whose series is ln u's but for its constant term (a negative u
    // has a power only at a whole a; for a constant a this is its series).
    void pow(C*& u, const C* a)
    {
        one(s3_);
        quotient(s3_, u, s2_);
        C* logarithm = s1_;
        logarithm[0] = A::function(Op::Log, A::abs(u[0]));
        for (std::size_t k = 1; k < n_; k++) {
            logarithm[k] = chain(u, s2_, k);
        }
        product(a, logarithm, s2_);
        C* p = s1_;
        p[0] = A::pow(u[0], a[0]);
        for (std::size_t k = 1; k < n_; k++) {
            p[k] = chain(s2_, p, k);
        }
        std::swap(u, s1_);
    }

    // No derivative where the argument may be 0.
    void abs(C* a) const
    {
        switch (A::side(a[0])) {
            case Side::Below:
                negate(a);
                break;
            case Side::AtZero:
                a[0] = A::abs(a[0]);
                for (std::size_t k = 1; k < n_; k++) {
                    a[k] = A::unknown();
                }
                break;
            case Side::Above:
                break;
        }
    }

    void function(Op op, C*& a)
    {
        switch (op) {
            case Op::Sqrt:
                root(a, s1_);
                std::swap(a, s1_);
                break;
            case Op::Cbrt:
                cubeRoot(a);
                break;
            case Op::Exp:
            case Op::Exp2:
                exponential(op, a);
                break;
            case Op::Log:
            case Op::Log2:
            case Op::Log10:
            case Op::Atan:
            case Op::Asin:
            case Op::Acos:
                inverse(op, a);
                break;
            case Op::Sin:
            case Op::Cos:
            case Op::Sinh:
            case Op::Cosh:
                sineAndCosine(op, a);
                break;
            case Op::Tan:
            case Op::Tanh:
                tangent(op, a);
                break;
            default:
                break;  // not a function; the evaluator passes none
        }
    }

private:
    using A = Arithmetic<C>;

    // Scratch series for the operations: s1_ to s4_.
    static constexpr std::size_t kScratch = 4;

    void setConstant(C* v, const C& c) const
    {
        v[0] = c;
        for (std::size_t k = 1; k < n_; k++) {
            v[k] = A::zero();
        }
    }

    // out = a * b, each coefficient summed from the lowest index of a up.
    void product(const C* a, const C* b, C* out) const
    {
        for (std::size_t k = 0; k < n_; k++) {
            C s = a[0] * b[k];
            for (std::size_t i = 1; i <= k; i++) {
                s = s + a[i] * b[k - i];
            }
            out[k] = s;
        }
    }

    // out = a / b (out may not be a or b).
    void quotient(const C* a, const C* b, C* out) const
    {
        out[0] = a[0] / b[0];
        for (std::size_t k = 1; k < n_; k++) {
            C s = a[k];
            for (std::size_t i = 1; i <= k; i++) {
                s = s - b[i] * out[k - i];
            }
            out[k] = s / b[0];
        }
    }

    // b_k = (1/k) sum_{j=1..k} j a_j g_{k-j}: the series b with b' = a' g,
    // for g known up to k - 1 when b_k is wanted.
    static C chain(const C* a, const C* g, std::size_t k)
    {
        C s = a[1] * g[k - 1];
        for (std::size_t j = 2; j <= k; j++) {
            s = s + A::weightedProduct({static_cast<int>(j), 1, 0}, a[j], g[k - j]);
        }
        return A::overInteger(s, static_cast<int>(k));
    }

    // b = sqrt(a) (b may not be a).
    void root(const C* a, C* b) const
    {
        b[0] = A::function(Op::Sqrt, a[0]);
        const C twice = A::timesInteger(b[0], 2);
        for (std::size_t k = 1; k < n_; k++) {
            C s = a[k];
            for (std::size_t j = 1; j < k; j++) {
                s = s - b[j] * b[k - j];
            }
            b[k] = s / twice;
        }
    }

    // a b' = b a' / 3.
    void cubeRoot(C*& a)
    {
        C* b = s1_;
        b[0] = A::function(Op::Cbrt, a[0]);
        for (std::size_t k = 1; k < n_; k++) {
            const int whole = static_cast<int>(k);
            // The terms (j/3 - (k - j)) a_j b_{k-j}: j = k first, then 1 to k - 1.
            C s = A::weightedProduct({whole, 3, 0}, a[k], b[0]);
            for (std::size_t j = 1; j < k; j++) {
                s = s + A::weightedProduct({static_cast<int>(j), 3, static_cast<int>(k - j)}, a[j], b[k - j]);
            }
            b[k] = s / A::timesInteger(a[0], whole);
        }
        std::swap(a, s1_);  // b
    }

    // b' = a' b for exp; b' = a' b ln 2 for exp2.
    void exponential(Op op, C*& a)
    {
        C* b = s1_;
        b[0] = A::function(op, a[0]);
        const C ln2 = op == Op::Exp2 ? A::function(Op::Log, A::fromDouble(2)) : A::one();
        for (std::size_t k = 1; k < n_; k++) {
            b[k] = op == Op::Exp ? chain(a, b, k) : chain(a, b, k) * ln2;
        }
        std::swap(a, s1_);  // b
    }

    // b' = a' g: g = 1/a, 1/(1 + a^2), +-1/sqrt(1 - a^2); log2 and log10 are
    // log's series over ln 2 and ln 10 but for their value.
    void inverse(Op op, C*& a)
    {
        one(s3_);
        const bool logarithm = op == Op::Log || op == Op::Log2 || op == Op::Log10;
        if (logarithm) {
            quotient(s3_, a, s2_);
        } else {
            const C unit = A::one();
            product(a, a, s1_);
            for (std::size_t k = 0; k < n_; k++) {
                s1_[k] =
                    op == Op::Atan ? (k == 0 ? unit + s1_[k] : s1_[k]) : (k == 0 ? unit - s1_[k] : -s1_[k]);
            }
            if (op != Op::Atan) {
                root(s1_, s2_);
                std::swap(s1_, s2_);
            }
            quotient(s3_, s1_, s2_);
            if (op == Op::Acos) {
                negate(s2_);
            }
        }
        const C* g = s2_;
        C* b = s1_;
        b[0] = A::function(op, a[0]);
        const bool over = op == Op::Log2 || op == Op::Log10;
        const C base = over ? A::function(Op::Log, A::fromDouble(op == Op::Log2 ? 2 : 10)) : A::one();
        for (std::size_t k = 1; k < n_; k++) {
            b[k] = over ? chain(a, g, k) / base : chain(a, g, k);
        }
        std::swap(a, s1_);  // b
    }

    // The pair s, c with s' = a' c and c' = -+a' s.
    void sineAndCosine(Op op, C*& a)
    {
        const bool hyperbolic = op == Op::Sinh || op == Op::Cosh;
        C* sine = s1_;
        C* cosine = s2_;
        sine[0] = A::function(hyperbolic ? Op::Sinh : Op::Sin, a[0]);
        cosine[0] = A::function(hyperbolic ? Op::Cosh : Op::Cos, a[0]);
        for (std::size_t k = 1; k < n_; k++) {
            sine[k] = chain(a, cosine, k);
            cosine[k] = hyperbolic ? chain(a, sine, k) : -chain(a, sine, k);
        }
        std::swap(a, op == Op::Sin || op == Op::Sinh ? s1_ : s2_);
    }

    // b' = a' (1 +- b^2).
    void tangent(Op op, C*& a)
    {
        const int sign = op == Op::Tan ? 1 : -1;
        C* b = s1_;
        C* g = s2_;
        b[0] = A::function(op, a[0]);
        g[0] = A::one() + A::withSign(sign, b[0] * b[0]);
        for (std::size_t k = 1; k < n_; k++) {
            b[k] = chain(a, g, k);
            C sum = b[0] * b[k];
            for (std::size_t j = 1; j <= k; j++) {
                sum = sum + b[j] * b[k - j];
            }
            g[k] = A::withSign(sign, sum);
        }
        std::swap(a, s1_);  // b
    }

    C x_;
    std::size_t n_;
    std::vector<C> storage_;
    C* s1_ = nullptr;
    C* s2_ = nullptr;
    C* s3_ = nullptr;
    C* s4_ = nullptr;  // a power's product
};

}  // namespace expression

#endif
