// Where the step graph's names go: each in the first of its places that
// is inside the drawing and clear of the names placed before it, and the
// ticks' numbers that would be covered left out.
import {PLACES} from './graph_svg.js';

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

// The label at [x, y, anchor], and its box there.
function put(label, [x, y, anchor]) {
  label.setAttribute('x', x.toFixed(PLACES));
  label.setAttribute('y', y.toFixed(PLACES));
  label.style.textAnchor = anchor;
  return box(label);
}

// Each name ({label, rank, tries}: its places, first choice first) in the
// first of its places that is clear, the most important (lowest rank)
// first; where none is, its first place inside, or its first. Returns the
// boxes taken.
function placeNames(names, inside) {
  const taken = [];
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
  return taken;
}

// A tick's number that a name covers gives way to it, and so does a
// tick's number that would run into the one before it or over the
// drawing's edge.
function thinTicks(svg, taken, inside, width) {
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

// The names, then the ticks' numbers, of a drawing width by height.
export function place(svg, names, width, height) {
  const inside = (b) => b.l >= 0 && b.r <= width && b.t >= 0 && b.b <= height;
  thinTicks(svg, placeNames(names, inside), inside, width);
}
