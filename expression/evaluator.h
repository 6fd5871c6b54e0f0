// One walk of an expression's program, over any kind of number: doubles
// (Expression::evaluate), truncated Taylor series of doubles (derivatives)
// and of balls (the enclosures). Plain (plain.h) and Series (series.h) are
// the two shapes of number, each over its coefficients' arithmetic
// (arithmetic.h, ball.h). A kind of number is a class with
//   Value, Result               what the stack holds; what the walk returns
//   stack(size)                 room for that many values, in a vector
//   result(v), emptyResult()    the answer from the value left at the end,
//                               and that of an empty program
//   constant(v, double), variable(v), one(v), copy(to, from)
//   add(u, a), subtract(u, a), multiply(u, a), divide(u, a)    u = u op a
//   negate(a), reciprocal(a), power(a, n), abs(a), function(op, a)
//   pow(u, a)                   u = u^a, for any a
// each operation acting in place on values of the stack. The walk uses no
// recursion, whatever the nesting.
#ifndef ROOTS_EXPRESSION_EVALUATOR_H
#define ROOTS_EXPRESSION_EVALUATOR_H

#include <utility>
#include <vector>

#include "program.h"

namespace expression {

// u = u op a for the four operations on two values.
template <typename Numbers, typename Value>
void combine(Numbers& numbers, Op op, Value& u, Value& a)
{
    if (op == Op::Add) {
        numbers.add(u, a);
    } else if (op == Op::Subtract) {
        numbers.subtract(u, a);
    } else if (op == Op::Multiply) {
        numbers.multiply(u, a);
    } else {
        numbers.divide(u, a);
    }
}

// The program's value; numbers.emptyResult() for an empty program.
template <typename Numbers>
typename Numbers::Result runProgram(const Program& program, Numbers& numbers)
{
    if (program.code.empty()) {
        return numbers.emptyResult();
    }
    std::vector<typename Numbers::Value> stack = numbers.stack(program.stackSize + 1);
    std::size_t top = 0;  // values on the stack
    for (const Instruction& i : program.code) {
        switch (i.op) {
            case Op::Number:
                numbers.constant(stack[top++], i.value);
                break;
            case Op::X:
                numbers.variable(stack[top++]);
                break;
            case Op::Add:
            case Op::Subtract:
            case Op::Multiply:
            case Op::Divide:
                // The right operand is popped; the result replaces the left.
                top--;
                combine(numbers, i.op, stack[top - 1], stack[top]);
                break;
            case Op::Pow:
                top--;
                numbers.pow(stack[top - 1], stack[top]);
                break;
            case Op::Negate:
                numbers.negate(stack[top - 1]);
                break;
            case Op::Power:
                numbers.power(stack[top - 1], i.exponent);
                break;
            case Op::Abs:
                numbers.abs(stack[top - 1]);
                break;
            case Op::Sqrt:
            case Op::Cbrt:
            case Op::Exp:
            case Op::Log:
            case Op::Sin:
            case Op::Cos:
            case Op::Tan:
            case Op::Asin:
            case Op::Acos:
            case Op::Atan:
            case Op::Sinh:
            case Op::Cosh:
            case Op::Tanh:
            case Op::Exp2:
            case Op::Log2:
            case Op::Log10:
                numbers.function(i.op, stack[top - 1]);
                break;
        }
    }
    return numbers.result(stack[0]);
}

// a^n as the language defines it: repeated multiplication left to right,
// ((a*a)*a)..., and 1/a^|n| for n < 0; 1 for n = 0. `p` is room for the
// product, of a's shape.
template <typename Numbers>
void raise(Numbers& numbers, typename Numbers::Value& a, int n, typename Numbers::Value& p)
{
    const int count = n < 0 ? -n : n;
    if (count == 0) {
        numbers.one(p);
    } else {
        numbers.copy(p, a);
    }
    for (int r = 1; r < count; r++) {
        numbers.multiply(p, a);
    }
    if (n < 0) {
        numbers.reciprocal(p);
    }
    std::swap(a, p);
}

}  // namespace expression

#endif
