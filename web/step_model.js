// What a step of a section is, for the stepper: its figures from the
// module by name, what the graph draws for it (bisection's bracket,
// Newton's tangent, the secant's chord; the six further methods' figures
// from methods.js), and its words: the sentence for screen readers, the
// legend, how the program's numbering stands to a textbook's, and the
// warning of a bracket without a sign change.
import * as methods from './methods.js';
import {subscript} from './writing.js';

// The three, then the six further methods (methods.js).
export const NAMES = ['Bisection', 'Newton', 'Secant'].concat(methods.NAMES);
export const TABLE_NAMES = ['bisection', 'newton', 'secant'].concat(methods.TABLE_NAMES);
const LEGENDS = [
  'Blue: f. Low dashed grey box: the bracket before the step, its ends a and b; tall solid green bar: the half kept, ' +
      'where f changes sign. Ring: the midpoint, the step\u2019s x. Diamonds: the roots.',
  'Blue: f. Red: the tangent at the previous iterate, from f\u2032; ring: where it meets the axis, the step\u2019s x. ' +
      'Diamonds: the roots.',
  'Blue: f. Red: the chord through the two previous iterates; ring: where it meets the axis, the step\u2019s x. ' +
      'Diamonds: the roots.',
];
// How the program's step numbers, from 0, stand to x\u2080, x\u2081 \u2026 as a
// textbook numbers the iterates from the start.
export const NUMBERING = [
  'The program numbers its lines from 0: its step k, line k + 1 of the section, is the midpoint x\u2096\u208a\u2081 of ' +
      'the bracket halved k times; the interval given is the first bracket.',
  'The program numbers its lines from 0: its step k, line k + 1 of the section, shows x\u2096\u208a\u2081; ' +
      'the start is x\u2080.',
  'The program numbers its lines from 0: its step k, line k + 1 of the section, shows x\u2096\u208a\u2082; ' +
      'the start is x\u2081 and the second point of the first chord x\u2080.',
];
// How f's signs at two ends stand, by the module's Signs: 0 a sign change.
const SIGNS = {
  1: 'have the same sign',
  2: 'include a 0',
  3: 'include one that is not a number',
};
// The legend's words for a kept half across which f does not change sign.
const KEPT_NO_CHANGE = 'Blue: f. Low dashed grey box: the bracket before the step, its ends a and b; tall green outline: ' +
    'the half kept, where f does NOT change sign (bisection keeps it by the sign at its left end). ' +
    'Ring: the midpoint, the step\u2019s x. Diamonds: the roots.';
// Why a step leaves the number line, by the module's StepFailure: every
// method's reasons, in one list.
const WHY = {
  1: () => 'the sum of the bracket\u2019s ends overflows',
  2: () => 'the bracket\u2019s ends are not numbers',
  3: (s, k) => 'there is no tangent at x = ' + (k > 0 ? s.lines[k - 1].x : 'the start'),
  4: () => 'the tangent is flat',
  5: () => 'the tangent\u2019s step overflows',
  6: () => 'f(x) / f\u2032(x) is not a number',
  7: () => 'there is no chord through an iterate that is not a finite number',
  8: () => 'the chord is flat',
  9: () => 'the chord\u2019s step overflows',
  10: () => 'the chord\u2019s step is not a number',
  11: () => 'g(x) overflows',
  12: () => 'g(x) is not a number',
  13: (s, k) => 'there is nothing to step from at x = ' + (k > 0 ? s.lines[k - 1].x : 'the start'),
  14: () => 'the osculating hyperbola is flat: 2f\u2032\u00b2 \u2212 f\u00b7f\u2033 is 0',
  15: () => 'Halley\u2019s step overflows',
  16: () => 'Halley\u2019s step is not a number',
};
Object.assign(LEGENDS, methods.LEGENDS);
Object.assign(NUMBERING, methods.NUMBERING);

// What the graph draws for step k of method m: the module's points, f
// there and the line's slope. s is a section as the stepper keeps it:
// {a, b, lines, steps, words}, each step a record of the module's figures
// by name (engine.js), each line its text's place and x and f(x) as printed.
export function model(m, s, k) {
  const here = s.steps[k];
  const line = s.lines[k];
  // Named as a textbook numbers them (NUMBERING): the program's step k
  // draws x_{k+1}, or for the secant method, started from two points,
  // x_{k+2}.
  const next = k + (m === 2 ? 2 : 1);
  if (m > 2) {
    return methods.model(m, s, k, 'x' + subscript(next));
  }
  const result = {x: here.x, name: 'x' + subscript(next), printed: line.x, points: [], used: []};
  if (m === 0) {
    result.bracket = [here.p0, here.p1];
    result.kept = [here.kept0, here.kept1];
    result.keptChangesSign = here.keptSigns === 0;
    result.used = result.bracket;
    result.points = [[here.p0, here.fp0, 'a'], [here.p1, here.fp1, 'b'], [here.x, here.fx, 'f(x' + subscript(next) + ')']];
  } else if (m === 1) {
    result.used = [here.p0];
    result.points = [[here.p0, here.fp0, k === 0 ? 'x\u2080 = start' : 'x' + subscript(k)]];
    result.line = {x: here.p0, y: here.fp0, slope: here.slope};
  } else {
    const second = Number.isNaN(s.b) ? 'start + 1' : 'second start';
    result.used = [here.p0, here.p1];
    result.points = [[here.p0, here.fp0, k === 0 ? 'x\u2081 = start' : 'x' + subscript(k + 1)],
      [here.p1, here.fp1, k === 0 ? 'x\u2080 = ' + second : 'x' + subscript(k)]];
    result.line = {x: here.p0, y: here.fp0, slope: here.slope};
  }
  return result;
}

// Step k of method m in a sentence: its x and f(x) as printed, and why it
// leaves the number line where it does.
export function saying(m, s, k) {
  const line = s.lines[k];
  const here = s.steps[k];
  const kind = methods.kind(m, here);
  const head = NAMES[m] + ', step ' + k + (kind ? ' (' + kind + ')' : '') + ': x = ' + line.x;
  if (WHY[here.failure]) {
    return head + ': ' + WHY[here.failure](s, k) + '; f(x) = ' + line.fx;
  }
  return head + ', f(x) = ' + line.fx;
}

// The legend under the graph of method m's step drawn as graphed.
export function legend(method, graphed) {
  return method === 0 && !graphed.keptChangesSign ? KEPT_NO_CHANGE : LEGENDS[method];
}

// The page's way of writing the module's numbers: its minus sign.
function number(v) {
  return String(v).replace('-', '\u2212');
}

// Bisection run on an interval without a sign change, said with the
// values of f at its ends as the module evaluated them; '' for a section
// with a sign change, or none.
export function signWarning(s) {
  if (!s || !s.lines.length) {
    return '';
  }
  const first = s.steps[0];
  if (first.bracketSigns === 0) {
    return '';
  }
  return 'Bisection: f(' + number(first.p0) + ') = ' + number(first.fp0) + ' and f(' + number(first.p1) + ') = ' +
      number(first.fp1) + ' ' + SIGNS[first.bracketSigns] + ': bisection needs a sign change, so a half it keeps ' +
      'need not hold a root.';
}
