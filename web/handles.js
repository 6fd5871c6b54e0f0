// Handles on the graph's axis at the shown method's starting data (its
// interval's ends, its start or starts), wherever the window shows them: a
// pointer drags one, or the keyboard moves it a pixel at a time (Shift: ten)
// with Enter to run and Escape to put it back. The field follows as it
// moves; a release or Enter runs the page, as leaving the field would. The
// value is the x of the handle's pixel, written with the fewest digits that
// still fall on that pixel: a place on the drawing, not arithmetic on f.
import {FIELDS, NINE, fieldAt} from './fields.js';
import {minusSign} from './writing.js';

// Where a handle stands: the value given to the run (a or b of the
// section), or where the solver's first step put it (a secant second start
// left empty, start + 1, is the first chord's older point).
const atA = (s) => s.a;
const atB = (s) => s.b;
const atSecond = (s, first) => (Number.isNaN(s.b) ? (first ? first.p1 : NaN) : s.b);

// A field's name as the handle says it: the form's label, with the page's
// apostrophe.
function nameOf(field) {
  return FIELDS[fieldAt(field)].label.replace('\'', '\u2019');
}

// A method's handles, one for each field of its starting data (fields.js,
// NINE): its field, its name, the short label shown with its value while
// it has the focus, and where it stands.
function handlesOf(fields, m) {
  if (fields.length === 1) {
    return [{field: fields[0], name: nameOf(fields[0]), label: 'start', at: atA}];
  }
  const secant = m === 2;
  return [{field: fields[0], name: nameOf(fields[0]), label: secant ? 'start' : 'from', at: atA},
    {field: fields[1], name: nameOf(fields[1]), label: secant ? 'and' : 'to', at: secant ? atSecond : atB}];
}

// container: the graph's element; graph: graph.js's graph drawn there.
export function createHandles(container, graph) {
  // One row a method, in the stepper's order: its handles (handlesOf).
  const HANDLES = NINE.map((n, m) => handlesOf(n.starts, m));

  const layer = document.createElement('div');
  layer.className = 'handles keep';
  container.prepend(layer);

  // The handles' elements, made once a field and kept across drawings, so
  // that a focused one keeps the focus.
  const made = new Map();
  let shown = [];

  function element(def) {
    if (made.has(def.field)) {
      return made.get(def.field);
    }
    const e = document.createElement('div');
    e.className = 'handle';
    e.tabIndex = 0;
    e.setAttribute('role', 'slider');
    e.setAttribute('aria-orientation', 'horizontal');
    e.setAttribute('aria-label', def.name);
    e.title = def.name;
    e.setAttribute('aria-describedby', 'graph-keys');
    e.dataset.field = def.field;
    const label = document.createElement('span');
    label.className = 'handle-label';
    label.setAttribute('aria-hidden', 'true');
    e.appendChild(label);
    const h = {e, label, def, value: NaN, text: '', original: null, left: 0};
    e.addEventListener('keydown', (event) => keydown(h, event));
    e.addEventListener('blur', () => revert(h));
    e.addEventListener('pointerdown', (event) => pointerdown(h, event));
    e.addEventListener('pointermove', (event) => pointermove(h, event));
    e.addEventListener('pointerup', (event) => pointerup(h, event));
    e.addEventListener('pointercancel', () => revert(h));
    made.set(def.field, h);
    return h;
  }

  // The shown method's handles at the values its run was given; none for a
  // method without a row or a run.
  function set(method, section, first) {
    const defs = section ? HANDLES[method] || [] : [];
    shown = defs.map((def) => {
      const h = element(def);
      if (h.original === null) {
        h.value = def.at(section, first);
        h.text = String(h.value);
      }
      return h;
    });
    for (const h of made.values()) {
      if (!shown.includes(h)) {
        h.original = null;
        hide(h);
      }
    }
    place();
  }

  function hide(h) {
    if (h.e.parentNode) {
      if (document.activeElement === h.e) {
        container.focus();
      }
      h.e.remove();
    }
  }

  // Each handle where its value is drawn, after each drawing of the graph;
  // one outside the window is left out.
  function place() {
    const edges = graph.plotEdges();
    for (const h of shown) {
      const at = graph.axisPoint(h.value);
      if (!edges || !at || at.left < edges[0] - 0.5 || at.left > edges[1] + 0.5) {
        hide(h);
        continue;
      }
      h.left = Math.round(at.left);
      h.e.style.left = h.left + 'px';
      h.e.style.top = Math.round(at.top) + 'px';
      h.label.textContent = h.def.label + ' = ' + minusSign(h.text);
      h.e.setAttribute('aria-valuetext', minusSign(h.text));
      h.e.setAttribute('aria-valuenow', String(h.value));
      const window = [graph.valueAt(edges[0]), graph.valueAt(edges[1])];
      h.e.setAttribute('aria-valuemin', String(window[0]));
      h.e.setAttribute('aria-valuemax', String(window[1]));
      if (!h.e.parentNode) {
        layer.appendChild(h.e);
      }
    }
  }

  // The x of a pixel of the axis, with the fewest significant digits that
  // are still drawn at that pixel.
  function valueText(left) {
    const x = graph.valueAt(left);
    for (let digits = 1; digits < 17; digits++) {
      const t = Number(x.toPrecision(digits));
      const at = graph.axisPoint(t);
      if (at && Math.abs(at.left - left) < 0.5) {
        return String(t);
      }
    }
    return String(x);
  }

  function field(h) {
    return document.getElementById(h.def.field);
  }

  // To a pixel inside the plot: the value, the field and the handle follow.
  function moveTo(h, left) {
    const edges = graph.plotEdges();
    if (!edges) {
      return;
    }
    const to = Math.max(Math.ceil(edges[0]), Math.min(Math.floor(edges[1]), Math.round(left)));
    const text = valueText(to);
    if (!Number.isFinite(Number(text))) {
      return;
    }
    if (h.original === null) {
      h.original = {value: h.value, text: h.text, field: field(h).value};
    }
    h.value = Number(text);
    h.text = text;
    field(h).value = text;
    place();
  }

  // The page runs as when the field is left changed: its change event.
  function commit(h) {
    if (h.original === null) {
      return;
    }
    h.original = null;
    field(h).dispatchEvent(new Event('change'));
  }

  function revert(h) {
    if (h.original === null) {
      return;
    }
    h.value = h.original.value;
    h.text = h.original.text;
    field(h).value = h.original.field;
    h.original = null;
    place();
  }

  function keydown(h, event) {
    const by = {ArrowLeft: -1, ArrowDown: -1, ArrowRight: 1, ArrowUp: 1, PageDown: -10, PageUp: 10}[event.key];
    if (event.ctrlKey || event.metaKey || event.altKey) {
      return;
    }
    if (by) {
      moveTo(h, h.left + by * (event.shiftKey ? 10 : 1));
    } else if (event.key === 'Enter') {
      commit(h);
    } else if (event.key === 'Escape') {
      revert(h);
    } else {
      return;
    }
    // Not also the graph's keys (the step, the view).
    event.preventDefault();
    event.stopPropagation();
  }

  let dragging = null;

  function pointerdown(h, event) {
    // The handle, not the graph's view, moves.
    event.stopPropagation();
    event.preventDefault();
    h.e.focus();
    try {
      h.e.setPointerCapture(event.pointerId);
    } catch (e) {
      // A pointer that is no longer down.
    }
    dragging = {id: event.pointerId, from: event.clientX - h.left};
  }

  function pointermove(h, event) {
    if (!dragging || dragging.id !== event.pointerId) {
      return;
    }
    event.stopPropagation();
    moveTo(h, event.clientX - dragging.from);
  }

  function pointerup(h, event) {
    if (!dragging || dragging.id !== event.pointerId) {
      return;
    }
    event.stopPropagation();
    dragging = null;
    commit(h);
  }

  return {set, place};
}
