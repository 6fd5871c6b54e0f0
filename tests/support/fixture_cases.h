// The fixtures that hold runs byte for byte (tests/expected/rootfind_runs.txt
// and the convergence tables' fixtures) are one file of cases: a line
// "== " with the command's arguments separated by tabs, then the expected
// text up to the next such line. One reader, so that every test walks them
// the same way.
#pragma once

#include <string>
#include <vector>

struct FixtureCase {
    std::string heading;  // the "== …" line, to name a failing case
    std::vector<std::string> arguments;
    std::string expected;
};

std::vector<std::string> split(const std::string& text, char separator);

// The cases of a fixture's text; none when the text does not begin with a
// case's line.
std::vector<FixtureCase> fixtureCases(const std::string& text);
