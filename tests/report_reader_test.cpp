// The convergence tool's report reader: strict and bounded reading of
// anything but a whole report, with the line and what was expected there;
// cut reports and sections; what ends a report; the page's options.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "convergence.h"
#include "method_table.h"
#include "support/convergence_reports.h"

namespace {

// An input that the reader must refuse, and how its error begins.
struct Refusal {
    const char* name;
    std::string input;
    std::string message;
};

void expectRefused(const std::vector<Refusal>& cases)
{
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadResult r = read(c.input);
        EXPECT_EQ(0U, r.error.rfind(c.message, 0)) << r.error;
        EXPECT_TRUE(r.methods.empty());
    }
}

TEST(ReportReaderTest, TheLongestNumbersAreRead)
{
    char x[400];
    std::snprintf(x, sizeof x, "%.15f", -DBL_MAX);
    const std::string line = "0\tx = " + std::string(x) + "\tf(x) = " + x + "\n";
    ASSERT_EQ(1 + 309 + 1 + 15U, std::string(x).size());
    const ReadResult r = read(reportOf(line, atRoot(), atRoot()));
    ASSERT_EQ("", r.error);
    EXPECT_EQ(-DBL_MAX, static_cast<double>(r.methods[0].iterates[0].x));
    EXPECT_EQ(-DBL_MAX, static_cast<double>(r.methods[0].iterates[0].fx));
    // One digit more is no number that "%.15f" writes for a double.
    const std::string longer = "0\tx = -1" + std::string(x + 1) + "\tf(x) = 0.000000000000000\n";
    EXPECT_EQ(
        0U, read(reportOf(longer, atRoot(), atRoot())).error.rfind("line 4: expected an iteration line", 0));
    // Nor are 309 digits beyond the largest double.
    const std::string beyond = "0\tx = " + std::string(309, '9') + ".000000000000000\tf(x) = inf\n";
    EXPECT_EQ(
        0U, read(reportOf(beyond, atRoot(), atRoot())).error.rfind("line 4: expected an iteration line", 0));
}

TEST(ReportReaderTest, MalformedInputIsRefusedWithItsLineAndWhatWasExpected)
{
    const std::string whole = smallest();
    const std::string newton = newtonLines(10);
    const std::vector<Refusal> cases = {
        {"empty input", "", "line 1: expected the bisection banner"},
        {"unknown banner", "\n------------- REGULA FALSI -------------\n",
         "line 2: expected the bisection banner \"------------- BISECTION ---"},
        {"another method's banner", head + line0 + "\n------------- REGULA -------------\n",
         "line 6: expected the newton banner \"-------------- NEWTON ---------------------------------"
         "----------\", found the unknown banner \"------------- REGULA -------------\""},
        {"a banner with a name not in capitals", head + line0 + "\n------------- Newton -------------\n",
         "line 6: expected an iteration line"},
        {"sections out of order", newtonBanner + line0, "line 2: expected the bisection banner"},
        {"line before any banner", line0, "line 1: expected the bisection banner"},
        {"malformed line", head + "0\tx = 0.0\tf(x) = -2.0\n",
         "line 4: expected an iteration line \"<step>\\tx = <number>\\tf(x) = <number>\" with step 0"},
        {"spaces for tabs", head + "0 x = 0.000000000000000 f(x) = -2.000000000000000\n",
         "line 4: expected an iteration line"},
        {"a nan as roots never prints it", head + "0\tx = NaN\tf(x) = NaN\n",
         "line 4: expected an iteration line"},
        {"a step beyond roots' int", head + "2147483648\tx = 0.000000000000000\tf(x) = 0.000000000000000\n",
         "line 4: expected an iteration line"},
        {"step skipped", head + line0 + "2\tx = 2.500000000000000\tf(x) = 14.875000000000000\n",
         "line 5: expected step 1, found step 2"},
        {"not starting at 0", head + line1, "line 4: expected step 0, found step 1"},
        {"prompt too early", head + line0 + prompt, "line 5: expected the newton banner"},
        {"text after the prompt", whole + prompt + "more\n",
         "line 12: expected nothing after the pause's prompt"},
        {"an empty line after the prompt", whole + prompt + "\n",
         "line 12: expected nothing after the pause's prompt, found an empty line"},
        {"a foreign prompt with more after it", whole + "Appuyez sur une touche...\nmore\n",
         "line 11: expected an iteration line \"<step>\\tx = <number>\\tf(x) = <number>\" with step 1, "
         "found \"Appuyez sur une touche...\""},
        {"a foreign prompt before the secant section", head + line0 + "Appuyez sur une touche...\n",
         "line 5: expected an iteration line"},
        {"a foreign prompt where roots goes on", reportOf(line0, atRoot(), line0) + "Appuyez...\n",
         "line 11: expected an iteration line \"<step>\\tx = <number>\\tf(x) = <number>\" with step 1"},
        {"lines after a gap", whole + "\n1\tx = 2.500000000000000\tf(x) = 14.875000000000000\n",
         "line 12: expected step 1 or a banner after the empty line"},
        {"a huge line", head + std::string(100000, '7') + "\n",
         "line 4: expected a line of a report, found a line longer than 4008 characters"},
        {"a line longer than it looks", whole + std::string(4008, 'a') + "\rb",
         "line 11: expected a line of a report, found a line longer than 4008 characters"},
        // Sections that end where roots would not stop.
        {"a bracket still wide at the next banner", reportOf(line0 + line1, atRoot(), atRoot()),
         "line 6: the bisection section ends early, after step 1: the bracket is 2.500e+00 wide, more than "
         "the "
         "tolerance 1e-10, so roots would print another line"},
        {"an infinite Newton iterate as the last", reportOf(line0, "0\tx = -inf\tf(x) = -nan\n", atRoot()),
         "line 8: the newton section ends early, after step 0: x is -inf, from which roots takes one more "
         "step"},
        // -inf becomes the left end, and the next midpoint is -inf again.
        {"a line after a bisection midpoint of -inf",
         reportOf("0\tx = -inf\tf(x) = -nan\n1\tx = -inf\tf(x) = -nan\n", atRoot(), atRoot()),
         "line 5: expected the end of the bisection section, found step 1: roots stops after step 0, where "
         "its midpoint is -inf, and the next one, -inf again, is an end"},
        {"a first Newton step that cannot be the last", reportOf(line0, line0, atRoot()),
         "line 8: the newton section ends early, after step 0: its residual, -2.000e+00, shows a first step "
         "longer than the tolerance 1e-10"},
        {"a section that goes on after roots stops",
         reportOf(line0, newton + "10\tx = 1.414213562373095\tf(x) = 0.000000000000001\n", atRoot()),
         "line 17: expected the end of the newton section, found step 10: roots stops after step 9, where "
         "its "
         "last step, |x[k] - x[k-1]|, is 7.000e-15, within the tolerance 1e-10"},
        {"a step after a nan", reportOf(line0, "0\tx = nan\tf(x) = nan\n1\tx = nan\tf(x) = nan\n", atRoot()),
         "line 8: expected the end of the newton section, found step 1: roots stops after step 0, where x is "
         "nan"},
        // Two reports in one input.
        {"the bisection section twice", head + line0 + head + line0,
         "line 6: a second report begins at line 5; convergence reads one report at a time"},
        {"a report given twice", realReport() + realReport(), "line 70: a second report begins at line 69"},
        {"a report given twice with its prompts", whole + prompt + whole + prompt,
         "line 13: a second report begins at line 12"},
        {"a report given twice with foreign prompts", whole + "Appuyez...\r\n" + withCrLf(whole),
         "line 13: a second report begins at line 12"},
    };
    expectRefused(cases);
    EXPECT_EQ("", read(whole).error) << "the table's base input must itself be valid";
}

// Where a report is cut: after the line that holds the given text, or in
// the middle of it. Each cut is refused as one that ends early.
TEST(ReportReaderTest, ACutReportIsRefusedAsEndingEarlyWhereItEnds)
{
    const std::string report = realReport();
    const auto upTo = [&](const std::string& text) {
        return report.substr(0, report.find(text) + text.size());
    };
    const std::vector<Refusal> cases = {
        {"after the first line", "\n", "line 2: the report ends early, before the bisection banner"},
        {"after the bisection banner", head, "line 4: the report ends early, after the bisection banner"},
        {"in the middle of a banner", upTo("\n-------------- NEWT"),
         "line 42: the report ends early, in the middle of the newton banner"},
        {"in the newton section, as head -n 45 cuts it",
         upTo("\n2\tx = 2.942692106437179\tf(x) = 26.256109035920346\n"),
         "line 46: the report ends early, in the newton section after step 2: its last step, |x[k] - "
         "x[k-1]|, "
         "is 1.438e+00, more than the tolerance 1e-10, so roots would print another line"},
        {"in the secant section, as head -n 60 cuts it",
         upTo("\n5\tx = 1.882860002057037\tf(x) = 4.454485113447397\n"),
         "line 61: the report ends early, in the secant section after step 5: its last step, |x[k] - "
         "x[k-1]|, "
         "is 4.652e-01, more than the tolerance 1e-10, so roots would print another line"},
        {"after the secant's first line", upTo("\n0\tx = 6.920000000000000\tf(x) = 363.420288000000028\n"),
         "line 56: the report ends early, in the secant section after step 0: its residual, 3.634e+02, shows "
         "a "
         "first step longer than the tolerance 1e-10"},
        {"after the secant's last line but one",
         upTo("\n12\tx = 1.414213562373095\tf(x) = 0.000000000000001\n"),
         "line 68: the report ends early, in the secant section after step 12: its last step, |x[k] - "
         "x[k-1]|, "
         "is 1.674e-10, more than the tolerance 1e-10, so roots would print another line"},
        {"in the middle of a number", upTo("\n13\tx = 1.4142"),
         "line 68: the report ends early, in the middle of the line of step 13 of the secant section"},
        {"before the last line end", report.substr(0, report.size() - 1),
         "line 68: the report ends early, in the middle of the line of step 13 of the secant section"},
        {"an empty secant section without the prompt after it",
         reportOf(bisectionLines(-5, 5), newtonLines(10), secantLines(9007199254740992.0)),
         "line 55: the report ends early, after the secant banner: roots follows a secant section without "
         "steps "
         "with the pause's prompt, and there is none"},
        {"after an infinite secant iterate", reportOf(line0, atRoot(), "0\tx = -inf\tf(x) = -nan\n"),
         "line 11: the report ends early, in the secant section after step 0: x is -inf, from which roots "
         "takes "
         "one more step"},
    };
    expectRefused(cases);
}

// The line number that a refusal names.
int refusedAt(const std::string& error)
{
    return error.rfind("line ", 0) == 0 ? std::atoi(error.c_str() + 5) : -1;
}

// Reports as roots prints them, to be cut: the real one, saved on Windows
// with a German prompt, from other starts, with sections without steps, and
// started near the root, where the first Newton and secant lines leave
// residuals of 1.7e-4 and 2.8e-4, small, yet far more than a first step
// within the tolerance could leave.
std::vector<std::string> reportsToCut()
{
    return {
        realReport() + prompt,
        withCrLf(realReport()) +
            "Dr\xc3\xbc"
            "cken Sie eine beliebige Taste . . . \r\n",
        reportOf(bisectionLines(-5, 5), newtonLines(-1.2152504370215302), secantLines(0)) + prompt,
        reportOf(bisectionLines(5, -5), newtonLines(9007199254740992.0), secantLines(9007199254740992.0)) +
            prompt,
        reportFrom(-5, 0, -10, -10) + prompt,
        reportFrom(1.414213562, 1.414213563, 1.42, 1.4143) + prompt,
    };
}

// Every report that roots prints, cut after any of its lines, is refused as
// ending early, at or before the line after the cut. Only the whole report
// is read.
TEST(ReportReaderTest, EveryLineCutOfAReportIsRefused)
{
    for (const std::string& report : reportsToCut()) {
        SCOPED_TRACE(report.substr(0, 400));
        ASSERT_EQ("", read(report).error);
        int line = 0;
        // Cut at each line end before the line before the prompt, so that at
        // least one banner or iteration line is lost.
        const size_t promptAt = report.rfind('\n', report.size() - 2) + 1;
        const size_t lastLineAt = report.rfind('\n', promptAt - 2) + 1;
        for (size_t end = report.find('\n'); end + 1 < lastLineAt; end = report.find('\n', end + 1)) {
            line++;
            SCOPED_TRACE("cut after line " + std::to_string(line));
            const ReadResult r = read(report.substr(0, end + 1));
            EXPECT_NE(std::string::npos, r.error.find(": the report ends early, ")) << r.error;
            EXPECT_GE(line + 1, refusedAt(r.error)) << r.error;
            EXPECT_LE(1, refusedAt(r.error)) << r.error;
        }
        EXPECT_GT(line, 3);
    }
}

// Each section of those reports cut short, with what followed it spliced
// on (the later sections and the prompt), has lost lines that roots printed
// as well: it is refused at the line after the cut, where the section gives
// way. But a bisection section of one line may be whole (the first
// bracket's width is not printed), and so may a section without lines
// (roots prints one where it refuses its start): those read as they are.
TEST(ReportReaderTest, EverySectionCutShortBeforeTheNextIsRefused)
{
    size_t splices = 0;
    for (const std::string& report : reportsToCut()) {
        SCOPED_TRACE(report.substr(0, 400));
        const ReadResult whole = read(report);
        ASSERT_EQ("", whole.error);
        std::vector<std::string> lines;
        for (size_t at = 0; at < report.size();) {
            const size_t end = report.find('\n', at) + 1;
            lines.push_back(report.substr(at, end - at));
            at = end;
        }
        const auto numbered = [&](size_t i) { return lines[i][0] >= '0' && lines[i][0] <= '9'; };
        size_t section = 0;
        for (size_t banner = 0; banner < lines.size(); banner++) {
            if (lines[banner].rfind("--", 0) != 0) {
                continue;
            }
            const MethodRun& run = whole.methods.at(section++);
            // One past the section's last line: the prompt follows the last.
            size_t end = banner + 1;
            for (size_t i = end; i < lines.size() && lines[i].rfind("--", 0) != 0; i++) {
                end = numbered(i) ? i + 1 : end;
            }
            std::string rest;
            for (size_t i = end; i < lines.size(); i++) {
                rest += lines[i];
            }
            std::string kept;
            for (size_t i = 0; i < banner; i++) {
                kept += lines[i];
            }
            size_t steps = 0;
            for (size_t cut = banner; cut + 1 < end; cut++) {
                kept += lines[cut];
                if (cut > banner && !numbered(cut)) {
                    continue;
                }
                steps += cut > banner ? 1 : 0;
                splices++;
                SCOPED_TRACE(run.name + " cut after " + std::to_string(steps) + " lines");
                const ReadResult r = read(kept + rest);
                if (steps == 0 || (run.method == Method::Bisection && steps == 1)) {
                    ASSERT_EQ("", r.error);
                    for (size_t m = 0; m < 3; m++) {
                        EXPECT_EQ(m + 1 == section ? steps : whole.methods[m].iterates.size(),
                                  r.methods[m].iterates.size());
                    }
                } else {
                    EXPECT_EQ(static_cast<int>(cut) + 2, refusedAt(r.error)) << r.error;
                    EXPECT_TRUE(r.methods.empty());
                }
            }
        }
        EXPECT_EQ(3U, section);
    }
    EXPECT_GT(splices, 100U);
}

TEST(ReportReaderTest, OneLastLineOfAnyWordsEndsTheReport)
{
    const std::string whole = smallest();
    const std::string endings[] = {
        "",
        "\n",
        "Press any key to continue . . . \n",
        "Press any key to continue . . . ",
        "\nPress any key to continue . . . \n",
        "Appuyez sur une touche pour continuer...\r\n",
        "\xe7\xb6\x9a\xe8\xa1\x8c\xe3\x81\x99\xe3\x82\x8b\xe3\x81\xab\xe3\x81\xaf . . .",
    };
    for (const std::string& ending : endings) {
        SCOPED_TRACE(ending);
        const ReadResult r = read(whole + ending);
        EXPECT_EQ("", r.error);
        ASSERT_EQ(3U, r.methods.size());
        EXPECT_EQ(1U, r.methods[2].iterates.size());
    }
    // A secant section without steps is told from a cut one by the prompt.
    for (const std::string& ending : {prompt, std::string("Appuyez sur une touche pour continuer...")}) {
        const ReadResult r = read(reportOf(line0, atRoot(), secantLines(9007199254740992.0)) + ending);
        EXPECT_EQ("", r.error);
        ASSERT_EQ(3U, r.methods.size());
        EXPECT_TRUE(r.methods[2].iterates.empty());
    }
}

// What the page passes: its report is whole, though it writes no prompt,
// and holds only the sections whose starts it accepted. Either option alone
// changes only what it says; neither lets a cut or disordered report through.
TEST(ReportReaderTest, AWholeReportOfAnySectionsIsReadWhenTheCallerSaysSo)
{
    struct Case {
        const char* name;
        std::string input;
        ReadOptions options;
        // Empty for a report, otherwise how the refusal begins.
        std::string error;
        std::vector<std::string> methods;
    };
    const ReadOptions strict;
    const ReadOptions whole{true, false};
    const ReadOptions any{false, true};
    const ReadOptions page{true, true};
    const std::string bisection = head + bisectionLines(-5, 5);
    const std::string newton = newtonBanner + newtonLines(10);
    const std::string secant = secantBanner + secantLines(10);
    const std::string emptySecant = secantBanner + secantLines(9007199254740992.0);
    const std::string emptyNewton = newtonBanner + newtonLines(9007199254740992.0);
    const std::string cutNewton = newtonBanner + newtonLines(10).substr(0, newtonLines(10).find("\n3\t") + 1);
    const Case cases[] = {
        {"an empty secant section at the end, strict",
         bisection + newton + emptySecant,
         strict,
         "line 55: the report ends early, after the secant banner",
         {}},
        {"the same, whole", bisection + newton + emptySecant, whole, "", {"bisection", "newton", "secant"}},
        {"the same, as the page reads it",
         bisection + newton + emptySecant,
         page,
         "",
         {"bisection", "newton", "secant"}},
        {"no secant section, whole",
         bisection + newton,
         whole,
         "line 53: the report ends early, after the newton section: expected the secant banner",
         {}},
        {"no newton section, strict", bisection + secant, strict, "line 42: expected the newton banner", {}},
        {"no newton section, any sections", bisection + secant, any, "", {"bisection", "secant"}},
        {"the secant section alone, as the page reads it", secant, page, "", {"secant"}},
        {"the newton section alone, ending without steps, any sections",
         emptyNewton,
         any,
         "line 3: the report ends early, after the newton banner: roots follows a newton section without "
         "steps with the pause's prompt",
         {}},
        {"the same, whole", emptyNewton, page, "", {"newton"}},
        {"the same, with the pause's prompt", emptyNewton + prompt, any, "", {"newton"}},
        {"the bisection section alone, cut, whole",
         head + line0 + line1,
         page,
         "line 6: the report ends early, in the bisection section after step 1",
         {}},
        {"a newton section cut after step 2, whole",
         bisection + cutNewton,
         page,
         "line 46: the report ends early, in the newton section after step 2",
         {}},
        {"the secant section before the newton section",
         bisection + secant + newton,
         page,
         "line 58: expected the false position, illinois, fixed point, steffensen, halley or brent banner, "
         "found the unknown banner",
         {}},
        {"the newton section twice",
         newton + newton,
         page,
         "line 14: expected the secant, false position, illinois, fixed point, steffensen, halley or brent "
         "banner",
         {}},
        {"the bisection section after another",
         newton + bisection,
         page,
         "line 14: a second report begins at line 13",
         {}},
        {"a cut banner, any sections",
         bisection + "\n-------------- SEC",
         page,
         "line 42: the report ends early, in the middle of the secant banner",
         {}},
        {"nothing at all",
         "",
         page,
         "line 1: expected the bisection, newton, secant, false position, illinois, fixed point, steffensen, "
         "halley or brent banner, but the input is empty",
         {}},
        {"the prompt alone",
         prompt,
         page,
         "line 1: expected the bisection, newton, secant, false position, illinois, fixed point, steffensen, "
         "halley or brent banner before the pause's prompt",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadResult r = readReport(c.input, c.options);
        EXPECT_EQ(0U, r.error.rfind(c.error, 0)) << r.error;
        EXPECT_EQ(c.error.empty(), r.error.empty()) << r.error;
        std::vector<std::string> names;
        for (const MethodRun& run : r.methods) {
            names.push_back(run.name);
        }
        EXPECT_EQ(c.methods, names);
    }
    // The tables of a report read whole are those of the same report with
    // the prompt after it.
    const std::string pageTables = formatTables(readReport(bisection + newton + emptySecant, page).methods);
    const std::string nativeTables =
        formatTables(readReport(bisection + newton + emptySecant + prompt).methods);
    EXPECT_EQ(nativeTables, pageTables);
    EXPECT_NE(std::string::npos, pageTables.find("secant: 0 steps")) << pageTables;
}

// rootfind's longest lines: the words in place of steps with four numbers
// of 309 digits, and a function of 1000 characters, many of two or three
// bytes in UTF-8 (the minus sign, the times sign); a byte more is refused.
TEST(ReportReaderTest, RootfindsLongestLinesAreRead)
{
    char largest[400];
    std::snprintf(largest, sizeof largest, "%.15f", DBL_MAX);
    const std::string huge(largest);
    const std::string words = "no steps: f(a) = -" + huge + " at a = -" + huge + " and f(b) = -" + huge +
                              " at b = -" + huge + " are not of opposite signs\n";
    std::string f = "x";
    for (int i = 0; i < 499; i++) {
        f += "\xe2\x88\x92x";  // a minus sign and x, four bytes in two characters
    }
    std::string longest = "x";
    for (int i = 0; i < 333; i++) {
        longest += "\xe2\x88\x92\xe2\x88\x92x";  // "−−x": seven bytes in three characters
    }
    const std::string falsePosition = "\n" + std::string(methodInfo(Method::FalsePosition).banner) + "\n";
    struct Case {
        const char* what;
        std::string input;
        std::string error;  // how the refusal begins; empty where it is read
    };
    const Case cases[] = {
        {"no sign change between two huge ends", "f(x) = -x\n" + falsePosition + words, ""},
        {"a function of 999 characters and 1997 bytes", "f(x) = " + f + "\n" + falsePosition + words, ""},
        {"a derivative of 1000 characters and 2332 bytes",
         "f(x) = x\nf'(x) = " + longest + "\n" + falsePosition + words, ""},
        {"a line a byte longer than any rootfind writes",
         "f(x) = x\nf'(x) = " + longest + std::string(4008 - 8 - longest.size() + 1, ' ') + "\n" +
             falsePosition + words,
         "line 2: expected a line of a report, found a line longer than 4008 characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectReadOrRefused(c.input, c.error);
    }
}

// A source of one line that never ends (up to a limit, so that a reader that
// does not stop fails rather than hangs), counting what it hands out.
class EndlessLine : public ByteSource {
public:
    explicit EndlessLine(std::string start) : start_(std::move(start)) {}
    size_t served() const { return served_; }

    int next() override
    {
        if (served_ >= limit) {
            return -1;
        }
        const char c = served_ < start_.size() ? start_[served_] : '7';
        served_++;
        return static_cast<unsigned char>(c);
    }

private:
    static constexpr size_t limit = 20'000'000;
    std::string start_;
    size_t served_ = 0;
};

TEST(ReportReaderTest, AnOverlongLineIsRefusedAfterReadingLittleOfIt)
{
    EndlessLine source(head);
    const ReadResult r = readReport(source);
    EXPECT_EQ(0U, r.error.rfind("line 4: expected a line of a report, found a line longer than 4008", 0))
        << r.error;
    EXPECT_TRUE(r.methods.empty());
    // The banner lines, 4009 characters of the long one, and at most one
    // character looked at beyond them.
    EXPECT_LE(source.served(), head.size() + 4010);
}

// A report, or a clear refusal: never a partial result.
void expectReportOrRefusal(const ReadResult& r)
{
    if (r.error.empty()) {
        EXPECT_EQ(3U, r.methods.size());
    } else {
        EXPECT_EQ(0U, r.error.rfind("line ", 0)) << r.error;
        EXPECT_TRUE(r.methods.empty());
    }
}

TEST(ReportReaderTest, TruncatedAndRandomInputNeverCrashes)
{
    // Cut anywhere, the report is refused; only the whole of it is read.
    const std::string report = realReport();
    for (size_t n = 0; n <= report.size(); n++) {
        const ReadResult r = read(report.substr(0, n));
        expectReportOrRefusal(r);
        EXPECT_EQ(n < report.size(), !r.error.empty()) << n;
    }
    // Random bytes, and the report with random bytes changed.
    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < 300; i++) {
        std::string noise(static_cast<size_t>(random() % 400), '\0');
        for (char& c : noise) {
            c = static_cast<char>(byte(random));
        }
        expectReportOrRefusal(read(noise));
        std::string damaged = report;
        for (int k = 0; k < 3; k++) {
            damaged[random() % damaged.size()] = static_cast<char>(byte(random));
        }
        expectReportOrRefusal(read(damaged));
    }
}

}  // namespace
