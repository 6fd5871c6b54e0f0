#include "rootfind.h"

#include <cstdio>

#include "iteration_line.h"
#include "report.h"
#include "typed_function.h"

const char* const rootfindUsage =
    "usage: rootfind [--derivative EXPR] [--bisection A,B] [--newton X] [--secant X]\n"
    "                [--max-lines N] [--] EXPR\n"
    "       rootfind -h | --help | --version\n"
    "Runs bisection, Newton's method and the secant method on f(x) = EXPR with the\n"
    "tolerance 1e-10 and prints every iterate with its residual as roots does,\n"
    "under a first line naming the function. Only the methods given run; with none,\n"
    "all three from roots' starting data: [-5, 5], 10 and 10. A run is stopped after\n"
    "N lines (100000 unless given), and standard error says so.\n"
    "\n"
    "EXPR: x; numbers (2, 0.5, 1e-3); pi and e; + - * / and ^ with a whole-number\n"
    "exponent (x^3, x^-2); parentheses; 2x, 3(x+1) and 2sin(x) for products; the\n"
    "functions sqrt cbrt abs exp log ln sin cos tan asin acos atan sinh cosh tanh.\n"
    "Evaluated as written, left to right; every function but sqrt and abs is\n"
    "correctly rounded, so the digits are the same on every platform. f'(x) comes\n"
    "from automatic differentiation unless --derivative gives it. Quote EXPR for\n"
    "the shell: rootfind 'cos(x) - x'; after --, EXPR may begin with a minus.\n";

namespace {

// At most this many characters of what was typed are repeated in a message.
constexpr std::size_t kQuoted = 40;

std::string quoted(const std::string& text)
{
    std::string out;
    std::size_t characters = 0;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xc0) != 0x80 && characters++ == kQuoted) {
            return "\"" + out + "...\"";
        }
        out += c;
    }
    return "\"" + out + "\"";
}

bool readNumber(const std::string& option, const std::string& text, double& out, std::string& error)
{
    std::string why;
    if (expression::parseNumber(text, out, why)) {
        return true;
    }
    error = "rootfind: " + option + ": " + quoted(text) + " " + why + "\n";
    return false;
}

bool readExpression(const char* name, const std::string& text, expression::Expression& out,
                    std::string& error)
{
    expression::ParseError why;
    if (expression::Expression::parse(text, out, why)) {
        return true;
    }
    error = std::string("rootfind: ") + name + " is not understood:\n" + expression::formatError(text, why);
    return false;
}

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// One option and its value: "--newton X" or "--newton=X".
struct Option {
    std::string name;
    std::optional<std::string> value;
};

bool readValue(const std::vector<std::string>& arguments, std::size_t& i, Option& option, std::string& error)
{
    if (option.value) {
        return true;
    }
    if (i + 1 >= arguments.size()) {
        error = "rootfind: " + option.name + " needs a value\n";
        return false;
    }
    option.value = arguments[++i];
    return true;
}

bool readOption(const std::vector<std::string>& arguments, std::size_t& i, RootfindRun& run,
                std::string& error)
{
    Option option;
    const std::string& argument = arguments[i];
    const auto equals = argument.find('=');
    option.name = argument.substr(0, equals);
    if (equals != std::string::npos) {
        option.value = argument.substr(equals + 1);
    }
    const bool known = option.name == "--derivative" || option.name == "--bisection" ||
                       option.name == "--newton" || option.name == "--secant" || option.name == "--max-lines";
    if (!known) {
        error = "rootfind: unknown option " + quoted(option.name) + "\n";
        return false;
    }
    if (!readValue(arguments, i, option, error)) {
        return false;
    }
    const std::string& value = *option.value;
    const auto twice = [&](bool given) {
        if (given) {
            error = "rootfind: " + option.name + " is given twice\n";
        }
        return given;
    };
    if (option.name == "--derivative") {
        if (twice(run.derivative.has_value())) {
            return false;
        }
        run.derivative.emplace();
        run.derivativeText = trimmed(value);
        return readExpression("f'(x)", value, *run.derivative, error);
    }
    if (option.name == "--bisection") {
        if (twice(run.bisection.has_value())) {
            return false;
        }
        const auto comma = value.find(',');
        if (comma == std::string::npos) {
            error = "rootfind: --bisection takes an interval as two numbers with a comma between: A,B\n";
            return false;
        }
        run.bisection.emplace();
        return readNumber("--bisection, from", value.substr(0, comma), run.bisection->first, error) &&
               readNumber("--bisection, to", value.substr(comma + 1), run.bisection->second, error);
    }
    if (option.name == "--max-lines") {
        double lines = 0;
        if (!readNumber(option.name, value, lines, error)) {
            return false;
        }
        if (!(lines >= 1 && lines <= 1e9) || lines != static_cast<double>(static_cast<long>(lines))) {
            error =
                "rootfind: --max-lines: " + quoted(value) + " is not a whole number from 1 to 1000000000\n";
            return false;
        }
        run.lineCap = static_cast<std::size_t>(lines);
        return true;
    }
    std::optional<double>& start = option.name == "--newton" ? run.newton : run.secant;
    if (twice(start.has_value())) {
        return false;
    }
    start.emplace();
    return readNumber(option.name, value, *start, error);
}

// Ends a section at the line cap: thrown from the step observer, which each
// solver calls after each line it writes, so no solver needs to know of it.
struct LineCapReached {};

std::size_t linesWritten = 0;
std::size_t lineCap = 0;

void countLine(const Function& /*f*/, double /*x*/, double /*a*/, double /*b*/)
{
    if (++linesWritten >= lineCap) {
        throw LineCapReached{};
    }
}

template <typename Section>
void writeCapped(const char* name, std::size_t cap, std::string& notes, Section section)
{
    linesWritten = 0;
    lineCap = cap;
    setStepObserver(countLine);
    try {
        section();
    } catch (const LineCapReached&) {
        std::fflush(stdout);
        notes += std::string("rootfind: the ") + name + " run was stopped after " + std::to_string(cap) +
                 " lines (--max-lines); the lines before are shown\n";
    }
    setStepObserver(nullptr);
}

}  // namespace

Command readArguments(const std::vector<std::string>& arguments, RootfindRun& run, std::string& error)
{
    bool haveFunction = false;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); i++) {
        const std::string& argument = arguments[i];
        if (!optionsEnded && (argument == "-h" || argument == "--help")) {
            return Command::Help;
        }
        if (!optionsEnded && argument == "--version") {
            return Command::Version;
        }
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && argument.rfind("--", 0) == 0) {
            if (!readOption(arguments, i, run, error)) {
                return Command::Error;
            }
            continue;
        }
        if (haveFunction) {
            error = "rootfind: unexpected argument " + quoted(argument) + ": f(x) is " +
                    quoted(run.function) + " already (quote an expression with spaces for the shell)\n";
            return Command::Error;
        }
        haveFunction = true;
        run.function = trimmed(argument);
        if (!readExpression("f(x)", argument, run.f, error)) {
            return Command::Error;
        }
    }
    if (!haveFunction) {
        error = "rootfind: no function given: type one such as 'cos(x) - x'\n";
        return Command::Error;
    }
    if (!run.bisection && !run.newton && !run.secant) {
        const StartingData start;
        run.bisection.emplace(start.bisectionFrom, start.bisectionTo);
        run.newton = start.newton;
        run.secant = start.secant;
    }
    return Command::Run;
}

void writeRun(const RootfindRun& run, std::string& notes)
{
    const TypedFunction f(run.f, run.derivative);
    std::printf("f(x) = %s\n", run.function.c_str());
    if (run.derivativeText) {
        std::printf("f'(x) = %s\n", run.derivativeText->c_str());
    }
    if (run.bisection) {
        writeCapped("bisection", run.lineCap, notes,
                    [&] { writeBisectionSection(f, run.bisection->first, run.bisection->second); });
    }
    if (run.newton) {
        writeCapped("Newton", run.lineCap, notes, [&] { writeNewtonSection(f, *run.newton); });
    }
    if (run.secant) {
        writeCapped("secant", run.lineCap, notes, [&] { writeSecantSection(f, *run.secant); });
    }
    std::fflush(stdout);
}
