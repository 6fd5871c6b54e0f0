// One step at a time: which method and step is shown, the graph of that
// step, the step's line in the report, its row in the convergence tables and
// its point in the error plot marked, and a sentence for screen readers.
// What each step was made from comes from the solvers themselves through the
// module (roots_steps), with f there, the slope of the line drawn and why a
// step leaves the number line: step_model.js words and shapes them (the
// step's formula: formula.js; the starting data's handles: handles.js).
// It also plays the steps. app.js hands over each section, says when a run
// is done, and keeps the method and step in the address.
import {stepParts} from './address.js';
import {$} from './dom.js';
import {NINE} from './fields.js';
import {clear as clearFormula, show as showFormula} from './formula.js';
import {createGraph} from './graph.js';
import {createHandles} from './handles.js';
import {f, g} from './program.js';
import {currentMarks} from './runs.js';
import {showStepDetail} from './step_detail.js';
import {markPlot, markTables, markText, unmark} from './step_marks.js';
import {NAMES, NUMBERING, TABLE_NAMES, legend, model, saying, signWarning} from './step_model.js';

let graph = null;
let handles = null;
let runId = -1;
let sections = [];
let method = 1;
let stepOf = NAMES.map(() => 0);
let ready = false;
// Called a moment after the user moved the step (app.js): the method's
// key, the program's step number and the run.
let stepMoved = null;

// A run other than the one shown: nothing of the old one stays.
function newRun(id) {
  pause();
  runId = id;
  sections = [];
  stepOf = NAMES.map(() => 0);
}

// A section of a run as runs.js receives it (engine.js, pieces), which
// starts at offset in the report: its text and the solver's record of
// every step.
export function takeSection(id, message, offset) {
  if (id !== runId) {
    newRun(id);
    ready = false;
  }
  // Each step's line as the module placed it in the section's text: where
  // it stands in the report, and x and f(x) as printed. A bracket method
  // without a sign change writes a line of words in place of its steps,
  // which is said here.
  const {text, words} = message;
  sections[message.method] = {a: message.a, b: message.b, steps: message.steps,
    lines: message.steps.map((step) => ({start: offset + step.lineStart, end: offset + step.lineEnd,
      x: text.slice(step.xStart, step.xEnd), fx: text.slice(step.fxStart, step.fxEnd)})),
    words: words && text.slice(words.start, words.end)};
  if (message.method === 0) {
    warn();
  }
}

// The run is done: its first step shown, or the address's.
export function runDone(id) {
  if (id !== runId) {
    newRun(id);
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

// The step that the next finished run shows.
let wanted = null;

// The address's step text (address.js, stepFromFragment), or null for
// none. Returns whether the text names a method's step.
export function wantStep(text) {
  wanted = null;
  if (text === null) {
    return true;
  }
  const parts = stepParts(text);
  const i = parts ? NINE.findIndex((n) => n.key === parts.key) : -1;
  if (i < 0) {
    return false;
  }
  wanted = {method: i, k: parts.k};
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
      stepMoved(NINE[method].key, Math.min(stepOf[method], s.lines.length - 1), id);
    }
  }, 150);
}

// A new case is on its way to the address: the step of the old one does
// not go there.
export function forgetStep() {
  clearTimeout(addressTimer);
}

// Said at once, whichever method is shown, beside the graph.
function warn() {
  $('graph-warning').textContent = signWarning(sections[0]);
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

// A method without lines: nothing drawn or marked, and why.
function showNothing(s, follow) {
  handles.set(method, null);
  graph.clear();
  unmark($('report'));
  unmark($('tables'));
  markPlot(TABLE_NAMES[method], -1);
  $('step-says').textContent = NAMES[method] +
      (!s ? ' did not run.' : s.words ? ' took ' + s.words : ' wrote no lines for these starting data.');
  clearFormula($('step-formula'));
  $('graph-legend').textContent = '';
  showStepDetail(null, Boolean(follow));
}

function showStep(s, k, follow) {
  available('step-first', k > 0);
  available('step-previous', k > 0);
  available('step-next', k < count(s) - 1);
  available('step-last', k < count(s) - 1);
  const m = model(method, s, k);
  m.title = 'Graph of f with ' + saying(method, s, k);
  // The starting data's handles, where the first step began.
  handles.set(method, s, s.steps[0]);
  graph.show(m);
  markText($('report'), s.lines[k].start, s.lines[k].end, follow);
  markTables($('tables'), TABLE_NAMES[method], k, follow);
  markPlot(TABLE_NAMES[method], k);
  $('step-says').textContent = saying(method, s, k);
  showFormula($('step-formula'), method, k, s.steps[k]);
  $('graph-legend').textContent = legend(method, m);
  showStepDetail({line: s.lines[k], k, table: TABLE_NAMES[method]}, Boolean(follow));
}

function count(s) {
  return s ? s.lines.length : 0;
}

function show(follow) {
  if (!graph) {
    return;
  }
  const s = sections[method];
  const lines = count(s);
  // Counted in lines, as the section has them: its step k is line k + 1.
  $('step-count').textContent = lines ? 'Line ' + (Math.min(stepOf[method], lines - 1) + 1) + ' of ' + lines : '';
  $('step-numbering').textContent = lines ? NUMBERING[method] : '';
  for (const id of ['step-first', 'step-previous', 'step-next', 'step-last', 'step-play']) {
    available(id, lines > 0);
  }
  if (!ready) {
    return;
  }
  if (lines === 0) {
    showNothing(s, follow);
    return;
  }
  stepOf[method] = Math.min(stepOf[method], lines - 1);
  showStep(s, stepOf[method], follow);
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

// To the step that to(k, last) makes of the step shown.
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

function listenToButtons() {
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
}

// onStepMoved(key, k, runId): the step the user moved to, for the address.
export function loadStepper(onStepMoved) {
  stepMoved = onStepMoved;
  graph = createGraph($('graph'), {f, g, roots: currentMarks, drawn: () => handles && handles.place()});
  handles = createHandles($('graph'), graph);
  listenToButtons();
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
export function offerMethods(which) {
  document.querySelectorAll('input[name="step-method"]').forEach((radio) => {
    radio.closest('label').hidden = !which[Number(radio.value)];
  });
  if (!which[method]) {
    method = which[1] ? 1 : Math.max(0, which.indexOf(true));
    document.querySelector('input[name="step-method"][value="' + method + '"]').checked = true;
  }
}
