#ifndef ROOTS_CONVERGENCE_CONVERGENCE_H
#define ROOTS_CONVERGENCE_CONVERGENCE_H

// The convergence tool's library as the command, the page and the tests use
// it: a report's runs (report_reader.h) measured against theory
// (analysis.h), each run's summary line (summary.h), and the three outputs:
// the tables with their summaries and cost lines, the CSV and the gnuplot
// script.
#include "analysis.h"
#include "cost_lines.h"
#include "csv_format.h"
#include "gnuplot_format.h"
#include "report_reader.h"
#include "summary.h"
#include "table_format.h"

#endif
