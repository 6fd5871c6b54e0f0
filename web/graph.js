// The graph of f around one step of one method: the curve, its roots, and
// what the step was made from (bisection's bracket and the half it kept,
// Newton's tangent, the secant's chord) meeting the axis at the iterate. f
// and the roots, with their names, are the module's own (evaluate.f,
// evaluate.roots); every
// point of the step, f there and the line's slope come from the module too
// (see stepper.js). Nothing that is not a finite number is drawn: a
// coordinate that would be one leaves its element out.
function rootsGraph(container, evaluate) {
  'use strict';

  const SVG = 'http://www.w3.org/2000/svg';
  const PLACES = 2;

  let model = null;
  // The last drawing's mapping of x to the SVG's own units, and the height
  // of its axis there, for what others place on the graph (handles.js).
  let drawnX = null;
  let axisY = 0;
  // The window the user chose by zooming or moving, or null for the one
  // that follows the step.
  let chosen = null;
  let shownWindow = null;

  function element(name, attributes, parent) {
    for (const value of Object.values(attributes)) {
      if (typeof value === 'number' && !Number.isFinite(value)) {
        return null;
      }
    }
    const e = document.createElementNS(SVG, name);
    for (const [k, v] of Object.entries(attributes)) {
      e.setAttribute(k, typeof v === 'number' ? String(Number(v.toFixed(PLACES))) : v);
    }
    parent.appendChild(e);
    return e;
  }

  function finite(values) {
    return values.filter((v) => Number.isFinite(v));
  }

  // Halves first, so that a window as wide as the doubles go has a width.
  function span(lo, hi) {
    return hi / 2 - lo / 2;
  }

  // Each end weighed on its own, so that nothing overflows on the way.
  function lerp(lo, hi, s) {
    return lo * (1 - s) + hi * s;
  }

  function clampWindow(lo, hi) {
    const max = Number.MAX_VALUE;
    return [Math.max(-max, lo), Math.min(max, hi)];
  }

  // The window that follows the step: what it was made from and the
  // iterate, with room around them. An iterate a thousand times farther
  // away than the step's own scale is left out, and shown by an arrow.
  function followWindow(m) {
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

  function niceStep(range, count) {
    const raw = range / count;
    const power = Math.pow(10, Math.floor(Math.log10(raw)));
    for (const m of [1, 2, 5, 10]) {
      if (m * power >= raw) {
        return m * power;
      }
    }
    return 10 * power;
  }

  function tickText(value, step) {
    if (value === 0) {
      return '0';
    }
    const places = Math.floor(Math.log10(Math.abs(value))) - Math.floor(Math.log10(step));
    // Zoomed in, a number of ordinary size keeps its ordinary form with as
    // many decimals as its ticks need (8.3050314, not 8.3050314e0); only
    // the very large and the very small take an exponent. Near the doubles'
    // limit a tick cannot stand at a round decimal: it stands at a double,
    // which it names in full.
    let text = Math.abs(value) >= 1e-4 && Math.abs(value) < 1e7
      ? (step < Math.abs(value) * 1e-12 ? String(value) : value.toFixed(Math.min(20, Math.max(0, Math.ceil(-Math.log10(step))))))
      : value.toExponential(Math.max(0, Math.min(16, places)));
    text = text.replace(/e\+?/, 'e');
    return text.replace('-', '\u2212');
  }

  // The graph's own drawing goes; what others keep on it (class keep,
  // the handles) stays, with its focus.
  function empty() {
    for (const child of [...container.childNodes]) {
      if (!(child.classList && child.classList.contains('keep'))) {
        child.remove();
      }
    }
    drawnX = null;
  }

  function drawn() {
    if (evaluate.drawn) {
      evaluate.drawn();
    }
  }

  function draw() {
    paint();
    drawn();
  }

  function paint() {
    empty();
    if (!model) {
      return;
    }
    const m = model;
    const [x0, x1] = chosen || followWindow(m);
    shownWindow = [x0, x1];
    // The size of the text, 13 px unless the page asks for more (its
    // presentation mode: layout.css): the margins and the labels' offsets
    // grow with it, and the graph may fill a wider screen and more of its
    // height.
    const style = getComputedStyle(container);
    const text = parseFloat(style.getPropertyValue('--graph-text')) || 13;
    const u = text / 13;
    const width = Math.round(Math.max(300, Math.min(1000 * u, container.clientWidth || 800)));
    const tallest = parseFloat(style.getPropertyValue('--graph-tallest')) || 420;
    const height = Math.round(Math.max(260, Math.min(tallest, width * 0.55)));
    const left = 8;
    const right = 8;
    const top = 10;
    const bottom = Math.round(34 * u);
    const plotWidth = width - left - right;
    const plotHeight = height - top - bottom;

    // f over the window, one sample every two pixels, and the heights of
    // what the step was made from; the axis always in view. Fixed point's
    // cobweb is drawn on y = g(x) and y = x instead, over heights as wide as
    // the window, where g is cut off.
    const samples = [];
    const count = Math.ceil(plotWidth / 2);
    const main = m.map ? evaluate.g : evaluate.f;
    for (let i = 0; i <= count; i++) {
      const t = lerp(x0, x1, i / count);
      samples.push([t, main(t)]);
    }
    const heights = m.map ? [x0, x1] : [0];
    for (const [t, y] of m.map ? [] : samples) {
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
    [y0, y1] = clampWindow(y0 - pad, y1 + pad);

    const X = (t) => left + ((t / 2 - x0 / 2) / span(x0, x1)) * plotWidth;
    const Y = (v) => top + ((y1 / 2 - v / 2) / span(y0, y1)) * plotHeight;
    drawnX = X;
    axisY = Y(0);

    const svg = element('svg', {
      viewBox: '0 0 ' + width + ' ' + height,
      class: 'graph',
      style: 'font-size: ' + text + 'px',
      role: 'img',
      'aria-labelledby': 'graph-title',
      'data-x0': String(x0), 'data-x1': String(x1), 'data-y0': String(y0), 'data-y1': String(y1),
      'data-left': String(left), 'data-top': String(top),
      'data-width': String(plotWidth), 'data-height': String(plotHeight),
    }, container);
    const title = element('title', {id: 'graph-title'}, svg);
    title.textContent = m.title;
    // The names drawn for the step and the roots, each with the places it
    // may take, first choice first, and its rank: the iterate's first.
    const names = [];
    // A line of names, with room for their rims.
    const em = text * 1.7;
    const named = (label, rank, tries) => {
      if (label) {
        names.push({label, rank, tries});
      }
    };

    const grid = element('g', {class: 'grid'}, svg);
    const xStep = niceStep(span(x0, x1), width < 500 ? 1.5 : 3);
    if (Number.isFinite(xStep) && xStep > 0) {
      const first = Math.ceil(x0 / xStep);
      for (let i = first; i * xStep <= x1 && i - first < 20; i++) {
        const t = i * xStep;
        element('line', {x1: X(t), x2: X(t), y1: top, y2: top + plotHeight}, grid);
        const label = element('text', {x: X(t), y: height - 12 * u, class: 'tick x'}, svg);
        if (label) {
          label.textContent = tickText(t, xStep);
        }
      }
    }
    // Heights, named inside the left edge.
    const yStep = niceStep(span(y0, y1), 2);
    if (Number.isFinite(yStep) && yStep > 0) {
      const first = Math.ceil(y0 / yStep);
      for (let i = first; i * yStep <= y1 && i - first < 12; i++) {
        const v = i * yStep;
        element('line', {x1: left, x2: left + plotWidth, y1: Y(v), y2: Y(v)}, grid);
        if (Y(v) > top + 12 * u && Y(v) < top + plotHeight - 4) {
          const label = element('text', {x: left + 4, y: Y(v) - 3 * u, class: 'tick y'}, svg);
          if (label) {
            label.textContent = tickText(v, yStep);
          }
        }
      }
    }
    element('rect', {x: left, y: top, width: plotWidth, height: plotHeight, class: 'frame'}, svg);
    element('line', {x1: left, x2: left + plotWidth, y1: Y(0), y2: Y(0), class: 'axis'}, svg);

    const inside = (t) => t >= x0 && t <= x1;
    // What may run far outside the window is cut to it.
    const clipBox = element('clipPath', {id: 'graph-clip'}, svg);
    element('rect', {x: left, y: top, width: plotWidth, height: plotHeight}, clipBox);
    if (m.map) {
      // g and y = x.
      element('line', {x1: X(x0), y1: Y(x0), x2: X(x1), y2: Y(x1), class: 'diagonal', 'clip-path': 'url(#graph-clip)'}, svg);
      sampledCurves(svg, [{cls: 'curve map', y: main}], m, X, Y, [x0, x1, y0, y1], count);
    } else {
      const curve = samples.filter(([, y]) => Number.isFinite(y))
                           .map(([t, y]) => X(t).toFixed(PLACES) + ',' + Y(y).toFixed(PLACES));
      if (curve.length > 1) {
        element('polyline', {points: curve.join(' '), class: 'curve'}, svg);
      }
    }

    // The roots on the axis, or for a cobweb on y = x, where they are g's
    // fixed points.
    const rootHeight = (r) => (m.map ? r : 0);
    const marks = element('g', {class: 'roots'}, svg);
    for (const {x: r, name} of evaluate.roots()) {
      if (inside(r) && rootHeight(r) >= y0 && rootHeight(r) <= y1) {
        const d = (5 * u).toFixed(PLACES);
        const ry = Y(rootHeight(r));
        element('path', {d: 'M' + X(r).toFixed(PLACES) + ' ' + (ry - 5 * u).toFixed(PLACES) + 'l' + d + ' ' + d + 'l-' + d + ' ' + d +
          'l-' + d + ' -' + d + 'z'}, marks);
        const label = element('text', {x: X(r), y: ry - 9 * u, class: 'root-label'}, marks);
        if (label) {
          label.textContent = name;
        }
        // Above the axis, or stacked higher where another root's name is;
        // below it where there is no room above; at each height centred,
        // or beginning or ending at the root near an edge.
        const rx = X(r);
        const heights = [0, 1, 2, 3, 4, 5].map((i) => ry - 9 * u - i * em)
            .concat([1, 2, 3, 4, 5, 6].map((i) => ry + 9 * u + i * em));
        named(label, 2, heights.flatMap((h) => [[rx, h, 'middle'], [rx - 4 * u, h, 'start'], [rx + 4 * u, h, 'end']]));
      }
    }

    const step = element('g', {class: 'step'}, svg);
    if (m.bracket) {
      // Told apart by shape as well as colour: the bracket a low dashed
      // outline, which the kept half covers with a taller bar, solid where
      // f changes sign across it and an outline where it does not.
      const band = (lo, hi, name, half) => {
        const a = Math.max(x0, lo);
        const b = Math.min(x1, hi);
        if (a <= b) {
          element('rect', {x: X(a), width: Math.max(1, X(b) - X(a)), y: Y(0) - half, height: 2 * half, class: name}, step);
        }
      };
      band(m.bracket[0], m.bracket[1], 'bracket', 4);
      if (m.kept) {
        band(m.kept[0], m.kept[1], m.keptChangesSign ? 'kept' : 'kept no-sign-change', 7);
      }
    }
    if (m.line) {
      // The tangent or the chord, through a point with a slope, cut to the
      // window.
      const cut = clip(m.line.x, m.line.y, m.line.slope, x0, x1, y0, y1);
      if (cut) {
        element('line', {x1: X(cut[0]), y1: Y(cut[1]), x2: X(cut[2]), y2: Y(cut[3]), class: 'through'}, step);
      }
    }
    if (m.curves || m.segments || m.marks) {
      extras(svg, step, m, X, Y, [x0, x1, y0, y1], count);
    }
    for (const [t, y, name] of m.points) {
      if (inside(t) && Number.isFinite(y) && y >= y0 && y <= y1) {
        if (!m.map) {
          element('line', {x1: X(t), x2: X(t), y1: Y(0), y2: Y(y), class: 'drop'}, step);
        }
        element('circle', {cx: X(t), cy: Y(y), r: 4 * u, class: 'used'}, step);
        const label = element('text', {x: X(t) + 6 * u, y: Y(y) - 6 * u, class: 'point-label'}, step);
        if (label) {
          label.textContent = name;
        }
        // Beside the point, above it or below, right or left.
        const [px, py] = [X(t), Y(y)];
        named(label, 1, [[px + 6 * u, py - 6 * u, 'start'], [px - 6 * u, py - 6 * u, 'end'],
          [px + 6 * u, py + 6 * u + em, 'start'], [px - 6 * u, py + 6 * u + em, 'end']]);
      }
    }
    if (m.kind) {
      // Which step Brent took, named on the picture.
      const label = element('text', {x: left + plotWidth - 6, y: top + 16 * u, class: 'kind-label'}, step);
      if (label) {
        label.textContent = m.kind;
      }
      named(label, 0, [[left + plotWidth - 6, top + 16 * u, 'end']]);
    }
    const ring = m.map ? m.iterateHeight : 0;
    if (Number.isFinite(m.x) && inside(m.x)) {
      element('circle', {cx: X(m.x), cy: Y(ring), r: 5 * u, class: 'iterate'}, step);
      const label = element('text', {x: X(m.x), y: Y(ring) + 18 * u, class: 'iterate-label'}, step);
      if (label) {
        label.textContent = m.name;
      }
      const [ix, iy] = [X(m.x), Y(ring)];
      named(label, 0, [[ix, iy + 18 * u, 'middle'], [ix, iy - 9 * u, 'middle'], [ix + 8 * u, iy + 18 * u, 'start'],
        [ix - 8 * u, iy + 18 * u, 'end']]);
    } else if (!Number.isNaN(m.x)) {
      // Off the window, or infinite: an arrow at the edge toward it.
      const toRight = m.x > x1;
      const edge = toRight ? left + plotWidth - 4 : left + 4;
      const d = toRight ? -1 : 1;
      const y = m.map ? top + plotHeight / 2 : Y(0);
      const arrow = element('g', {class: 'off-window'}, svg);
      element('path', {
        d: 'M' + edge.toFixed(PLACES) + ' ' + y.toFixed(PLACES) + 'l' + 12 * d + ' -8v16z',
      }, arrow);
      // Below the axis, where the roots' names are not; above it if the
      // axis is at the bottom.
      const below = y + 22 * u < top + plotHeight;
      const label = element('text', {
        x: edge + 16 * d, y: below ? y + 22 * u : y - 12 * u, class: toRight ? 'edge-label right' : 'edge-label',
      }, arrow);
      if (label) {
        const value = Number.isFinite(m.x) ? Number(m.x.toPrecision(6)).toExponential().replace('e+', 'e') : m.printed;
        label.textContent = toRight ? m.name + ' = ' + value + ' \u2192' : '\u2190 ' + m.name + ' = ' + value;
      }
      const ex = edge + 16 * d;
      const anchor = toRight ? 'end' : 'start';
      named(label, 0, [[ex, below ? y + 22 * u : y - 12 * u, anchor], [ex, below ? y - 12 * u : y + 22 * u, anchor]]);
    }
    place(svg, names, width, height);
  }

  // ---- where the names go ----

  // A text's box in the drawing's units, with a margin: as the browser
  // shows it, its rim too where the browser counts it (Firefox does).
  function box(e) {
    const svg = e.ownerSVGElement;
    const shown = svg.getBoundingClientRect();
    if (!(shown.width > 0)) {
      const b = e.getBBox();
      return {l: b.x - 2, r: b.x + b.width + 2, t: b.y - 2, b: b.y + b.height + 2};
    }
    const k = svg.viewBox.baseVal.width / shown.width;
    const r = e.getBoundingClientRect();
    return {l: (r.left - shown.left) * k - 1, r: (r.right - shown.left) * k + 1,
      t: (r.top - shown.top) * k - 1, b: (r.bottom - shown.top) * k + 1};
  }

  function meet(a, c) {
    return a.l < c.r && c.l < a.r && a.t < c.b && c.t < a.b;
  }

  // Each name in the first of its places that is inside the drawing and
  // clear of the names placed before it, the most important first; where
  // none is, its first place inside, or its first. A tick's number that a
  // name covers gives way to it, and so does a tick's number that would
  // run into the one before it or over the drawing's edge.
  function place(svg, names, width, height) {
    const inside = (b) => b.l >= 0 && b.r <= width && b.t >= 0 && b.b <= height;
    const taken = [];
    const put = (label, [x, y, anchor]) => {
      label.setAttribute('x', x.toFixed(PLACES));
      label.setAttribute('y', y.toFixed(PLACES));
      label.style.textAnchor = anchor;
      return box(label);
    };
    names.sort((a, c) => a.rank - c.rank);
    for (const {label, tries} of names) {
      let chosen = null;
      for (const at of tries) {
        const b = put(label, at);
        if (inside(b) && !taken.some((t) => meet(t, b))) {
          chosen = b;
          break;
        }
      }
      if (!chosen) {
        const fallback = tries.find((at) => inside(put(label, at))) || tries[0];
        chosen = put(label, fallback);
      }
      taken.push(chosen);
    }
    let before = null;
    for (const tick of svg.querySelectorAll('text.tick')) {
      let b = box(tick);
      if (tick.classList.contains('x') && !inside(b)) {
        // The first or last tick, centred on a line near the edge: kept
        // inside, beginning or ending at the edge.
        const x = b.l < 0 ? 1 : width - 1;
        b = put(tick, [x, Number(tick.getAttribute('y')), b.l < 0 ? 'start' : 'end']);
      }
      const clash = taken.some((t) => meet(t, b)) || (before && tick.classList.contains('x') && meet(before, b));
      if (clash || !inside(b)) {
        tick.remove();
      } else if (tick.classList.contains('x')) {
        before = b;
      }
    }
  }

  // Curves that the module evaluates, sampled across the window: y = f(x)
  // for each c.y, x = f(y) for each c.x (Brent's inverse quadratic), with
  // the point where it meets the axis, c.through, among the samples. A
  // curve is broken where it leaves the window far (a pole) and cut to it.
  function sampledCurves(svg, curves, m, X, Y, [x0, x1, y0, y1], count) {
    const far = (v, lo, hi) => !Number.isFinite(v) || v < lo - 4 * span(lo, hi) || v > hi + 4 * span(lo, hi);
    for (const c of curves) {
      const along = c.y ? [x0, x1] : [y0, y1];
      const at = [];
      for (let i = 0; i <= count; i++) {
        at.push(lerp(along[0], along[1], i / count));
      }
      if (Number.isFinite(c.through) && c.through > along[0] && c.through < along[1]) {
        at.push(c.through);
        at.sort((a, b) => a - b);
      }
      const pieces = [[]];
      let before = null;
      for (const t of at) {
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
          pieces[pieces.length - 1].push(X(point[0]).toFixed(PLACES) + ',' + Y(point[1]).toFixed(PLACES));
        }
      }
      for (const piece of pieces.filter((p) => p.length > 1)) {
        for (const part of insideBox(piece.map((xy) => xy.split(',').map(Number)), X, Y, [x0, x1, y0, y1])) {
          element('polyline', {points: part, class: c.cls, 'clip-path': 'url(#graph-clip)'}, svg);
        }
      }
    }
  }

  // The six further methods' figures beyond a line and points: their
  // curves, fixed point's cobweb, and the marks of an end kept or of a
  // value halved.
  function extras(svg, step, m, X, Y, window, count) {
    if (m.curves) {
      sampledCurves(step, m.curves, m, X, Y, window, count);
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
      if (!within(mark.x, mark.y)) {
        continue;
      }
      if (Number.isFinite(mark.from)) {
        element('line', {x1: X(mark.x), x2: X(mark.x), y1: Y(Math.max(y0, Math.min(y1, mark.from))), y2: Y(mark.y),
          class: 'halving'}, step);
      }
      element('rect', {x: X(mark.x) - 6, y: Y(mark.y) - 6, width: 12, height: 12, class: mark.cls}, step);
      // Named on the side where the window has room.
      const right = X(mark.x) > (X(x0) + X(x1)) / 2;
      const label = element('text', {x: X(mark.x) + (right ? -9 : 9), y: Y(mark.y) + 18,
        class: right ? 'point-label to-left' : 'point-label'}, step);
      if (label) {
        label.textContent = mark.label;
      }
    }
  }

  // The parts of a line through these points (in the drawing's pixels)
  // that lie inside the window, each as a polyline's points: cut where it
  // crosses the window's edge, so that nothing drawn reaches past the graph
  // (a cobweb's lines may run far off it), which a checker of the page
  // (axe-core) would take for the graph lying over the page around it.
  function insideBox(points, X, Y, [x0, x1, y0, y1]) {
    const [l, r] = [X(x0), X(x1)];
    const [t, b] = [Y(y1), Y(y0)];
    const parts = [];
    let part = [];
    const add = ([px, py]) => {
      const text = px.toFixed(PLACES) + ',' + py.toFixed(PLACES);
      if (part[part.length - 1] !== text) {
        part.push(text);
      }
    };
    for (let i = 1; i < points.length; i++) {
      const [ax, ay] = points[i - 1];
      const [bx, by] = points[i];
      // Liang and Barsky's clipping of the segment from a to b.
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
      if (from > to) {
        if (part.length > 1) {
          parts.push(part.join(' '));
        }
        part = [];
        continue;
      }
      if (from > 0 && part.length) {
        if (part.length > 1) {
          parts.push(part.join(' '));
        }
        part = [];
      }
      add([ax + from * dx, ay + from * dy]);
      add([ax + to * dx, ay + to * dy]);
      if (to < 1) {
        if (part.length > 1) {
          parts.push(part.join(' '));
        }
        part = [];
      }
    }
    if (part.length > 1) {
      parts.push(part.join(' '));
    }
    return parts;
  }

  // The part of the line through (ax, ay) with this slope inside the
  // window, or null: the line is followed from one end of the window to the
  // other and kept where its height is inside.
  function clip(ax, ay, slope, x0, x1, y0, y1) {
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

  // Zooming by a factor about a point of the window (its middle unless
  // given), and moving by a fraction of its width.
  function zoom(factor, about) {
    if (!shownWindow) {
      return;
    }
    const [x0, x1] = shownWindow;
    const c = Number.isFinite(about) ? about : x0 / 2 + x1 / 2;
    const lo = c - (c - x0) / factor;
    const hi = c + (x1 - c) / factor;
    // No closer than the doubles allow, and never so close that the window
    // has no width.
    if (Number.isFinite(lo) && Number.isFinite(hi) && hi > lo && span(lo, hi) > Math.max(Math.abs(c) * 1e-15, 1e-300)) {
      chosen = clampWindow(lo, hi);
      draw();
    }
  }

  function move(fraction) {
    if (!shownWindow) {
      return;
    }
    const [x0, x1] = shownWindow;
    const by = span(x0, x1) * fraction * 2;
    if (Number.isFinite(x0 + by) && Number.isFinite(x1 + by)) {
      chosen = [x0 + by, x1 + by];
      draw();
    }
  }

  function reset() {
    chosen = null;
    draw();
  }

  // Data x of a point on screen.
  function dataX(clientX) {
    const svg = container.querySelector('svg');
    if (!svg || !shownWindow) {
      return NaN;
    }
    const box = svg.getBoundingClientRect();
    const scale = box.width / svg.viewBox.baseVal.width;
    const left = Number(svg.dataset.left);
    const plotWidth = Number(svg.dataset.width);
    const fraction = ((clientX - box.left) / scale - left) / plotWidth;
    return lerp(shownWindow[0], shownWindow[1], fraction);
  }

  function pixelWidth() {
    const svg = container.querySelector('svg');
    if (!svg) {
      return 1;
    }
    const box = svg.getBoundingClientRect();
    return (box.width / svg.viewBox.baseVal.width) * Number(svg.dataset.width);
  }

  // The SVG's place in the container, in CSS pixels, and its scale.
  function svgBox() {
    const svg = container.querySelector('svg');
    if (!svg || !drawnX) {
      return null;
    }
    const box = svg.getBoundingClientRect();
    const outer = container.getBoundingClientRect();
    return {svg, left: box.left - outer.left, top: box.top - outer.top, scale: box.width / svg.viewBox.baseVal.width};
  }

  // Where x lies on the drawn axis, in CSS pixels from the container's top
  // left corner, or null where nothing is drawn.
  function axisPoint(t) {
    const b = svgBox();
    return b && Number.isFinite(t) ? {left: b.left + drawnX(t) * b.scale, top: b.top + axisY * b.scale} : null;
  }

  // The x that a CSS pixel from the container's left edge shows, as
  // dataX finds it.
  function valueAt(left) {
    const b = svgBox();
    if (!b || !shownWindow) {
      return NaN;
    }
    const fraction = ((left - b.left) / b.scale - Number(b.svg.dataset.left)) / Number(b.svg.dataset.width);
    return lerp(shownWindow[0], shownWindow[1], fraction);
  }

  // The plot's left and right edges, in CSS pixels from the container's
  // left edge.
  function plotEdges() {
    const b = svgBox();
    if (!b) {
      return null;
    }
    const left = b.left + Number(b.svg.dataset.left) * b.scale;
    return [left, left + Number(b.svg.dataset.width) * b.scale];
  }

  container.addEventListener('wheel', (event) => {
    if (!model) {
      return;
    }
    event.preventDefault();
    zoom(event.deltaY < 0 ? 1.25 : 0.8, dataX(event.clientX));
  }, {passive: false});

  // Dragging with one pointer moves the window; two pointers pinch it.
  const pointers = new Map();
  let pinch = null;
  container.addEventListener('pointerdown', (event) => {
    if (!model) {
      return;
    }
    try {
      container.setPointerCapture(event.pointerId);
    } catch (e) {
      // A pointer that is no longer down: nothing to follow.
    }
    pointers.set(event.pointerId, event.clientX);
    pinch = null;
  });
  container.addEventListener('pointermove', (event) => {
    if (!pointers.has(event.pointerId)) {
      return;
    }
    const before = pointers.get(event.pointerId);
    if (pointers.size === 1) {
      const dx = event.clientX - before;
      if (dx !== 0) {
        move(-dx / pixelWidth());
      }
    } else if (pointers.size === 2) {
      const [a, b] = [...pointers.values()];
      const apart = Math.abs(a - b);
      if (pinch !== null && apart > 10 && pinch > 10) {
        zoom(apart / pinch, dataX((a + b) / 2));
      }
      pinch = apart;
    }
    pointers.set(event.pointerId, event.clientX);
  });
  const release = (event) => {
    pointers.delete(event.pointerId);
    pinch = null;
  };
  container.addEventListener('pointerup', release);
  container.addEventListener('pointercancel', release);

  return {
    // A new step: the window follows it again.
    show(next) {
      model = next;
      chosen = null;
      draw();
    },
    clear() {
      model = null;
      chosen = null;
      shownWindow = null;
      empty();
      drawn();
    },
    axisPoint,
    valueAt,
    plotEdges,
    redraw: draw,
    zoom,
    move,
    reset,
  };
}
