// The step graph's arithmetic on its window: spans and points that do not
// overflow however wide the window, the window that follows a step, and
// lines cut to the window.
import {pointText} from './graph_svg.js';

export function finite(values) {
  return values.filter((v) => Number.isFinite(v));
}

// Halves first, so that a window as wide as the doubles go has a width.
export function span(lo, hi) {
  return hi / 2 - lo / 2;
}

// Each end weighed on its own, so that nothing overflows on the way.
export function lerp(lo, hi, s) {
  return lo * (1 - s) + hi * s;
}

export function clampWindow(lo, hi) {
  const max = Number.MAX_VALUE;
  return [Math.max(-max, lo), Math.min(max, hi)];
}

// The window that follows the step: what it was made from and the
// iterate, with room around them. An iterate a thousand times farther
// away than the step's own scale is left out, and shown by an arrow.
export function followWindow(m) {
  const used = finite(m.used);
  if (used.length === 0) {
    return [-3, 3];
  }
  let lo = Math.min(...used);
  let hi = Math.max(...used);
  const scale = Math.max(1, span(lo, hi) * 2, Math.abs(lo), Math.abs(hi));
  if (Number.isFinite(m.x) && Math.abs(m.x / 2 - (lo / 2 + hi / 2) / 2) <= 500 * scale) {
    lo = Math.min(lo, m.x);
    hi = Math.max(hi, m.x);
  }
  let half = span(lo, hi);
  const middle = lo / 2 + hi / 2;
  const least = Math.max(Math.abs(middle) * 1e-13, 1e-300);
  if (used.length === 1 && !(Number.isFinite(m.x) && lo !== hi)) {
    half = Math.max(half, 2);
  }
  half = Math.max(half * 1.3, least);
  return clampWindow(middle - half, middle + half);
}

// Of the segment from a to b, the fractions [from, to] of it that lie
// inside the box [l, r] x [t, b]: from > to where none does. Liang and
// Barsky's clipping.
function clipFractions([ax, ay], [bx, by], [l, r, t, b]) {
  let [from, to] = [0, 1];
  const dx = bx - ax;
  const dy = by - ay;
  for (const [p, q] of [[-dx, ax - l], [dx, r - ax], [-dy, ay - t], [dy, b - ay]]) {
    if (p === 0) {
      if (q < 0) {
        from = 2;
      }
    } else if (p < 0) {
      from = Math.max(from, q / p);
    } else {
      to = Math.min(to, q / p);
    }
  }
  return [from, to];
}

// The parts of a line through these points (in the drawing's pixels)
// that lie inside the window, each as a polyline's points: cut where it
// crosses the window's edge, so that nothing drawn reaches past the graph
// (a cobweb's lines may run far off it), which a checker of the page
// (axe-core) would take for the graph lying over the page around it.
export function insideBox(points, X, Y, [x0, x1, y0, y1]) {
  const box = [X(x0), X(x1), Y(y1), Y(y0)];
  const parts = [];
  let part = [];
  const add = ([px, py]) => {
    const text = pointText(px, py);
    if (part[part.length - 1] !== text) {
      part.push(text);
    }
  };
  const end = () => {
    if (part.length > 1) {
      parts.push(part.join(' '));
    }
    part = [];
  };
  for (let i = 1; i < points.length; i++) {
    const [ax, ay] = points[i - 1];
    const [bx, by] = points[i];
    const [from, to] = clipFractions([ax, ay], [bx, by], box);
    if (from > to) {
      end();
      continue;
    }
    if (from > 0 && part.length) {
      end();
    }
    add([ax + from * (bx - ax), ay + from * (by - ay)]);
    add([ax + to * (bx - ax), ay + to * (by - ay)]);
    if (to < 1) {
      end();
    }
  }
  end();
  return parts;
}

// The part of the line through (ax, ay) with this slope inside the
// window, or null: the line is followed from one end of the window to the
// other and kept where its height is inside.
export function clip(ax, ay, slope, x0, x1, y0, y1) {
  if (![ax, ay, slope].every(Number.isFinite)) {
    return null;
  }
  const at = (t) => ay + slope * (t - ax);
  let ta = x0;
  let tb = x1;
  if (slope !== 0) {
    const ty0 = ax + (y0 - ay) / slope;
    const ty1 = ax + (y1 - ay) / slope;
    ta = Math.max(ta, Math.min(ty0, ty1));
    tb = Math.min(tb, Math.max(ty0, ty1));
  } else if (ay < y0 || ay > y1) {
    return null;
  }
  if (!(ta <= tb)) {
    return null;
  }
  return [ta, at(ta), tb, at(tb)];
}
