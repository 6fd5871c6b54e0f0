/*
 * Turns a command line into a set of root-finding runs and prints them. readArguments fills a
 * RootfindRun: the function, an optional derivative and map, a line cap, and a start for each
 * method to be run. Its helpers return false with a complete message in error, which passes up
 * unchanged and becomes Command::Error. writeRun expects a run for which readArguments returned
 * Command::Run, and walks methodTable, running the methods that have a start. What belongs on
 * standard error is collected in notes for the caller to write.
 */
#include "rootfind.h"

#include <algorithm>
#include <cstdio>

#include "report.h"
#include "typed_function.h"

// The methods' options in the table's order, three a line.
const std::string& rootfindUsage()
{
    // Built on the first call and kept until the program ends, so the reference returned stays
    // valid. The list of method options follows methodTable, but the text after it is fixed: a
    // change to the table, the default starts or the line cap has to be made there by hand.
    static const std::string usage = [] {
        std::string text = "usage: rootfind [--derivative EXPR]";
        for (std::size_t i = 0; i < methodCount; i++) {
            // Entry 0 stays on the line of --derivative; entries 3, 6 and so on begin a new,
            // indented line.
            text += std::string(i > 0 && i % 3 == 0 ? "\n                " : " ") + "[" +
                    methodTable[i].option + " " + methodTable[i].operand + "]";
        }
        return text +
               " [--max-lines N] [--] EXPR\n"
               "       rootfind -h | --help | --version\n"
               "Runs root-finding methods on f(x) = EXPR with the tolerance 1e-10 and prints\n"
               "every iterate with its residual as roots does, under a first line naming the\n"
               "function. Only the methods given run, in the order above; with none, roots'\n"
               "three, bisection, Newton's method and the secant method, from roots' starting\n"
               "data: [-5, 5], 10 and 10. The secant's first chord runs through X and Y (X + 1\n"
               "unless given). False position, Illinois and Brent's method take an interval on\n"
               "which f changes sign; fixed-point iteration x = g(x) takes its map with --g (for\n"
               "roots' cubic, g(x) = (2x + 2/x)/3 converges to sqrt 2 from 10); Halley's method\n"
               "uses f''. A run is stopped after N lines (100000 unless given), and standard\n"
               "error says so.\n"
               "\n"
               "EXPR: x; numbers (2, 0.5, 1e-3); pi and e; + - * / and ^ (x^3, x^-2, 2^x,\n"
               "x^0.5): a whole-number exponent is repeated multiplication, any other the\n"
               "correctly rounded power, nan for a negative base as C's pow, so x^(1/3) is\n"
               "nan for x < 0 where cbrt(x) is not; parentheses; 2x, 3(x+1) and 2sin(x) for\n"
               "products (1/2x is (1/2)*x); L = R for the roots of L - R; the functions sqrt\n"
               "cbrt abs exp exp2 log ln log2 log10 sin cos tan asin acos atan sinh cosh tanh.\n"
               "Evaluated as written, left to right; every function but sqrt and abs is\n"
               "correctly rounded, so the digits are the same on every platform. f'(x) and\n"
               "f''(x) come from automatic differentiation unless --derivative gives f'. Quote\n"
               "EXPR for the shell: rootfind 'cos(x) - x'; after --, EXPR may begin with a\n"
               "minus.\n";
    }();
    return usage;
}

namespace {

// At most this many characters of what was typed are repeated in a message.
constexpr std::size_t kQuoted = 40;

std::string quoted(const std::string& text)
{
    std::string out;
    std::size_t characters = 0;
    for (const char c : text) {
        // Counts characters of UTF-8, not bytes: a continuation byte (10xxxxxx) is copied without
        // being counted. The cut therefore falls just before the first byte of the 41st character
        // and never splits one; a text of exactly 40 characters is repeated whole, without the
        // dots.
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
    // The parser's reason reads on from the quoted text, so the two make one sentence.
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
    // formatError gets the very string that was parsed, so whatever position the parse error holds
    // refers to the text it shows.
    error = std::string("rootfind: ") + name + " is not understood:\n" + expression::formatError(text, why);
    return false;
}

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return "";
    }
    // The search from the end cannot fail here, since a character other than a blank was found
    // above.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// One option and its value: "--newton X" or "--newton=X".
struct Option {
    std::string name;
    // Empty until a value is found, so that "--newton=" (a value of no characters) differs from
    // "--newton" (no value yet).
    std::optional<std::string> value;
};

// Takes the next argument where no "=" gave a value. Advancing i, which is the loop index of
// readArguments, keeps that argument from being read again as an option or as f. It is taken
// whatever it begins with, so "--newton -3" works.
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

// The method whose option this is: its own, or "--" and its key, as the
// page's address spells it (--falseposition, --fixedpoint).
const MethodInfo* methodOption(const std::string& name)
{
    if (const MethodInfo* info = methodByOption(name.c_str())) {
        return info;
    }
    return name.rfind("--", 0) == 0 ? methodByKey(name.c_str() + 2) : nullptr;
}

bool readInterval(const std::string& name, const std::string& value, MethodStart& start, std::string& error)
{
    const auto comma = value.find(',');
    if (comma == std::string::npos) {
        error = "rootfind: " + name + " takes an interval as two numbers with a comma between: A,B\n";
        return false;
    }
    // Stops at the first bad number, so one message is made even if both are wrong.
    return readNumber(name + ", from", value.substr(0, comma), start.x, error) &&
           readNumber(name + ", to", value.substr(comma + 1), start.other, error);
}

// The secant's two starts, X,Y: the first chord runs through both.
bool readPoints(const std::string& name, const std::string& value, MethodStart& start, std::string& error)
{
    // The caller has already found a comma. Without one, npos + 1 would wrap to 0 and the whole
    // text would be read as both starts.
    const auto comma = value.find(',');
    return readNumber(name + ", first start", value.substr(0, comma), start.x, error) &&
           readNumber(name + ", second start", value.substr(comma + 1), start.other, error);
}

// Engages the optional before parsing, which is what lets readOption see a second use of the
// option. The text kept for printing is trimmed, while the parser gets the value as typed.
bool readExpressionOption(const std::string& value, const char* name, std::optional<std::string>& text,
                          std::optional<expression::Expression>& expression, std::string& error)
{
    expression.emplace();
    text = trimmed(value);
    return readExpression(name, value, *expression, error);
}

// Reads the option at arguments[i], and its value, into run. On return i is at the last argument
// used, so the caller's loop goes on with the one after it.
bool readOption(const std::vector<std::string>& arguments, std::size_t& i, RootfindRun& run,
                std::string& error)
{
    Option option;
    const std::string& argument = arguments[i];
    // Only the first "=" separates, so a value may itself hold one: "--g=L=R" gives the value
    // "L=R".
    const auto equals = argument.find('=');
    option.name = argument.substr(0, equals);
    if (equals != std::string::npos) {
        option.value = argument.substr(equals + 1);
    }
    const MethodInfo* const method = methodOption(option.name);
    const bool known = method != nullptr || option.name == "--derivative" || option.name == "--g" ||
                       option.name == "--max-lines";
    // Tested before a value is looked for, so a mistyped option at the end of the line is called
    // unknown rather than said to need a value.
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
    if (option.name == "--max-lines") {
        double lines = 0;
        if (!readNumber(option.name, value, lines, error)) {
            return false;
        }
        // Written as a negated range so that a nan is refused too. The range is tested before the
        // cast, which keeps the cast within what a long can hold; 2.5 then becomes 2, differs from
        // 2.5 and is refused.
        if (!(lines >= 1 && lines <= 1e9) || lines != static_cast<double>(static_cast<long>(lines))) {
            error =
                "rootfind: --max-lines: " + quoted(value) + " is not a whole number from 1 to 1000000000\n";
            return false;
        }
        run.lineCap = static_cast<std::size_t>(lines);
        return true;
    }
    // method is not null here: the three options that belong to no method have returned above.
    // Both spellings of a method's option lead to the same start, so giving one of each counts as
    // twice.
    std::optional<MethodStart>& start = run.start(method->method);
    if (twice(start.has_value())) {
        return false;
    }
    start.emplace();
    if (method->start == StartKind::Interval) {
        return readInterval(option.name, value, *start, error);
    }
    // A single number is also accepted for two points: it falls through to the last line, which
    // sets x and leaves other as MethodStart has it.
    if (method->start == StartKind::Points && value.find(',') != std::string::npos) {
        return readPoints(option.name, value, *start, error);
    }
    return readNumber(option.name, value, start->x, error);
}

}  // namespace

// Options and the function may come in any order, so what depends on several of them is checked
// after the loop. Help and version return as soon as they are met, but a mistake earlier on the
// line is reported first.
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
        // Two dashes make an option; an argument such as -x goes on to be read as the function.
        if (!optionsEnded && argument.rfind("--", 0) == 0) {
            if (!readOption(arguments, i, run, error)) {
                return Command::Error;
            }
            continue;
        }
        // Typically an unquoted expression: cos(x) - x arrives as three arguments, and the second,
        // "-", ends up here.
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
    // A start for fixed-point iteration and its map g are accepted only together.
    const bool fixedPoint = run.start(Method::FixedPoint).has_value();
    if (fixedPoint && !run.g) {
        error =
            "rootfind: --fixed-point needs --g EXPR, the map g whose fixed point x = g(x) is a root of f "
            "(for roots' cubic, '(2*x + 2/x)/3')\n";
        return Command::Error;
    }
    if (run.g && !fixedPoint) {
        error = "rootfind: --g is the map of fixed-point iteration: give --fixed-point X too\n";
        return Command::Error;
    }
    // The defaults apply only if no method was given; --derivative or --max-lines alone still runs
    // these three.
    if (std::none_of(run.starts.begin(), run.starts.end(),
                     [](const auto& start) { return start.has_value(); })) {
        const StartingData start;
        run.start(Method::Bisection) = MethodStart{start.bisectionFrom, start.bisectionTo};
        run.start(Method::Newton) = MethodStart{start.newton};
        run.start(Method::Secant) = MethodStart{start.secant};
    }
    return Command::Run;
}

void writeRun(const RootfindRun& run, std::string& notes)
{
    // What the expressions mean that their typist may not expect.
    const std::pair<const char*, const expression::Expression*> typed[] = {
        {"f(x)", &run.f},
        {"f'(x)", run.derivative ? &*run.derivative : nullptr},
        {"g(x)", run.g ? &*run.g : nullptr}};
    // An expression that was not given is a null pointer and adds no notes.
    for (const auto& [name, e] : typed) {
        for (const std::string& note : e != nullptr ? e->notes() : std::vector<std::string>{}) {
            notes += std::string("rootfind: note: in ") + name + ", " + note + "\n";
        }
    }
    const TypedFunction f(run.f, run.derivative);
    std::printf("f(x) = %s\n", run.function.c_str());
    if (run.derivativeText) {
        std::printf("f'(x) = %s\n", run.derivativeText->c_str());
    }
    if (run.gText) {
        std::printf("g(x) = %s\n", run.gText->c_str());
    }
    // Declared outside the loop because each start below holds a pointer to it while its method
    // runs.
    std::optional<TypedFunction> g;
    if (run.g) {
        g.emplace(*run.g);
    }
    for (const MethodInfo& info : methodTable) {
        // A copy, so that setting the map leaves run as it was.
        std::optional<MethodStart> start = run.start(info.method);
        if (!start) {
            continue;
        }
        start->map = g ? &*g : nullptr;
        const auto iteration = info.begin(f, *start);
        // Reaching the cap ends only this method's section; the loop goes on to the next method.
        if (writeSection(*iteration, run.lineCap) == Ending::LineCap) {
            std::fflush(stdout);
            notes += std::string("rootfind: the ") + info.name + " run was stopped after " +
                     std::to_string(run.lineCap) + " lines (--max-lines); the lines before are shown\n";
        }
    }
    // Flushed before the caller writes the notes, so that they follow the printed lines where both
    // streams go to one terminal. A failure here leaves the stream's error flag set, which main
    // still checks at the end.
    std::fflush(stdout);
}
