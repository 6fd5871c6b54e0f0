// The page's wiring: the address makes the fields' texts and the run, a
// field changed makes a new address, and what a run makes goes to the
// views (the report, the tables and the plot; the stepper; the downloads).
// Every number shown comes from the module. The build bundles this file
// and all that it imports into one classic script inside index.html
// (inline_page.cmake), which a browser runs from disk.

// First, so that the module is compiling before the other files' code has
// run, and its data comes first in the bundle, before all the code (gzip
// finds more of the code's repeats with nothing between them).
import {loadProgram, mainEngine} from './program.js';
import {fragmentFromTexts, stepFromFragment, textsFromFragment, withStep, withoutStep} from './address.js';
import {showAlerts, showCommas, showStepRefused} from './alerts.js';
import {$} from './dom.js';
import {disableDownloads, enableDownloads, loadDownloads} from './downloads.js';
import {FIELDS, defaultTexts, fieldTexts, readFields, showChosen} from './fields.js';
import {loadLayout} from './layout.js';
import {loadPresent, presentKeys} from './present.js';
import {beginRun, showDone, showFailed, showSection, showTables} from './report_view.js';
import {currentMarks, currentRun, setViews, startRun} from './runs.js';
import {problemsOf, readRequest, sectionsToRun, startsRead} from './starts.js';
import {forgetStep, loadStepper, offerMethods, runDone, takeSection, wantStep} from './stepper.js';

// The report's own texts, from the module (fields.js, defaultTexts).
let defaults = null;
// The fields' texts as the page last set them from the address or took
// them into it. A field that differs has been typed in since, and the
// address does not overwrite it: the hashchange of an earlier commit can
// come after keys typed into the next field, while a run keeps this
// thread busy.
let fieldsTaken = [];
// The address's step where it names none of a method's steps, for the
// alert; null otherwise.
let stepRefused = null;

// The fields' texts, the function's set in the module, the alerts, and the
// run of the sections that can run. commas: address.js, textsFromFragment.
function run(texts, commas) {
  const request = readRequest(texts, commas);
  const made = mainEngine().setFunction(request.fn.f, request.fn.fp, request.fn.g, request.fn.others);
  showAlerts(problemsOf(request, made));
  showStepRefused(stepRefused);
  showCommas(texts, startsRead(request));
  const sections = sectionsToRun(request, made);
  // A typed function's report begins with the lines that name it.
  const heading = (made.status & 1) === 0 ? made.heading : '';
  startRun({sections, fn: request.fn, heading, texts, hash: location.hash, chosen: request.chosen});
}

function showFragment() {
  const {texts, commas} = textsFromFragment(location.hash, defaults);
  FIELDS.forEach((f, i) => {
    const input = $(f.id);
    if (f.check && (input.checked ? '1' : '') === fieldsTaken[i]) {
      input.checked = (fieldsTaken[i] = texts[i]) !== '';
    } else if (!f.check && input.value === fieldsTaken[i]) {
      input.value = fieldsTaken[i] = texts[i];
    }
  });
  // The step to show once the run is done, if the address names one.
  forgetStep();
  const step = stepFromFragment(location.hash);
  stepRefused = wantStep(step) ? null : step;
  showChosen();
  run(texts, commas);
}

// The step the user moved to, into the address a moment after (stepper.js):
// Firefox refuses more than a few hundred address changes in a few
// seconds, which a held arrow key would make. It changes the address in
// place (a new history entry at every step would make back an undo of the
// stepper), and never the run; only in the address of the case shown: one
// set since (a link, a field left) is on its way to its own run.
function showStep(key, k, id) {
  const current = currentRun();
  if (!current || current.id !== id || withoutStep(location.hash) !== withoutStep(current.hash)) {
    return;
  }
  let base = withoutStep(location.hash);
  if (base === '' || base === '#') {
    base = fragmentFromTexts(current.texts, defaults);
  }
  try {
    history.replaceState(history.state, '', withStep(base, key, k));
    current.hash = location.hash;
  } catch (e) {
    // Too many changes at once: the address keeps the step before.
  }
}

// A changed field becomes a new address, so that back and forward step
// through the cases tried and a link shares one; the hashchange runs it.
function commit() {
  forgetStep();
  fieldsTaken = fieldTexts();
  // Keys that choose how the page shows a run, not which (present=1), stay
  // in the address.
  const fragment = fragmentFromTexts(fieldsTaken, defaults) + presentKeys();
  // The same case at another step is the same case.
  if (fragment !== withoutStep(location.hash)) {
    location.hash = fragment;
  }
}

// A run's tables and plot, then, in a task of their own, the step graph
// and its marks: each lays out the report again, which for a long one
// takes tens of milliseconds.
function finished(current, message) {
  showTables(current, message);
  enableDownloads(Boolean(message.analysis));
  setTimeout(() => {
    if (currentRun() !== current) {
      return;
    }
    runDone(current.id);
    showDone();
  }, 0);
}

setViews({
  started(current, chosen) {
    // The step graph offers the methods chosen.
    offerMethods(chosen);
    beginRun(current);
    disableDownloads();
  },
  section(current, message) {
    takeSection(current.id, message, current.report.length);
    showSection(current, message);
  },
  finished,
  failed: showFailed,
});

function listenToFields() {
  for (const f of FIELDS) {
    const input = $(f.id);
    input.addEventListener('change', f.check ? () => {
      showChosen();
      commit();
    } : commit);
    input.addEventListener('keydown', (event) => {
      if (event.key === 'Enter') {
        event.preventDefault();
        commit();
      }
    });
  }
  $('start').addEventListener('submit', (event) => {
    event.preventDefault();
    commit();
  });
  // The checkboxes as the page shows them before the address sets them.
  FIELDS.forEach((f, i) => {
    if (f.check) {
      fieldsTaken[i] = $(f.id).checked ? '1' : '';
    }
  });
}

async function load() {
  // The fields and the methods are the page's (fields.js).
  readFields();
  fieldsTaken = FIELDS.map(() => '');
  loadDownloads();
  listenToFields();
  // Before the presentation mode's, which may put its key back into the
  // address that this one runs.
  window.addEventListener('hashchange', showFragment);
  loadStepper(showStep);
  loadLayout();
  loadPresent();
  $('status').textContent = 'Loading\u2026';
  try {
    defaults = defaultTexts(await loadProgram());
  } catch (e) {
    $('status').textContent = 'This browser could not load the program: ' + e;
    return;
  }
  showFragment();
}

// For the browser tests: the roots that the graph marks, as the module
// found them.
window.roots = {roots: currentMarks};

if (document.readyState === 'loading') {
  document.addEventListener('DOMContentLoaded', load);
} else {
  load();
}
