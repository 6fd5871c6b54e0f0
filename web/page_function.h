// What the page's module shares between its files: how an entry point is
// exported to JavaScript, the function that the user typed, and the runs
// that the convergence tables are made of.
#ifndef ROOTS_WEB_PAGE_FUNCTION_H
#define ROOTS_WEB_PAGE_FUNCTION_H

#include <memory>

#include "report_run.h"
#include "run.h"
#include "typed_function.h"

#define ROOTS_EXPORT(name) extern "C" __attribute__((export_name(name)))

// The function that the user typed, as the sections run on it; nullptr
// where they run on roots' cubic.
const TypedFunction* typedFunction();

// A section that ended by itself, kept for the tables (analysis_records.cpp),
// with the function it ran on as the report's first lines name it: null for
// the cubic, whose report names none.
void keepRun(const SolverRun& run, std::shared_ptr<const TypedReport> typed);

#endif
