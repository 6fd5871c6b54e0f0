// The six further methods on the step graph: false position's chord between
// the bracket's ends, the end it keeps marked; Illinois' chord through the
// halved value it really uses; fixed point's cobweb on y = g(x) and y = x;
// Steffensen's chord through x and x + f(x); Halley's osculating hyperbola;
// Brent's inverse quadratic (x as a quadratic in y), secant or midpoint,
// named by the step's kind. Every value comes from the module: each step's
// record (roots_web.cpp's StepField), and the curves evaluated there
// (program.js: g, hyperbola, inverseQuadratic). This file only says what
// each figure is; graph_paint.js maps it to pixels.
import {hyperbola, inverseQuadratic} from './program.js';
import {subscript, superscript} from './writing.js';

// By the module's numbering, from 3.
export const NAMES = ['False position', 'Illinois', 'Fixed point', 'Steffensen', 'Halley', 'Brent'];
export const TABLE_NAMES = ['false position', 'illinois', 'fixed point', 'steffensen', 'halley', 'brent'];
const FALSE_POSITION = 3;
const ILLINOIS = 4;
const FIXED_POINT = 5;
const STEFFENSEN = 6;
const HALLEY = 7;
const BRENT = 8;
// The module's StepKind (src/iteration_line.h), as numbers.
const KEPT_A = 1;
const KEPT_B = 2;
const KINDS = {
  3: 'bisection: the midpoint of b and c',
  4: 'secant through b and a',
  5: 'inverse quadratic interpolation through a, b and c',
  6: 'a minimal step of the tolerance toward c',
  7: 'no step: b, which he returns, the end with the smaller |f|; his last step\u2019s point is c',
};
const SHORT_KINDS = {3: 'bisection', 4: 'secant', 5: 'inverse quadratic', 6: 'minimal step', 7: 'returned'};
// The kind of Brent's last line where it prints the point that he returns.
const RETURNED = 7;

export const LEGENDS = {
  [FALSE_POSITION]: 'Blue: f. Red: the chord between the bracket\u2019s ends a and b; ring: where it meets the axis, ' +
      'the step\u2019s x. Square: the end kept, which stagnates while it is kept step after step. Low dashed box: the ' +
      'bracket before the step; tall bar: the bracket kept. Diamonds: the roots.',
  [ILLINOIS]: 'Blue: f. Red: the chord through the values the step uses; an end kept twice in a row has its f ' +
      'halved, drawn as a hollow square, the point the chord really runs through. Ring: where the chord meets the ' +
      'axis, the step\u2019s x. Square: the end kept. Diamonds: the roots.',
  [FIXED_POINT]: 'Blue: y = g(x). Grey: y = x. Red: the cobweb, from x up or down to g(x), then across to y = x, ' +
      'where x is g(x): the ring, the step\u2019s x; faint: the steps before. Diamonds: the roots of f on y = x.',
  [STEFFENSEN]: 'Blue: f. Red: the chord through x and x + f(x), which stands in for the tangent; ring: where it ' +
      'meets the axis, the step\u2019s x. Diamonds: the roots.',
  [HALLEY]: 'Blue: f. Red: the osculating hyperbola at x, with f\u2019s value, slope and curvature there; ring: where ' +
      'it meets the axis, the step\u2019s x, exactly Halley\u2019s step. Diamonds: the roots.',
  [BRENT]: 'Blue: f. Red: what the step took, named above: the inverse quadratic x = q(y) through a, b and c, the ' +
      'secant through b and a, or the midpoint of the bracket [b, c] (low dashed box). Ring: the step\u2019s x, the ' +
      'new b. Diamonds: the roots.',
};
export const NUMBERING = {
  [FALSE_POSITION]: 'The program numbers its lines from 0: its step k, line k + 1 of the section, is x\u2096\u208a\u2081, ' +
      'where the chord between the ends of the bracket of step k meets the axis; the interval given is the first ' +
      'bracket.',
  [FIXED_POINT]: 'The program numbers its lines from 0: its step k, line k + 1 of the section, shows ' +
      'x\u2096\u208a\u2081 = g(x\u2096); the start is x\u2080.',
  [STEFFENSEN]: 'The program numbers its lines from 0: its step k, line k + 1 of the section, shows ' +
      'x\u2096\u208a\u2081; the start is x\u2080.',
  [BRENT]: 'The program numbers its lines from 0: its step k, line k + 1 of the section, shows the new b, ' +
      'x\u2096\u208a\u2081; the interval given is the first bracket.',
};
NUMBERING[ILLINOIS] = NUMBERING[FALSE_POSITION];
NUMBERING[HALLEY] = NUMBERING[STEFFENSEN];

// The kind of a step in words, for Brent's steps; '' for the others.
export function kind(m, here) {
  return m === BRENT && SHORT_KINDS[here.kind] ? SHORT_KINDS[here.kind] : '';
}

// False position's and Illinois': the bracket, the end kept, and the
// chord through the values used, from b, as the step computes it.
function chordModel(result, here) {
  result.bracket = [here.p0, here.p1];
  if (here.kind === KEPT_A || here.kind === KEPT_B) {
    result.kept = [here.kept0, here.kept1];
    result.keptChangesSign = here.keptSigns === 0;
  }
  result.used = [here.p0, here.p1];
  result.points = [[here.p0, here.fp0, 'a'], [here.p1, here.fp1, 'b']];
  result.line = {x: here.p1, y: here.used1, slope: here.slope};
  const keptAt = here.kind === KEPT_A ? [here.p0, here.fp0, 'a'] : here.kind === KEPT_B ? [here.p1, here.fp1, 'b'] : null;
  if (keptAt) {
    result.marks.push({x: keptAt[0], y: keptAt[1], shape: 'square', cls: 'kept-end',
      label: keptAt[2] + ' kept' + (here.keptRun > 1 ? ', ' + here.keptRun + ' steps in a row' : '')});
  }
  [[here.p0, here.fp0, here.used0, here.halved0, 'a'], [here.p1, here.fp1, here.used1, here.halved1, 'b']]
      .forEach(([x, fx, used, halved, end]) => {
        if (halved > 0) {
          result.marks.push({x, y: used, shape: 'hollow', cls: 'halved', from: fx,
            label: 'f(' + end + ')/2' + (halved > 1 ? superscript(halved) : '') + ', used'});
        }
      });
}

// The cobweb: up or down from (x_k, x_k) on y = x to (x_k, g(x_k)) on
// y = g(x), across to (g(x_k), g(x_k)) on y = x. g(x_k) is the step's x.
// The steps before, faint, make the web.
function cobwebModel(result, here, k, steps, xk) {
  result.map = true;
  result.iterateHeight = here.x;
  result.used = [here.p0, here.x];
  result.points = [[here.p0, here.x, 'g(' + xk + ')']];
  result.segments = [];
  for (let j = Math.max(0, k - 12); j <= k; j++) {
    const step = steps[j];
    result.segments.push({cls: j === k ? 'cobweb' : 'cobweb before',
      points: [[step.p0, step.p0], [step.p0, step.x], [step.x, step.x]]});
  }
}

function steffensenModel(result, here, xk) {
  result.used = [here.p0, here.point];
  result.points = [[here.p0, here.fp0, xk], [here.point, here.fpoint, xk + ' + f(' + xk + ')']];
  result.line = {x: here.p0, y: here.used0, slope: here.slope};
}

function halleyModel(result, here, xk) {
  result.used = [here.p0];
  result.points = [[here.p0, here.fp0, xk]];
  result.curves = [{cls: 'osculating', through: here.x,
    y: (t) => hyperbola(here.p0, here.fp0, here.d1, here.d2, t)}];
}

// b and c, the bracket before the step, b the better end; a the b before,
// the older point of the interpolation; and what the step took.
function brentModel(result, here) {
  result.bracket = [Math.min(here.p0, here.p1), Math.max(here.p0, here.p1)];
  result.used = [here.p0, here.p1];
  result.points = [[here.p0, here.used0, 'b'], [here.p1, here.used1, 'c']];
  if (here.kind === RETURNED) {
    // No step, so no a and nothing interpolated.
    result.kind = KINDS[here.kind];
    return;
  }
  if (here.point !== here.p1) {
    result.used.push(here.point);
    result.points.push([here.point, here.fpoint, 'a']);
  } else {
    result.points[1][2] = 'c = a';
  }
  result.kind = KINDS[here.kind] || '';
  if (here.kind === 4) {
    result.line = {x: here.p0, y: here.used0, slope: here.slope};
  } else if (here.kind === 5) {
    result.curves = [{cls: 'inverse-quadratic', through: 0,
      x: (y) => inverseQuadratic(here.point, here.fpoint, here.p0, here.used0, here.p1, here.used1, y)}];
  }
}

// What the graph draws for step k of method m (section s, whose steps are
// records by name). name is the iterate's name.
export function model(m, s, k, name) {
  const here = s.steps[k];
  const result = {x: here.x, name, printed: s.lines[k].x, points: [], used: [], marks: []};
  const xk = k === 0 ? 'x\u2080' : 'x' + subscript(k);
  if (m === FALSE_POSITION || m === ILLINOIS) {
    chordModel(result, here);
  } else if (m === FIXED_POINT) {
    cobwebModel(result, here, k, s.steps, xk);
  } else if (m === STEFFENSEN) {
    steffensenModel(result, here, xk);
  } else if (m === HALLEY) {
    halleyModel(result, here, xk);
  } else if (m === BRENT) {
    brentModel(result, here);
  }
  return result;
}
