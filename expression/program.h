// The program an expression compiles to: its operations in postfix order,
// each acting on a stack of values. The parser (parser.h) writes it; the
// evaluator (evaluator.h) walks it, over any kind of number.
#ifndef ROOTS_EXPRESSION_PROGRAM_H
#define ROOTS_EXPRESSION_PROGRAM_H

#include <cstddef>
#include <vector>

namespace expression {

enum class Op : unsigned char {
    Number,
    X,
    Negate,
    Add,
    Subtract,
    Multiply,
    Divide,
    Power,
    // a^b for two values, correctly rounded (crmath::pow): the power whose
    // exponent is not a whole-number literal.
    Pow,
    Sqrt,
    Cbrt,
    Abs,
    Exp,
    Log,
    Sin,
    Cos,
    Tan,
    Asin,
    Acos,
    Atan,
    Sinh,
    Cosh,
    Tanh,
    Exp2,
    Log2,
    Log10,
};

struct Instruction {
    Op op;
    int exponent;  // Power
    double value;  // Number
};

struct Program {
    std::vector<Instruction> code;  // postfix
    std::size_t stackSize = 0;      // the most values on the stack at once
};

}  // namespace expression

#endif
