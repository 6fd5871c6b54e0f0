// The expression language's text (expression.h describes it) read into the
// program it compiles to.
#ifndef ROOTS_EXPRESSION_PARSER_H
#define ROOTS_EXPRESSION_PARSER_H

#include <string_view>

#include "expression.h"
#include "program.h"

namespace expression {

// The program of `text`, or false with the reason in `error`; `out` may be
// changed either way.
bool parseProgram(std::string_view text, Program& out, ParseError& error);

}  // namespace expression

#endif
