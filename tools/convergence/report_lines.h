#ifndef ROOTS_CONVERGENCE_REPORT_LINES_H
#define ROOTS_CONVERGENCE_REPORT_LINES_H

#include <cstddef>
#include <string>
#include <vector>

#include "expression.h"
#include "report_run.h"

// The lines of a report as roots, rootfind and the page write them: the
// banners (the methods' own, method_table.h) and their sections, the lines
// that name the function, and the iteration lines, told apart one line at a
// time.

// roots' own report holds the method table's first three, all of them.
constexpr std::size_t rootsSections = 3;

// The words that begin the first lines of a report that names its function,
// and the line that stands for the steps of a method without a sign change.
constexpr const char* functionLine = "f(x) = ";
constexpr const char* derivativeLine = "f'(x) = ";
constexpr const char* mapLine = "g(x) = ";
constexpr const char* noStepsWords = "no steps: ";

constexpr const char* iterationShape = "\"<step>\\tx = <number>\\tf(x) = <number>\"";

// "%.15f" writes up to 309 digits before the point (DBL_MAX is 1.8e308), a
// sign, the point and 15 decimals.
constexpr std::size_t longestNumber = 1 + 309 + 1 + 15;
// The longest iteration line: a ten-digit step and two of those numbers.
constexpr std::size_t longestIterationLine =
    10 + sizeof "\tx = " - 1 + longestNumber + sizeof "\tf(x) = " - 1 + longestNumber;
// The longest line of a report: the one naming f', f or g, whose expression
// may hold 1000 characters of up to four bytes each in UTF-8. The words
// "no steps: ..." with their four numbers, and the iteration lines, are
// shorter.
constexpr std::size_t longestLine = sizeof "f'(x) = " - 1 + 4 * expression::kMaxCharacters;
static_assert(longestLine > sizeof "no steps: f(a) =  at a =  and f(b) =  at b =  are not of opposite signs" -
                                1 + 4 * longestNumber,
              "the words that stand for a section's steps fit in a line");
static_assert(longestLine > longestIterationLine, "an iteration line fits in a line");

// Hyphens, a space, a name in capitals, a space, hyphens: any banner of that
// shape, so that an unknown one is named as such.
bool isBanner(const std::string& line);

bool isDigit(char c);

// Quotes a line for a message, cut short and with tabs made visible.
std::string shownLine(const std::string& line);

enum class Shape {
    Whole,   // an iteration line
    Prefix,  // the start of one, ending before it is complete
    Other,
};

// An iteration line as roots' printf writes it: "%d\tx = %.15f\tf(x) = %.15f",
// where a value may also be inf, -inf, nan or -nan.
class LineParser {
public:
    explicit LineParser(const std::string& line) : s_(line) {}

    Shape parse(Iterate& it);

    // The whole line against a pattern in which each '#' stands for a number
    // as the iteration lines print it: the numbers go into `values`.
    bool matches(const char* pattern, std::vector<double>& values);

private:
    bool done() const { return i_ == s_.size(); }
    Shape literal(const char* text);
    Shape digits(std::size_t most, unsigned long long& value);
    Shape number(double& value, Decimal& exact);

    const std::string& s_;
    std::size_t i_ = 0;
    Shape failed_ = Shape::Whole;
};

#endif
