// The expression language in which a learner types f(x) (and, if wished,
// its derivative): parsed once, then evaluated at any double x, with
// derivatives of any order by forward-mode automatic differentiation.
//
// The language:
// - `x`; numbers as the page's fields take them (digits with an optional
//   point, or a point and digits, then optionally e or E, a sign and digits:
//   `2`, `0.5`, `.5`, `1e-3`), read as the nearest double; `pi` (or `π`) and
//   `e`, the doubles nearest to them.
// - `+ - * /` and `^`, with the usual precedence; `^` binds tighter than a
//   unary minus on its left (`-x^2` is -(x^2)) and takes one on its right
//   (`x^-1`). An exponent that is a whole number written as a literal
//   (`x^3`, `x^-2`, `x^(-2)`, `x^2.0`), at most 1024 in size, is repeated
//   multiplication left to right, ((x*x)*x)..., and x^-n is 1/x^n, so the
//   cost is bounded and the roundings are those of the written-out product.
//   `e^(...)` is exp(...), the correctly rounded e to that power. Any other
//   (`x^0.5`, `2^x`, `x^x`, `x^(1/3)`) is crmath::pow, C's pow correctly
//   rounded: nan for a negative base and an exponent that is not whole, so
//   x^(1/3) is nan for x < 0, where cbrt(x) is the real cube root.
// - Parentheses; a number directly before `x`, a name or `(` multiplies
//   (`2x`, `3(x+1)`, `2sin(x)`, `2pi`), as `*` does, at its precedence and
//   left to right, so `1/2x` is (1/2)*x. Nothing else multiplies without a
//   `*`: `2 x`, `x(x+1)`, `(x+1)(x-1)`, `x x` are refused with a hint, since
//   a space or a name before a parenthesis is as often a slip as a product.
//   A number after a '/' that multiplies what follows it (`1/2x`) is noted
//   (notes()), since a reader may take it for 1/(2x).
// - An equation `L = R`, one `=` at most, is the function L - R.
// - The functions sqrt cbrt abs exp exp2 log ln log2 log10 sin cos tan asin
//   acos atan sinh cosh tanh, their argument in parentheses. log is the
//   natural logarithm, as is ln. A name is letters and then letters or
//   digits, read whole.
// - As people paste them: the minus sign `−`, `×`, `·` and `⋅` for `*`, `÷`
//   for `/`, `²` and `³` for ^2 and ^3. Spaces and tabs between tokens.
//
// Evaluation is exactly as written, left to right, every partial result a
// double, with no reordering and no folding of constants: `x*x*x + x*x - 2*x
// - 2` and `x^3 + x^2 - 2x - 2` are roots' f bit for bit, and
// `3*x*x + 2*x - 2` its f'. sqrt and abs are IEEE's; the other functions are
// correctly rounded (crmath.h), so every platform gives the same bits.
// Domain errors give the special values (sqrt(-1) is nan, log(0) is -inf).
// Which nan (its sign and payload) is not fixed: IEEE 754 leaves it to the
// processor (x86 makes a negative one where ARM makes a positive one) and
// the compiler may swap the operands of + and *, so a nan is only a nan.
//
// Derivatives: the expression is evaluated on truncated Taylor series in
// the same order (each series' constant term is the plain value, bit for
// bit); the k-th derivative is k! times the k-th coefficient. abs has no
// derivative where its argument is 0: the coefficients past the value are
// nan there.
//
// Bad input: a message naming the column (counted in characters, from 1),
// with a caret under it (formatError) and a hint; never a crash. The text
// may have at most 1000 characters and 100 levels of nesting (parentheses,
// functions, signs), so that parsing cannot exhaust the stack, natively or
// in WebAssembly; evaluation uses no recursion at all.
#ifndef ROOTS_EXPRESSION_EXPRESSION_H
#define ROOTS_EXPRESSION_EXPRESSION_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "program.h"

namespace expression {

constexpr std::size_t kMaxCharacters = 1000;
constexpr int kMaxDepth = 100;
constexpr int kMaxExponent = 1024;

struct ParseError {
    std::size_t column = 0;  // 1-based, in characters
    std::size_t width = 1;   // characters to underline
    std::string message;     // one line, naming the column
};

class Expression {
public:
    // Parses text, or explains why not in `error` and returns false.
    static bool parse(std::string_view text, Expression& out, ParseError& error);

    double evaluate(double x) const;

    // The Taylor coefficients c[0..order] of f(x + t) in t: c[0] is
    // evaluate(x) bit for bit, c[1] the derivative.
    std::vector<double> taylor(double x, int order) const;

    // f(x), f'(x), ..., f^(order)(x).
    std::vector<double> derivatives(double x, int order) const;

    // The operations it compiled to, for the evaluator and the enclosures.
    const Program& program() const { return program_; }

    // What the text means that its reader may not expect, one sentence
    // each: 1/2x divides by 2 and then multiplies by x.
    const std::vector<std::string>& notes() const { return notes_; }

private:
    Program program_;
    std::vector<std::string> notes_;
};

// Starting data as the page's fields take it: the number form above, with an
// optional sign before it (+, - or the minus sign U+2212) and spaces around
// it, at most kMaxNumberCharacters long; read as the nearest double, exactly.
// Otherwise false, and `error` ends a sentence that begins with the field's
// name ("is not a number; type one such as -5, 0.5 or 1e-3").
constexpr std::size_t kMaxNumberCharacters = 400;
bool parseNumber(std::string_view text, double& out, std::string& error);

// The text, a line with a caret under the error's column, and the message,
// each ending in a newline. Tabs in the text stay tabs in the caret line, so
// that the caret stands under its character at a terminal.
std::string formatError(std::string_view text, const ParseError& error);

}  // namespace expression

#endif
