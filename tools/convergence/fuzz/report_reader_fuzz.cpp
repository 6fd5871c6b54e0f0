// Coverage-guided fuzz target for the report reader, the one part of the
// project that reads input. Beyond surviving every input, the reader must
// keep its contract: a whole report, or a refusal that names a line within
// the input, and never a partial result. What it accepts must also go through
// the tables and the plot script.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "convergence.h"
#include "report_reader.h"

namespace {

void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "report reader contract broken: %s\n", what);
        std::abort();
    }
}

ReadResult read(const std::string& text)
{
    std::istringstream in(text);
    return readReport(in);
}

struct LineCounts {
    size_t lines = 0;
    // Lines that begin with a digit: all of them must be iteration lines of
    // an accepted report.
    size_t numbered = 0;
};

LineCounts countLines(const std::string& text)
{
    LineCounts counts;
    bool lineStart = true;
    for (const char c : text) {
        if (lineStart) {
            counts.lines++;
            counts.numbered += c >= '0' && c <= '9' ? 1 : 0;
        }
        lineStart = c == '\n';
    }
    return counts;
}

void checkRefusal(const ReadResult& r, const LineCounts& counts)
{
    require(r.methods.empty(), "a refusal that keeps sections");
    require(r.error.rfind("line ", 0) == 0, "a refusal that names no line");
    char* end = nullptr;
    const unsigned long line = std::strtoul(r.error.c_str() + 5, &end, 10);
    require(end != nullptr && std::string(end).rfind(": ", 0) == 0, "a refusal without its line number");
    require(line >= 1 && line <= counts.lines + 1, "a refusal that names a line outside the input");
}

void checkReport(const ReadResult& r, const LineCounts& counts)
{
    const Method order[] = {Method::Bisection, Method::Newton, Method::Secant};
    require(r.methods.size() == 3, "a report without its three sections");
    size_t iterates = 0;
    for (size_t i = 0; i < 3; i++) {
        const MethodRun& run = r.methods[i];
        require(run.method == order[i], "sections out of order");
        require(!run.iterates.empty(), "an empty section");
        for (size_t k = 0; k < run.iterates.size(); k++) {
            require(run.iterates[k].step == static_cast<int>(k), "steps not numbered 0, 1, 2, ...");
        }
        iterates += run.iterates.size();
    }
    require(iterates == counts.numbered, "a numbered line that is not an iterate");

    std::ostringstream tables;
    writeTables(tables, r.methods);
    for (const char* summary : {"\nbisection: ", "\nnewton: ", "\nsecant: "}) {
        require(tables.str().find(summary) != std::string::npos, "a summary line missing");
    }
    std::ostringstream plot;
    writeGnuplot(plot, r.methods);
    require(plot.str().find("\nplot ") != std::string::npos, "a plot script without its plot command");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const ReadResult r = read(text);
    const LineCounts counts = countLines(text);
    if (r.error.empty()) {
        checkReport(r, counts);
    } else {
        checkRefusal(r, counts);
    }
    // Nothing but the input decides the answer.
    const ReadResult again = read(text);
    require(again.error == r.error && again.methods.size() == r.methods.size(), "a second reading differs");
    return 0;
}
