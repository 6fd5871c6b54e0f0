#include "gnuplot_format.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "analysis.h"
#include "number_text.h"
#include "words.h"

namespace {

// Text inside a gnuplot string in single quotes, where a quote is written
// twice.
std::string quotedForGnuplot(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        out += c == '\'' ? std::string("''") : std::string(1, c);
    }
    return out;
}

std::string preamble(const std::vector<MethodRun>& methods)
{
    return "# Errors of the roots report, one line per method, and the bound that\n"
           "# the bisection bracket guarantees.\n"
           "set terminal svg size 800,500 dynamic enhanced font 'sans,12' background rgb 'white'\n"
           "set title 'Convergence on f(x) = " +
           (methods.empty() || !methods[0].typed ? std::string("x^3 + x^2 - 2x - 2")
                                                 : quotedForGnuplot(methods[0].typed->text)) +
           "'\n"
           "set xlabel 'step'\n"
           "set ylabel '|x - r|'\n"
           "set logscale y\n"
           "set format y '10^{%L}'\n"
           "set grid\n"
           "set key top right\n";
}

using Points = std::vector<std::pair<int, Decimal>>;

// The script as it grows: its text so far (the datablocks), the lines that
// the plot command will draw, and what the plot cannot show, to be said on
// the plot itself.
struct Script {
    std::string text;
    std::vector<std::string> series;
    std::vector<std::string> notes;

    // One datablock per line; a line without points is left out, since
    // gnuplot refuses a plot in which nothing can be drawn.
    void data(const std::string& block, const std::string& style, const std::string& title,
              const Points& points)
    {
        if (points.empty()) {
            return;
        }
        text += "$" + block + " << EOD\n";
        for (const auto& [step, value] : points) {
            text += std::to_string(step) + " " + value.scientific(6) + "\n";
        }
        text += "EOD\n";
        series.push_back("$" + block + " using 1:2 with " + style + " title '" + title + "'");
    }
};

// What a run's line cannot show: no steps at all, or iterates that are
// not finite and have no error to draw. Empty where it shows everything.
std::string leftOutNote(const MethodRun& run, const Analysis& a)
{
    if (a.outcome == Outcome::NoSteps) {
        return run.name + ": no steps, nothing to draw";
    }
    std::vector<std::string> leftOut;
    for (const Row& r : a.rows) {
        if (!std::isfinite(r.x)) {
            leftOut.push_back(std::to_string(r.step) + " (x = " + xText(r.x, r.exactX) + ")");
        }
    }
    if (leftOut.empty()) {
        return "";
    }
    std::string note = run.name + (leftOut.size() == 1 ? ": step " : ": steps ");
    for (size_t k = 0; k < leftOut.size(); k++) {
        note += (k > 0 ? ", " : "") + leftOut[k];
    }
    return note + " left out, not finite";
}

// A run's line in the key: its name and the root it reached, or how it
// ended.
std::string titleOf(const MethodRun& run, const Analysis& a)
{
    switch (a.outcome) {
        case Outcome::Converged:
            return run.name + " (to " + a.root.name + ")";
        case Outcome::LineCap:
            return run.name + " (line cap)";
        case Outcome::NoSteps:
        case Outcome::NotConverged:
        case Outcome::NoProgress:
        case Outcome::NoBracket:
        case Outcome::Diverged:
            break;
    }
    return run.name + " (" + outcomeWords(a.outcome) + ")";
}

// A run's errors, and bisection's bound dashed, in the i-th colour.
void addRun(Script& script, const MethodRun& run, size_t i)
{
    const Analysis a = analyse(run);
    const std::string colour = " linecolor " + std::to_string(i + 1);
    Points errors;
    Points bounds;
    for (const Row& r : a.rows) {
        if (!std::isfinite(r.x)) {
            continue;
        }
        // Errors below the printed resolution are rounding, not data.
        if (a.root.known && r.error >= exactPrintedResolution()) {
            errors.emplace_back(r.step, r.error);
        }
        if (r.bound) {
            bounds.emplace_back(r.step, *r.bound);
        }
    }
    const std::string note = leftOutNote(run, a);
    if (!note.empty()) {
        script.notes.push_back(note);
    }
    // A datablock's name is one word: "false position" becomes false_position.
    std::string block = run.name;
    for (char& c : block) {
        c = c == ' ' ? '_' : c;
    }
    script.data(block, "linespoints" + colour, titleOf(run, a), errors);
    script.data(block + "_bound", "lines dashtype 2" + colour, run.name + " bracket bound", bounds);
}

std::string labels(const std::vector<std::string>& notes)
{
    std::string out;
    for (size_t i = 0; i < notes.size(); i++) {
        out += "# Not drawn: " + notes[i] + "\n";
        // 0.05, 0.11, 0.17, ... of the graph's height, in hundredths.
        const std::string height = std::to_string(5 + 6 * i);
        out += "set label " + std::to_string(i + 1) + " '" + notes[i] + "' at graph 0.02, graph " +
               (height.size() < 2 ? "0.0" : "0.") + height + " noenhanced\n";
    }
    return out;
}

std::string plotCommand(const std::vector<std::string>& series)
{
    if (series.empty()) {
        // Nothing to draw: an empty frame with the notes, which gnuplot
        // draws only with some plot command.
        return "unset logscale y\nset format y '%g'\nset xrange [0:1]\nset yrange [0:1]\n"
               "plot -1 notitle\n";
    }
    std::string out = "plot ";
    for (size_t i = 0; i < series.size(); i++) {
        out += (i > 0 ? ", \\\n     " : "") + series[i];
    }
    return out + "\n";
}

}  // namespace

std::string formatGnuplot(const std::vector<MethodRun>& methods)
{
    Script script;
    script.text = preamble(methods);
    for (size_t i = 0; i < methods.size(); i++) {
        addRun(script, methods[i], i);
    }
    return script.text + labels(script.notes) + plotCommand(script.series);
}
