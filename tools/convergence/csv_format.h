#ifndef ROOTS_CONVERGENCE_CSV_FORMAT_H
#define ROOTS_CONVERGENCE_CSV_FORMAT_H

#include <string>
#include <vector>

#include "analysis.h"
#include "report_run.h"

// The tables' rows as CSV, one line per row after a line of column heads:
// the method's name, then the columns of all the tables in the order in
// which they first come (a row leaves another table's columns empty), each
// cell the table's text without its padding ("-" where the table shows it).
std::string formatCsv(const std::vector<MethodRun>& methods);
std::string formatCsv(const std::vector<MethodRun>& methods, const std::vector<Analysis>& analyses);

#endif
