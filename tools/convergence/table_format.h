#ifndef ROOTS_CONVERGENCE_TABLE_FORMAT_H
#define ROOTS_CONVERGENCE_TABLE_FORMAT_H

#include <cstddef>
#include <string>
#include <vector>

#include "analysis.h"
#include "report_run.h"

// Per method, a table and then one summary line each: what `convergence`
// prints. Built as text rather than written to a stream, so that the page's
// module carries no iostreams.
std::string formatTables(const std::vector<MethodRun>& methods);

// Where a table's row stands in that text, in bytes, its line end after end.
struct RowPlace {
    std::size_t method = 0;  // the run's index
    int step = 0;
    std::size_t start = 0;
    std::size_t end = 0;
};

// The same from runs analysed already; where rows is given, each row's place.
std::string formatTables(const std::vector<MethodRun>& methods, const std::vector<Analysis>& analyses,
                         std::vector<RowPlace>* rows = nullptr);

// The line above a method's table, without its line end: the root its
// errors are measured against, or how the run ended.
std::string tableHeading(const MethodRun& run, const Analysis& a);

// The heads of a method's table, and the cells of one of its rows, as the
// tables and the CSV show them.
std::vector<std::string> tableHeads(const MethodRun& run, const Analysis& a);
std::vector<std::string> tableCells(const MethodRun& run, const Analysis& a, const Row& r);

#endif
