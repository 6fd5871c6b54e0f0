// Decimal numbers as people type them, read as the nearest double: the
// expressions' literals (parser.cpp) and the page's fields (parseNumber in
// expression.h).
#ifndef ROOTS_EXPRESSION_DECIMAL_LITERAL_H
#define ROOTS_EXPRESSION_DECIMAL_LITERAL_H

#include <string_view>

namespace expression {

// digits * 10^exponent as the nearest double; false where it overflows.
bool decimalToDouble(std::string_view digits, long exponent, double& out);

}  // namespace expression

#endif
