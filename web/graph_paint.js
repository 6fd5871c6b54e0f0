// One drawing of a step on the graph: f over the window, its roots, and
// what the step was made from (bisection's bracket and the half it kept,
// Newton's tangent, the secant's chord, the six further methods' figures)
// meeting the axis at the iterate, each name then placed where it is clear
// of the others. m, the step's model, is step_model.js's (and methods.js's).
import {niceStep, tickText} from './axes.js';
import {extras, sampledCurves} from './graph_extras.js';
import {clampWindow, clip, finite, lerp, span} from './graph_geometry.js';
import {place} from './graph_labels.js';
import {PLACES, element, pointText} from './graph_svg.js';

// The plot's margins inside the drawing; the one below, for the ticks'
// numbers, grows with the text.
const LEFT = 8;
const RIGHT = 8;
const TOP = 10;

// The drawing's size for its container. The size of the text, 13 px
// unless the page asks for more (its presentation mode: layout.css): the
// margins and the labels' offsets grow with it (u), and the graph may fill
// a wider screen and more of its height.
function sizeFor(container) {
  const style = getComputedStyle(container);
  const text = parseFloat(style.getPropertyValue('--graph-text')) || 13;
  const u = text / 13;
  const width = Math.round(Math.max(300, Math.min(1000 * u, container.clientWidth || 800)));
  const tallest = parseFloat(style.getPropertyValue('--graph-tallest')) || 420;
  const height = Math.round(Math.max(260, Math.min(tallest, width * 0.55)));
  const bottom = Math.round(34 * u);
  // em: a line of names, with room for their rims.
  return {text, u, em: text * 1.7, width, height, plotWidth: width - LEFT - RIGHT, plotHeight: height - TOP - bottom};
}

// f, or fixed point's map, over the window: count + 1 samples.
function sampled(main, x0, x1, count) {
  const samples = [];
  for (let i = 0; i <= count; i++) {
    const t = lerp(x0, x1, i / count);
    samples.push([t, main(t)]);
  }
  return samples;
}

// The heights shown: f's and those of what the step was made from, the
// axis always in view. Fixed point's cobweb is drawn on y = g(x) and
// y = x instead, over heights as wide as the window, where g is cut off.
function heightWindow(m, samples, x0, x1) {
  const heights = m.map ? [x0, x1] : [0];
  for (const [, y] of m.map ? [] : samples) {
    heights.push(y);
  }
  for (const p of m.points) {
    if (p[0] >= x0 && p[0] <= x1) {
      heights.push(p[1]);
    }
  }
  const ys = finite(heights);
  let y0 = Math.min(...ys);
  let y1 = Math.max(...ys);
  if (y0 === y1) {
    y0 -= 1;
    y1 += 1;
  }
  const pad = span(y0, y1) * 0.16;
  return clampWindow(y0 - pad, y1 + pad);
}

// The drawing's SVG, with its window and plot area for the tests and the
// handles, and its title.
function drawSvg(container, m, d) {
  const svg = element('svg', {
    viewBox: '0 0 ' + d.width + ' ' + d.height,
    class: 'graph',
    style: 'font-size: ' + d.text + 'px',
    role: 'img',
    'aria-labelledby': 'graph-title',
    'data-x0': String(d.x0), 'data-x1': String(d.x1), 'data-y0': String(d.y0), 'data-y1': String(d.y1),
    'data-left': String(LEFT), 'data-top': String(TOP),
    'data-width': String(d.plotWidth), 'data-height': String(d.plotHeight),
  }, container);
  const title = element('title', {id: 'graph-title'}, svg);
  title.textContent = m.title;
  return svg;
}

// The grid: lines at round steps of x, numbered along the bottom, and of
// the heights, numbered inside the left edge.
function drawGrid(d) {
  const grid = element('g', {class: 'grid'}, d.svg);
  const xStep = niceStep(span(d.x0, d.x1), d.width < 500 ? 1.5 : 3);
  if (Number.isFinite(xStep) && xStep > 0) {
    const first = Math.ceil(d.x0 / xStep);
    for (let i = first; i * xStep <= d.x1 && i - first < 20; i++) {
      const t = i * xStep;
      element('line', {x1: d.X(t), x2: d.X(t), y1: TOP, y2: TOP + d.plotHeight}, grid);
      const label = element('text', {x: d.X(t), y: d.height - 12 * d.u, class: 'tick x'}, d.svg);
      if (label) {
        label.textContent = tickText(t, xStep);
      }
    }
  }
  const yStep = niceStep(span(d.y0, d.y1), 2);
  if (Number.isFinite(yStep) && yStep > 0) {
    const first = Math.ceil(d.y0 / yStep);
    for (let i = first; i * yStep <= d.y1 && i - first < 12; i++) {
      const v = i * yStep;
      element('line', {x1: LEFT, x2: LEFT + d.plotWidth, y1: d.Y(v), y2: d.Y(v)}, grid);
      if (d.Y(v) > TOP + 12 * d.u && d.Y(v) < TOP + d.plotHeight - 4) {
        const label = element('text', {x: LEFT + 4, y: d.Y(v) - 3 * d.u, class: 'tick y'}, d.svg);
        if (label) {
          label.textContent = tickText(v, yStep);
        }
      }
    }
  }
}

// The frame, the axis, and the clip that cuts to the plot what may run
// far outside it.
function drawFrame(d) {
  element('rect', {x: LEFT, y: TOP, width: d.plotWidth, height: d.plotHeight, class: 'frame'}, d.svg);
  element('line', {x1: LEFT, x2: LEFT + d.plotWidth, y1: d.Y(0), y2: d.Y(0), class: 'axis'}, d.svg);
  const clipBox = element('clipPath', {id: 'graph-clip'}, d.svg);
  element('rect', {x: LEFT, y: TOP, width: d.plotWidth, height: d.plotHeight}, clipBox);
}

// f through its samples; for a cobweb, g and y = x.
function drawCurve(d, m, samples, main, count) {
  if (m.map) {
    element('line', {x1: d.X(d.x0), y1: d.Y(d.x0), x2: d.X(d.x1), y2: d.Y(d.x1), class: 'diagonal', 'clip-path': 'url(#graph-clip)'}, d.svg);
    sampledCurves(d.svg, [{cls: 'curve map', y: main}], d.X, d.Y, [d.x0, d.x1, d.y0, d.y1], count);
    return;
  }
  const curve = samples.filter(([, y]) => Number.isFinite(y)).map(([t, y]) => pointText(d.X(t), d.Y(y)));
  if (curve.length > 1) {
    element('polyline', {points: curve.join(' '), class: 'curve'}, d.svg);
  }
}

// The roots on the axis, or for a cobweb on y = x, where they are g's
// fixed points, each marked and named.
function drawRoots(d, m, roots) {
  const rootHeight = (r) => (m.map ? r : 0);
  const marks = element('g', {class: 'roots'}, d.svg);
  for (const {x: r, name} of roots) {
    if (r >= d.x0 && r <= d.x1 && rootHeight(r) >= d.y0 && rootHeight(r) <= d.y1) {
      const s = (5 * d.u).toFixed(PLACES);
      const ry = d.Y(rootHeight(r));
      element('path', {d: 'M' + d.X(r).toFixed(PLACES) + ' ' + (ry - 5 * d.u).toFixed(PLACES) + 'l' + s + ' ' + s + 'l-' + s + ' ' + s +
        'l-' + s + ' -' + s + 'z'}, marks);
      const label = element('text', {x: d.X(r), y: ry - 9 * d.u, class: 'root-label'}, marks);
      if (label) {
        label.textContent = name;
      }
      // Above the axis, or stacked higher where another root's name is;
      // below it where there is no room above; at each height centred,
      // or beginning or ending at the root near an edge.
      const rx = d.X(r);
      const heights = [0, 1, 2, 3, 4, 5].map((i) => ry - 9 * d.u - i * d.em)
          .concat([1, 2, 3, 4, 5, 6].map((i) => ry + 9 * d.u + i * d.em));
      d.named(label, 2, heights.flatMap((h) => [[rx, h, 'middle'], [rx - 4 * d.u, h, 'start'], [rx + 4 * d.u, h, 'end']]));
    }
  }
}

// Told apart by shape as well as colour: the bracket a low dashed
// outline, which the kept half covers with a taller bar, solid where f
// changes sign across it and an outline where it does not.
function drawBracket(d, m) {
  const band = (lo, hi, name, half) => {
    const a = Math.max(d.x0, lo);
    const b = Math.min(d.x1, hi);
    if (a <= b) {
      element('rect', {x: d.X(a), width: Math.max(1, d.X(b) - d.X(a)), y: d.Y(0) - half, height: 2 * half, class: name}, d.step);
    }
  };
  band(m.bracket[0], m.bracket[1], 'bracket', 4);
  if (m.kept) {
    band(m.kept[0], m.kept[1], m.keptChangesSign ? 'kept' : 'kept no-sign-change', 7);
  }
}

// The tangent or the chord, through a point with a slope, cut to the
// window.
function drawThrough(d, m) {
  const cut = clip(m.line.x, m.line.y, m.line.slope, d.x0, d.x1, d.y0, d.y1);
  if (cut) {
    element('line', {x1: d.X(cut[0]), y1: d.Y(cut[1]), x2: d.X(cut[2]), y2: d.Y(cut[3]), class: 'through'}, d.step);
  }
}

// The points the step was made from, each dropped to the axis (not on a
// cobweb) and named beside it, above it or below, right or left.
function drawPoints(d, m) {
  for (const [t, y, name] of m.points) {
    if (t >= d.x0 && t <= d.x1 && Number.isFinite(y) && y >= d.y0 && y <= d.y1) {
      if (!m.map) {
        element('line', {x1: d.X(t), x2: d.X(t), y1: d.Y(0), y2: d.Y(y), class: 'drop'}, d.step);
      }
      element('circle', {cx: d.X(t), cy: d.Y(y), r: 4 * d.u, class: 'used'}, d.step);
      const label = element('text', {x: d.X(t) + 6 * d.u, y: d.Y(y) - 6 * d.u, class: 'point-label'}, d.step);
      if (label) {
        label.textContent = name;
      }
      const [px, py] = [d.X(t), d.Y(y)];
      d.named(label, 1, [[px + 6 * d.u, py - 6 * d.u, 'start'], [px - 6 * d.u, py - 6 * d.u, 'end'],
        [px + 6 * d.u, py + 6 * d.u + d.em, 'start'], [px - 6 * d.u, py + 6 * d.u + d.em, 'end']]);
    }
  }
}

// Which d.step Brent took, named on the picture.
function drawKind(d, m) {
  const label = element('text', {x: LEFT + d.plotWidth - 6, y: TOP + 16 * d.u, class: 'kind-label'}, d.step);
  if (label) {
    label.textContent = m.kind;
  }
  d.named(label, 0, [[LEFT + d.plotWidth - 6, TOP + 16 * d.u, 'end']]);
}

// The iterate: a ring on the axis (on y = x for a cobweb), named below it.
function drawIterate(d, m) {
  const [ix, iy] = [d.X(m.x), d.Y(m.map ? m.iterateHeight : 0)];
  element('circle', {cx: ix, cy: iy, r: 5 * d.u, class: 'iterate'}, d.step);
  const label = element('text', {x: ix, y: iy + 18 * d.u, class: 'iterate-label'}, d.step);
  if (label) {
    label.textContent = m.name;
  }
  d.named(label, 0, [[ix, iy + 18 * d.u, 'middle'], [ix, iy - 9 * d.u, 'middle'], [ix + 8 * d.u, iy + 18 * d.u, 'start'],
    [ix - 8 * d.u, iy + 18 * d.u, 'end']]);
}

// An iterate off the window, or infinite: an arrow at the edge toward it,
// named below the axis, where the roots' names are not; above it if the
// axis is at the bottom.
function drawOffWindow(d, m) {
  const toRight = m.x > d.x1;
  const edge = toRight ? LEFT + d.plotWidth - 4 : LEFT + 4;
  const dx = toRight ? -1 : 1;
  const y = m.map ? TOP + d.plotHeight / 2 : d.Y(0);
  const arrow = element('g', {class: 'off-window'}, d.svg);
  element('path', {
    d: 'M' + edge.toFixed(PLACES) + ' ' + y.toFixed(PLACES) + 'l' + 12 * dx + ' -8v16z',
  }, arrow);
  const below = y + 22 * d.u < TOP + d.plotHeight;
  const label = element('text', {
    x: edge + 16 * dx, y: below ? y + 22 * d.u : y - 12 * d.u, class: toRight ? 'edge-label right' : 'edge-label',
  }, arrow);
  if (label) {
    const value = Number.isFinite(m.x) ? Number(m.x.toPrecision(6)).toExponential().replace('e+', 'e') : m.printed;
    label.textContent = toRight ? m.name + ' = ' + value + ' \u2192' : '\u2190 ' + m.name + ' = ' + value;
  }
  const ex = edge + 16 * dx;
  const anchor = toRight ? 'end' : 'start';
  d.named(label, 0, [[ex, below ? y + 22 * d.u : y - 12 * d.u, anchor], [ex, below ? y - 12 * d.u : y + 22 * d.u, anchor]]);
}

// What the step was made from and its iterate, into the step's group.
function drawStep(d, m, count) {
  if (m.bracket) {
    drawBracket(d, m);
  }
  if (m.line) {
    drawThrough(d, m);
  }
  if (m.curves || m.segments || m.marks) {
    extras(d.step, m, d.X, d.Y, [d.x0, d.x1, d.y0, d.y1], count);
  }
  drawPoints(d, m);
  if (m.kind) {
    drawKind(d, m);
  }
  if (Number.isFinite(m.x) && m.x >= d.x0 && m.x <= d.x1) {
    drawIterate(d, m);
  } else if (!Number.isNaN(m.x)) {
    drawOffWindow(d, m);
  }
}

// Draws step model m over the window [x0, x1] into container, with f (and
// fixed point's g) and the roots from evaluate. Returns the drawing's
// mapping of x to the SVG's own units and the height of its axis there.
export function paintStep(container, m, [x0, x1], evaluate) {
  const size = sizeFor(container);
  // One sample every two pixels.
  const count = Math.ceil(size.plotWidth / 2);
  const main = m.map ? evaluate.g : evaluate.f;
  const samples = sampled(main, x0, x1, count);
  const [y0, y1] = heightWindow(m, samples, x0, x1);
  // The names drawn for the step and the roots, each with the places it
  // may take, first choice first, and its rank: the iterate's first.
  const names = [];
  const d = Object.assign(size, {x0, x1, y0, y1, names,
    X: (t) => LEFT + ((t / 2 - x0 / 2) / span(x0, x1)) * size.plotWidth,
    Y: (v) => TOP + ((y1 / 2 - v / 2) / span(y0, y1)) * size.plotHeight,
    named: (label, rank, tries) => {
      if (label) {
        names.push({label, rank, tries});
      }
    }});
  d.svg = drawSvg(container, m, d);
  drawGrid(d);
  drawFrame(d);
  drawCurve(d, m, samples, main, count);
  drawRoots(d, m, evaluate.roots());
  d.step = element('g', {class: 'step'}, d.svg);
  drawStep(d, m, count);
  place(d.svg, names, d.width, d.height);
  return {X: d.X, axisY: d.Y(0)};
}
