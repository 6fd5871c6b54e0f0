// The current step's formula beside the graph: the method's rule in symbols,
// then the same with the numbers that the step was made from, then its
// result, the iterate of the step's line. Every number is the module's: the
// figures that the solver recorded for the step (step_model.js, roots_steps),
// written by the module as the report writes x and f(x), or, for a figure
// that the report does not print, with 17 significant digits. Nothing here
// computes with them.
//
// One row of FORMULAS a method, in the stepper's order of methods: a
// method added to the page adds its row.
import {number} from './program.js';
import {minusSign, subscript} from './writing.js';

// The module's forms of a number (roots_web.cpp, roots_number).
const AS_PRINTED = 0;
const DIGITS_17 = 1;

function x(n) {
  return 'x' + subscript(n);
}

// Brent's steps, by their kind. His secant and inverse quadratic steps
// are computed as p / q with the signs set apart, so the rule evaluated
// as written may differ from his iterate in the last bits.
const BRENT = {
  3: {symbols: 'b + (c \u2212 b) / 2, bisection', numbers: (v) => v('p0', true) + ' + (' + v('p1', true) + ' \u2212 ' + v('p0') + ') / 2'},
  4: {symbols: 'b \u2212 f(b) \u00b7 (b \u2212 a) / (f(b) \u2212 f(a)), the secant through b and a',
    numbers: (v) => v('p0', true) + ' \u2212 ' + v('used0') + ' \u00b7 (' + v('p0', true) + ' \u2212 ' + v('point') + ') / (' +
        v('used0', true) + ' \u2212 ' + v('fpoint') + ')'},
  5: {symbols: 'the x at y = 0 of the parabola x = q(y) through (f(a), a), (f(b), b) and (f(c), c), inverse quadratic ' +
      'interpolation',
    numbers: (v) => 'q(0) through (' + v('fpoint', true) + ', ' + v('point', true) + '), (' + v('used0', true) + ', ' +
        v('p0', true) + ') and (' + v('used1', true) + ', ' + v('p1', true) + ')'},
  6: {symbols: 'b \u00b1 the tolerance, toward c, a step no shorter than it', numbers: (v) => 'b = ' + v('p0', true) + ', c = ' + v('p1', true)},
  7: {symbols: 'b, which he returns: the bracket [b, c] is within twice the tolerance and his last step, c, has the larger |f|',
    numbers: (v) => 'b = ' + v('p0', true) + ', c = ' + v('p1', true)},
};

// Each row: offset, how many places the step's iterate stands after the
// program's step number k (its name is x with k + offset, as the stepper
// names it); symbols(n, here), the rule for the iterate x_n; numbers(v,
// here), the same rule with v(name) for the step's figure of that name
// (the module's names, engine.js), v(name, true) where it leads a term; and
// digits17, the figures that the report does not print, written with 17
// digits. here is the step's figures by name, for a method whose rule
// depends on the kind of step. A figure is put in parentheses where it is
// negative and follows an operator.
// Bisection, Newton, the secant method, then the six further methods
// (methods.js), in the stepper's order.
const FORMULAS = [
  {
    offset: 1,
    symbols: (n) => x(n) + ' = (a + b) / 2',
    numbers: (v) => '(' + v('p0', true) + ' + ' + v('p1') + ') / 2',
  },
  {
    offset: 1,
    symbols: (n) => x(n) + ' = ' + x(n - 1) + ' \u2212 f(' + x(n - 1) + ') / f\u2032(' + x(n - 1) + ')',
    numbers: (v) => v('p0', true) + ' \u2212 ' + v('fp0') + ' / ' + v('slope'),
    digits17: ['slope'],
  },
  {
    offset: 2,
    symbols: (n) => x(n) + ' = ' + x(n - 1) + ' \u2212 f(' + x(n - 1) + ') \u00b7 (' + x(n - 1) + ' \u2212 ' + x(n - 2) +
        ') / (f(' + x(n - 1) + ') \u2212 f(' + x(n - 2) + '))',
    numbers: (v) => v('p0', true) + ' \u2212 ' + v('fp0') + ' \u00b7 (' + v('p0', true) + ' \u2212 ' + v('p1') + ') / (' +
        v('fp0', true) + ' \u2212 ' + v('fp1') + ')',
  },
  {
    offset: 1,
    symbols: (n) => x(n) + ' = b \u2212 f(b) \u00b7 (b \u2212 a) / (f(b) \u2212 f(a))',
    numbers: (v) => v('p1', true) + ' \u2212 ' + v('used1') + ' \u00b7 (' + v('p1', true) + ' \u2212 ' + v('p0') + ') / (' +
        v('used1', true) + ' \u2212 ' + v('used0') + ')',
  },
  {
    offset: 1,
    // An end kept twice in a row has its f halved: the figures are the
    // values the chord used.
    symbols: (n) => x(n) + ' = b \u2212 f(b) \u00b7 (b \u2212 a) / (f(b) \u2212 f(a)), f halved at an end kept again',
    numbers: (v) => v('p1', true) + ' \u2212 ' + v('used1') + ' \u00b7 (' + v('p1', true) + ' \u2212 ' + v('p0') + ') / (' +
        v('used1', true) + ' \u2212 ' + v('used0') + ')',
    digits17: ['used0', 'used1'],
  },
  {
    offset: 1,
    symbols: (n) => x(n) + ' = g(' + x(n - 1) + ')',
    numbers: (v) => 'g(' + v('p0', true) + ')',
  },
  {
    offset: 1,
    symbols: (n) => x(n) + ' = ' + x(n - 1) + ' \u2212 f(' + x(n - 1) + ')\u00b2 / (f(' + x(n - 1) + ' + f(' + x(n - 1) +
        ')) \u2212 f(' + x(n - 1) + '))',
    numbers: (v) => v('p0', true) + ' \u2212 ' + v('used0') + ' \u00b7 ' + v('used0') + ' / (' + v('fpoint', true) + ' \u2212 ' +
        v('used0') + ')',
  },
  {
    offset: 1,
    symbols: (n) => x(n) + ' = ' + x(n - 1) + ' \u2212 2 f f\u2032 / (2 f\u2032\u00b2 \u2212 f f\u2033), at ' + x(n - 1),
    numbers: (v) => v('p0', true) + ' \u2212 2 \u00b7 ' + v('fp0') + ' \u00b7 ' + v('d1') + ' / (2 \u00b7 ' + v('d1') + ' \u00b7 ' +
        v('d1') + ' \u2212 ' + v('fp0') + ' \u00b7 ' + v('d2') + ')',
    digits17: ['d1', 'd2'],
  },
  {
    offset: 1,
    // By the step's kind (iteration_line.h's StepKind): b the best point
    // so far, c the other end of the bracket, a the point before b.
    symbols: (n, here) => x(n) + ' = ' + (BRENT[here.kind] || BRENT[3]).symbols,
    numbers: (v, here) => (BRENT[here.kind] || BRENT[3]).numbers(v),
  },
];

function span(text, value) {
  const e = document.createElement('span');
  e.className = 'n';
  e.textContent = text;
  // The figure exactly, for a reader who copies it (and the tests).
  e.dataset.value = value;
  return e;
}

// Writes step k of method m (its figures by name, here) into the
// element; an empty element for a method without a row.
export function show(element, m, k, here) {
  element.textContent = '';
  const row = FORMULAS[m];
  if (!row) {
    return;
  }
  const n = k + row.offset;
  const symbols = document.createElement('p');
  symbols.className = 'formula-rule';
  symbols.textContent = row.symbols(n, here);
  const numbers = document.createElement('p');
  numbers.className = 'formula-numbers';
  // The rule's text with each figure's place marked, then the marks
  // replaced by the figures' elements.
  const used = [];
  const text = row.numbers((name, lead) => {
    used.push([name, lead]);
    return '\u0000';
  }, here);
  const parts = text.split('\u0000');
  numbers.append('= ' + parts[0]);
  used.forEach(([name, lead], i) => {
    const form = row.digits17 && row.digits17.includes(name) ? DIGITS_17 : AS_PRINTED;
    const written = minusSign(number(here[name], form));
    const figure = span(written, number(here[name], DIGITS_17));
    figure.dataset.name = name;
    if (!lead && written.startsWith('\u2212')) {
      numbers.append('(', figure, ')');
    } else {
      numbers.append(figure);
    }
    numbers.append(parts[i + 1]);
  });
  const result = document.createElement('p');
  result.className = 'formula-result';
  const iterate = span(minusSign(number(here.x, AS_PRINTED)), number(here.x, DIGITS_17));
  iterate.dataset.name = 'x';
  result.append('= ', iterate);
  element.append(symbols, numbers, result);
}

export function clear(element) {
  element.textContent = '';
}
