// The convergence tables of the page's runs, made from the runs themselves:
// their text (the tables as `convergence` prints them, and as CSV), and as
// records the page's scripts take apart by name, JSON on standard output,
// each table's rows with their place in that text and the plot's lines as
// numbers. The scripts read no table or plot text.
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analysis.h"
#include "csv_format.h"
#include "gnuplot_format.h"
#include "page_function.h"
#include "solver_runs.h"
#include "table_format.h"

namespace {

// The sections of the current run that ended by themselves, in the order
// of the report: kept as they ran, and taken to the report's digits only
// when the tables are made, after the report is shown.
struct KeptRun {
    SolverRun run;
    std::shared_ptr<const TypedReport> typed;
};
std::vector<KeptRun> kept;

std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string number(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

std::string list(const std::vector<std::string>& items)
{
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); i++) {
        out += (i > 0 ? "," : "") + items[i];
    }
    return out + "]";
}

std::vector<std::string> quotedAll(const std::vector<std::string>& texts)
{
    std::vector<std::string> out;
    for (const std::string& text : texts) {
        out.push_back(quoted(text));
    }
    return out;
}

// JavaScript counts a string in UTF-16 units, the text here is UTF-8: the
// places in units, in one pass, the places being in the text's order.
void inUtf16Units(const std::string& text, std::vector<RowPlace>& places)
{
    std::size_t byte = 0;
    std::size_t units = 0;
    auto unitsAt = [&](std::size_t at) {
        for (; byte < at; byte++) {
            const auto c = static_cast<unsigned char>(text[byte]);
            units += (c & 0xC0) == 0x80 ? 0 : c >= 0xF0 ? 2 : 1;
        }
        return units;
    };
    for (RowPlace& place : places) {
        place.start = unitsAt(place.start);
        place.end = unitsAt(place.end);
    }
}

// A method's table: its heading, the names of its columns, and each row's
// step, cells and place [start, end) in the tables' text, in UTF-16 units.
std::string tableRecord(const MethodRun& run, std::size_t i, const Analysis& a,
                        const std::vector<RowPlace>& places)
{
    std::vector<std::string> rows;
    std::size_t at = 0;
    for (const RowPlace& place : places) {
        if (place.method != i) {
            continue;
        }
        rows.push_back("{\"step\":" + std::to_string(place.step) +
                       ",\"start\":" + std::to_string(place.start) + ",\"end\":" + std::to_string(place.end) +
                       ",\"cells\":" + list(quotedAll(tableCells(run, a, a.rows[at++]))) + "}");
    }
    return "{\"name\":" + quoted(run.name) + ",\"heading\":" + quoted(tableHeading(run, a)) +
           ",\"heads\":" + list(quotedAll(tableHeads(run, a))) + ",\"rows\":" + list(rows) + "}";
}

std::string seriesRecord(const std::vector<MethodRun>& runs, const PlotSeries& line)
{
    std::vector<std::string> steps;
    std::vector<std::string> values;
    for (const auto& [step, value] : line.points) {
        steps.push_back(std::to_string(step));
        values.push_back(number(value.toDouble()));
    }
    return "{\"name\":" + quoted(runs[line.method].name) + ",\"title\":" + quoted(line.title) +
           ",\"colour\":" + std::to_string(line.method + 1) +
           ",\"bound\":" + (line.bound ? "true" : "false") + ",\"steps\":" + list(steps) +
           ",\"values\":" + list(values) + "}";
}

}  // namespace

void keepRun(const SolverRun& run, std::shared_ptr<const TypedReport> typed)
{
    kept.push_back({run, std::move(typed)});
}

// A new run of the page: no sections kept.
ROOTS_EXPORT("roots_runs_clear") void rootsRunsClear()
{
    kept.clear();
}

// The kept sections' tables, written once analysed: {tables, csv, methods:
// [{name, heading, heads, rows: [{step, start, end, cells}]}], series:
// [{name, title, colour, bound, steps, values}], notes: what the plot
// cannot draw, in words}, on standard output.
ROOTS_EXPORT("roots_analysis") void rootsAnalysis()
{
    std::vector<MethodRun> runs;
    for (const KeptRun& k : kept) {
        runs.push_back(methodRunOf(k.run, k.typed));
    }
    const std::vector<Analysis> analyses = analyseAll(runs);
    std::vector<RowPlace> places;
    const std::string tables = formatTables(runs, analyses, &places);
    inUtf16Units(tables, places);
    std::vector<std::string> methods;
    for (std::size_t i = 0; i < runs.size(); i++) {
        methods.push_back(tableRecord(runs[i], i, analyses[i], places));
    }
    std::vector<std::string> notes;
    std::vector<std::string> series;
    for (const PlotSeries& line : plotSeries(runs, analyses, notes)) {
        series.push_back(seriesRecord(runs, line));
    }
    const std::string out = "{\"tables\":" + quoted(tables) +
                            ",\"csv\":" + quoted(formatCsv(runs, analyses)) +
                            ",\"methods\":" + list(methods) + ",\"series\":" + list(series) +
                            ",\"notes\":" + list(quotedAll(notes)) + "}";
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
}
