// The error plot: each method's |x - r| against its step on a logarithmic
// axis, drawn as SVG from the series that the module makes (the data that
// `convergence --gnuplot` writes),
// with a legend that names each series' colour, dashes and marker shape.
import {niceStep} from './axes.js';
import {NINE} from './fields.js';

const SVG = 'http://www.w3.org/2000/svg';
// The marker shapes, by their names in the legend, which the methods
// choose (fields.js, marker): how each is drawn. Beyond the first three,
// a path about the point, drawn from (x, y + dy), filled, or as strokes
// alone.
const SHAPES = {
  circles: ['circle'],
  squares: ['square'],
  triangles: ['triangle'],
  diamonds: ['path', -5, 'l5,5l-5,5l-5,-5z'],
  'triangles pointing down': ['path', -3, 'm-4.5,0h9l-4.5,8z'],
  crosses: ['path', -4, 'm-4,0l8,8m0,-8l-8,8', 'stroked'],
  'plus signs': ['path', -5, 'v10m-5,-5h10', 'stroked'],
  asterisks: ['path', -5, 'v10m-4.3,-7.5l8.6,5m0,-5l-8.6,5', 'stroked'],
  hourglasses: ['path', -4, 'm-4,0h8l-8,8h8z'],
};

// The methods' markers, by the module's numbering: the method's name as
// the tables give it, the shape, its name in the legend, then the
// path's dy, the path and its class.
function markers() {
  return NINE.map((n) => [n.table, SHAPES[n.marker][0], n.marker, ...SHAPES[n.marker].slice(1)]);
}

// The margins around the plot's frame, for the numbers and the axes' names.
const LEFT = 64;
const RIGHT = 16;
const TOP = 16;
const BOTTOM = 48;

function svgElement(name, attributes, parent) {
  const e = document.createElementNS(SVG, name);
  for (const [k, v] of Object.entries(attributes)) {
    e.setAttribute(k, v);
  }
  if (parent) {
    parent.appendChild(e);
  }
  return e;
}

// The plot's size (drawn at the width it is shown at, up to 800, so that
// its text keeps its size on a phone), its steps and decades, and where
// a step and an error are drawn.
function scaleFor(series, shownWidth) {
  const width = Math.round(Math.max(320, Math.min(800, shownWidth || 800)));
  const height = Math.round(Math.max(300, width * 0.55));
  let maxStep = 1;
  let lo = Infinity;
  let hi = -Infinity;
  for (const s of series) {
    for (const [step, value] of s.data) {
      maxStep = Math.max(maxStep, step);
      lo = Math.min(lo, Math.floor(Math.log10(value)));
      hi = Math.max(hi, Math.ceil(Math.log10(value)));
    }
  }
  if (hi === lo) {
    hi = lo + 1;
  }
  return {width, height, maxStep, lo, hi,
    px: (step) => LEFT + (step / maxStep) * (width - LEFT - RIGHT),
    py: (value) => TOP + ((hi - Math.log10(value)) / (hi - lo)) * (height - TOP - BOTTOM)};
}

// The grid: a line and a power of ten every few decades, and a line and
// a number at round steps.
function drawGrid(svg, scale) {
  const {width, height, maxStep, lo, hi, px, py} = scale;
  const grid = svgElement('g', {class: 'grid'}, svg);
  const decadeStep = Math.max(1, Math.ceil((hi - lo) / 8));
  for (let d = lo; d <= hi; d += decadeStep) {
    const y = py(Math.pow(10, d));
    svgElement('line', {x1: LEFT, x2: width - RIGHT, y1: y, y2: y}, grid);
    const label = svgElement('text', {x: LEFT - 6, y: y + 4, class: 'tick y'}, svg);
    label.textContent = '10';
    const exponent = svgElement('tspan', {dy: -7, 'font-size': '10'}, label);
    exponent.textContent = String(d).replace('-', '\u2212');
  }
  const stepTick = niceStep(maxStep, width < 500 ? 5 : 8);
  for (let k = 0; k <= maxStep; k += stepTick) {
    const x = px(k);
    svgElement('line', {x1: x, x2: x, y1: TOP, y2: height - BOTTOM}, grid);
    const label = svgElement('text', {x, y: height - BOTTOM + 18, class: 'tick x'}, svg);
    label.textContent = String(k);
  }
}

function drawFrame(svg, {width, height}) {
  svgElement('rect', {x: LEFT, y: TOP, width: width - LEFT - RIGHT, height: height - TOP - BOTTOM, class: 'frame'}, svg);
  const xlabel = svgElement('text', {x: (LEFT + width - RIGHT) / 2, y: height - 8, class: 'axis-label'}, svg);
  xlabel.textContent = 'step';
  const ylabel = svgElement('text', {
    x: 14, y: (TOP + height - BOTTOM) / 2, class: 'axis-label',
    transform: 'rotate(-90 14 ' + (TOP + height - BOTTOM) / 2 + ')',
  }, svg);
  ylabel.textContent = '|x \u2212 r|';
}

// One point's marker, in the shape of its method (a circle where the
// method has none of its own).
function drawMarker(g, shape, x, y, step) {
  if (shape && shape[1] === 'square') {
    svgElement('rect', {x: (x - 3.5).toFixed(1), y: (y - 3.5).toFixed(1), width: 7, height: 7, 'data-step': step}, g);
  } else if (shape && shape[1] === 'triangle') {
    svgElement('path', {d: 'M' + x.toFixed(1) + ',' + (y - 5).toFixed(1) + 'l4.5,8h-9z', 'data-step': step}, g);
  } else if (shape && shape[1] === 'path') {
    const mark = svgElement('path', {d: 'M' + x.toFixed(1) + ',' + (y + shape[3]).toFixed(1) + shape[4], 'data-step': step}, g);
    if (shape[5]) {
      mark.setAttribute('class', shape[5]);
    }
  } else {
    svgElement('circle', {cx: x.toFixed(1), cy: y.toFixed(1), r: 2.5, 'data-step': step}, g);
  }
}

// A series: its line and its markers, in its method's own colour,
// whichever methods ran, and its own marker shape as well, so that no two
// are told apart by colour alone. Returns its marker, or undefined.
function drawSeries(svg, s, {px, py}) {
  const points = s.data.map(([step, value]) => px(step).toFixed(1) + ',' + py(value).toFixed(1)).join(' ');
  const shapes = markers();
  const own = shapes.findIndex(([name]) => name === s.name);
  const shape = s.points ? shapes[own] : undefined;
  s.colour = own >= 0 ? own + 1 : s.colour;
  const g = svgElement('g', {class: 'series c' + s.colour + (s.dashed ? ' dashed' : ''), 'data-title': s.title,
    'data-name': s.name}, svg);
  svgElement('polyline', {points}, g);
  if (s.points) {
    for (const [step, value] of s.data) {
      drawMarker(g, shape, px(step), py(value), step);
    }
  }
  return shape;
}

function legendItem(s, shape) {
  const item = document.createElement('li');
  const swatch = document.createElement('span');
  swatch.className = 'swatch c' + s.colour + (s.dashed ? ' dashed' : '');
  swatch.setAttribute('aria-hidden', 'true');
  item.appendChild(swatch);
  item.appendChild(document.createTextNode(s.title + (s.dashed ? ' (dashed)' : '') +
      (s.points && shape ? ' (' + shape[2] + ')' : '')));
  return item;
}

// The plot's lines as the module made them (engine.js, analysis: series),
// each a run's errors with a marker at each step, or bisection's bracket
// bound dashed; in place of what container held. notes: what cannot be
// drawn, in words.
export function drawPlot(container, lines, notes) {
  const series = lines.map((s) => ({name: s.name, title: s.title, colour: s.colour, dashed: s.bound, points: !s.bound,
    data: s.steps.map((step, i) => [step, s.values[i]])}));
  container.textContent = '';
  // What `convergence --gnuplot` writes on the plot, here under it; and
  // where nothing can be drawn, why, where it draws an empty frame.
  const said = (series.length ? [] : ['No errors to draw: a run\u2019s errors are drawn where it ended within ' +
      '1e-6 of a root, each above the report\u2019s resolution of 5e-16.']).concat(notes.map((n) => 'Not drawn: ' + n + '.'));
  if (series.length === 0) {
    appendSaid(container, said);
    return;
  }
  const scale = scaleFor(series, container.clientWidth);
  const svg = svgElement('svg', {
    viewBox: '0 0 ' + scale.width + ' ' + scale.height,
    role: 'img',
    'aria-labelledby': 'plot-title',
    class: 'plot',
  });
  const title = svgElement('title', {id: 'plot-title'}, svg);
  title.textContent = 'Error |x \u2212 r| against step, logarithmic axis, for ' +
      series.map((s) => s.title).join('; ');
  drawGrid(svg, scale);
  drawFrame(svg, scale);
  const legend = document.createElement('ul');
  legend.className = 'legend';
  for (const s of series) {
    legend.appendChild(legendItem(s, drawSeries(svg, s, scale)));
  }
  container.appendChild(svg);
  container.appendChild(legend);
  appendSaid(container, said);
}

function appendSaid(container, said) {
  if (said.length) {
    const p = document.createElement('p');
    p.className = 'plot-notes';
    p.textContent = said.join(' ');
    container.appendChild(p);
  }
}
