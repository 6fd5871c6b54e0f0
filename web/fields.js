// The form's fields: which there are, in the order in which the page keeps
// their texts, the nine methods they start, and reading them from the form.
// The methods are named in one place, the page: each method's block of
// fields (index.html, data-method) holds what the scripts know of it.
import {$} from './dom.js';

// The function, f and f', then the four starts of the program's three
// methods in the order of the module's roots_start(), and the second start
// of the third, empty for the first start + 1 (as roots' report has it).
// Then the map g of x = g(x), whether each of the nine methods is chosen (a
// checkbox's text is '1' or ''), and the six further methods' starts in the
// order of roots_start() from 4. A text of the page is an array in this
// order. Each field is {id, label}, its label the name that messages give
// it, or {id, check: true}. Read from the page (readFields).
export const FIELDS = [];

export const F = 0;
export const FP = 1;
export const STARTS = 2;
export const SECOND = STARTS + 4;
export const G = SECOND + 1;
export const CHOSEN = G + 1;
// The nine methods in the order rootfind writes their sections, which is
// the module's numbering (data-method), each as its block of fields says:
// key, the address's key (the six's present chooses them; the three run
// unless the key skip names them, so that every address of old runs as it
// did); name and status, its names in messages and in the status; table,
// its name in the titles of convergence's tables and plot; marker, the
// shape of its points in the plot (plot.js); uses, the function that it
// needs besides f, 'fp', 'g' or ''; starts, the ids of its fields of
// numbers. Read from the page (readFields).
export const NINE = [];

// An interval's two fields, from and to, the same for each method that
// starts from one (index.html's template), for the block of the method
// whose key is given: their ids key-from and key-to, their names in
// messages the block's legend's.
function addInterval(block, key) {
  const legend = block.querySelector('legend').textContent;
  block.append($('interval').content.cloneNode(true));
  for (const input of block.querySelectorAll('input[data-end]')) {
    input.id = key + '-' + input.dataset.end;
    input.dataset.label = legend + ', ' + input.dataset.end;
    input.previousElementSibling.htmlFor = input.id;
  }
}

// The methods and the fields, read from the page once, before anything
// else looks at them.
export function readFields() {
  for (const block of document.querySelectorAll('[data-method]')) {
    const d = block.dataset;
    if (d.interval !== undefined) {
      addInterval(block, d.key);
    }
    NINE[Number(d.method)] = {key: d.key, name: d.name, status: d.status, table: d.table, marker: d.marker,
      uses: d.uses || '', starts: [...block.querySelectorAll('input[inputmode="decimal"]')].map((input) => input.id)};
  }
  const text = (id) => ({id, label: $(id).dataset.label});
  const starts = (n) => n.starts.map(text);
  FIELDS.push(text('f'), text('fp'), ...NINE.slice(0, 3).flatMap(starts), text('g'),
      ...NINE.map((n) => ({id: 'run-' + n.key, check: true})), ...NINE.slice(3).flatMap(starts));
}

export const fieldAt = (id) => FIELDS.findIndex((f) => f.id === id);

// The most characters a start may have. Every double is written in far
// fewer (the report's longest number, near 1.8e308, has 326), and a field
// or a link that holds more is refused before it is looked at.
export const MAX_FIELD = 400;
// The module refuses an expression of more than 1,000 characters; a text
// of more UTF-16 units than this has more characters than that, so no
// more of it is handed over, or kept from an address.
export const MAX_EXPRESSION = 2002;

// The most of field i's text that the page looks at.
export function fieldMax(i) {
  return i < STARTS || i === G ? MAX_EXPRESSION : MAX_FIELD + 1;
}

// The fields' texts as the form shows them.
export function fieldTexts() {
  return FIELDS.map((f) => (f.check ? ($(f.id).checked ? '1' : '') : $(f.id).value));
}

// The report's own texts, as the module has them: the cubic and its map
// g, the starts, and the program's three methods chosen.
export function defaultTexts(engine) {
  return [engine.cubicText(), ''].concat([0, 1, 2, 3].map((i) => String(engine.start(i))), [''],
      [engine.mapText()], NINE.map((n, m) => (m < 3 ? '1' : '')),
      [4, 5, 6, 7, 8, 9, 10, 11, 12].map((i) => String(engine.start(i))));
}

// Each method's fields are shown only while it is chosen.
export function showChosen() {
  for (const block of document.querySelectorAll('[data-method]')) {
    block.hidden = !$('run-' + NINE[Number(block.dataset.method)].key).checked;
  }
}
