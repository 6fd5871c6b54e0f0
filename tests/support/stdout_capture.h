#ifndef ROOTS_TESTS_STDOUT_CAPTURE_H
#define ROOTS_TESTS_STDOUT_CAPTURE_H

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// Reads a temporary file from its start and closes it.
std::string readAndClose(std::FILE* file);

// The whole content of the file at path, bytes as they are.
std::string readFile(const std::string& path);

// Runs a callable with file descriptor 1 pointed at a temporary file and
// returns everything it wrote there, printf output included.
std::string captureStdout(const std::function<void()>& body);

// One parsed iteration line: "say<TAB>x = X<TAB>f(x) = Y".
struct IterationLine {
    int say = 0;
    std::string x;
    std::string fx;
};

// Splits solver output into iteration lines. Reports a test failure and stops
// at the first line that does not have exactly the iteration line's shape.
std::vector<IterationLine> parseIterationLines(const std::string& text);

#endif
