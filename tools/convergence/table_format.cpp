/*
 * Turns analysed runs into the report's text: a heading, a line of column heads and the rows for
 * each run, then the summary lines, then the cost lines. Heads, cells and column widths are built
 * separately and meet only by position, so a column added to one must be added to the other two.
 * The tables go into one growing string, whose length gives the byte offsets of the rows.
 */
#include "table_format.h"

#include <cmath>
#include <cstddef>

#include "cost_lines.h"
#include "number_text.h"
#include "summary.h"
#include "words.h"

std::vector<std::string> tableHeads(const MethodRun& run, const Analysis& a)
{
    if (run.method == Method::Bisection) {
        return {"step", "x", "|x - r|", "digits", "bound", "step length", "ratio"};
    }
    // A figure name set by the analysis wins; the later choices serve a run whose analysis names
    // none.
    const std::string figure = !a.figureName.empty()         ? a.figureName
                               : isFurtherMethod(run.method) ? lastColumnOf(run.method)
                               : a.root.multiplicity != 1    ? "rate"
                                                             : "constant";
    return {"step", "x", "|x - r|", "digits", "order", figure};
}

std::vector<std::string> tableCells(const MethodRun& run, const Analysis& a, const Row& r)
{
    // The error and digits need both a finite x and a known root; where either is missing, both
    // cells show "-", so the row keeps its number of cells.
    const bool finite = std::isfinite(r.x) && a.root.known;
    std::vector<std::string> cells = {std::to_string(r.step), xText(r.x, r.exactX),
                                      finite ? errorText(r.error) : "-",
                                      finite ? std::to_string(r.digits) : "-"};
    if (run.method == Method::Bisection) {
        cells.insert(cells.end(),
                     {optionalExp(r.bound), optionalExp(r.stepLength), optionalFixed(r.ratio, 3)});
    } else {
        cells.insert(cells.end(), {optionalFixed(r.order, 3), optionalFixed(r.constant, 3)});
    }
    return cells;
}

namespace {

// "; errors against the root nearest to its last x, sqrt(2)", of which x
// the root is the nearest: "x" or "finite x".
std::string errorsAgainst(const Analysis& a, const char* which)
{
    return std::string("; errors against the root nearest to its last ") + which + ", " + a.root.name;
}

// The line above a converged run's table: the root, by its name and value
// for the cubic, by its value alone for a typed f.
std::string convergedHeading(const MethodRun& run, const Analysis& a)
{
    if (!a.root.typed) {
        return run.name + ", against the root " + a.root.name + " = " + a.root.value.fixed(15);
    }
    const int decimals = a.root.decimals;
    return run.name + ", against the root r = " + a.root.value.fixed(decimals) + " (to " +
           std::to_string(decimals) + " decimals)" +
           (a.root.multiplicity == 1 ? "" : ", of " + multiplicityWords(a.root.multiplicity));
}

}  // namespace

std::string tableHeading(const MethodRun& run, const Analysis& a)
{
    std::string ended = run.name + ", " + outcomeWords(a.outcome);
    switch (a.outcome) {
        case Outcome::Converged:
            return convergedHeading(run, a);
        case Outcome::NoSteps:
            return ended;
        case Outcome::Diverged:
            // firstNonFinite indexes the rows: at 0 the run has no finite x before it overflowed,
            // so there is no error to explain.
            return ended + (a.firstNonFinite > 0 && a.root.known ? errorsAgainst(a, "finite x") : "");
        case Outcome::NotConverged:
        case Outcome::NoProgress:
        case Outcome::NoBracket:
        case Outcome::LineCap:
            break;
    }
    // A typed f's root is named by its value; where none lies within 1e-6
    // of the last x, the errors are not shown.
    return ended + (a.root.known ? errorsAgainst(a, "x") : "; no root of f within 1e-6 of its last x");
}

namespace {

// Right-aligned in a column of at least this width.
std::string cell(const std::string& text, size_t width)
{
    // Text wider than its column is kept whole and pushes the rest of the line to the right. The
    // size test also keeps the unsigned subtraction from wrapping round to a huge count.
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// Needs a width for each cell, since widths is indexed without a check.
std::string tableLine(const std::vector<std::string>& cells, const std::vector<size_t>& widths)
{
    std::string line;
    for (size_t i = 0; i < cells.size(); i++) {
        line += (i > 0 ? "  " : "") + cell(cells[i], widths[i]);
    }
    return line + "\n";
}

void appendTable(std::string& out, const MethodRun& run, const Analysis& a, std::size_t method,
                 std::vector<RowPlace>* rows)
{
    // Seven widths for bisection and six for the others, as in tableHeads. With two spaces between
    // columns, a line whose cells all fit takes 72 + 12 = 84 bytes or 59 + 10 = 69, before its
    // line end.
    const std::vector<size_t> widths = run.method == Method::Bisection
                                           ? std::vector<size_t>{5, 18, 16, 6, 10, 11, 6}
                                           : std::vector<size_t>{5, 18, 16, 6, 6, 8};
    out += tableHeading(run, a) + "\n" + tableLine(tableHeads(run, a), widths);
    for (const Row& r : a.rows) {
        const std::size_t start = out.size();
        out += tableLine(tableCells(run, a, r), widths);
        if (rows != nullptr) {
            // The end is the offset of the line end itself: a 69-byte row starting at 100 leaves
            // out at 170 bytes and gets end 169.
            rows->push_back({method, r.step, start, out.size() - 1});
        }
    }
    out += "\n";
}

}  // namespace

// Run i is paired with analysis i, so analyses must be at least as long as methods. Places are
// appended to rows without clearing it.
std::string formatTables(const std::vector<MethodRun>& methods, const std::vector<Analysis>& analyses,
                         std::vector<RowPlace>* rows)
{
    std::string out;
    std::string summary;
    for (std::size_t i = 0; i < methods.size(); i++) {
        appendTable(out, methods[i], analyses[i], i, rows);
        summary += summaryLine(methods[i], analyses[i]) + "\n";
    }
    // The tables must stay first: text put before them would shift every offset already stored in
    // rows.
    return out + summary + costLines(methods, analyses);
}

std::string formatTables(const std::vector<MethodRun>& methods)
{
    return formatTables(methods, analyseAll(methods));
}
