#ifndef ROOTS_CONVERGENCE_TABLE_FORMAT_H
#define ROOTS_CONVERGENCE_TABLE_FORMAT_H

#include <string>
#include <vector>

#include "analysis.h"
#include "report_run.h"

// Per method, a table and then one summary line each: what `convergence`
// prints. Built as text rather than written to a stream, so that the page's
// module carries no iostreams.
std::string formatTables(const std::vector<MethodRun>& methods);

// The heads of a method's table, and the cells of one of its rows, as the
// tables and the CSV show them.
std::vector<std::string> tableHeads(const MethodRun& run, const Analysis& a);
std::vector<std::string> tableCells(const MethodRun& run, const Analysis& a, const Row& r);

#endif
