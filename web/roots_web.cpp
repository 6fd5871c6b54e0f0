// What the page calls in WebAssembly: roots' own report sections (and the
// convergence tables of them, analysis_records.cpp), each behind a C name that JavaScript
// can find, and every figure that the step graph draws or words. The
// sections run on the program's cubic or on a function that the user types
// (the expression library, as rootfind runs it). The page's JavaScript
// collects what is written to standard output and standard error, and does
// no arithmetic on f, f', the iterates or the roots.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "expression.h"
#include "method_table.h"
#include "page_function.h"
#include "report.h"
#include "solvers.h"
#include "typed_function.h"

// The report's starting data, in the order of the page's fields: the
// bisection interval's two ends, Newton's start, the secant's start; then
// the six further methods' (4 to 12): false position's and Illinois'
// intervals, fixed point's start, Steffensen's, Halley's, Brent's interval.
ROOTS_EXPORT("roots_start") double rootsStart(int field)
{
    int first = 0;
    for (const MethodInfo& info : methodTable) {
        const int count = info.start == StartKind::Interval ? 2 : 1;
        if (field < first + count) {
            return field < first ? 0 : field == first ? info.cubicStart.x : info.cubicStart.other;
        }
        first += count;
    }
    return 0;
}

namespace {

// The cubic as the page's field shows it. This text, with no derivative
// typed, is the program's own f and fp (solvers.h), so that the page's
// report is roots' byte for byte; the same text parsed would give the same
// sections, but under a line naming the function.
constexpr const char* cubicText = "x^3 + x^2 - 2x - 2";

// The cubic's map for fixed point as its field shows it, the text of
// cubicFixedPointMap (solvers.h), which the docs chose: typed, it gives the
// same digits.
constexpr const char* cubicMapText = "(2*x + 2/x)/3";

// The function that the sections run on: the cubic unless one is typed.
std::optional<TypedFunction> typed;
std::string typedText;
std::optional<std::string> typedDerivativeText;
// The same as the report names it, for the analysis.
std::shared_ptr<const TypedReport> typedNamed;

// Fixed point's map, where fixed point runs, as rootfind takes --g.
std::optional<TypedFunction> map;
std::string mapText;

}  // namespace

const TypedFunction* typedFunction()
{
    return typed ? &*typed : nullptr;
}

namespace {

const Function& function()
{
    if (typed) {
        return *typed;
    }
    return cubic;
}

// As rootfind takes its argument: without the spaces and tabs around it.
std::string trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return "";
    }
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

void refuse(int which, const expression::ParseError& error)
{
    std::fprintf(stderr, "%d\t%zu\t%zu\t%s\n", which, error.column, error.width, error.message.c_str());
}

}  // namespace

ROOTS_EXPORT("roots_cubic_text") const char* rootsCubicText()
{
    return cubicText;
}

ROOTS_EXPORT("roots_map_text") const char* rootsMapText()
{
    return cubicMapText;
}

// The function for the sections after this call: f's text and f''s (empty
// for automatic differentiation), each handed over in roots_alloc's space
// and freed here. The cubic's own text with no derivative is the cubic
// itself. Returns 0, or a sum of 1 (f is refused) and 2 (f' is refused),
// each refusal a line on standard error: which (1 or 2), the column and the
// width to underline, and the message. With f' refused, f runs without it:
// only Newton's method needs it, and the page leaves that out.
//
// The six further methods' sections are rootfind's: where any of them runs
// the report is rootfind's whole, its function named even for the cubic's
// own text (parsed, which gives the cubic's digits), so that `convergence`
// reads the report that the page shows and downloads as the page's tables
// do. flags: 1 fixed point
// runs, with g's text (its map) handed over too; 2 another of the six runs.
// g refused adds 4 to the status (which 3 on standard error), and fixed
// point does not run; the function is then named only for the others.
ROOTS_EXPORT("roots_function")
int rootsFunction(char* f, std::size_t fSize, char* fp, std::size_t fpSize, char* g, std::size_t gSize,
                  int flags)
{
    // Parsed as typed, so that a message's column is the field's; named,
    // and compared with the cubic's text, without the spaces around.
    const std::string fTyped(f, fSize);
    const std::string fpTyped(fp, fpSize);
    const std::string gTyped = g != nullptr ? std::string(g, gSize) : std::string();
    std::free(f);
    std::free(fp);
    std::free(g);
    const std::string fText = trimmed(fTyped);
    const std::string fpText = trimmed(fpTyped);
    typed.reset();
    typedDerivativeText.reset();
    typedNamed.reset();
    map.reset();
    int status = 0;
    expression::ParseError error;
    expression::Expression parsedMap;
    if ((flags & 1) != 0) {
        if (expression::Expression::parse(gTyped, parsedMap, error)) {
            map.emplace(parsedMap);
            mapText = trimmed(gTyped);
        } else {
            refuse(3, error);
            status |= 4;
        }
    }
    const bool named = (flags & 2) != 0 || map.has_value();
    if (fText == cubicText && fpText.empty() && !named) {
        std::fflush(stderr);
        return status;
    }
    expression::Expression parsed;
    if (!expression::Expression::parse(fTyped, parsed, error)) {
        refuse(1, error);
        status |= 1;
    }
    std::optional<expression::Expression> derivative;
    if (!fpText.empty()) {
        derivative.emplace();
        if (!expression::Expression::parse(fpTyped, *derivative, error)) {
            refuse(2, error);
            status |= 2;
            derivative.reset();
        }
    }
    if ((status & 1) == 0) {
        typed.emplace(parsed, derivative);
        typedText = fText;
        if (derivative) {
            typedDerivativeText = fpText;
        }
        typedNamed = std::make_shared<const TypedReport>(
            typedText, parsed, derivative ? fpText : std::string(), derivative, map ? mapText : std::string(),
            map ? std::optional<expression::Expression>(parsedMap) : std::optional<expression::Expression>());
    }
    std::fflush(stderr);
    return status;
}

// The lines that name a typed function before the sections, exactly as
// rootfind writes them; nothing for the cubic, whose report is roots'.
ROOTS_EXPORT("roots_heading") void rootsHeading()
{
    if (typed) {
        std::printf("f(x) = %s\n", typedText.c_str());
        if (typedDerivativeText) {
            std::printf("f'(x) = %s\n", typedDerivativeText->c_str());
        }
        if (map) {
            std::printf("g(x) = %s\n", mapText.c_str());
        }
    }
    std::fflush(stdout);
}

// For drawing fixed point's cobweb: its map g as the solver evaluates it;
// NaN where fixed point has no map.
ROOTS_EXPORT("roots_g") double rootsG(double x)
{
    return map ? (*map)(x) : std::nan("");
}

namespace {

// What the graph draws for one step, stepFields numbers a step in this
// order (web/stepper.js reads them by the same names):
enum StepField {
    // The iterate and f there.
    stepX,
    stepFx,
    // The points the step was made from, and f at each: bisection's bracket
    // before the step; the point of Newton's tangent (twice); the newer and
    // the older point of the secant's chord.
    stepP0,
    stepFp0,
    stepP1,
    stepFp1,
    // The slope of the drawn line: f' at Newton's point, the chord's
    // (f(p0) - f(p1)) / (p0 - p1); NaN for bisection.
    stepSlope,
    // The bracket that bisection keeps; NaN for the others.
    stepKept0,
    stepKept1,
    // How f's signs at bisection's bracket before the step, and at the
    // half it keeps, stand (a Signs); NaN for the others. A half kept where
    // f does not change sign is no bracket of a root, and the page must not
    // draw it as one.
    stepBracketSigns,
    stepKeptSigns,
    // Why the iterate is not a finite number (a StepFailure), 0 if it is.
    stepFailure,
    // The step's kind (a StepKind of run.h, as a number): which
    // end false position and Illinois kept, which step Brent took.
    stepKind,
    // The values at p0 and p1 that the step used, where the solver says:
    // false position's f(a) and f(b); Illinois' too, one of them halved
    // where an end was kept twice in a row; Steffensen's f(x) at x; Brent's
    // f(b) and f(c). NaN for the others.
    stepUsed0,
    stepUsed1,
    // A third point and the value used there: Steffensen's x + f(x), Brent's
    // a. NaN for the others.
    stepPoint,
    stepFpoint,
    // Halley's f' and f'' at x, from which his osculating hyperbola is drawn
    // (roots_hyperbola). NaN for the others.
    stepD1,
    stepD2,
    // Illinois: how many times the value used at p0, and at p1, is f there
    // halved. 0 for false position.
    stepHalved0,
    stepHalved1,
    // False position and Illinois: for how many steps in a row, this one
    // included, the end kept has been kept: the stagnating end.
    stepKeptRun,
    // Where the step's line stands in the section's text as roots_section
    // writes it: the line (without its newline), then x and f(x) as printed
    // in it, each from its first character to just after its last.
    stepLineStart,
    stepLineEnd,
    stepXStart,
    stepXEnd,
    stepFxStart,
    stepFxEnd,
    stepFields
};

// Why a step leaves the number line, for the page to put in words.
enum StepFailure {
    drawn = 0,
    bracketSumOverflows = 1,    // bisection: x is infinite
    bracketNotNumbers = 2,      // bisection: x is nan
    noTangent = 3,              // Newton from an iterate that is not finite
    tangentFlat = 4,            // f' is 0 at the point
    tangentStepOverflows = 5,   // otherwise, x is infinite
    tangentStepNotANumber = 6,  // otherwise, x is nan
    noChord = 7,                // the secant through a point that is not finite
    chordFlat = 8,              // f is the same at both points
    chordStepOverflows = 9,     // otherwise, x is infinite
    chordStepNotANumber = 10,   // otherwise, x is nan
    mapOverflows = 11,          // fixed point: g(x) is infinite
    mapNotANumber = 12,         // fixed point: g(x) is nan
    noPoint = 13,               // fixed point, Steffensen, Halley from an x that is not finite
    hyperbolaFlat = 14,         // Halley: 2 f'^2 - f f'' is 0
    hyperbolaStepOverflows = 15,
    hyperbolaStepNotANumber = 16,
};

// f at the two ends of an interval: of opposite signs (a root or a pole
// between them), of the same sign, 0 at an end, or not a number at one.
enum Signs {
    changesSign = 0,
    sameSign = 1,
    zeroAtAnEnd = 2,
    signNotANumber = 3,
};

Signs signs(double fa, double fb)
{
    if (std::isnan(fa) || std::isnan(fb)) {
        return signNotANumber;
    }
    if (fa == 0 || fb == 0) {
        return zeroAtAnEnd;
    }
    return (fa < 0) != (fb < 0) ? changesSign : sameSign;
}

std::vector<double> steps;
int stepMethod = 0;
// False position's and Illinois' end kept at the step before, and for how
// many steps in a row.
StepKind lastKept = StepKind::Plain;
int keptRun = 0;
// Bisection's bracket before the next step.
double bracket[2] = {0, 0};

// The methods' numbers, as roots_section takes them.
enum MethodNumber {
    bisectionMethod = 0,
    newtonMethod = 1,
    secantMethod = 2,
    falsePositionMethod = 3,
    illinoisMethod = 4,
    fixedPointMethod = 5,
    steffensenMethod = 6,
    halleyMethod = 7,
    brentMethod = 8,
};

// Why one of the six further methods' steps is not a finite number. Their
// chords (false position's, Illinois', Steffensen's, Brent's secant) fail as
// the secant's does, from the values the step used.
StepFailure sixFailure(double x, const double* record)
{
    const bool infinite = std::isinf(x);
    const double p0 = record[stepP0];
    if (stepMethod == fixedPointMethod) {
        if (!std::isfinite(p0)) {
            return noPoint;
        }
        return infinite ? mapOverflows : mapNotANumber;
    }
    if (stepMethod == halleyMethod) {
        if (!std::isfinite(p0)) {
            return noPoint;
        }
        const double f0 = record[stepFp0];
        const double d1 = record[stepD1];
        if (2 * d1 * d1 - f0 * record[stepD2] == 0) {
            return hyperbolaFlat;
        }
        return infinite ? hyperbolaStepOverflows : hyperbolaStepNotANumber;
    }
    const auto kind = static_cast<StepKind>(record[stepKind]);
    if (stepMethod == brentMethod && (kind == StepKind::Bisection || kind == StepKind::Minimal)) {
        // Its midpoint is finite between finite ends (the half-width is
        // halved before it is subtracted), so only a nan leaves the line.
        return bracketNotNumbers;
    }
    double q0 = p0;
    double q1 = record[stepP1];
    double v0 = record[stepUsed0];
    double v1 = record[stepUsed1];
    if (stepMethod == steffensenMethod) {
        if (!std::isfinite(p0)) {
            return noPoint;
        }
        q1 = record[stepPoint];
        v1 = record[stepFpoint];
    } else if (stepMethod == brentMethod) {
        q1 = record[stepPoint];
        v1 = record[stepFpoint];
    }
    if (!std::isfinite(q0) || !std::isfinite(q1) || !std::isfinite(v0) || !std::isfinite(v1)) {
        return noChord;
    }
    if (v0 == v1) {
        return chordFlat;
    }
    return infinite ? chordStepOverflows : chordStepNotANumber;
}

StepFailure failure(double x, double p0, double p1, double slope, double fp0, double fp1)
{
    if (std::isfinite(x)) {
        return drawn;
    }
    const bool infinite = std::isinf(x);
    if (stepMethod == 0) {
        return infinite ? bracketSumOverflows : bracketNotNumbers;
    }
    if (stepMethod == 1) {
        if (!std::isfinite(p0)) {
            return noTangent;
        }
        if (slope == 0) {
            return tangentFlat;
        }
        return infinite ? tangentStepOverflows : tangentStepNotANumber;
    }
    if (!std::isfinite(p0) || !std::isfinite(p1)) {
        return noChord;
    }
    if (fp0 == fp1) {
        return chordFlat;
    }
    return infinite ? chordStepOverflows : chordStepNotANumber;
}

// How many times v is u halved (u = v * 2^n), as Illinois halves the value
// it keeps at an end; 0 where it is not.
double halvings(double u, double v)
{
    int n = 0;
    for (double w = v; n < 1100 && std::isfinite(w) && w != 0; w *= 2, n++) {
        if (w == u) {
            return n;
        }
    }
    return 0;
}

// The six further methods' steps: the same record, with what each step was
// made from beyond its two points.
void keepDetailedStep(const Function& f, const Step& detail)
{
    const double x = detail.x;
    const double a = detail.a;
    const double b = detail.b;
    const double nan = std::nan("");
    double record[stepFields];
    std::fill(record, record + stepFields, nan);
    record[stepX] = x;
    record[stepFx] = f(x);
    record[stepP0] = a;
    record[stepFp0] = f(a);
    record[stepP1] = b;
    record[stepFp1] = f(b);
    record[stepKind] = static_cast<double>(detail.kind);
    record[stepUsed0] = detail.fa;
    record[stepUsed1] = detail.fb;
    record[stepPoint] = detail.point;
    record[stepFpoint] = detail.fpoint;
    record[stepHalved0] = 0;
    record[stepHalved1] = 0;
    if (stepMethod == falsePositionMethod || stepMethod == illinoisMethod) {
        // The chord through (a, f(a)) and (b, f(b)) as the step used them,
        // from b: c = b - f(b) (b - a) / (f(b) - f(a)).
        record[stepSlope] = (detail.fb - detail.fa) / (b - a);
        record[stepHalved0] = halvings(record[stepFp0], detail.fa);
        record[stepHalved1] = halvings(record[stepFp1], detail.fb);
        keptRun = detail.kind == lastKept ? keptRun + 1 : 1;
        lastKept = detail.kind;
        record[stepKeptRun] = keptRun;
        if (detail.kind == StepKind::KeptA || detail.kind == StepKind::KeptB) {
            // The bracket after the step: the end kept, and x.
            const bool keptA = detail.kind == StepKind::KeptA;
            record[stepKept0] = keptA ? a : x;
            record[stepKept1] = keptA ? x : b;
            record[stepKeptSigns] = signs(f(record[stepKept0]), f(record[stepKept1]));
        }
        record[stepBracketSigns] = signs(record[stepFp0], record[stepFp1]);
    } else if (stepMethod == fixedPointMethod) {
        record[stepUsed0] = nan;
        record[stepUsed1] = nan;
    } else if (stepMethod == steffensenMethod) {
        // The chord through (x, f(x)) and (x + f(x), f(x + f(x))), its slope
        // as the step divides by it: (f(x + f(x)) - f(x)) / f(x).
        record[stepSlope] = (detail.fpoint - detail.fa) / detail.fa;
    } else if (stepMethod == halleyMethod) {
        record[stepD1] = detail.slope;
        record[stepD2] = detail.curvature;
    } else if (stepMethod == brentMethod) {
        // b and c, the bracket before the step, and a, the older point.
        if (detail.kind == StepKind::Secant) {
            record[stepSlope] = (detail.fa - detail.fpoint) / (a - detail.point);
        }
        record[stepBracketSigns] = signs(detail.fa, detail.fb);
    }
    record[stepFailure] = std::isfinite(x) ? drawn : sixFailure(x, record);
    steps.insert(steps.end(), record, record + stepFields);
}

// A step of a run: the iterate and the bracket bisection keeps, the point
// of Newton's tangent, or the secant's two points, with f and f' of the
// function that the solver ran on.
void keepStep(const Function& f, const Step& detail)
{
    if (stepMethod >= falsePositionMethod) {
        keepDetailedStep(f, detail);
        return;
    }
    const double x = detail.x;
    const double a = detail.a;
    const double b = detail.b;
    const double nan = std::nan("");
    double p0 = a;
    double p1 = b;
    double slope = nan;
    double kept0 = nan;
    double kept1 = nan;
    if (stepMethod == 0) {
        p0 = bracket[0];
        p1 = bracket[1];
        kept0 = bracket[0] = a;
        kept1 = bracket[1] = b;
    }
    const double fp0 = f(p0);
    const double fp1 = f(p1);
    if (stepMethod == 1) {
        slope = f.derivative(p0);
    } else if (stepMethod == 2) {
        slope = (fp0 - fp1) / (p0 - p1);
    }
    double bracketSigns = nan;
    double keptSigns = nan;
    if (stepMethod == 0) {
        bracketSigns = signs(fp0, fp1);
        keptSigns = signs(f(kept0), f(kept1));
    }
    double record[stepFields];
    std::fill(record, record + stepFields, nan);
    const double three[] = {
        x,     f(x),         p0,        fp0,
        p1,    fp1,          slope,     kept0,
        kept1, bracketSigns, keptSigns, static_cast<double>(failure(x, p0, p1, slope, fp0, fp1))};
    std::copy(std::begin(three), std::end(three), record);
    record[stepKind] = static_cast<double>(detail.kind);
    steps.insert(steps.end(), record, record + stepFields);
}

// Where the latest section's line of words begins, if it took no step for
// want of a sign change; -1 if not.
double wordsStart = -1;

// The characters of a figure in a step's line: "%.15f", every nan as "-nan"
// (iteration_line.cpp).
int printedWidth(double v)
{
    return std::isnan(v) ? 4 : std::snprintf(nullptr, 0, "%.15f", v);
}

// The characters of a section's banner with its empty lines (heading.h),
// where the section's first line begins.
double bannerLength(int method)
{
    const MethodInfo& info = methodTable[method];
    return 2.0 + static_cast<double>(std::strlen(info.banner)) + info.emptyLinesAfterBanner;
}

// Where step k's line stands in the section, counted as printIteration
// writes it from at: "k\tx = X\tf(x) = F\n". Returns where the next begins.
double placeLine(std::size_t k, const Step& step, double at)
{
    double* record = &steps[steps.size() - stepFields];
    record[stepLineStart] = at;
    record[stepXStart] = at + std::snprintf(nullptr, 0, "%zu\tx = ", k);
    record[stepXEnd] = record[stepXStart] + printedWidth(step.x);
    record[stepFxStart] = record[stepXEnd] + static_cast<double>(std::strlen("\tf(x) = "));
    record[stepFxEnd] = record[stepFxStart] + printedWidth(step.fx);
    record[stepLineEnd] = record[stepFxEnd];
    return record[stepLineEnd] + 1;
}

}  // namespace

// One section of the report, 0 bisection (on [a, b]), 1 Newton (from a),
// 2 secant (from a and b, or from a and a + 1 where b is NaN, as roots'
// report has it); the six further methods as rootfind writes them: 3 false
// position and 4 Illinois on [a, b], 5 fixed point from a with the map set
// by roots_function, 6 Steffensen and 7 Halley from a, 8 Brent on [a, b].
// Stopped after lineCap steps if it has not ended by then. Returns how it
// ended, an Ending of run.h as a number (LineCap where it was stopped), or
// -1 for no section. Flushed. A section that ended by itself is kept for
// the convergence tables (roots_analysis). Afterwards roots_steps and roots_step_count
// give what the graph draws for each of its steps and where its line stands
// (see StepField), and roots_words_start its line of words.
ROOTS_EXPORT("roots_section") int rootsSection(int method, double a, double b, int lineCap)
{
    steps.clear();
    wordsStart = -1;
    if (method < 0 || method >= static_cast<int>(methodCount) || lineCap < 1 ||
        (method == fixedPointMethod && !map)) {
        return -1;
    }
    stepMethod = method;
    lastKept = StepKind::Plain;
    keptRun = 0;
    bracket[0] = a;
    bracket[1] = b;
    const Function& f = function();
    const SolverRun run = findMethod(methodTable[method].method, f, MethodStart{a, b, map ? &*map : nullptr},
                                     static_cast<std::size_t>(lineCap));
    writeSection(run);
    if (run.ending != Ending::LineCap) {
        keepRun(run, typedNamed);
    }
    // Its lines, or its line of words, begin after its banner.
    double at = bannerLength(method);
    if (run.ending == Ending::NoSignChange) {
        wordsStart = at;
    }
    for (std::size_t k = 0; k < run.steps.size(); k++) {
        keepStep(f, run.steps[k]);
        at = placeLine(k, run.steps[k], at);
    }
    std::fflush(stdout);
    return static_cast<int>(run.ending);
}

ROOTS_EXPORT("roots_steps") const double* rootsSteps()
{
    return steps.data();
}

ROOTS_EXPORT("roots_step_count") std::size_t rootsStepCount()
{
    return steps.size() / stepFields;
}

// Where the latest section's line of words begins (printNoSignChange's),
// which runs to the section's end, its newline the section's last
// character; -1 where it has none.
ROOTS_EXPORT("roots_words_start") double rootsWordsStart()
{
    return wordsStart;
}

namespace {

// The names of a step's figures, in the order of StepField, a tab between:
// the page reads each step by these names.
constexpr char stepFieldNames[] =
    "x\tfx\tp0\tfp0\tp1\tfp1\tslope\tkept0\tkept1\tbracketSigns\tkeptSigns\tfailure\tkind\tused0\tused1\t"
    "point\tfpoint\td1\td2\thalved0\thalved1\tkeptRun\tlineStart\tlineEnd\txStart\txEnd\tfxStart\tfxEnd";

constexpr int namesIn(const char* list)
{
    int count = 1;
    for (; *list != 0; list++) {
        count += *list == '\t' ? 1 : 0;
    }
    return count;
}
static_assert(namesIn(stepFieldNames) == stepFields, "a name for each of a step's figures");

}  // namespace

// The names of a step's figures (stepFieldNames), on a line.
ROOTS_EXPORT("roots_step_field_names") void rootsStepFieldNames()
{
    std::puts(stepFieldNames);
    std::fflush(stdout);
}

// For drawing the curve: f as the solvers evaluate it.
ROOTS_EXPORT("roots_f") double rootsF(double x)
{
    return function()(x);
}

// Space for a text that JavaScript hands to roots_function; freed by it.
ROOTS_EXPORT("roots_alloc") char* rootsAlloc(std::size_t size)
{
    return static_cast<char*>(std::malloc(size == 0 ? 1 : size));
}
