// The graph of f around one step of one method, as graph_paint.js draws
// it, and the user's view of it: zoomed and moved by the keys (stepper.js),
// the buttons, the wheel, a dragging pointer and a pinch. f and the roots,
// with their names, are the module's own (evaluate.f, evaluate.roots);
// every point of the step, f there and the line's slope come from the
// module too (see step_model.js).
import {clampWindow, followWindow, lerp, span} from './graph_geometry.js';
import {paintStep} from './graph_paint.js';

// evaluate: {f, g, roots, drawn}, drawn called after each drawing.
export function createGraph(container, evaluate) {
  let model = null;
  // The last drawing's mapping of x to the SVG's own units, and the height
  // of its axis there, for what others place on the graph (handles.js).
  let drawnX = null;
  let axisY = 0;
  // The window the user chose by zooming or moving, or null for the one
  // that follows the step.
  let chosen = null;
  let shownWindow = null;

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

  function paint() {
    empty();
    if (!model) {
      return;
    }
    shownWindow = [...(chosen || followWindow(model))];
    const drawing = paintStep(container, model, shownWindow, evaluate);
    drawnX = drawing.X;
    axisY = drawing.axisY;
  }

  function draw() {
    paint();
    drawn();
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
