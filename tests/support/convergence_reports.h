#ifndef ROOTS_TESTS_CONVERGENCE_REPORTS_H
#define ROOTS_TESTS_CONVERGENCE_REPORTS_H

#include <string>
#include <vector>

#include "decimal.h"
#include "report_reader.h"

// Reports for the convergence tool's tests: the real one, and others made
// at test time by the solvers library that roots links, so that the cases
// read what roots prints now; and what the tests do with them.

// tests/expected/report.txt, as roots writes it on Linux.
std::string realReport();

ReadResult read(const std::string& text);

// Reads a report: refused with an error that begins with `error`, or, where
// that is empty, read.
void expectReadOrRefused(const std::string& text, const std::string& error);

// The tables of a report that must be read.
std::string tablesOf(const std::string& input);

// Expects each of parts (a line, a part of one, or lines) in text.
void expectEachIn(const std::string& text, const std::vector<std::string>& parts);

std::string withCrLf(const std::string& text);

// The pieces of a report: the bisection banner after roots' empty lines,
// the other two banners, the pause's prompt, and two bisection lines.
extern const std::string head;
extern const std::string newtonBanner;
extern const std::string secantBanner;
extern const std::string prompt;
extern const std::string line0;
extern const std::string line1;

// The solvers' lines for other starting data.
std::string bisectionLines(double x1, double x2);
std::string newtonLines(double x);
std::string secantLines(double x);

std::string reportOf(const std::string& bisection, const std::string& newton, const std::string& secant);

// A report made with other start values, as a teacher might make one.
std::string reportFrom(double x1, double x2, double newtonStart, double secantStart);

// Newton's single line from a start at the root -1: a section that is whole.
std::string atRoot();

// The shortest whole report: one midpoint, and one step at a root each.
std::string smallest();

// One iteration line as roots prints it for the cubic at x.
std::string iterationLine(size_t step, double x);

// |f''(r) / (2 f'(r))| at r = sqrt(2), written out from f = x^3 + x^2 - 2x - 2:
// f'(r) = 3 * 2 + 2r - 2 = 4 + 2r and f''(r) = 6r + 2; 0.76777...
extern const double constantAtSqrt2;

// A figure as the summary prints it, to three decimals.
std::string fixed3(double value);

// The lines of text between the heading that starts with title and the next
// empty line.
std::vector<std::string> tableOf(const std::string& text, const std::string& title);

Decimal exact(const std::string& text);

#endif
