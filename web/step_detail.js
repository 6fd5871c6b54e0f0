// Beside the graph, the shown step's line of the report and its row of the
// convergence tables, each as the module wrote it, the row's
// columns described by the glossary's entries.
import {$} from './dom.js';
import {tableRow} from './step_marks.js';

// Whether the stepper has moved since the run (layout.js brings its marks
// into view when their box opens).
let followed = false;

export function stepFollowed() {
  return followed;
}

// text with each run of white space as one space, and none at its ends.
function oneLine(text) {
  let out = '';
  let gap = false;
  for (const c of text) {
    if (c.trim() === '') {
      gap = out !== '';
    } else {
      out += (gap ? ' ' : '') + c;
      gap = false;
    }
  }
  return out;
}

// The row's header cell for a column, described by the glossary's entry
// for it: read out after the name, and shown when the pointer rests on it.
function columnHeader(name) {
  const th = document.createElement('th');
  th.scope = 'row';
  th.textContent = name;
  const term = [...document.querySelectorAll('#glossary dt')].find((dt) => dt.textContent === name);
  const definition = term && term.nextElementSibling;
  if (definition && definition.tagName === 'DD') {
    definition.id = definition.id || 'definition-' + term.id;
    th.setAttribute('aria-describedby', definition.id);
    th.title = oneLine(definition.textContent);
  }
  return th;
}

function showRow(step) {
  const table = $('step-row');
  const body = table.tBodies[0];
  body.textContent = '';
  const old = table.querySelector('caption');
  if (old) {
    old.remove();
  }
  const row = step && tableRow(step.table, step.k);
  table.hidden = !row;
  $('step-row-none').textContent = step && !row ? 'The convergence tables have no row for this step.' : '';
  if (!row) {
    return;
  }
  const caption = document.createElement('caption');
  caption.textContent = row.heading;
  table.prepend(caption);
  row.heads.forEach((name, i) => {
    const tr = document.createElement('tr');
    const td = document.createElement('td');
    td.textContent = row.cells[i];
    tr.append(columnHeader(name), td);
    body.appendChild(tr);
  });
}

// The step shown (stepper.js): {line, k, table}, its line's place in the
// report and the name of its table, or null for none; follow, whether the
// user moved it.
export function showStepDetail(step, follow) {
  followed = follow;
  const report = $('report').textContent;
  $('step-line').textContent = step ? report.slice(step.line.start, step.line.end) : '';
  showRow(step);
}
