// The form's fields: which there are, in the order in which the page keeps
// their texts, the nine methods they start, and reading them from the form.
import {$} from './dom.js';

// The function, f and f', then the four starts in the order of the module's
// roots_start(), and the secant's second start, empty for the first start
// + 1 (as roots' report has it). A text of the page is an array in this
// order.
export const FIELDS = [
  {id: 'f', label: 'f(x)'},
  {id: 'fp', label: 'f\u2032(x)'},
  {id: 'bisection-from', label: 'Bisection interval, from'},
  {id: 'bisection-to', label: 'Bisection interval, to'},
  {id: 'newton', label: 'Newton\'s method, start'},
  {id: 'secant', label: 'Secant method, start'},
  {id: 'secant-second', label: 'Secant method, second start'},
  // Then fixed point's map, whether each of the nine methods is chosen (a
  // checkbox's text is '1' or ''), and the six further methods' starts in
  // the order of roots_start() from 4.
  {id: 'g', label: 'g(x)'},
  {id: 'run-bisection', check: true},
  {id: 'run-newton', check: true},
  {id: 'run-secant', check: true},
  {id: 'run-falseposition', check: true},
  {id: 'run-illinois', check: true},
  {id: 'run-fixedpoint', check: true},
  {id: 'run-steffensen', check: true},
  {id: 'run-halley', check: true},
  {id: 'run-brent', check: true},
  {id: 'falseposition-from', label: 'False position interval, from'},
  {id: 'falseposition-to', label: 'False position interval, to'},
  {id: 'illinois-from', label: 'Illinois interval, from'},
  {id: 'illinois-to', label: 'Illinois interval, to'},
  {id: 'fixedpoint', label: 'Fixed point, start'},
  {id: 'steffensen', label: 'Steffensen\'s method, start'},
  {id: 'halley', label: 'Halley\'s method, start'},
  {id: 'brent-from', label: 'Brent\'s method interval, from'},
  {id: 'brent-to', label: 'Brent\'s method interval, to'},
];

export const F = 0;
export const FP = 1;
export const STARTS = 2;
export const SECOND = STARTS + 4;
export const G = SECOND + 1;
export const CHOSEN = G + 1;
// The nine methods in the order rootfind writes their sections, which is
// the module's numbering: the address's key, the names in messages and
// in the status, and the fields of their starts. The six's key present in
// the address chooses them; the three run unless the key skip names them,
// so that every address of old runs as it did.
export const NINE = [
  {key: 'bisection', name: 'Bisection', status: 'bisection', starts: ['bisection-from', 'bisection-to']},
  {key: 'newton', name: 'Newton\'s method', status: 'Newton', starts: ['newton']},
  {key: 'secant', name: 'The secant method', status: 'secant', starts: ['secant', 'secant-second']},
  {key: 'falseposition', name: 'False position', status: 'false position', starts: ['falseposition-from', 'falseposition-to']},
  {key: 'illinois', name: 'Illinois', status: 'Illinois', starts: ['illinois-from', 'illinois-to']},
  {key: 'fixedpoint', name: 'Fixed point', status: 'fixed point', starts: ['fixedpoint']},
  {key: 'steffensen', name: 'Steffensen\'s method', status: 'Steffensen', starts: ['steffensen']},
  {key: 'halley', name: 'Halley\'s method', status: 'Halley', starts: ['halley']},
  {key: 'brent', name: 'Brent\'s method', status: 'Brent', starts: ['brent-from', 'brent-to']},
];
export const FIXED_POINT = 5;
export const HALLEY = 7;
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
// for fixed point, the starts, and the program's three methods chosen.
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
