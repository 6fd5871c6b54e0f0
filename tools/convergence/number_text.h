#ifndef ROOTS_CONVERGENCE_NUMBER_TEXT_H
#define ROOTS_CONVERGENCE_NUMBER_TEXT_H

#include <optional>
#include <string>

#include "decimal.h"

// How the tables, the summaries and the reader's messages write numbers.
// Built with snprintf rather than streams, so that the page's module
// carries no iostreams.

// A decimal literal of this file's own, known to be one.
Decimal decimalOf(const char* text);

// Fixed decimals, without the sign of a value that rounds to zero.
std::string fixedText(double value, int decimals);

// Up to three decimals, trailing zeros dropped: 1, 0.5, 1.618.
std::string plainText(double value);

// "%.3e": 1.438e+00.
std::string scientificText(double value);

// An infinity or a nan as roots prints it: inf, -inf, nan, -nan.
std::string nonFiniteText(double value);

// A printed value in a message: "%.3e", or as roots prints it where it is
// not finite.
std::string valueText(double value);

// An iterate as the report prints it, infinities and nans included.
std::string xText(double x, const Decimal& exact);

// A table's cell of a figure that may be missing: "-" then.
std::string optionalFixed(const std::optional<double>& value, int decimals);
std::string optionalExp(const std::optional<Decimal>& value);

// An error below the printed resolution is shown as that bound: its digits
// would be those of the rounding, not of the iterate.
std::string errorText(const Decimal& error);

// A value found from printed midpoints and so known to about 1e-15: to 12
// decimals, trailing zeros dropped, and beyond a million in exponent form
// (so 1.7e+308 rather than 309 digits).
std::string aboutText(const Decimal& value);

#endif
