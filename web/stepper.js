// One step at a time: which method and step is shown, the graph of that
// step, the step's line in the report, its row in the convergence tables and
// its point in the error plot marked, and a sentence for screen readers.
// What each step was made from comes from the solvers themselves through the
// module (roots_steps), with f there, the slope of the line drawn and why a
// step leaves the number line: this script only draws and words them.
// app.js hands over each section and says when a run is done.
(function () {
  'use strict';

  const NAMES = ['Bisection', 'Newton', 'Secant'];
  const TABLE_NAMES = ['bisection', 'newton', 'secant'];
  const LINE = /^([0-9]+)\tx = (\S+)\tf\(x\) = (\S+)$/;
  const LEGENDS = [
    'Blue: f. Grey bar: the bracket before the step, its ends a and b; green: the half kept, where f changes sign. ' +
        'Ring: the midpoint, the step\u2019s x. Diamonds: the roots.',
    'Blue: f. Red: the tangent at the previous iterate, from f\u2032; ring: where it meets the axis, the step\u2019s x. ' +
        'Diamonds: the roots.',
    'Blue: f. Red: the chord through the two previous iterates; ring: where it meets the axis, the step\u2019s x. ' +
        'Diamonds: the roots.',
  ];
  const SUBSCRIPTS = '\u2080\u2081\u2082\u2083\u2084\u2085\u2086\u2087\u2088\u2089';
  // The figures of a step in the module's order (roots_web.cpp, StepField).
  const STEP_FIELDS = ['x', 'fx', 'p0', 'fp0', 'p1', 'fp1', 'slope', 'kept0', 'kept1', 'failure'];
  // Why a step leaves the number line, by the module's StepFailure.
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
  };

  const $ = (id) => document.getElementById(id);
  let graph = null;
  let runId = -1;
  let sections = [];
  let method = 1;
  let stepOf = [0, 0, 0];
  let ready = false;

  function sub(n) {
    return String(n).replace(/[0-9]/g, (d) => SUBSCRIPTS[Number(d)]);
  }

  // The sections of a run as app.js receives them: where each starts in the
  // report, its text and the solver's record of every step.
  function section(id, message, offset) {
    if (id !== runId) {
      runId = id;
      sections = [];
      stepOf = [0, 0, 0];
      ready = false;
    }
    const lines = [];
    let at = 0;
    for (const line of message.text.split('\n')) {
      const m = LINE.exec(line);
      if (m) {
        lines.push({start: offset + at, end: offset + at + line.length, x: m[2], fx: m[3]});
      }
      at += line.length + 1;
    }
    const count = Math.min(lines.length, message.steps ? message.steps.length / STEP_FIELDS.length : 0);
    sections[message.method] = {a: message.a, b: message.b, lines: lines.slice(0, count), steps: message.steps};
  }

  function done(id) {
    if (id !== runId) {
      runId = id;
      sections = [];
      stepOf = [0, 0, 0];
    }
    ready = true;
    show();
  }

  // Step k's figures from the module, by name.
  function step(s, k) {
    const here = {};
    STEP_FIELDS.forEach((name, i) => {
      here[name] = s.steps[STEP_FIELDS.length * k + i];
    });
    return here;
  }

  // What the graph draws for step k of method m: the module's points, f
  // there and the line's slope.
  function model(m, s, k) {
    const here = step(s, k);
    const line = s.lines[k];
    const previous = k === 0 ? 'start' : 'x' + sub(k - 1);
    const result = {x: here.x, name: 'x' + sub(k), printed: line.x, points: [], used: []};
    if (m === 0) {
      result.bracket = [here.p0, here.p1];
      result.kept = [here.kept0, here.kept1];
      result.used = result.bracket;
      result.points = [[here.p0, here.fp0, 'a'], [here.p1, here.fp1, 'b'], [here.x, here.fx, 'f(x' + sub(k) + ')']];
    } else if (m === 1) {
      result.used = [here.p0];
      result.points = [[here.p0, here.fp0, previous]];
      result.line = {x: here.p0, y: here.fp0, slope: here.slope};
    } else {
      const older = k === 0 ? 'start + 1' : k === 1 ? 'start' : 'x' + sub(k - 2);
      result.used = [here.p0, here.p1];
      result.points = [[here.p0, here.fp0, previous], [here.p1, here.fp1, older]];
      result.line = {x: here.p0, y: here.fp0, slope: here.slope};
    }
    return result;
  }

  function saying(m, s, k) {
    const line = s.lines[k];
    const here = step(s, k);
    const head = NAMES[m] + ', step ' + k + ': x = ' + line.x;
    if (WHY[here.failure]) {
      return head + ': ' + WHY[here.failure](s, k) + '; f(x) = ' + line.fx;
    }
    return head + ', f(x) = ' + line.fx;
  }

  // ---- marking the step elsewhere on the page ----

  function markText(element, start, end) {
    const text = element.textContent;
    element.textContent = '';
    if (start < 0 || end > text.length) {
      element.textContent = text;
      return;
    }
    const mark = document.createElement('mark');
    mark.className = 'step-mark';
    mark.textContent = text.slice(start, end);
    element.append(text.slice(0, start), mark, text.slice(end));
    // Into view inside its own box only; the page stays where it is.
    const box = element.getBoundingClientRect();
    const at = mark.getBoundingClientRect();
    if (at.top < box.top || at.bottom > box.bottom) {
      element.scrollTop += at.top - box.top - element.clientHeight / 2;
    }
  }

  function unmark(element) {
    if (element.querySelector('mark.step-mark')) {
      element.textContent = element.textContent;
    }
  }

  function markTables(m, k) {
    const tables = $('tables');
    const text = tables.textContent;
    const head = text.search(new RegExp('^' + TABLE_NAMES[m] + ', ', 'm'));
    if (head < 0) {
      unmark(tables);
      return;
    }
    const row = new RegExp('^ *' + k + ' .*$', 'm');
    const rest = text.slice(head);
    const end = rest.search(/\n\n/);
    const block = end < 0 ? rest : rest.slice(0, end);
    const found = row.exec(block);
    if (!found) {
      unmark(tables);
      return;
    }
    markText(tables, head + found.index, head + found.index + found[0].length);
  }

  function markPlot(m, k) {
    for (const c of document.querySelectorAll('#plot circle.current')) {
      c.classList.remove('current');
    }
    const point = document.querySelector('#plot g.series[data-title^="' + TABLE_NAMES[m] + ' ("] circle[data-step="' + k + '"]');
    if (point) {
      point.classList.add('current');
    }
  }

  // ---- showing ----

  // A button that has nothing to do says so and keeps the focus: disabled,
  // Last would drop the focus that pressed it onto the page's body.
  function available(id, yes) {
    if (yes) {
      $(id).removeAttribute('aria-disabled');
    } else {
      $(id).setAttribute('aria-disabled', 'true');
    }
  }

  function show() {
    if (!graph) {
      return;
    }
    const s = sections[method];
    const count = s ? s.lines.length : 0;
    const says = $('step-says');
    $('step-count').textContent = count ? 'Step ' + stepOf[method] + ' of ' + (count - 1) : '';
    for (const id of ['step-first', 'step-previous', 'step-next', 'step-last']) {
      available(id, count > 0);
    }
    if (!ready) {
      return;
    }
    if (count === 0) {
      graph.clear();
      unmark($('report'));
      unmark($('tables'));
      markPlot(method, -1);
      says.textContent = NAMES[method] + (s ? ' wrote no lines for these starting data.' : ' did not run.');
      $('graph-legend').textContent = '';
      return;
    }
    const k = Math.min(stepOf[method], count - 1);
    stepOf[method] = k;
    available('step-first', k > 0);
    available('step-previous', k > 0);
    available('step-next', k < count - 1);
    available('step-last', k < count - 1);
    const m = model(method, s, k);
    m.title = 'Graph of f with ' + saying(method, s, k);
    graph.show(m);
    markText($('report'), s.lines[k].start, s.lines[k].end);
    markTables(method, k);
    markPlot(method, k);
    says.textContent = saying(method, s, k);
    $('graph-legend').textContent = LEGENDS[method];
  }

  function go(to) {
    const s = sections[method];
    if (!s || !s.lines.length) {
      return;
    }
    const k = Math.max(0, Math.min(s.lines.length - 1, to(stepOf[method], s.lines.length - 1)));
    if (k !== stepOf[method]) {
      stepOf[method] = k;
      show();
    }
  }

  function keydown(event) {
    const keys = {
      ArrowLeft: () => (event.shiftKey ? graph.move(-0.1) : go((k) => k - 1)),
      ArrowRight: () => (event.shiftKey ? graph.move(0.1) : go((k) => k + 1)),
      Home: () => go(() => 0),
      End: () => go((k, last) => last),
      '+': () => graph.zoom(1.5),
      '=': () => graph.zoom(1.5),
      '-': () => graph.zoom(1 / 1.5),
      '\u2212': () => graph.zoom(1 / 1.5),
      '0': () => graph.reset(),
    };
    if (keys[event.key] && !event.ctrlKey && !event.metaKey && !event.altKey) {
      event.preventDefault();
      keys[event.key]();
    }
  }

  function load() {
    graph = rootsGraph($('graph'), {f: (x) => window.roots.f(x), roots: () => window.roots.roots()});
    $('step-first').addEventListener('click', () => go(() => 0));
    $('step-previous').addEventListener('click', () => go((k) => k - 1));
    $('step-next').addEventListener('click', () => go((k) => k + 1));
    $('step-last').addEventListener('click', () => go((k, last) => last));
    $('view-in').addEventListener('click', () => graph.zoom(1.5));
    $('view-out').addEventListener('click', () => graph.zoom(1 / 1.5));
    $('view-reset').addEventListener('click', () => graph.reset());
    $('graph').addEventListener('keydown', keydown);
    for (const radio of document.querySelectorAll('input[name="step-method"]')) {
      if (radio.checked) {
        method = Number(radio.value);
      }
      radio.addEventListener('change', () => {
        method = Number(radio.value);
        show();
      });
    }
    let resizing = null;
    window.addEventListener('resize', () => {
      clearTimeout(resizing);
      resizing = setTimeout(() => graph.redraw(), 100);
    });
    show();
  }

  window.rootsSteps = {section, done};

  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', load);
  } else {
    load();
  }
})();
