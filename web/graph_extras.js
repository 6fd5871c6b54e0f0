// The step graph's figures beyond f, a line and points, which the six
// further methods draw (methods.js): curves that the module evaluates,
// fixed point's cobweb, and the marks of an end kept or of a value halved.
import {insideBox, lerp, span} from './graph_geometry.js';
import {element, pointText} from './graph_svg.js';

// The values along which a curve is sampled: count + 1 across along, and
// the point where it meets the axis, through, among them.
function samplesAlong(along, through, count) {
  const at = [];
  for (let i = 0; i <= count; i++) {
    at.push(lerp(along[0], along[1], i / count));
  }
  if (Number.isFinite(through) && through > along[0] && through < along[1]) {
    at.push(through);
    at.sort((a, b) => a - b);
  }
  return at;
}

// Curves that the module evaluates, sampled across the window: y = f(x)
// for each c.y, x = f(y) for each c.x (Brent's inverse quadratic), with
// the point where it meets the axis, c.through, among the samples. A
// curve is broken where it leaves the window far (a pole) and cut to it.
export function sampledCurves(parent, curves, X, Y, window, count) {
  const [x0, x1, y0, y1] = window;
  const far = (v, lo, hi) => !Number.isFinite(v) || v < lo - 4 * span(lo, hi) || v > hi + 4 * span(lo, hi);
  for (const c of curves) {
    const pieces = [[]];
    let before = null;
    for (const t of samplesAlong(c.y ? [x0, x1] : [y0, y1], c.through, count)) {
      const point = c.y ? [t, c.y(t)] : [c.x(t), t];
      // Across a pole the curve jumps from one side of the window to the
      // other: not joined.
      const jump = before && Math.abs(Y(point[1]) - Y(before[1])) + Math.abs(X(point[0]) - X(before[0])) >
          2 * (Y(y0) - Y(y1) + X(x1) - X(x0));
      before = point;
      if (far(point[0], x0, x1) || far(point[1], y0, y1) || jump) {
        pieces.push([]);
      }
      if (!far(point[0], x0, x1) && !far(point[1], y0, y1)) {
        pieces[pieces.length - 1].push(pointText(X(point[0]), Y(point[1])));
      }
    }
    for (const piece of pieces.filter((p) => p.length > 1)) {
      for (const part of insideBox(piece.map((xy) => xy.split(',').map(Number)), X, Y, window)) {
        element('polyline', {points: part, class: c.cls, 'clip-path': 'url(#graph-clip)'}, parent);
      }
    }
  }
}

// A mark's square, with the line from the value halved where it has one,
// named on the side where the window has room.
function drawMark(step, mark, X, Y, [x0, x1, y0, y1]) {
  if (Number.isFinite(mark.from)) {
    element('line', {x1: X(mark.x), x2: X(mark.x), y1: Y(Math.max(y0, Math.min(y1, mark.from))), y2: Y(mark.y),
      class: 'halving'}, step);
  }
  element('rect', {x: X(mark.x) - 6, y: Y(mark.y) - 6, width: 12, height: 12, class: mark.cls}, step);
  const right = X(mark.x) > (X(x0) + X(x1)) / 2;
  const label = element('text', {x: X(mark.x) + (right ? -9 : 9), y: Y(mark.y) + 18,
    class: right ? 'point-label to-left' : 'point-label'}, step);
  if (label) {
    label.textContent = mark.label;
  }
}

// The figures of step model m, into the step's group.
export function extras(step, m, X, Y, window, count) {
  if (m.curves) {
    sampledCurves(step, m.curves, X, Y, window, count);
  }
  const [x0, x1, y0, y1] = window;
  const within = (x, y) => Number.isFinite(x) && Number.isFinite(y) && x >= x0 && x <= x1 && y >= y0 && y <= y1;
  for (const segment of m.segments || []) {
    const points = segment.points.filter(([x, y]) => Number.isFinite(x) && Number.isFinite(y));
    if (points.length === segment.points.length) {
      for (const part of insideBox(points.map(([x, y]) => [X(x), Y(y)]), X, Y, window)) {
        element('polyline', {points: part, class: segment.cls, 'clip-path': 'url(#graph-clip)'}, step);
      }
    }
  }
  for (const mark of m.marks || []) {
    if (within(mark.x, mark.y)) {
      drawMark(step, mark, X, Y, window);
    }
  }
}
