#ifndef ROOTS_CONVERGENCE_REPORT_READER_H
#define ROOTS_CONVERGENCE_REPORT_READER_H

#include <istream>
#include <string>
#include <vector>

// One iteration line of a roots report. The values are as printed: finite,
// or an infinity or a nan where roots' arithmetic gave one.
struct Iterate {
    int step = 0;
    long double x = 0;
    long double fx = 0;
};

enum class Method { Bisection, Newton, Secant };

// One section: which method, its name as the summary writes it, and its
// iterates, of which there may be none.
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

// What a caller knows about its input beyond the text. By default nothing:
// the `convergence` command reads whatever it is given.
struct ReadOptions {
    // The input is known to hold every line of its sections: its end is the
    // end of the last section, as if the pause's prompt followed. (The page
    // knows that it ran each section to its end; it writes no prompt.)
    bool whole = false;
    // Any of the three sections, in their order, each at most once, rather
    // than all three: the page leaves out a method whose start it refused.
    bool anySections = false;
};

// Reads a report as roots writes it, strictly: the three sections in their
// order, steps numbered from 0 without gaps, each section ending where roots'
// own stop rule holds on the printed values, and after the last one at most
// the pause's prompt, in any language: one last line, with or without its
// line end. Accepts CR LF line ends, and UTF-8 with or without its
// byte-order mark or UTF-16 with one in either byte order; other encodings
// it recognises are refused by name. Stops at the first line that is not
// part of a report, and reads no line further than the longest it accepts.
ReadResult readReport(std::istream& in, const ReadOptions& options = {});

#endif
