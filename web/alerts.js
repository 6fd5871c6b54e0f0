// What the page says under the form: the alert naming each field refused
// and why, with carets under the part of an expression that the module
// names; an address's step that is not one; and how each start typed with
// a decimal comma was read.
import {$} from './dom.js';
import {FIELDS} from './fields.js';
import {minusSign} from './writing.js';

// Of a refused text, an alert quotes at most this many characters.
const QUOTED = 40;

// At most the first QUOTED characters of a text, and an ellipsis if there
// are more.
function quoted(text) {
  let out = '';
  let count = 0;
  for (const c of text) {
    if (count === QUOTED) {
      return out + '\u2026';
    }
    out += c;
    count++;
  }
  return out;
}

// The part of a refused expression around the column that the module
// names, at most QUOTED characters of it, and a line with carets under
// the characters it names.
function excerpt(text, column, width) {
  const chars = Array.from(text);
  const at = column - 1;
  const from = chars.length <= QUOTED ? 0 : Math.max(0, Math.min(at - QUOTED / 2, chars.length - QUOTED));
  const to = Math.min(chars.length, from + QUOTED);
  const line = (from > 0 ? '\u2026' : '') + chars.slice(from, to).join('') + (to < chars.length ? '\u2026' : '');
  let carets = from > 0 ? ' ' : '';
  for (let i = from; i < at; i++) {
    carets += chars[i] === '\t' ? '\t' : ' ';
  }
  carets += '^'.repeat(Math.max(1, Math.min(width, to - at)));
  return line + '\n' + carets;
}

// problems: each {field, text, error, method}, and the column and width
// that the module names in a refused expression (starts.js, problemsOf).
export function showAlerts(problems) {
  const alerts = $('alerts');
  alerts.textContent = '';
  for (const f of FIELDS) {
    const input = $(f.id);
    const problem = problems.find((p) => p.field === f);
    if (problem) {
      input.setAttribute('aria-invalid', 'true');
      input.setAttribute('aria-describedby', f.id + '-error');
      const p = document.createElement('p');
      p.id = f.id + '-error';
      alerts.appendChild(p);
      if (problem.column) {
        // The module's message names the column; the carets show it.
        p.textContent = f.label + ' = \u201c' + quoted(problem.text) + '\u201d: ' + problem.error + '. ' +
            problem.method;
        const pre = document.createElement('pre');
        pre.setAttribute('aria-hidden', 'true');
        pre.textContent = excerpt(problem.text, problem.column, problem.width);
        alerts.appendChild(pre);
      } else {
        p.textContent = f.label + ': \u201c' + quoted(problem.text) + '\u201d ' + problem.error + '. ' +
            problem.method + ' did not run.';
      }
    } else {
      input.removeAttribute('aria-invalid');
      input.removeAttribute('aria-describedby');
    }
  }
}

// An address's step (address.js, stepFromFragment) that names no method's
// step, or null.
export function showStepRefused(refused) {
  if (refused !== null) {
    const p = document.createElement('p');
    p.textContent = 'The address\u2019s step \u201c' + quoted(refused) + '\u201d is not a method\u2019s key and a ' +
        'step number, such as step=newton,3 or step=bisection,0: the first step is shown.';
    $('alerts').appendChild(p);
  }
}

// Each start typed with a decimal comma, said as the number it was read
// as: the report and the page write a point.
// read: [field's index, what starts.js made of it], for every start.
export function showCommas(texts, read) {
  const notes = $('field-notes');
  notes.textContent = '';
  for (const [i, p] of read) {
    if (p.read !== null && p.read !== undefined) {
      const line = document.createElement('p');
      line.textContent = FIELDS[i].label + ': \u201c' + quoted(texts[i].trim()) + '\u201d is read as ' +
          minusSign(p.read) + ', its comma as the decimal point (the report writes a point).';
      notes.appendChild(line);
    }
  }
}
