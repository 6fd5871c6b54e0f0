// The current run as the page shows it: the report as the module writes
// it, section by section, the status that says what ran, the convergence
// tables (or why there are none) and the plot of the errors.
import {$} from './dom.js';
import {NINE} from './fields.js';
import {drawPlot} from './plot.js';
import {lineCap} from './program.js';

// The run's sections for the status, 'Newton 6 lines', and what it says of
// a section stopped at the line cap.
let ran = [];
let notes = [];

// A count, 1059, as 1,059; toLocaleString would first load the browser's
// locale data, which costs a cold page tens of milliseconds.
function grouped(n) {
  const digits = String(n);
  let out = digits.slice(0, ((digits.length + 2) % 3) + 1);
  for (let i = out.length; i < digits.length; i += 3) {
    out += ',' + digits.slice(i, i + 3);
  }
  return out;
}

// Nothing of an earlier run stays on screen as if it were this one.
export function beginRun(run) {
  const report = $('report');
  const tables = $('tables');
  ran = [];
  notes = [];
  report.dataset.run = String(run.id);
  report.textContent = '';
  // And the new report opens at its first line, where the last one may
  // have been scrolled down: emptied and filled in one task, a box keeps
  // its scroll. Not on the page's first run, where nothing has scrolled
  // yet: setting scrollTop lays the page out there and then, 40 to 60 ms
  // before a cold page's first report.
  if (run.id > 1) {
    report.scrollTop = 0;
    tables.scrollTop = 0;
  }
  report.setAttribute('aria-busy', 'true');
  report.dataset.state = 'running';
  tables.textContent = '';
  $('plot').textContent = '';
  $('status').textContent = 'Running\u2026';
}

// A section, appended, which a browser lays out faster than the whole
// report set anew; run.report is the report before it, a typed function's
// heading shown with the first.
export function showSection(run, message) {
  const report = $('report');
  if (report.textContent === '') {
    report.textContent = run.report;
  }
  report.append(message.text);
  const name = NINE[message.method].status;
  const n = message.steps.length;
  ran.push(name + ' ' + grouped(n) + (n === 1 ? ' line' : ' lines'));
  if (message.capped) {
    notes.push('The ' + name + ' run was stopped at the page\u2019s limit of ' + grouped(lineCap) +
        ' lines a section, a guard against a run that does not end: its lines so far are shown, ' +
        'and left out of the convergence tables.');
  }
}

// The status, the tables and the plot, once the run's sections are all
// in (message: engine.js, pieces' convergence message), if any section
// ended by itself.
export function showTables(run, message) {
  const said = ran.length ? 'Done: ' + ran.join(', ') + '.' : 'No method ran.';
  $('status').textContent = [said].concat(notes).join(' ');
  if (message.analysis) {
    $('tables').textContent = message.analysis.tables;
    drawPlot($('plot'), message.analysis.series, message.analysis.notes);
  }
}

// The run is over, and every view has it.
export function showDone() {
  const report = $('report');
  report.removeAttribute('aria-busy');
  report.dataset.state = 'done';
}

export function showFailed(message) {
  const report = $('report');
  $('status').textContent = 'The run failed: ' + message.message;
  report.removeAttribute('aria-busy');
  report.dataset.state = 'failed';
}
