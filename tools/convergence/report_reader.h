#ifndef ROOTS_CONVERGENCE_REPORT_READER_H
#define ROOTS_CONVERGENCE_REPORT_READER_H

#include <istream>
#include <string>
#include <vector>

// One iteration line of a roots report.
struct Iterate {
    int step = 0;
    long double x = 0;
};

enum class Method { Bisection, Newton, Secant };

// One section: which method, its name as the summary writes it, and its
// iterates.
struct MethodRun {
    Method method = Method::Bisection;
    std::string name;
    std::vector<Iterate> iterates;
};

struct ReadResult {
    std::vector<MethodRun> methods;
    // Empty when the input was a report; otherwise "line N: ..." saying what
    // was expected there.
    std::string error;
};

// Reads a report as roots writes it, strictly: the three sections in their
// order, steps numbered from 0 without gaps, and after the last one at most
// the pause's prompt, in any language: one last line, with or without its
// line end. Accepts CR LF line ends. Stops at the first line that is not
// part of a report, and reads no line further than the longest it accepts.
ReadResult readReport(std::istream& in);

#endif
