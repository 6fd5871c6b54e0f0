// convergence: reads a roots report on standard input and shows how fast
// each method closes in on sqrt(2): a table per method with the error, the
// correct digits and the estimated order of convergence, then a summary; or,
// with --gnuplot, a gnuplot script that plots the errors.
#include <cstring>
#include <iostream>

#include "convergence.h"
#include "report_reader.h"

int main(int argc, char** argv)
{
    bool gnuplot = false;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::cout << "convergence " ROOTS_VERSION "\n";
            return 0;
        }
        if (std::strcmp(argv[i], "--gnuplot") == 0) {
            gnuplot = true;
        } else {
            std::cerr << "convergence: unknown option '" << argv[i] << "'\n"
                      << "usage: roots < /dev/null | convergence [--gnuplot]\n";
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
    std::cout.flush();
    return std::cout ? 0 : 1;
}
