// The expression language's text (expression.h describes it) read into the
// program it compiles to.
#ifndef ROOTS_EXPRESSION_PARSER_H
#define ROOTS_EXPRESSION_PARSER_H

#include <string>
#include <string_view>
#include <vector>

#include "expression.h"
#include "program.h"

namespace expression {

// The program of `text`, or false with the reason in `error`; `out` may be
// changed either way. What the text means that a reader may not expect
// (1/2x) is said in `notes`, one sentence each, where given.
bool parseProgram(std::string_view text, Program& out, ParseError& error,
                  std::vector<std::string>* notes = nullptr);

}  // namespace expression

#endif
