/*
 * Cuts a fixture into cases by searching for the next heading, keeping each expected text with its
 * final newline.
 */
#include "fixture_cases.h"

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, from)) {
        parts.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    // Empty parts are kept: two adjacent separators yield an empty string between them, and an
    // empty text yields one empty part.
    parts.push_back(text.substr(from));
    return parts;
}

std::vector<FixtureCase> fixtureCases(const std::string& text)
{
    std::vector<FixtureCase> cases;
    if (text.rfind("== ", 0) != 0) {
        return cases;
    }
    for (std::size_t at = 0; at != std::string::npos;) {
        const std::size_t newline = text.find('\n', at);
        if (newline == std::string::npos) {
            break;
        }
        const std::size_t body = newline + 1;
        // Starting at the heading's own newline finds the next heading even when the expected text
        // is empty.
        const std::size_t next = text.find("\n== ", newline);
        const std::size_t end = next == std::string::npos ? text.size() : next + 1;
        cases.push_back({text.substr(at, newline - at), split(text.substr(at + 3, newline - at - 3), '\t'),
                         text.substr(body, end - body)});
        at = next == std::string::npos ? next : next + 1;
    }
    return cases;
}
