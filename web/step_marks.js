// The shown step marked elsewhere on the page: its line in the report, its
// row in the convergence tables and its point in the error plot.
import {currentRun} from './runs.js';

// A part of a box's text in a span of its own, the line ends at either end
// left outside it, where their empty boxes do not stand above or below the
// span's own: [before, span, after].
function spanned(part) {
  let from = 0;
  while (from < part.length && part[from] === '\n') {
    from++;
  }
  let to = part.length;
  while (to > from && part[to - 1] === '\n') {
    to--;
  }
  const span = document.createElement('span');
  span.textContent = part.slice(from, to);
  return [part.slice(0, from), span, part.slice(to)];
}

// Marks element's text from start to end. follow: the user moved the
// step, so the marked line is brought into view; a run that has just
// finished leaves its report at the first line, where the first section's
// banner is.
export function markText(element, start, end, follow) {
  const text = element.textContent;
  element.textContent = '';
  if (start < 0 || end > text.length) {
    element.textContent = text;
    return;
  }
  const mark = document.createElement('mark');
  mark.className = 'step-mark';
  mark.textContent = text.slice(start, end);
  // The text around the mark in spans of its own, so that none of the
  // box's own text lies under the mark: a contrast checker (axe-core)
  // then finds each text's background rather than leaving it in doubt.
  element.append(...spanned(text.slice(0, start)), mark, ...spanned(text.slice(end)));
  if (!follow) {
    element.scrollTop = 0;
    return;
  }
  // Into view inside its own box only; the page stays where it is.
  const box = element.getBoundingClientRect();
  const at = mark.getBoundingClientRect();
  if (at.top < box.top || at.bottom > box.bottom) {
    element.scrollTop += at.top - box.top - element.clientHeight / 2;
  }
}

export function unmark(element) {
  if (element.querySelector('mark.step-mark')) {
    element.textContent = element.textContent;
  }
}

// Step k's row of a method's table, {heading, heads, cells, start, end}
// (engine.js, analysis); null where the tables have none. name: the
// tables' name of the method.
export function tableRow(name, k) {
  const analysis = currentRun() && currentRun().analysis;
  const table = analysis && analysis.methods.find((m) => m.name === name);
  const row = table && table.rows.find((r) => r.step === k);
  return row ? {heading: table.heading, heads: table.heads, ...row} : null;
}

// Step k's row in the table named name (the tables' name of the method).
export function markTables(tables, name, k, follow) {
  const row = tableRow(name, k);
  if (row) {
    markText(tables, row.start, row.end, follow);
  } else {
    unmark(tables);
  }
}

// Step k's point in the plot's series of the method named name; none for
// k = -1.
export function markPlot(name, k) {
  for (const c of document.querySelectorAll('#plot .current')) {
    c.classList.remove('current');
  }
  const point = document.querySelector('#plot g.series:not(.dashed)[data-name="' + name + '"] [data-step="' + k + '"]');
  if (point) {
    point.classList.add('current');
  }
}
