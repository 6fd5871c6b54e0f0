// rootfind: its command line, the report of roots when the program's f and
// f' are typed, and its runs on functions with transcendental parts held
// byte for byte to tests/expected/rootfind_runs.txt. The runs are made in
// process, so that every platform (i686, arm64 and armhf under qemu,
// Windows under wine) is held to the same bytes; the command's exit status
// and messages are checked by starting it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "rootfind.h"
#include "support/child_process.h"
#include "support/fixture_cases.h"
#include "support/stdout_capture.h"

namespace {

// What rootfind writes on standard output for these arguments.
std::string output(const std::vector<std::string>& arguments, std::string* notes = nullptr)
{
    // EXPECT rather than ASSERT, since a gtest ASSERT returns without a value and so cannot stand
    // in a function that returns a string. Arguments that fail to read are reported with their
    // message, and the call goes on to write the run.
    RootfindRun run;
    std::string error;
    EXPECT_EQ(Command::Run, readArguments(arguments, run, error)) << error;
    std::string said;
    // The lambda takes said by reference, so what writeRun puts there stays apart from the
    // captured text and each can be compared alone.
    std::string text = captureStdout([&] { writeRun(run, said); });
    // The caller's string is overwritten, not added to, so one string can serve several calls in
    // turn, as in WhatEndsARun.
    if (notes != nullptr) {
        *notes = said;
    }
    return text;
}

// The help's synopsis: each method's option from the table, three a line,
// with what it takes; and each option, given a value of that form, is one
// that rootfind reads: the secant's with one start or two, as the page's
// address takes them.
TEST(RootfindTest, TheHelpNamesEachMethodsOptionAsItIsRead)
{
    const std::string& usage = rootfindUsage();
    // Searching backwards from position 0 can match only at position 0. The result is 0 when the
    // help begins with this text and npos otherwise, and what follows the first words of the
    // description is left free.
    EXPECT_EQ(
        0U,
        usage.rfind("usage: rootfind [--derivative EXPR] [--bisection A,B] [--newton X] [--secant X[,Y]]\n"
                    "                [--false-position A,B] [--illinois A,B] [--fixed-point X --g EXPR]\n"
                    "                [--steffensen X] [--halley X] [--brent A,B] [--max-lines N] [--] EXPR\n"
                    "       rootfind -h | --help | --version\n"
                    "Runs root-finding methods on f(x) = EXPR",
                    0))
        << usage;
    for (const MethodInfo& info : methodTable) {
        SCOPED_TRACE(info.option);
        // The bracketed text is rebuilt from the table, so an option or operand changed there but
        // not in the help fails here: --newton with operand X must appear as [--newton X].
        EXPECT_NE(std::string::npos, usage.find(std::string("[") + info.option + " " + info.operand + "]"));
        const std::string operand = info.operand;
        // An operand beginning with A,B gets the interval 1,2 and any other gets the single start
        // 1, so X[,Y] is first tried with its optional part left out.
        std::vector<std::string> arguments = {info.option, operand.rfind("A,B", 0) == 0 ? "1,2" : "1"};
        // Fixed-point iteration is refused without its map, so the operand that names --g needs
        // the second option as well.
        if (operand.find("--g EXPR") != std::string::npos) {
            arguments.insert(arguments.end(), {"--g", "x/2 + 1"});
        }
        arguments.push_back("x^2 - 2");
        RootfindRun run;
        std::string error;
        EXPECT_EQ(Command::Run, readArguments(arguments, run, error)) << error;
        EXPECT_TRUE(run.start(info.method).has_value());
        // The form with two starts is read into a run of its own. The first run keeps its single
        // start, which the last check of this block still needs.
        if (operand.find("[,Y]") != std::string::npos) {
            RootfindRun two;
            EXPECT_EQ(Command::Run, readArguments({info.option, "0.02,0.03", "x^2 - 2"}, two, error))
                << error;
            ASSERT_TRUE(two.start(info.method).has_value());
            // Compared exactly: the text 0.02 must be read as the same double that the compiler
            // makes of the literal.
            EXPECT_EQ(0.02, two.start(info.method)->x);
            EXPECT_EQ(0.03, two.start(info.method)->other);
            // A NaN in other is how a start given alone is told from a pair.
            EXPECT_TRUE(std::isnan(run.start(info.method)->other));
        }
    }
}

TEST(RootfindTest, TypingTheProgramsFunctionAndDerivativeGivesItsReport)
{
    const std::string report = readFile(ROOTS_EXPECTED_REPORT);
    ASSERT_NE("", report);
    // Three spellings of one cubic: products written out, powers with an implied product, and
    // superscripts with a typographic minus. The first line echoes the spelling and so differs,
    // but the report below it must be the same bytes for all three.
    for (const char* f : {"x*x*x + x*x - 2*x - 2", "x^3 + x^2 - 2x - 2", "x³ + x² − 2x − 2"}) {
        SCOPED_TRACE(f);
        EXPECT_EQ(std::string("f(x) = ") + f + "\nf'(x) = 3*x*x + 2*x - 2\n" + report,
                  output({"--derivative", "3*x*x + 2*x - 2", f}));
    }
}

TEST(RootfindTest, RunsAreTheSameOnEveryPlatform)
{
    const std::string fixture = readFile(ROOTS_ROOTFIND_RUNS);
    ASSERT_NE("", fixture) << "cannot read " << ROOTS_ROOTFIND_RUNS;
    const std::vector<FixtureCase> cases = fixtureCases(fixture);
    for (const FixtureCase& c : cases) {
        SCOPED_TRACE(c.heading);
        EXPECT_EQ(c.expected, output(c.arguments));
    }
    // A fixture that splits into no cases would pass the loop without comparing anything; this
    // floor makes that fail.
    EXPECT_GE(cases.size(), 10U);
}

TEST(RootfindTest, WhatEndsARun)
{
    // Newton's 2-cycle from 0 on x^3 - 2x + 2: ended when the state comes
    // back, not by the line cap.
    std::string notes;
    const std::string cycling = output({"--newton", "0", "x^3 - 2x + 2"}, &notes);
    // The iteration lines start at the one for step 0, and the 1 added steps over the newline
    // before it. Were that line absent, npos + 1 would wrap to 0 and the whole text would be
    // parsed.
    const auto cycle = parseIterationLines(cycling.substr(cycling.find("\n0\t") + 1));
    // By hand, with f' = 3x^2 - 2: from 0 the step goes to 0 - 2/(-2) = 1, and from 1 to 1 - 1/1 =
    // 0. The four lines therefore hold 1, 0, 1, 0, and the second and fourth agree.
    ASSERT_EQ(4U, cycle.size());
    EXPECT_EQ(cycle[1].x, cycle[3].x);
    EXPECT_EQ("", notes);
    // Newton on x^2 + 1, which has no real root, wanders; the cap ends it
    // after exactly its number of lines, and says so.
    const std::string wandering = output({"--newton", "0.5", "--max-lines", "7", "x^2 + 1"}, &notes);
    // From 0.5 the first steps go to 0.5 - 1.25/1 = -0.75 and then to about 0.2917. A step of
    // length zero would need x^2 + 1 = 0.
    EXPECT_EQ(7U, parseIterationLines(wandering.substr(wandering.find("\n0\t") + 1)).size());
    EXPECT_EQ(
        "rootfind: the Newton run was stopped after 7 lines (--max-lines); the lines before are shown\n",
        notes);
    // An equation's first line is as typed; 1/2x is noted on the notes.
    const std::string equation = output({"--newton", "0.5", "cos(x) = 1/2x"}, &notes);
    EXPECT_EQ(0U, equation.find("f(x) = cos(x) = 1/2x\n")) << equation;
    // Columns count from 1 over the whole equation, left side included: in "cos(x) = 1/2x" the 1
    // is the tenth character and the slash the eleventh.
    EXPECT_EQ(
        "rootfind: note: in f(x), the '/' at column 11 divides by 2 alone and what follows it multiplies, as "
        "1/2x is (1/2)*x; to divide by the product, put it in parentheses, as in 1/(2x)\n",
        notes);
    // Only the methods given run, in the program's order.
    const std::string two = output({"--secant", "1", "--bisection", "0,2", "cos(x) - x"});
    // The secant is given before bisection, so the order found in the output cannot come from the
    // command line.
    EXPECT_EQ(std::string::npos, two.find("NEWTON"));
    EXPECT_LT(two.find("BISECTION"), two.find("SECANT"));
}

TEST(RootfindTest, BadArgumentsAreExplained)
{
    struct Case {
        std::vector<std::string> arguments;
        Command command;
        const char* error;  // its start
    };
    // An empty message means that none may be written. The carets are part of what is held: four
    // under the four letters of sine, and one just past the end of 3x^, where the exponent is
    // missing.
    const Case cases[] = {
        {{}, Command::Error, "rootfind: no function given: type one such as 'cos(x) - x'\n"},
        {{"-h"}, Command::Help, ""},
        {{"x", "--help"}, Command::Help, ""},
        {{"--version"}, Command::Version, ""},
        {{"sine(x)"},
         Command::Error,
         "rootfind: f(x) is not understood:\nsine(x)\n^^^^\nunknown name 'sine' at column 1; the functions "
         "are "},
        {{"--derivative", "3x^", "x^3"}, Command::Error, "rootfind: f'(x) is not understood:\n3x^\n   ^\n"},
        {{"x", "y"}, Command::Error, "rootfind: unexpected argument \"y\": f(x) is \"x\" already"},
        {{"--plot", "x"}, Command::Error, "rootfind: unknown option \"--plot\"\n"},
        {{"x", "--newton"}, Command::Error, "rootfind: --newton needs a value\n"},
        {{"--newton", "abc", "x"},
         Command::Error,
         "rootfind: --newton: \"abc\" is not a number; type one such as -5, 0.5 or 1e-3\n"},
        {{"--newton=1e999", "x"}, Command::Error, "rootfind: --newton: \"1e999\" is too large: it overflows"},
        {{"--secant", "", "x"}, Command::Error, "rootfind: --secant: \"\" is empty\n"},
        {{"--secant", std::string(401, '1'), "x"},
         Command::Error,
         "rootfind: --secant: \"1111111111111111111111111111111111111111...\" is longer than 400 characters"},
        {{"--newton", "1", "--newton", "2", "x"}, Command::Error, "rootfind: --newton is given twice\n"},
        {{"--bisection", "1", "x"},
         Command::Error,
         "rootfind: --bisection takes an interval as two numbers with a comma between: A,B\n"},
        {{"--bisection", "1,b", "x"}, Command::Error, "rootfind: --bisection, to: \"b\" is not a number"},
        {{"--brent", "1", "x"},
         Command::Error,
         "rootfind: --brent takes an interval as two numbers with a comma between: A,B\n"},
        {{"--false-position", "0,x", "x"},
         Command::Error,
         "rootfind: --false-position, to: \"x\" is not a number"},
        {{"--illinois=0,1", "--illinois", "0,1", "x"},
         Command::Error,
         "rootfind: --illinois is given twice\n"},
        {{"--halley", "abc", "x"}, Command::Error, "rootfind: --halley: \"abc\" is not a number"},
        {{"--newton", "1,2", "x"}, Command::Error, "rootfind: --newton: \"1,2\" is not a number"},
        {{"--secant", "1,", "x"}, Command::Error, "rootfind: --secant, second start: \"\" is empty\n"},
        {{"--secant=a,2", "x"}, Command::Error, "rootfind: --secant, first start: \"a\" is not a number"},
        {{"--secant", "0.02,0.03", "x"}, Command::Run, ""},
        {{"--fixed-point", "1", "x"}, Command::Error, "rootfind: --fixed-point needs --g EXPR, the map g "},
        {{"--g", "cos(x)", "x"}, Command::Error, "rootfind: --g is the map of fixed-point iteration: give "},
        {{"--fixedpoint", "1", "--g", "cos(", "x"},
         Command::Error,
         "rootfind: g(x) is not understood:\ncos(\n"},
        {{"--max-lines", "0", "x"},
         Command::Error,
         "rootfind: --max-lines: \"0\" is not a whole number from 1 to 1000000000\n"},
        {{"--max-lines", "2.5", "x"}, Command::Error, "rootfind: --max-lines: \"2.5\" is not a whole number"},
        // After --, what begins with a minus is the function.
        {{"--", "-x^2 + 2"}, Command::Run, ""},
        {{"--newton",
          " \xe2\x88\x92"
          "1.5 ",
          "x"},
         Command::Run,
         ""},
    };
    for (const Case& c : cases) {
        RootfindRun run;
        std::string error;
        // An empty argument list has no front, and asking for it would be undefined behaviour.
        SCOPED_TRACE(c.arguments.empty() ? "" : c.arguments.front());
        EXPECT_EQ(c.command, readArguments(c.arguments, run, error));
        EXPECT_EQ(0U, error.rfind(c.error, 0)) << error;
        // Every text begins with the empty string, so the check above cannot fail for a case that
        // expects no message. This one makes such a case demand an empty error, and the others a
        // message.
        EXPECT_EQ(c.error[0] == '\0', error.empty()) << error;
    }
    RootfindRun run;
    std::string error;
    // The literal is split because a hex escape takes in every hex digit after it: joined, \x92
    // and 1.5 would be read as \x921. The blanks around the number and around the function are to
    // be dropped.
    ASSERT_EQ(Command::Run, readArguments({"--newton",
                                           " \xe2\x88\x92"
                                           "1.5 ",
                                           "--max-lines=12", "  x  "},
                                          run, error));
    // Stops here if no start was stored, because the next line dereferences it.
    ASSERT_TRUE(run.start(Method::Newton));
    EXPECT_EQ(-1.5, run.start(Method::Newton)->x);
    EXPECT_EQ(12U, run.lineCap);
    EXPECT_EQ("x", run.function);
    EXPECT_FALSE(run.start(Method::Bisection) || run.start(Method::Secant));
    // Any one of the six alone runs alone, in either spelling.
    RootfindRun six;
    // Covers the spelling without the inner hyphen and a value joined by an equals sign. The loop
    // below then checks that these two methods have a start and that no other in the table does.
    ASSERT_EQ(Command::Run, readArguments({"--falseposition", "1,2", "--steffensen=3", "x"}, six, error));
    for (const MethodInfo& info : methodTable) {
        const bool given = info.method == Method::FalsePosition || info.method == Method::Steffensen;
        EXPECT_EQ(given, six.start(info.method).has_value()) << info.name;
    }
    // With value_or a missing start is compared as a default one instead of being dereferenced.
    EXPECT_EQ(1, six.start(Method::FalsePosition).value_or(MethodStart{}).x);
    EXPECT_EQ(2, six.start(Method::FalsePosition).value_or(MethodStart{}).other);
    EXPECT_EQ(3, six.start(Method::Steffensen).value_or(MethodStart{}).x);
}

TEST(RootfindTest, TheCommandsExitStatusAndStreams)
{
    // outStart and errStart are beginnings, not whole texts; an empty one requires that stream to
    // be empty.
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* outStart;
        const char* errStart;
    };
    // A run ended by the line cap still exits with 0 and puts its notice on standard error, while
    // arguments that cannot be read exit with 2 and leave standard output empty.
    const Case cases[] = {
        {{"cos(x) - x"}, 0, "f(x) = cos(x) - x\n\n------------- BISECTION", ""},
        {{"--newton", "0.5", "--max-lines", "3", "x^2 + 1"},
         0,
         "f(x) = x^2 + 1\n",
         "rootfind: the Newton run was stopped after 3 lines"},
        {{"--help"}, 0, "usage: rootfind ", ""},
        {{"--version"}, 0, "rootfind ", ""},
        {{"sine(x)"}, 2, "", "rootfind: f(x) is not understood:\n"},
        {{}, 2, "", "rootfind: no function given"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.front());
        ChildOptions options;
        options.args = c.args;
        ChildResult r = runChild(ROOTFIND_EXE, options);
        // A child that did not exit ends the test before its status and output are compared.
        ASSERT_TRUE(r.exited);
        // Windows' C library writes a line's end as CR LF.
        for (std::string* text : {&r.out, &r.err}) {
            // remove only shifts the kept characters forward; erase then cuts off the leftover
            // tail. Text without carriage returns is unchanged.
            text->erase(std::remove(text->begin(), text->end(), '\r'), text->end());
        }
        EXPECT_EQ(c.status, r.status);
        // A failure shows only the first 200 characters, since a report can be long.
        EXPECT_EQ(0U, r.out.rfind(c.outStart, 0)) << r.out.substr(0, 200);
        EXPECT_EQ(c.outStart[0] == '\0', r.out.empty());
        EXPECT_EQ(0U, r.err.rfind(c.errStart, 0)) << r.err;
        EXPECT_EQ(c.errStart[0] == '\0', r.err.empty()) << r.err;
    }
}

}  // namespace
