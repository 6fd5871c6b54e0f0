#include "csv_format.h"

#include <algorithm>
#include <cstddef>

#include "analysis.h"
#include "table_format.h"

namespace {

// A CSV field: quoted where it holds a comma, a quote or a line end, a
// quote inside written twice.
std::string csvField(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string out = "\"";
    for (const char c : text) {
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return out + "\"";
}

}  // namespace

std::string formatCsv(const std::vector<MethodRun>& methods)
{
    return formatCsv(methods, analyseAll(methods));
}

std::string formatCsv(const std::vector<MethodRun>& methods, const std::vector<Analysis>& analyses)
{
    // Every table's columns, in the order in which they first come, after
    // the method's name; a row leaves a column of another table empty.
    std::vector<std::string> columns;
    struct Line {
        std::string method;
        std::vector<std::string> heads;
        std::vector<std::string> cells;
    };
    std::vector<Line> lines;
    for (std::size_t i = 0; i < methods.size(); i++) {
        const MethodRun& run = methods[i];
        const Analysis& a = analyses[i];
        const std::vector<std::string> heads = tableHeads(run, a);
        for (const std::string& head : heads) {
            if (std::find(columns.begin(), columns.end(), head) == columns.end()) {
                columns.push_back(head);
            }
        }
        for (const Row& r : a.rows) {
            lines.push_back({run.name, heads, tableCells(run, a, r)});
        }
    }
    std::string out = "method";
    for (const std::string& column : columns) {
        out += "," + csvField(column);
    }
    out += "\n";
    for (const Line& line : lines) {
        out += csvField(line.method);
        for (const std::string& column : columns) {
            const auto at = std::find(line.heads.begin(), line.heads.end(), column);
            out += "," +
                   (at == line.heads.end() ? std::string() : csvField(line.cells[at - line.heads.begin()]));
        }
        out += "\n";
    }
    return out;
}
