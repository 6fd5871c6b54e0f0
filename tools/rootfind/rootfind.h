// rootfind's core, apart from its entry point so that the tests run it in
// process on every platform: the command line read into a run, and the run
// written as roots writes its report, under a first line naming the function.
#ifndef ROOTS_ROOTFIND_ROOTFIND_H
#define ROOTS_ROOTFIND_ROOTFIND_H

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expression.h"
#include "method_table.h"

struct RootfindRun {
    std::string function;  // as typed, without the spaces around it
    expression::Expression f;
    std::optional<std::string> derivativeText;
    std::optional<expression::Expression> derivative;
    // Fixed point's map, typed with --g.
    std::optional<std::string> gText;
    std::optional<expression::Expression> g;
    // The methods to run, by the table's order, each from its start (fixed
    // point's map is g above); none given means roots' three from roots'
    // starts.
    std::array<std::optional<MethodStart>, methodCount> starts;
    std::size_t lineCap = 100000;

    std::optional<MethodStart>& start(Method method) { return starts[static_cast<std::size_t>(method)]; }
    const std::optional<MethodStart>& start(Method method) const
    {
        return starts[static_cast<std::size_t>(method)];
    }
};

enum class Command { Run, Help, Version, Error };

// Reads the arguments after the program's name. On Error, `error` holds what
// to say, one or more lines, each ending in a newline.
Command readArguments(const std::vector<std::string>& arguments, RootfindRun& run, std::string& error);

// The first line(s) and the sections on standard output. A section stopped by
// the line cap is said on `notes`, one line each, after what the expressions
// mean that may surprise (1/2x is (1/2)*x).
void writeRun(const RootfindRun& run, std::string& notes);

// The help: the methods' options from the table of methods, then what
// rootfind does and what EXPR may be.
const std::string& rootfindUsage();

#endif
