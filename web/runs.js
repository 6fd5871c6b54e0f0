// The runs: a case's sections, written by the module on this thread or in
// a worker, then the convergence tables and the plot's data for them, and
// the run that the page shows (the current run). What a run makes is
// handed to the page's views through the handlers that app.js sets.
import {rootsEngine} from './engine.js';
import {compiledModule, engineApi, lineCap, mainEngine} from './program.js';

// Runs of the cubic start on this thread, which shows the report without
// waiting for a worker to start: a section of up to this many lines takes
// a few milliseconds (the widest interval's 1,059 about 6). A longer
// section, and everything after it, goes to the worker. A typed function
// may cost a thousand times the cubic's per line (up to 1,000 characters
// of nested functions): its runs all go to the worker. The browser tests
// set fewer before the page loads.
const mainThreadLines = window.ROOTS_MAIN_THREAD_LINES || 2000;
// The convergence tables of a report of up to this many lines are made
// here too, in a task of their own: they take about 0.1 ms a line, so a
// longer report's are made in the worker.
const mainThreadAnalysisLines = 400;

let worker = null;
let workerBusy = false;
// The run given to the worker: its sections after those that ran here.
let workerRequest = null;
let runId = 0;
let current = null;
// What the views do with a run (app.js): started(run, chosen), section(run,
// message) before the run takes the section in, finished(run, message),
// failed(message).
let views = null;

export function setViews(handlers) {
  views = handlers;
}

// The run shown: {id, sections, fn, typed, report, analysis, ends, marks,
// texts, hash}, analysis its tables once made (engine.js, analysis); null
// before the first.
export function currentRun() {
  return current;
}

// The roots that the graph marks, each {x, name}: the cubic's, or those of
// a typed function where the current run's sections ended.
export function currentMarks() {
  return current ? current.marks : [];
}

function startWorker() {
  try {
    const source = '(' + rootsEngine.toString() + ')(self);';
    const url = URL.createObjectURL(new Blob([source], {type: 'text/javascript'}));
    const w = new Worker(url);
    w.onmessage = (event) => {
      if (event.data.kind === 'ready') {
        URL.revokeObjectURL(url);
        return;
      }
      if (event.data.kind === 'convergence' || event.data.kind === 'failed') {
        workerBusy = false;
      }
      receive(event.data);
    };
    w.onerror = (event) => {
      // A browser that lets no worker start here: run on this thread
      // what the worker was given, not the whole run, whose first
      // sections may have been shown already.
      event.preventDefault();
      w.terminate();
      worker = null;
      workerBusy = false;
      if (workerRequest && current && workerRequest.id === current.id) {
        runOnMainThread(workerRequest);
      }
      workerRequest = null;
    };
    w.postMessage({module: compiledModule(), lineCap});
    return w;
  } catch (e) {
    return null;
  }
}

async function runOnMainThread(request) {
  for (const piece of engineApi.pieces(mainEngine(), request)) {
    await new Promise((resolve) => setTimeout(resolve, 0));
    if (request.id !== runId) {
      return;
    }
    const made = piece();
    if (made) {
      receive(made);
    }
  }
}

function toWorker(request) {
  if (!worker) {
    worker = startWorker();
  }
  if (worker) {
    workerBusy = true;
    workerRequest = request;
    worker.postMessage(request);
  } else {
    runOnMainThread(request);
  }
}

// Short sections here, together in one task, so that the report is shown
// whole at once; the first long one, and all after it, in the worker; the
// tables here too, in tasks of their own, if the report is short.
async function runHereFirst(request) {
  // After the task that asked for the run, so that what it cleared is
  // drawn; the first run has nothing to clear, and waiting would put it
  // behind the page's first rendering.
  if (request.id > 1) {
    await new Promise((resolve) => setTimeout(resolve, 0));
  }
  if (request.id !== runId) {
    return;
  }
  let lines = 0;
  let i = 0;
  const done = [];
  mainEngine().clearRuns();
  for (; i < request.sections.length && !request.heading; i++) {
    const s = request.sections[i];
    const result = mainEngine().section(s.method, s.a, s.b, mainThreadLines);
    if (result.capped) {
      break;
    }
    lines += result.steps.length;
    done.push({id: request.id, kind: 'section', method: s.method, a: s.a, b: s.b, ...result});
  }
  done.forEach(receive);
  if (i < request.sections.length || lines > mainThreadAnalysisLines) {
    toWorker({id: request.id, earlier: request.sections.slice(0, i), sections: request.sections.slice(i), fn: request.fn});
    return;
  }
  runOnMainThread({id: request.id, sections: []});
}

// A new run, which the page shows from now: its sections ({method, a, b}),
// the function's texts (fn: engine.js, setFunction, already set on this
// thread), the lines that name a typed function (heading, or ''), the
// fields' texts and the address it was made for, and the methods chosen.
export function startRun({sections, fn, heading, texts, hash, chosen}) {
  runId++;
  current = {id: runId, sections, fn, typed: heading !== '', report: heading, analysis: null,
    ends: [], marks: [], received: 0, texts, hash};
  views.started(current, chosen);
  if (worker && workerBusy) {
    // The previous run is still going: it is not wanted any more.
    worker.terminate();
    worker = null;
    workerBusy = false;
  }
  runHereFirst({id: current.id, sections, fn, heading});
}

function takeSection(message) {
  views.section(current, message);
  current.report += message.text;
  current.ends.push(message.end);
  if (++current.received === current.sections.length) {
    performance.mark('roots-report-complete');
  }
}

function receive(message) {
  if (!current || message.id !== current.id) {
    return;
  }
  if (message.kind === 'section') {
    takeSection(message);
  } else if (message.kind === 'convergence') {
    current.analysis = message.analysis;
    current.marks = mainEngine().marks(current.ends);
    views.finished(current, message);
  } else if (message.kind === 'failed') {
    views.failed(message);
  }
}
