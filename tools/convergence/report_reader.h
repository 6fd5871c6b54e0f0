#ifndef ROOTS_CONVERGENCE_REPORT_READER_H
#define ROOTS_CONVERGENCE_REPORT_READER_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "report_run.h"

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
    // Any of the nine sections (roots' three and the six further methods),
    // in their order, each at most once, rather than roots' three: the page
    // leaves out a method whose start it refused, and runs the six where its
    // user asks.
    bool anySections = false;
    // A report that names its function comes from rootfind or the page,
    // which stop a run after this many lines (rootfind's --max-lines): a
    // section of exactly as many lines may end where roots would go on.
    std::size_t lineCap = 100000;
};

// Reads a report as roots writes it, strictly: the three sections in their
// order, steps numbered from 0 without gaps, each section ending where roots'
// own stop rule holds on the printed values, and after the last one at most
// the pause's prompt, in any language: one last line, with or without its
// line end. A report may begin with a line naming its function,
// "f(x) = EXPR", one naming its derivative, "f'(x) = EXPR", and one naming
// fixed point's map, "g(x) = EXPR", as rootfind writes them: then it may
// hold any of the nine sections, in their order, with no prompt after them,
// and each is read against that function; each of the six further methods'
// sections ends where its own stop rule holds on the printed values, as far
// as they tell (stop_rules.cpp says where they cannot), and false
// position's, Illinois' and Brent's may hold, in place of steps, the line of
// words "no steps: ..." that rootfind writes without a sign change. Accepts CR LF line ends, and UTF-8 with
// or without its byte-order mark or UTF-16 with one in either byte order; other encodings it recognises are
// refused by name. Stops at the first line that is not part of a report, and reads no line further than the
// longest it accepts.
ReadResult readReport(std::string_view text, const ReadOptions& options = {});

// Where the reader takes its bytes from when they are not all in memory at
// once (standard input): one at a time, so that it reads no further than it
// needs to. No iostreams: they would bring libc++'s locale machinery, most of
// its size, into the page's WebAssembly module.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // The next byte (0 to 255), or -1 at the end of input. Not called again
    // once it has returned -1.
    virtual int next() = 0;
};

ReadResult readReport(ByteSource& in, const ReadOptions& options = {});

#endif
