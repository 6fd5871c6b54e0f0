// The report for any starting data, natively: what the browser tests compare
// the page with. Arguments: the bisection interval's ends, Newton's start and
// the secant's start, each as a C number or "-" to leave its section out.
#include <cstdio>
#include <cstdlib>

#include "report.h"
#include "solvers.h"

namespace {

bool given(const char* text, double& value)
{
    if (text[0] == '-' && text[1] == '\0') {
        return false;
    }
    char* end = nullptr;
    value = std::strtod(text, &end);
    if (end == text || *end != '\0') {
        std::fprintf(stderr, "web_native_report: not a number: %s\n", text);
        std::exit(2);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: web_native_report FROM TO NEWTON SECANT (each a number or -)\n");
        return 2;
    }
    double from = 0;
    double to = 0;
    double x = 0;
    if (given(argv[1], from) && given(argv[2], to)) {
        writeSection(findBisection(from, to));
    }
    if (given(argv[3], x)) {
        writeSection(findNewton(x));
    }
    if (given(argv[4], x)) {
        writeSection(findSecant(x));
    }
    std::fflush(stdout);
    return 0;
}
