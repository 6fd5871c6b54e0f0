// convergence: reads a roots report on standard input and shows how fast
// each method closes in on its root: a table per method and a summary that
// sets the measured order beside theory; or, with --gnuplot, a gnuplot
// script that plots the errors.
#include <cstring>
#include <iostream>

#include "convergence.h"
#include "report_reader.h"

namespace {

const char* const usage =
    "usage: roots < /dev/null | convergence [--gnuplot]\n"
    "       convergence --help | --version\n"
    "Reads a roots report on standard input. Prints per method a table of the\n"
    "errors and what they show, then a summary of measured against theoretical\n"
    "order; with --gnuplot, a gnuplot script that draws the errors as an SVG.\n";

// A full disk or a closed pipe: what was asked for is not where the user
// expects it, which must not pass for success.
int finishOutput()
{
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "convergence: could not write to standard output\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    bool gnuplot = false;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::cout << "convergence " ROOTS_VERSION "\n";
            return finishOutput();
        }
        if (std::strcmp(argv[i], "--gnuplot") == 0) {
            gnuplot = true;
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::cout << usage;
            return finishOutput();
        } else if (argv[i][0] == '-') {
            std::cerr << "convergence: unknown option '" << argv[i] << "'\n" << usage;
            return 2;
        } else {
            std::cerr << "convergence: unexpected argument '" << argv[i]
                      << "': the report is read from standard input\n"
                      << usage;
            return 2;
        }
    }

    const ReadResult report = readReport(std::cin);
    if (!report.error.empty()) {
        std::cerr << "convergence: not a roots report: " << report.error << "\n";
        return 2;
    }
    if (gnuplot) {
        writeGnuplot(std::cout, report.methods);
    } else {
        writeTables(std::cout, report.methods);
    }
    return finishOutput();
}
