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

// A datablock's name is one word: "false position" becomes false_position.
std::string blockName(const std::string& name)
{
    std::string block = name;
    for (char& c : block) {
        c = c == ' ' ? '_' : c;
    }
    return block;
}

// A run's errors, and bisection's bound, each a line where it has points.
void addRun(std::vector<PlotSeries>& series, const MethodRun& run, const Analysis& a, std::size_t i)
{
    PlotSeries errors{i, false, titleOf(run, a), {}};
    PlotSeries bounds{i, true, run.name + " bracket bound", {}};
    for (const Row& r : a.rows) {
        if (!std::isfinite(r.x)) {
            continue;
        }
        // Errors below the printed resolution are rounding, not data.
        if (a.root.known && r.error >= exactPrintedResolution()) {
            errors.points.emplace_back(r.step, r.error);
        }
        if (r.bound) {
            bounds.points.emplace_back(r.step, *r.bound);
        }
    }
    // gnuplot refuses a plot in which nothing can be drawn.
    for (PlotSeries* line : {&errors, &bounds}) {
        if (!line->points.empty()) {
            series.push_back(std::move(*line));
        }
    }
}

// A line's datablock, and its part of the plot command.
std::string datablock(const std::vector<MethodRun>& methods, const PlotSeries& line)
{
    const std::string block = blockName(methods[line.method].name) + (line.bound ? "_bound" : "");
    std::string text = "$" + block + " << EOD\n";
    for (const auto& [step, value] : line.points) {
        text += std::to_string(step) + " " + value.scientific(6) + "\n";
    }
    return text + "EOD\n";
}

std::string plotted(const std::vector<MethodRun>& methods, const PlotSeries& line)
{
    const std::string block = blockName(methods[line.method].name) + (line.bound ? "_bound" : "");
    return "$" + block + " using 1:2 with " + (line.bound ? "lines dashtype 2" : "linespoints") +
           " linecolor " + std::to_string(line.method + 1) + " title '" + line.title + "'";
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

std::string plotCommand(const std::vector<MethodRun>& methods, const std::vector<PlotSeries>& series)
{
    if (series.empty()) {
        // Nothing to draw: an empty frame with the notes, which gnuplot
        // draws only with some plot command.
        return "unset logscale y\nset format y '%g'\nset xrange [0:1]\nset yrange [0:1]\n"
               "plot -1 notitle\n";
    }
    std::string out = "plot ";
    for (size_t i = 0; i < series.size(); i++) {
        out += (i > 0 ? ", \\\n     " : "") + plotted(methods, series[i]);
    }
    return out + "\n";
}

}  // namespace

std::vector<PlotSeries> plotSeries(const std::vector<MethodRun>& methods,
                                   const std::vector<Analysis>& analyses, std::vector<std::string>& notes)
{
    std::vector<PlotSeries> series;
    for (size_t i = 0; i < methods.size(); i++) {
        const std::string note = leftOutNote(methods[i], analyses[i]);
        if (!note.empty()) {
            notes.push_back(note);
        }
        addRun(series, methods[i], analyses[i], i);
    }
    return series;
}

std::string formatGnuplot(const std::vector<MethodRun>& methods, const std::vector<Analysis>& analyses)
{
    std::vector<std::string> notes;
    const std::vector<PlotSeries> series = plotSeries(methods, analyses, notes);
    std::string text = preamble(methods);
    for (const PlotSeries& line : series) {
        text += datablock(methods, line);
    }
    return text + labels(notes) + plotCommand(methods, series);
}

std::string formatGnuplot(const std::vector<MethodRun>& methods)
{
    return formatGnuplot(methods, analyseAll(methods));
}
