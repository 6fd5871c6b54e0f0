#include "report_reader.h"

#include <cstdlib>
#include <regex>
#include <streambuf>
#include <string>
#include <utility>

namespace {

struct Section {
    Method method;
    const char* banner;
    const char* name;
};

const Section sections[] = {
    {Method::Bisection, "------------- BISECTION -----------------------------------------", "bisection"},
    {Method::Newton, "-------------- NEWTON -------------------------------------------", "newton"},
    {Method::Secant, "-------------- SECANT -------------------------------------------", "secant"},
};
constexpr size_t sectionCount = sizeof sections / sizeof sections[0];

const char* const iterationShape = "\"<step>\\tx = <number>\\tf(x) = <number>\"";

constexpr size_t longestLine = 200;

bool isBanner(const std::string& line)
{
    static const std::regex banner("^-+ [A-Z]+ -+$");
    return line.rfind("--", 0) == 0 && std::regex_match(line, banner);
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Quotes a line for a message, cut short and with tabs made visible.
std::string shown(const std::string& line)
{
    std::string text;
    for (char c : line.substr(0, 80)) {
        if (c == '\t') {
            text += "\\t";
        } else if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) {
            text += '?';
        } else {
            text += c;
        }
    }
    return "\"" + text + (line.size() > 80 ? "...\"" : "\"");
}

class Reader {
public:
    explicit Reader(std::istream& in) : in_(in) {}

    ReadResult read()
    {
        std::string line;
        while (result_.error.empty() && next(line)) {
            handle(line);
        }
        if (result_.error.empty()) {
            finish();
        }
        if (!result_.error.empty()) {
            result_.methods.clear();
        }
        return std::move(result_);
    }

private:
    // Reads one line; false at the end of input. Notes whether it ended with
    // a newline, since a report's iteration lines always do. Takes no more
    // than one character past the longest line it accepts, so that memory
    // stays small whatever the input: such a line is refused anyway.
    bool next(std::string& line)
    {
        line.clear();
        if (atEnd()) {
            return false;
        }
        std::streambuf* const buffer = in_.rdbuf();
        lineNumber_++;
        int c = buffer->sbumpc();
        while (c != std::char_traits<char>::eof() && c != '\n' && line.size() <= longestLine) {
            line += static_cast<char>(c);
            c = buffer->sbumpc();
        }
        complete_ = c == '\n';
        // A line cut short keeps its carriage return: it is refused as it is.
        const bool whole = complete_ || c == std::char_traits<char>::eof();
        if (whole && !line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        return true;
    }

    bool atEnd() const
    {
        std::streambuf* const buffer = in_.rdbuf();
        return buffer == nullptr || buffer->sgetc() == std::char_traits<char>::eof();
    }

    // The secant section has begun and has at least one iteration line.
    bool secantUnderway() const { return next_ == sectionCount && !result_.methods.back().iterates.empty(); }

    void fail(const std::string& what)
    {
        result_.error = "line " + std::to_string(lineNumber_) + ": " + what;
    }

    std::string expectedBanner() const
    {
        return next_ < sectionCount
                   ? std::string("the ") + sections[next_].name + " banner " + shown(sections[next_].banner)
                   : "nothing after the secant section but the pause's prompt";
    }

    void handle(const std::string& line)
    {
        if (line.size() > longestLine) {
            // No line of a report comes near this; refusing it early also
            // keeps the pattern matching below to short inputs.
            fail("expected a line of a report, found a line longer than " + std::to_string(longestLine) +
                 " characters");
        } else if (promptSeen_) {
            fail("expected nothing after the pause's prompt, found " +
                 (line.empty() ? std::string("an empty line") : shown(line)));
        } else if (line.empty()) {
            blankBefore_ = true;
        } else if (isBanner(line)) {
            banner(line);
        } else if (line.rfind("Press any key", 0) == 0) {
            prompt();
        } else if (result_.methods.empty()) {
            fail("expected " + expectedBanner() + ", found " + shown(line));
        } else if (secantUnderway() && !isDigit(line[0]) && atEnd()) {
            // The pause's prompt in the user's language: cmd.exe's PAUSE
            // speaks it, so its words cannot be known. It must be the last
            // line, and a line that starts like an iteration line is a
            // truncated one rather than a prompt.
            promptSeen_ = true;
        } else {
            iteration(line);
        }
    }

    void banner(const std::string& line)
    {
        if (next_ >= sectionCount || line != sections[next_].banner) {
            fail("expected " + expectedBanner() + ", found the unknown banner " + shown(line));
            return;
        }
        if (!result_.methods.empty() && result_.methods.back().iterates.empty()) {
            fail("expected an iteration line of the " + result_.methods.back().name +
                 " section before the next banner");
            return;
        }
        result_.methods.push_back({sections[next_].method, sections[next_].name, {}});
        next_++;
        blankBefore_ = false;
    }

    void prompt()
    {
        if (next_ < sectionCount || result_.methods.back().iterates.empty()) {
            fail("expected " + expectedBanner() + " before the pause's prompt");
            return;
        }
        promptSeen_ = true;
    }

    void iteration(const std::string& line)
    {
        static const std::regex shape(
            R"(^(0|[1-9][0-9]{0,8})\tx = (-?[0-9]{1,20}\.[0-9]{15})\tf\(x\) = (-?[0-9]{1,20}\.[0-9]{15})$)");
        std::vector<Iterate>& iterates = result_.methods.back().iterates;
        const int expectedStep = static_cast<int>(iterates.size());
        std::smatch m;
        if (!std::regex_match(line, m, shape)) {
            fail("expected an iteration line " + std::string(iterationShape) + " with step " +
                 std::to_string(expectedStep) + ", found " + shown(line));
            return;
        }
        if (!complete_) {
            fail("expected the end of the iteration line " + shown(line) + ", but the input ends in it");
            return;
        }
        const int step = std::atoi(m[1].str().c_str());
        if (step != expectedStep) {
            fail("expected step " + std::to_string(expectedStep) + ", found step " + std::to_string(step));
            return;
        }
        if (blankBefore_ && !iterates.empty()) {
            fail("expected step " + std::to_string(expectedStep) + " or a banner after the empty line");
            return;
        }
        iterates.push_back({step, std::strtold(m[2].str().c_str(), nullptr)});
        blankBefore_ = false;
    }

    void finish()
    {
        if (next_ < sectionCount) {
            lineNumber_++;
            fail("expected " + expectedBanner() + ", but the input ends");
        } else if (result_.methods.back().iterates.empty()) {
            lineNumber_++;
            fail("expected an iteration line of the secant section, but the input ends");
        }
    }

    std::istream& in_;
    ReadResult result_;
    size_t next_ = 0;
    int lineNumber_ = 0;
    bool complete_ = true;
    bool blankBefore_ = false;
    bool promptSeen_ = false;
};

}  // namespace

ReadResult readReport(std::istream& in)
{
    return Reader(in).read();
}
