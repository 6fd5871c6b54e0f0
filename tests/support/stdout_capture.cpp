/*
 * Captures what code prints by swapping the descriptor beneath stdout, then parses solver lines
 * from such text. The numbers stay as text, so tests can compare the printed digits themselves.
 */
#include "stdout_capture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

#ifdef _WIN32
#include <io.h>
#define dup _dup
#define dup2 _dup2
#define fileno _fileno
#else
#include <unistd.h>
#endif

std::string readAndClose(std::FILE* file)
{
    std::string text;
    // Writing through the duplicated descriptor leaves the shared file position at the end, so
    // reading must go back first.
    std::rewind(file);
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, n);
    }
    std::fclose(file);
    return text;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string captureStdout(const std::function<void()>& body)
{
    // Text still buffered from earlier would otherwise land in the capture.
    std::fflush(stdout);
    std::FILE* sink = std::tmpfile();
    if (sink == nullptr) {
        ADD_FAILURE() << "no temporary file for capturing stdout";
        return {};
    }
    const int saved = dup(1);
    dup2(fileno(sink), 1);
    body();
    // The buffer must empty while descriptor 1 still points at the sink. The body has to return
    // normally, because the restoring happens only after it.
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);

    return readAndClose(sink);
}

std::vector<IterationLine> parseIterationLines(const std::string& text)
{
    // Numbers as printf's %d and %.15f write them, infinities and nans as the
    // C runtimes spell them.
    static const std::regex shape(R"(^(0|[1-9][0-9]*)\tx = (-?(?:[0-9]+\.[0-9]{15}|inf|nan)))"
                                  R"(\tf\(x\) = (-?(?:[0-9]+\.[0-9]{15}|inf|nan))$)");
    std::vector<IterationLine> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Lines ending in \r\n keep the \r after getline, and the pattern would reject it.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::smatch m;
        if (!std::regex_match(line, m, shape)) {
            ADD_FAILURE() << "not an iteration line: '" << line << "'";
            break;
        }
        lines.push_back({std::stoi(m[1].str()), m[2].str(), m[3].str()});
    }
    return lines;
}
