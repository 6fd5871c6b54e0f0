#include "rootfind.h"

#include <cstdio>

#include "iteration_line.h"
#include "report.h"
#include "typed_function.h"

const char* const rootfindUsage =
    "usage: rootfind [--derivative EXPR] [--bisection A,B] [--newton X] [--secant X]\n"
    "                [--false-position A,B] [--illinois A,B] [--fixed-point X --g EXPR]\n"
    "                [--steffensen X] [--halley X] [--brent A,B] [--max-lines N] [--] EXPR\n"
    "       rootfind -h | --help | --version\n"
    "Runs root-finding methods on f(x) = EXPR with the tolerance 1e-10 and prints\n"
    "every iterate with its residual as roots does, under a first line naming the\n"
    "function. Only the methods given run, in the order above; with none, roots'\n"
    "three, bisection, Newton's method and the secant method, from roots' starting\n"
    "data: [-5, 5], 10 and 10. False position, Illinois and Brent's method take an\n"
    "interval on which f changes sign; fixed-point iteration x = g(x) takes its map\n"
    "with --g (for roots' cubic, g(x) = (2x + 2/x)/3 converges to sqrt 2 from 10);\n"
    "Halley's method uses f''. A run is stopped after N lines (100000 unless\n"
    "given), and standard error says so.\n"
    "\n"
    "EXPR: x; numbers (2, 0.5, 1e-3); pi and e; + - * / and ^ with a whole-number\n"
    "exponent (x^3, x^-2); parentheses; 2x, 3(x+1) and 2sin(x) for products; the\n"
    "functions sqrt cbrt abs exp log ln sin cos tan asin acos atan sinh cosh tanh.\n"
    "Evaluated as written, left to right; every function but sqrt and abs is\n"
    "correctly rounded, so the digits are the same on every platform. f'(x) and\n"
    "f''(x) come from automatic differentiation unless --derivative gives f'. Quote\n"
    "EXPR for the shell: rootfind 'cos(x) - x'; after --, EXPR may begin with a\n"
    "minus.\n";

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

// The options that take a start, and those that take an interval, with the
// run's place for each. --falseposition and --fixedpoint are spelled as the
// page's address spells them.
std::optional<double>* startOption(const std::string& name, RootfindRun& run)
{
    if (name == "--newton") {
        return &run.newton;
    }
    if (name == "--secant") {
        return &run.secant;
    }
    if (name == "--fixed-point" || name == "--fixedpoint") {
        return &run.fixedPoint;
    }
    if (name == "--steffensen") {
        return &run.steffensen;
    }
    if (name == "--halley") {
        return &run.halley;
    }
    return nullptr;
}

std::optional<std::pair<double, double>>* intervalOption(const std::string& name, RootfindRun& run)
{
    if (name == "--bisection") {
        return &run.bisection;
    }
    if (name == "--false-position" || name == "--falseposition") {
        return &run.falsePosition;
    }
    if (name == "--illinois") {
        return &run.illinois;
    }
    if (name == "--brent") {
        return &run.brent;
    }
    return nullptr;
}

bool readExpressionOption(const std::string& value, const char* name, std::optional<std::string>& text,
                          std::optional<expression::Expression>& expression, std::string& error)
{
    expression.emplace();
    text = trimmed(value);
    return readExpression(name, value, *expression, error);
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
    std::optional<double>* const start = startOption(option.name, run);
    std::optional<std::pair<double, double>>* const interval = intervalOption(option.name, run);
    const bool known = start != nullptr || interval != nullptr || option.name == "--derivative" ||
                       option.name == "--g" || option.name == "--max-lines";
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
        return !twice(run.derivative.has_value()) &&
               readExpressionOption(value, "f'(x)", run.derivativeText, run.derivative, error);
    }
    if (option.name == "--g") {
        return !twice(run.g.has_value()) && readExpressionOption(value, "g(x)", run.gText, run.g, error);
    }
    if (interval != nullptr) {
        if (twice(interval->has_value())) {
            return false;
        }
        const auto comma = value.find(',');
        if (comma == std::string::npos) {
            error =
                "rootfind: " + option.name + " takes an interval as two numbers with a comma between: A,B\n";
            return false;
        }
        interval->emplace();
        return readNumber(option.name + ", from", value.substr(0, comma), (*interval)->first, error) &&
               readNumber(option.name + ", to", value.substr(comma + 1), (*interval)->second, error);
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
    if (twice(start->has_value())) {
        return false;
    }
    start->emplace();
    return readNumber(option.name, value, **start, error);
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
    if (run.fixedPoint && !run.g) {
        error =
            "rootfind: --fixed-point needs --g EXPR, the map g whose fixed point x = g(x) is a root of f "
            "(for roots' cubic, '(2*x + 2/x)/3')\n";
        return Command::Error;
    }
    if (run.g && !run.fixedPoint) {
        error = "rootfind: --g is the map of fixed-point iteration: give --fixed-point X too\n";
        return Command::Error;
    }
    if (!run.bisection && !run.newton && !run.secant && !run.falsePosition && !run.illinois &&
        !run.fixedPoint && !run.steffensen && !run.halley && !run.brent) {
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
    if (run.gText) {
        std::printf("g(x) = %s\n", run.gText->c_str());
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
    if (run.falsePosition) {
        writeCapped("false position", run.lineCap, notes, [&] {
            writeFalsePositionSection(f, run.falsePosition->first, run.falsePosition->second);
        });
    }
    if (run.illinois) {
        writeCapped("Illinois", run.lineCap, notes,
                    [&] { writeIllinoisSection(f, run.illinois->first, run.illinois->second); });
    }
    if (run.fixedPoint && run.g) {
        const TypedFunction g(*run.g);
        writeCapped("fixed-point", run.lineCap, notes,
                    [&] { writeFixedPointSection(f, g, *run.fixedPoint); });
    }
    if (run.steffensen) {
        writeCapped("Steffensen", run.lineCap, notes, [&] { writeSteffensenSection(f, *run.steffensen); });
    }
    if (run.halley) {
        writeCapped("Halley", run.lineCap, notes, [&] { writeHalleySection(f, *run.halley); });
    }
    if (run.brent) {
        writeCapped("Brent", run.lineCap, notes,
                    [&] { writeBrentSection(f, run.brent->first, run.brent->second); });
    }
    std::fflush(stdout);
}
