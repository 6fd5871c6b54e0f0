#include "report_reader.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "method_table.h"
#include "report_decoding.h"
#include "report_lines.h"
#include "stop_rules.h"

namespace {

// One report, read a line at a time: each line taken for what may come next
// (a line naming the function, a banner, an iteration line, the prompt), each
// section held to its method's stop rule as it goes and at its end.
class Reader {
public:
    Reader(ByteSource& in, const ReadOptions& options) : input_(in), options_(options) {}

    ReadResult read()
    {
        const std::string encoding = input_.start();
        if (!encoding.empty()) {
            fail(
                "the input is in " + encoding +
                    "; convergence reads a report in UTF-8 (or ASCII), or in UTF-16 with its byte-order mark",
                1);
        }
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
        lineNumber_++;
        int c = input_.get();
        while (c != endOfInput && c != '\n' && line.size() <= longestLine) {
            line += static_cast<char>(c);
            c = input_.get();
        }
        complete_ = c == '\n';
        // A line cut short keeps its carriage return: it is refused as it is.
        const bool whole = complete_ || c == endOfInput;
        if (whole && !line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        return true;
    }

    bool atEnd() { return input_.peek() == endOfInput; }

    void fail(const std::string& what, int line)
    {
        result_.error = "line " + std::to_string(line) + ": " + what;
    }

    void fail(const std::string& what) { fail(what, lineNumber_); }

    void endsEarly(const std::string& where, int line) { fail("the report ends early, " + where, line); }

    // The sections that a report may hold: roots' three, or with
    // anySections the nine.
    size_t sectionCount() const { return options_.anySections ? methodCount : rootsSections; }

    std::string expectedBanner() const
    {
        const size_t sectionCount = this->sectionCount();
        if (next_ >= sectionCount) {
            return "nothing after the secant section but the pause's prompt";
        }
        if (!options_.anySections || next_ + 1 == sectionCount) {
            return std::string("the ") + methodTable[next_].summaryName + " banner " +
                   shownLine(methodTable[next_].banner);
        }
        std::string names = methodTable[next_].summaryName;
        for (size_t i = next_ + 1; i < sectionCount; i++) {
            names += std::string(i + 1 == sectionCount ? " or " : ", ") + methodTable[i].summaryName;
        }
        return "the " + names + " banner";
    }

    // The sections that may come next: the next one, or with anySections
    // any later one.
    size_t lastPossible() const
    {
        return options_.anySections ? sectionCount() : std::min(next_ + 1, sectionCount());
    }

    // The first banner that may come next and begins with this line, or
    // none: for a line that ended without its line end.
    const char* bannerBegunBy(const std::string& line) const
    {
        for (size_t i = next_; i < lastPossible(); i++) {
            if (std::string(methodTable[i].banner).rfind(line, 0) == 0) {
                return methodTable[i].summaryName;
            }
        }
        return nullptr;
    }

    // Whether a section that may end here could be the report's last.
    bool mayBeLast() const
    {
        return next_ == sectionCount() || (options_.anySections && !result_.methods.empty());
    }

    MethodRun& current() { return result_.methods.back(); }

    std::string iterationExpected(const std::string& line)
    {
        return "expected an iteration line " + std::string(iterationShape) + " with step " +
               std::to_string(current().iterates.size()) + ", found " + shownLine(line);
    }

    void handle(const std::string& line)
    {
        if (line.size() > longestLine) {
            // No line of a report comes near this; refusing it early also
            // keeps the pattern matching below to short inputs.
            fail("expected a line of a report, found a line longer than " + std::to_string(longestLine) +
                 " characters");
        } else if (promptLine_ != 0) {
            afterPrompt(line);
        } else if (lineNumber_ == 1 && line.rfind(functionLine, 0) == 0) {
            functionNamed(line, functionLine, "f(x)", fText_, f_);
        } else if (lineNumber_ == 2 && f_ && line.rfind(derivativeLine, 0) == 0) {
            functionNamed(line, derivativeLine, "f'(x)", fpText_, fp_);
        } else if (lineNumber_ == (fp_ ? 3 : 2) && f_ && line.rfind(mapLine, 0) == 0) {
            functionNamed(line, mapLine, "g(x)", gText_, g_);
        } else if (line.empty()) {
            blankLine_ = blankLine_ != 0 ? blankLine_ : lineNumber_;
        } else if (isBanner(line)) {
            banner(line);
        } else if (line.rfind("Press any key", 0) == 0) {
            prompt(line, false);
        } else if (result_.methods.empty()) {
            fail("expected " + expectedBanner() + ", found " + shownLine(line));
        } else if (line.rfind(noStepsWords, 0) == 0 && methodInfo(current().method).needsSignChange &&
                   current().iterates.empty() && current().noSteps.empty()) {
            noSteps(line);
        } else if (const char* begun = complete_ ? nullptr : bannerBegunBy(line)) {
            endsEarly("in the middle of the " + std::string(begun) + " banner", lineNumber_);
        } else if (mayBeLast() && !isDigit(line[0]) && line.rfind("--", 0) != 0) {
            // The pause's prompt in the user's language: cmd.exe's PAUSE
            // speaks it, so its words cannot be known. It must be the last
            // line (or come before a second report, refused as such), and a
            // line that starts like an iteration line is one rather than a
            // prompt.
            prompt(line, true);
        } else {
            iteration(line);
        }
    }

    // The first lines of a report that names its function: the expression
    // after the words, which must be one.
    void functionNamed(const std::string& line, const char* words, const char* name, std::string& text,
                       std::optional<expression::Expression>& out)
    {
        if (!complete_) {
            endsEarly(std::string("in the middle of the line naming ") + name, lineNumber_);
            return;
        }
        text = line.substr(std::string(words).size());
        expression::ParseError why;
        expression::Expression parsed;
        if (!expression::Expression::parse(text, parsed, why)) {
            fail(std::string(name) + " is not understood: " + why.message);
            return;
        }
        out = parsed;
        // rootfind and the page write the sections of the methods run, and
        // no prompt: the end of the input ends the last one.
        options_.anySections = true;
        options_.whole = true;
    }

    // The report's function, made once its lines are read.
    std::shared_ptr<const TypedReport> typedReport()
    {
        if (f_ && !typed_) {
            typed_ = std::make_shared<const TypedReport>(fText_, *f_, fpText_, fp_, gText_, g_);
        }
        return typed_;
    }

    // Whether roots stops after the run's last line, and whether rootfind
    // stopped it there at its line cap, where roots would have gone on.
    Verdict sectionVerdict(MethodRun& run)
    {
        Verdict v = verdict(run);
        run.capped = run.typed && v.stop == Stop::Goes && run.iterates.size() == options_.lineCap;
        if (run.capped) {
            capWords_ = "the run reached the line cap, " + std::to_string(options_.lineCap) + " lines";
            v = Verdict{Stop::Stops, capWords_.c_str()};
        }
        return v;
    }

    // Whether the current section may end here; refuses it otherwise.
    bool sectionMayEnd()
    {
        if (result_.methods.empty()) {
            return true;
        }
        MethodRun& run = current();
        const Verdict v = sectionVerdict(run);
        if (v.stop == Stop::Goes) {
            fail("the " + run.name + " section ends early, after " + lastStepWords(run) + ": " + v.why() +
                     ", so roots would print another line",
                 run.iterates.empty() ? lineNumber_ : lastIterationLine_ + 1);
            return false;
        }
        return true;
    }

    void secondReport(int begins)
    {
        fail("a second report begins at line " + std::to_string(begins) +
             "; convergence reads one report at a time");
    }

    void banner(const std::string& line)
    {
        if (next_ > 0 && line == methodTable[0].banner) {
            // roots writes an empty line before its first banner.
            secondReport(blankLine_ != 0 ? blankLine_ : lineNumber_);
            return;
        }
        size_t at = next_;
        while (at < lastPossible() && line != methodTable[at].banner) {
            at++;
        }
        if (at == lastPossible()) {
            fail("expected " + expectedBanner() + ", found the unknown banner " + shownLine(line));
            return;
        }
        if (!sectionMayEnd()) {
            return;
        }
        if (methodTable[at].method == Method::FixedPoint && f_ && !g_) {
            fail(
                "the fixed point section needs its map g, named on a line \"g(x) = EXPR\" after f(x)'s, "
                "as rootfind writes it");
            return;
        }
        result_.methods.push_back(
            {methodTable[at].method, methodTable[at].summaryName, {}, typedReport(), false, {}});
        next_ = at + 1;
        blankLine_ = 0;
    }

    void prompt(const std::string& line, bool foreign)
    {
        if (!mayBeLast()) {
            fail("expected " + expectedBanner() + " before the pause's prompt");
            return;
        }
        if (foreign && sectionVerdict(current()).stop == Stop::Goes) {
            // The section needs another line, and this is no iteration line.
            fail(iterationExpected(line));
            return;
        }
        if (!sectionMayEnd()) {
            return;
        }
        promptLine_ = lineNumber_;
        // A line in other words than the prompt, if anything but a second
        // report follows it.
        promptError_ = foreign ? iterationExpected(line) : "";
    }

    void afterPrompt(const std::string& line)
    {
        if (line.empty() && blankAfterPrompt_ == 0) {
            blankAfterPrompt_ = lineNumber_;
        } else if (blankAfterPrompt_ != 0 && line == methodTable[0].banner) {
            secondReport(blankAfterPrompt_);
        } else {
            nothingAfterPrompt(line);
        }
    }

    void nothingAfterPrompt(const std::string& line)
    {
        if (!promptError_.empty()) {
            fail(promptError_, promptLine_);
        } else if (blankAfterPrompt_ != 0) {
            fail("expected nothing after the pause's prompt, found an empty line", blankAfterPrompt_);
        } else {
            fail("expected nothing after the pause's prompt, found " + shownLine(line));
        }
    }

    static std::string lastStepWords(const MethodRun& run)
    {
        return run.iterates.empty() ? std::string("its banner")
                                    : "step " + std::to_string(run.iterates.size() - 1);
    }

    // The line of words that stands for the steps of a method that needs a
    // sign change and has none: the end that is a root, or both values, which
    // must then not be of opposite signs.
    void noSteps(const std::string& line)
    {
        MethodRun& run = current();
        if (!complete_) {
            endsEarly("in the middle of the line that says why the " + run.name + " section has no steps",
                      lineNumber_);
            return;
        }
        if (blankLine_ != 0) {
            fail("expected the " + run.name + " section's first line after its banner, found an empty line",
                 blankLine_);
            return;
        }
        std::vector<double> v;
        std::vector<double> unused;
        LineParser parser(line);
        const bool atA = parser.matches("no steps: a = # is a root, f(a) = 0", unused);
        const bool atB = !atA && parser.matches("no steps: b = # is a root, f(b) = 0", unused);
        const bool oneSign =
            !atA && !atB &&
            parser.matches("no steps: f(a) = # at a = # and f(b) = # at b = # are not of opposite signs", v);
        if (!atA && !atB && !oneSign) {
            fail(
                "expected \"no steps: ...\" as rootfind words it (an end that is a root, or f(a) and f(b) "
                "not of opposite signs), found " +
                shownLine(line));
            return;
        }
        if (oneSign && ((v[0] < 0 && v[2] > 0) || (v[0] > 0 && v[2] < 0))) {
            fail("the " + run.name +
                 " section has no steps, but f(a) and f(b) are of opposite signs, from "
                 "which it takes steps");
            return;
        }
        run.noSteps = line.substr(std::string(noStepsWords).size());
        lastIterationLine_ = lineNumber_;
    }

    void iteration(const std::string& line)
    {
        MethodRun& run = current();
        if (!run.noSteps.empty()) {
            fail("expected the end of the " + run.name +
                 " section after the line that says why it has no "
                 "steps, found " +
                 shownLine(line));
            return;
        }
        std::vector<Iterate>& iterates = run.iterates;
        const int expectedStep = static_cast<int>(iterates.size());
        Iterate it;
        const Shape shape = LineParser(line).parse(it);
        if (!complete_ && (shape == Shape::Prefix || shape == Shape::Whole)) {
            endsEarly("in the middle of the line of step " + std::to_string(expectedStep) + " of the " +
                          run.name + " section",
                      lineNumber_);
            return;
        }
        if (shape != Shape::Whole) {
            fail(iterationExpected(line));
            return;
        }
        if (it.step != expectedStep) {
            fail("expected step " + std::to_string(expectedStep) + ", found step " + std::to_string(it.step));
            return;
        }
        if (blankLine_ != 0 && !iterates.empty()) {
            fail("expected step " + std::to_string(expectedStep) + " or a banner after the empty line");
            return;
        }
        if (!iterates.empty()) {
            const Verdict v = sectionVerdict(run);
            if (v.stop == Stop::Stops) {
                fail("expected the end of the " + run.name + " section, found step " +
                     std::to_string(expectedStep) + ": roots stops after step " +
                     std::to_string(expectedStep - 1) + ", where " + v.why());
                return;
            }
        }
        iterates.push_back(it);
        lastIterationLine_ = lineNumber_;
        blankLine_ = 0;
    }

    void finish()
    {
        if (input_.endsInACharacter()) {
            fail("the input ends in the middle of a UTF-16 character", std::max(lineNumber_, 1));
        } else if (promptLine_ != 0) {
            if (blankAfterPrompt_ != 0) {
                nothingAfterPrompt("");
            }
        } else if (result_.methods.empty()) {
            if (lineNumber_ == 0) {
                fail("expected " + expectedBanner() + ", but the input is empty", 1);
            } else {
                endsEarly("before " + expectedBanner(), lineNumber_ + 1);
            }
        } else if (const Verdict v = sectionVerdict(current()); v.stop == Stop::Goes) {
            endsEarly("in the " + current().name + " section after " + lastStepWords(current()) + ": " +
                          v.why() + ", so roots would print another line",
                      current().iterates.empty() ? lineNumber_ + 1 : lastIterationLine_ + 1);
        } else if (!mayBeLast()) {
            endsEarly("after the " + current().name + (current().iterates.empty() ? " banner" : " section") +
                          ": expected " + expectedBanner(),
                      lineNumber_ + 1);
        } else if (current().iterates.empty() && !options_.whole) {
            // Where the input is not known to be whole, only the prompt
            // tells a section without steps from one cut after its banner.
            endsEarly("after the " + current().name + " banner: roots follows a " + current().name +
                          " section without steps with the pause's prompt, and there is none",
                      lineNumber_ + 1);
        }
    }

    DecodedInput input_;
    ReadOptions options_;
    ReadResult result_;
    size_t next_ = 0;
    int lineNumber_ = 0;
    int lastIterationLine_ = 0;
    bool complete_ = true;
    // The first empty line since the last banner or iteration line, or 0.
    int blankLine_ = 0;
    // The line of the pause's prompt, or of a last line taken for it, and
    // of an empty line after it.
    int promptLine_ = 0;
    int blankAfterPrompt_ = 0;
    std::string promptError_;
    // The function that the first lines name, if they do.
    std::string fText_;
    std::string fpText_;
    std::optional<expression::Expression> f_;
    std::optional<expression::Expression> fp_;
    std::string gText_;
    std::optional<expression::Expression> g_;
    std::shared_ptr<const TypedReport> typed_;
    std::string capWords_;
};

}  // namespace

ReadResult readReport(ByteSource& in, const ReadOptions& options)
{
    return Reader(in, options).read();
}

ReadResult readReport(std::string_view text, const ReadOptions& options)
{
    TextSource source(text);
    return Reader(source, options).read();
}
