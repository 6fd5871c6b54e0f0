// convergence: reads a roots report on standard input and shows how fast
// each method closes in on its root: a table per method and a summary that
// sets the measured order beside theory; or, with --gnuplot, a gnuplot
// script that plots the errors; or, with --csv, the tables' rows as CSV.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

#include "convergence.h"
#include "method_table.h"
#include "report_reader.h"
#include "report_run.h"

namespace {

// Text in lines of at most `width` characters, broken at spaces but never
// inside |...|, where a formula keeps its own.
std::string wrapped(const std::string& text, std::size_t width)
{
    std::string out;
    std::size_t lineStart = 0;
    const auto place = [&](const std::string& word) {
        if (out.size() == lineStart) {
            out += word;
        } else if (out.size() - lineStart + 1 + word.size() > width) {
            out += '\n';
            lineStart = out.size();
            out += word;
        } else {
            out += ' ' + word;
        }
    };
    std::string word;
    bool inBars = false;
    for (const char c : text) {
        inBars = inBars != (c == '|');
        if (c == ' ' && !inBars) {
            place(word);
            word.clear();
        } else {
            word += c;
        }
    }
    place(word);
    return out;
}

// The help. The six further methods, their names and their theory in
// brief, are the table's (method_table.h), in its order.
std::string usageText()
{
    std::string further;
    std::string theory;
    for (const MethodInfo& info : methodTable) {
        if (isFurtherMethod(info.method)) {
            further += std::string(further.empty() ? "" : ", ") + info.name +
                       (info.start == StartKind::PointAndMap ? " with its \"g(x) = EXPR\" line" : "");
            theory += std::string(theory.empty() ? "" : "; ") + info.name + " " + info.theoryInBrief;
        }
    }
    constexpr std::size_t width = 77;
    return "usage: roots < /dev/null | convergence [--gnuplot | --csv]\n"
           "       rootfind EXPR | convergence [--gnuplot | --csv] [--max-lines N]\n"
           "       convergence -h | --help | --version\n"
           "Reads a roots report on standard input. Prints per method a table of the\n"
           "errors and what they show, then a summary of measured against theoretical\n"
           "order; with --gnuplot, a gnuplot script that draws the errors as an SVG;\n"
           "with --csv, the tables' rows as CSV: a column for the method, then the\n"
           "tables' columns, each cell as the table shows it.\n"
           "\n" +
           wrapped(
               "A report whose first line is \"f(x) = EXPR\" (rootfind's, or the page's download) is "
               "analysed against that f: its sections may be any of the nine (roots' three, " +
                   further +
                   "), and a section of exactly N lines (rootfind's --max-lines, 100000 unless given) "
                   "may end where roots would go on.",
               width) +
           // The paragraph's last lines keep their own breaks.
           " Each run is measured against the\n"
           "root of f within 1e-6 of its last x, proven by a sign change of f (of f'\n"
           "at a root of even multiplicity) and refined to 60 decimals; theory comes\n"
           "from f's automatic derivatives there, and at a root of multiplicity m > 1\n"
           "it is linear: Newton's rate (m-1)/m, the secant's t with t^m + t^(m-1) = 1.\n"
           "Where f's value at the last x lies within its rounding, a multiple root is\n"
           "looked for as far off as that rounding can hide one (about eps^(1/m)).\n"
           "\n"
           "Errors e = |x - r| are exact from the printed digits, rounded to 4 digits,\n"
           "an exact tie to the even digit; x has d correct decimals when\n"
           "e < 0.5*10^-d (so e = 0.05 gives 0). The order is\n"
           "q = ln(e[k+1]/e[k]) / ln(e[k]/e[k-1]); the constant is e[k+1]/e[k]^2 for\n"
           "Newton and e[k+1]/(e[k]*e[k-1]) for the secant method (C in\n"
           "e[k+1] ~ C*e[k]^1.618 is that to the power 1/1.618: 0.849 for 0.768).\n"
           "Both come only from errors above 5e-14, within half the distance to the\n"
           "nearest other root, and shrinking; an order only between 1 and 3, a\n"
           "secant's only where it agrees with the step before within 20%. Elsewhere\n"
           "the table shows \"-\" and the summary says why. Bisection is measured from\n"
           "its first bracket whose ends show a sign change; with none, it has no\n"
           "bracket.\n"
           "\n" +
           wrapped(
               "The six further methods are set beside their theory: " + theory +
                   ". Where a report holds any of them, a last block gives each method's evaluations a step "
                   "(a derivative counts as one) and its efficiency index order^(1/evaluations), measured "
                   "and in theory.",
               width) +
           "\n";
}

// Standard input a byte at a time through stdio's buffer: at a terminal each
// line is read as it is typed, so a refusal comes at the line it names.
class StandardInput : public ByteSource {
public:
    int next() override
    {
        const int c = std::getc(stdin);
        return c == EOF ? -1 : c;
    }
};

void writeOut(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
}

void writeErr(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stderr);
}

// A full disk or a closed pipe: what was asked for is not where the user
// expects it, which must not pass for success.
int finishOutput()
{
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fputs("convergence: could not write to standard output\n", stderr);
        return 1;
    }
    return 0;
}

#ifdef _WIN32
const char* const terminalHint =
    "convergence: reading a roots report from the keyboard (end with Ctrl-Z, Enter); "
    "give it one with: roots.exe < NUL | convergence.exe\n";
#else
const char* const terminalHint =
    "convergence: reading a roots report from the terminal (end with Ctrl-D); "
    "give it one with: roots < /dev/null | convergence\n";
#endif

// Nothing piped in: without a word the program would seem to hang, and a
// double-clicked convergence.exe would be a blank window.
void hintAtTerminal()
{
#ifdef _WIN32
    if (_isatty(_fileno(stdin)) != 0) {
        std::fputs(terminalHint, stderr);
    } else {
        // Bytes as they are: text mode would end a UTF-16 report at its
        // first 0x1A byte and drop carriage returns that the reader handles.
        _setmode(_fileno(stdin), _O_BINARY);
    }
#else
    if (isatty(STDIN_FILENO) != 0) {
        std::fputs(terminalHint, stderr);
    }
#endif
}

// A line cap as rootfind's --max-lines takes it: digits alone, 1 to 10^9.
bool readLineCap(const char* text, std::size_t& out)
{
    if (text == nullptr || *text == '\0') {
        return false;
    }
    std::size_t value = 0;
    for (const char* p = text; *p != '\0'; p++) {
        if (*p < '0' || *p > '9' || value > 100000000) {
            return false;
        }
        value = value * 10 + static_cast<std::size_t>(*p - '0');
    }
    if (value < 1 || value > 1000000000) {
        return false;
    }
    out = value;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string usage = usageText();
    bool gnuplot = false;
    bool csv = false;
    ReadOptions options;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--version") == 0) {
            writeOut("convergence " ROOTS_VERSION "\n");
            return finishOutput();
        }
        if (std::strcmp(argv[i], "--gnuplot") == 0) {
            gnuplot = true;
        } else if (std::strcmp(argv[i], "--csv") == 0) {
            csv = true;
        } else if (std::strcmp(argv[i], "--max-lines") == 0 ||
                   std::strncmp(argv[i], "--max-lines=", 12) == 0) {
            const char* value = argv[i][11] == '=' ? argv[i] + 12 : i + 1 < argc ? argv[++i] : nullptr;
            if (!readLineCap(value, options.lineCap)) {
                writeErr(
                    "convergence: --max-lines needs a whole number from 1 to 1000000000, as rootfind's\n" +
                    std::string(usage));
                return 2;
            }
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            writeOut(usage);
            return finishOutput();
        } else if (argv[i][0] == '-') {
            writeErr("convergence: unknown option '" + std::string(argv[i]) + "'\n" + usage);
            return 2;
        } else {
            writeErr("convergence: unexpected argument '" + std::string(argv[i]) +
                     "': the report is read from standard input\n" + usage);
            return 2;
        }
    }

    if (gnuplot && csv) {
        writeErr("convergence: --gnuplot and --csv are two outputs: give one\n" + std::string(usage));
        return 2;
    }

    hintAtTerminal();
    StandardInput input;
    const ReadResult report = readReport(input, options);
    if (!report.error.empty()) {
        writeErr("convergence: not a roots report: " + report.error + "\n");
        return 2;
    }
    writeOut(gnuplot ? formatGnuplot(report.methods)
             : csv   ? formatCsv(report.methods)
                     : formatTables(report.methods));
    return finishOutput();
}
