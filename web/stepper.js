// One step at a time: which method and step is shown, the graph of that
// step, the step's line in the report, its row in the convergence tables and
// its point in the error plot marked, and a sentence for screen readers.
// What each step was made from comes from the solvers themselves through the
// module (roots_steps), with f there, the slope of the line drawn and why a
// step leaves the number line: this script only draws and words them (the
// step's formula: formula.js; the starting data's handles: handles.js).
// It also plays the steps, and keeps the method and step in the address.
// app.js hands over each section and says when a run is done.
(function () {
  'use strict';

  // The three, then the six further methods (methods.js).
  const NAMES = ['Bisection', 'Newton', 'Secant'].concat(rootsMethods.NAMES);
  const TABLE_NAMES = ['bisection', 'newton', 'secant'].concat(rootsMethods.TABLE_NAMES);
  const LINE = /^([0-9]+)\tx = (\S+)\tf\(x\) = (\S+)$/;
  const LEGENDS = [
    'Blue: f. Low dashed grey box: the bracket before the step, its ends a and b; tall solid green bar: the half kept, ' +
        'where f changes sign. Ring: the midpoint, the step\u2019s x. Diamonds: the roots.',
    'Blue: f. Red: the tangent at the previous iterate, from f\u2032; ring: where it meets the axis, the step\u2019s x. ' +
        'Diamonds: the roots.',
    'Blue: f. Red: the chord through the two previous iterates; ring: where it meets the axis, the step\u2019s x. ' +
        'Diamonds: the roots.',
  ];
  // How the program's step numbers, from 0, stand to x\u2080, x\u2081 \u2026 as a
  // textbook numbers the iterates from the start.
  const NUMBERING = [
    'The program numbers its lines from 0: its step k, line k + 1 of the section, is the midpoint x\u2096\u208a\u2081 of ' +
        'the bracket halved k times; the interval given is the first bracket.',
    'The program numbers its lines from 0: its step k, line k + 1 of the section, shows x\u2096\u208a\u2081; ' +
        'the start is x\u2080.',
    'The program numbers its lines from 0: its step k, line k + 1 of the section, shows x\u2096\u208a\u2082; ' +
        'the start is x\u2081 and the second point of the first chord x\u2080.',
  ];
  const SUBSCRIPTS = '\u2080\u2081\u2082\u2083\u2084\u2085\u2086\u2087\u2088\u2089';
  // The figures of a step in the module's order (roots_web.cpp, StepField).
  const STEP_FIELDS = ['x', 'fx', 'p0', 'fp0', 'p1', 'fp1', 'slope', 'kept0', 'kept1', 'bracketSigns', 'keptSigns', 'failure',
    'kind', 'used0', 'used1', 'point', 'fpoint', 'd1', 'd2', 'halved0', 'halved1', 'keptRun'];
  // How f's signs at two ends stand, by the module's Signs: 0 a sign change.
  const SIGNS = {
    1: 'have the same sign',
    2: 'include a 0',
    3: 'include one that is not a number',
  };
  // The legend's words for a kept half across which f does not change sign.
  const KEPT_NO_CHANGE = 'Blue: f. Low dashed grey box: the bracket before the step, its ends a and b; tall green outline: ' +
      'the half kept, where f does NOT change sign (bisection keeps it by the sign at its left end). ' +
      'Ring: the midpoint, the step\u2019s x. Diamonds: the roots.';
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
  Object.assign(WHY, rootsMethods.WHY);
  Object.assign(LEGENDS, rootsMethods.LEGENDS);
  Object.assign(NUMBERING, rootsMethods.NUMBERING);

  const $ = (id) => document.getElementById(id);
  let graph = null;
  let handles = null;
  let runId = -1;
  let sections = [];
  let method = 1;
  let stepOf = NAMES.map(() => 0);
  let ready = false;

  function sub(n) {
    return String(n).replace(/[0-9]/g, (d) => SUBSCRIPTS[Number(d)]);
  }

  // The sections of a run as app.js receives them: where each starts in the
  // report, its text and the solver's record of every step.
  function section(id, message, offset) {
    if (id !== runId) {
      pause();
      runId = id;
      sections = [];
      stepOf = NAMES.map(() => 0);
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
    // A bracket method without a sign change writes a line of words in place
    // of its steps (roots' own words, "no steps: ..."), which is said here.
    const words = /^no steps: .*$/m.exec(message.text);
    sections[message.method] = {a: message.a, b: message.b, lines: lines.slice(0, count), steps: message.steps,
      words: words && words[0]};
    if (message.method === 0) {
      warn();
    }
  }

  function done(id) {
    if (id !== runId) {
      pause();
      runId = id;
      sections = [];
      stepOf = NAMES.map(() => 0);
    }
    ready = true;
    warn();
    const radio = wanted && document.querySelector('input[name="step-method"][value="' + wanted.method + '"]');
    if (radio && !radio.closest('label').hidden) {
      // The address's step, of a method the stepper offers, brought into
      // view as if the user had moved there; beyond the last line, the last.
      method = wanted.method;
      stepOf[method] = wanted.k;
      wanted = null;
      radio.checked = true;
      show(true);
    } else {
      wanted = null;
      show();
    }
  }

  // ---- the step in the address ----

  // The step that the next finished run shows: 'newton,3', a method's
  // key in the address (its name in the tables without spaces, as the key
  // of its starting data) and the program's step number; null for none.
  // Returns whether the text is one.
  const STEP_KEYS = TABLE_NAMES.map((name) => name.replace(/ /g, ''));
  let wanted = null;
  function want(text) {
    wanted = null;
    if (text === null) {
      return true;
    }
    const m = /^\s*([a-z]+)\s*,\s*([0-9]{1,9})\s*$/.exec(text);
    const i = m ? STEP_KEYS.indexOf(m[1]) : -1;
    if (i < 0) {
      return false;
    }
    wanted = {method: i, k: Number(m[2])};
    return true;
  }

  // After the user moved the step or the method: the address follows, a
  // moment later, once.
  let addressTimer = null;
  function noteInAddress() {
    clearTimeout(addressTimer);
    const id = runId;
    addressTimer = setTimeout(() => {
      const s = sections[method];
      if (ready && s && s.lines.length && id === runId) {
        window.roots.showStep(STEP_KEYS[method] + ',' + Math.min(stepOf[method], s.lines.length - 1), id);
      }
    }, 150);
  }

  // A new case is on its way to the address: the step of the old one does
  // not go there.
  function forget() {
    clearTimeout(addressTimer);
  }

  // The page's way of writing the module's numbers: its minus sign.
  function number(v) {
    return String(v).replace('-', '\u2212');
  }

  // Said at once, whichever method is shown, beside the graph: bisection
  // run on an interval without a sign change, with the values of f at its
  // ends as the module evaluated them.
  function warn() {
    const s = sections[0];
    let words = '';
    if (s && s.lines.length) {
      const first = step(s, 0);
      if (first.bracketSigns !== 0) {
        words = 'Bisection: f(' + number(first.p0) + ') = ' + number(first.fp0) + ' and f(' + number(first.p1) + ') = ' +
            number(first.fp1) + ' ' + SIGNS[first.bracketSigns] + ': bisection needs a sign change, so a half it keeps ' +
            'need not hold a root.';
      }
    }
    $('graph-warning').textContent = words;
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
    // Named as a textbook numbers them (NUMBERING): the program's step k
    // draws x_{k+1}, or for the secant method, started from two points,
    // x_{k+2}.
    const next = k + (m === 2 ? 2 : 1);
    if (m > 2) {
      return rootsMethods.model(m, s, k, here, (j) => step(s, j), window.roots, 'x' + sub(next), sub);
    }
    const result = {x: here.x, name: 'x' + sub(next), printed: line.x, points: [], used: []};
    if (m === 0) {
      result.bracket = [here.p0, here.p1];
      result.kept = [here.kept0, here.kept1];
      result.keptChangesSign = here.keptSigns === 0;
      result.used = result.bracket;
      result.points = [[here.p0, here.fp0, 'a'], [here.p1, here.fp1, 'b'], [here.x, here.fx, 'f(x' + sub(next) + ')']];
    } else if (m === 1) {
      result.used = [here.p0];
      result.points = [[here.p0, here.fp0, k === 0 ? 'x\u2080 = start' : 'x' + sub(k)]];
      result.line = {x: here.p0, y: here.fp0, slope: here.slope};
    } else {
      const second = Number.isNaN(s.b) ? 'start + 1' : 'second start';
      result.used = [here.p0, here.p1];
      result.points = [[here.p0, here.fp0, k === 0 ? 'x\u2081 = start' : 'x' + sub(k + 1)],
        [here.p1, here.fp1, k === 0 ? 'x\u2080 = ' + second : 'x' + sub(k)]];
      result.line = {x: here.p0, y: here.fp0, slope: here.slope};
    }
    return result;
  }

  function saying(m, s, k) {
    const line = s.lines[k];
    const here = step(s, k);
    const kind = rootsMethods.kind(m, here);
    const head = NAMES[m] + ', step ' + k + (kind ? ' (' + kind + ')' : '') + ': x = ' + line.x;
    if (WHY[here.failure]) {
      return head + ': ' + WHY[here.failure](s, k) + '; f(x) = ' + line.fx;
    }
    return head + ', f(x) = ' + line.fx;
  }

  // ---- marking the step elsewhere on the page ----

  // follow: the user moved the step, so the marked line is brought into
  // view; a run that has just finished leaves its report at the first line,
  // where the first section's banner is.
  function markText(element, start, end, follow) {
    const text = element.textContent;
    element.textContent = '';
    if (start < 0 || end > text.length) {
      element.textContent = text;
      return;
    }
    const mark = document.createElement('mark');
    mark.className = 'step-mark';
    mark.textContent = text.slice(start, end);
    // The text around the mark in spans of its own, so that none of the
    // box's own text lies under the mark: a contrast checker (axe-core)
    // then finds each text's background rather than leaving it in doubt.
    // The line ends at either end of a part stay outside its span, where
    // their empty boxes do not stand above or below the span's own.
    const around = (part) => {
      const [, before, inner, after] = /^(\n*)([\s\S]*?)(\n*)$/.exec(part);
      const span = document.createElement('span');
      span.textContent = inner;
      return [before, span, after];
    };
    element.append(...around(text.slice(0, start)), mark, ...around(text.slice(end)));
    if (!follow) {
      element.scrollTop = 0;
      return;
    }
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

  function markTables(m, k, follow) {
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
    markText(tables, head + found.index, head + found.index + found[0].length, follow);
  }

  function markPlot(m, k) {
    for (const c of document.querySelectorAll('#plot .current')) {
      c.classList.remove('current');
    }
    const point = document.querySelector('#plot g.series[data-title^="' + TABLE_NAMES[m] + ' ("] [data-step="' + k + '"]');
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

  function show(follow) {
    if (!graph) {
      return;
    }
    const s = sections[method];
    const count = s ? s.lines.length : 0;
    const says = $('step-says');
    // Counted in lines, as the section has them: its step k is line k + 1.
    $('step-count').textContent = count ? 'Line ' + (Math.min(stepOf[method], count - 1) + 1) + ' of ' + count : '';
    $('step-numbering').textContent = count ? NUMBERING[method] : '';
    for (const id of ['step-first', 'step-previous', 'step-next', 'step-last', 'step-play']) {
      available(id, count > 0);
    }
    if (!ready) {
      return;
    }
    if (count === 0) {
      handles.set(method, null);
      graph.clear();
      unmark($('report'));
      unmark($('tables'));
      markPlot(method, -1);
      says.textContent = NAMES[method] + (!s ? ' did not run.' : s.words ? ' took ' + s.words : ' wrote no lines for these starting data.');
      window.rootsFormula.clear($('step-formula'));
      $('graph-legend').textContent = '';
      shown(null, follow);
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
    // The starting data's handles, where the first step began.
    handles.set(method, s, step(s, 0));
    graph.show(m);
    markText($('report'), s.lines[k].start, s.lines[k].end, follow);
    markTables(method, k, follow);
    markPlot(method, k);
    says.textContent = saying(method, s, k);
    window.rootsFormula.show($('step-formula'), method, k, step(s, k));
    $('graph-legend').textContent = method === 0 && !m.keptChangesSign ? KEPT_NO_CHANGE : LEGENDS[method];
    shown({line: s.lines[k], k, table: TABLE_NAMES[method]}, follow);
  }

  // Tells the page's other views (layout.js: the step's line and table row
  // beside the graph) which step is shown: its line's place in the report
  // and the name of its table, or null for none.
  function shown(step, follow) {
    document.dispatchEvent(new CustomEvent('roots-step', {detail: {step, follow: Boolean(follow)}}));
  }

  // ---- playing the steps ----

  // Play steps on at the chosen speed until the last step, or until the
  // user moves the step, the method or the case; Play again pauses. The
  // page never plays by itself. Where the system asks for reduced motion,
  // the steps change at once, without the transitions that otherwise
  // mark each new step (steps.css).
  let playTimer = null;

  function playing() {
    return playTimer !== null;
  }

  function play() {
    if (playing()) {
      pause();
      return;
    }
    const s = sections[method];
    if (!ready || !s || !s.lines.length) {
      return;
    }
    // From the last step, Play starts again from the first.
    if (stepOf[method] >= s.lines.length - 1) {
      stepOf[method] = 0;
      show(true);
      noteInAddress();
    }
    $('step-play').setAttribute('aria-pressed', 'true');
    document.body.classList.add('playing');
    playNext();
  }

  function playNext() {
    clearTimeout(playTimer);
    playTimer = setTimeout(() => {
      const s = sections[method];
      if (!s || stepOf[method] >= s.lines.length - 1) {
        pause();
        return;
      }
      stepOf[method]++;
      show(true);
      noteInAddress();
      if (stepOf[method] >= s.lines.length - 1) {
        pause();
      } else {
        playNext();
      }
    }, Number($('step-speed').value));
  }

  function pause() {
    clearTimeout(playTimer);
    playTimer = null;
    $('step-play').setAttribute('aria-pressed', 'false');
    document.body.classList.remove('playing');
  }

  function go(to) {
    pause();
    const s = sections[method];
    if (!s || !s.lines.length) {
      return;
    }
    const k = Math.max(0, Math.min(s.lines.length - 1, to(stepOf[method], s.lines.length - 1)));
    if (k !== stepOf[method]) {
      stepOf[method] = k;
      show(true);
      noteInAddress();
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
    graph = rootsGraph($('graph'), {
      f: (x) => window.roots.f(x),
      g: (x) => window.roots.g(x),
      roots: () => window.roots.roots(),
      drawn: () => handles && handles.place(),
    });
    handles = rootsHandles($('graph'), graph);
    $('step-first').addEventListener('click', () => go(() => 0));
    $('step-previous').addEventListener('click', () => go((k) => k - 1));
    $('step-next').addEventListener('click', () => go((k) => k + 1));
    $('step-last').addEventListener('click', () => go((k, last) => last));
    $('step-play').addEventListener('click', play);
    // A new speed counts from now.
    $('step-speed').addEventListener('change', () => {
      if (playing()) {
        playNext();
      }
    });
    $('view-in').addEventListener('click', () => graph.zoom(1.5));
    $('view-out').addEventListener('click', () => graph.zoom(1 / 1.5));
    $('view-reset').addEventListener('click', () => graph.reset());
    $('graph').addEventListener('keydown', keydown);
    for (const radio of document.querySelectorAll('input[name="step-method"]')) {
      if (radio.checked) {
        method = Number(radio.value);
      }
      radio.addEventListener('change', () => {
        pause();
        method = Number(radio.value);
        show(true);
        noteInAddress();
      });
    }
    let resizing = null;
    window.addEventListener('resize', () => {
      clearTimeout(resizing);
      resizing = setTimeout(() => graph.redraw(), 100);
    });
    show();
  }

  // The methods chosen for a run: the stepper offers those. A method chosen
  // whose start was refused says that it did not run.
  function chosen(id, which) {
    document.querySelectorAll('input[name="step-method"]').forEach((radio) => {
      radio.closest('label').hidden = !which[Number(radio.value)];
    });
    if (!which[method]) {
      method = which[1] ? 1 : Math.max(0, which.indexOf(true));
      document.querySelector('input[name="step-method"][value="' + method + '"]').checked = true;
    }
  }

  window.rootsSteps = {section, done, chosen, want, forget};

  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', load);
  } else {
    load();
  }
})();
