// The page's user interface: the fields and the address, the runs in a
// worker, the report and the tables as the WebAssembly module writes them,
// the plot and the download. Every number shown comes from the module.
(function () {
  'use strict';

  const engineApi = rootsEngine(null);

  // The four fields in the order of the module's roots_start().
  const FIELDS = [
    {id: 'bisection-from', label: 'Bisection interval, from'},
    {id: 'bisection-to', label: 'Bisection interval, to'},
    {id: 'newton', label: 'Newton\'s method, start'},
    {id: 'secant', label: 'Secant method, start'},
  ];
  const METHODS = ['Bisection', 'Newton\'s method', 'The secant method'];
  const SVG = 'http://www.w3.org/2000/svg';

  // The module is unpacked and compiled while the page is still being
  // parsed (this script stands in the head); the elements are taken once
  // it has been.
  const compiled = (async () => {
    const packed = engineApi.decodeBase64(ROOTS_WASM_GZIP_BASE64);
    const stream = new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip'));
    return WebAssembly.compile(await new Response(stream).arrayBuffer());
  })();

  const $ = (id) => document.getElementById(id);
  let reportElement;
  let statusElement;
  let tablesElement;
  let convergenceError;
  let plotElement;
  let alertsElement;
  let downloadButton;

  let module = null;
  let mainEngine = null;
  let defaults = null;
  let worker = null;
  let workerBusy = false;
  let runId = 0;
  let current = null;
  // The browser tests set a lower cap before the page loads, to see a run
  // reach it; no start value does.
  const lineCap = window.ROOTS_LINE_CAP || engineApi.LINE_CAP;
  // Runs start on this thread, which shows the report without waiting for a
  // worker to start: a section of up to this many lines takes a few
  // milliseconds, and every start value tried so far stays below it (the
  // widest interval gives 1,059). A longer section, and everything after
  // it, goes to the worker.
  const mainThreadLines = window.ROOTS_MAIN_THREAD_LINES || 2000;

  // ---- numbers as people type them ----

  // A decimal number, optionally with an exponent; spaces around it and the
  // Unicode minus sign are allowed. Infinities and NaN are not starting data.
  const NUMBER = /^[+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?$/;

  function parseNumber(text) {
    const t = text.trim().replace(/\u2212/g, '-');
    if (t === '') {
      return {error: 'is empty'};
    }
    if (!NUMBER.test(t)) {
      return {error: 'is not a number; type one such as -5, 0.5 or 1e-3'};
    }
    const value = Number(t);
    if (!Number.isFinite(value)) {
      return {error: 'is too large: it overflows to infinity (the largest number is about 1.7976931348623157e308)'};
    }
    return {value};
  }

  // ---- the address ----

  function defaultTexts() {
    return defaults.map((v) => String(v));
  }

  function decode(text) {
    try {
      return decodeURIComponent(text.replace(/\+/g, ' '));
    } catch (e) {
      return text;
    }
  }

  // #bisection=-5,5&newton=10&secant=10, any subset; the rest keep the
  // report's values.
  function textsFromFragment(hash) {
    const texts = defaultTexts();
    const body = hash.replace(/^#/, '');
    if (body === '') {
      return texts;
    }
    for (const part of body.split('&')) {
      const equals = part.indexOf('=');
      const key = equals < 0 ? part : part.slice(0, equals);
      const raw = equals < 0 ? '' : part.slice(equals + 1);
      if (key === 'bisection') {
        const comma = raw.indexOf(',');
        texts[0] = decode(comma < 0 ? raw : raw.slice(0, comma));
        texts[1] = comma < 0 ? '' : decode(raw.slice(comma + 1));
      } else if (key === 'newton') {
        texts[2] = decode(raw);
      } else if (key === 'secant') {
        texts[3] = decode(raw);
      }
    }
    return texts;
  }

  function fragmentFromTexts(texts) {
    const e = encodeURIComponent;
    return '#bisection=' + e(texts[0]) + ',' + e(texts[1]) + '&newton=' + e(texts[2]) + '&secant=' + e(texts[3]);
  }

  function fieldTexts() {
    return FIELDS.map((f) => $(f.id).value);
  }

  // ---- running ----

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
        // A browser that lets no worker start here: run on this thread.
        event.preventDefault();
        w.terminate();
        worker = null;
        workerBusy = false;
        if (current) {
          runOnMainThread(current);
        }
      };
      w.postMessage({module, lineCap});
      return w;
    } catch (e) {
      return null;
    }
  }

  async function runOnMainThread(request) {
    for (const piece of engineApi.pieces(mainEngine, request)) {
      await new Promise((resolve) => setTimeout(resolve, 0));
      if (request.id !== runId) {
        return;
      }
      receive(piece());
    }
  }

  function showAlerts(problems) {
    alertsElement.textContent = '';
    for (const f of FIELDS) {
      const input = $(f.id);
      const problem = problems.find((p) => p.field === f);
      if (problem) {
        input.setAttribute('aria-invalid', 'true');
        input.setAttribute('aria-describedby', f.id + '-error');
        const p = document.createElement('p');
        p.id = f.id + '-error';
        p.textContent = f.label + ': \u201c' + problem.text + '\u201d ' + problem.error + '. ' +
            problem.method + ' did not run.';
        alertsElement.appendChild(p);
      } else {
        input.removeAttribute('aria-invalid');
        input.removeAttribute('aria-describedby');
      }
    }
  }

  function run(texts) {
    const parsed = texts.map(parseNumber);
    const problems = [];
    parsed.forEach((p, i) => {
      if (p.error) {
        problems.push({field: FIELDS[i], text: texts[i], error: p.error, method: METHODS[Math.max(0, i - 1)]});
      }
    });
    showAlerts(problems);

    const sections = [];
    if (!parsed[0].error && !parsed[1].error) {
      sections.push({method: 0, a: parsed[0].value, b: parsed[1].value});
    }
    if (!parsed[2].error) {
      sections.push({method: 1, a: parsed[2].value, b: 0});
    }
    if (!parsed[3].error) {
      sections.push({method: 2, a: parsed[3].value, b: 0});
    }

    runId++;
    current = {id: runId, sections, report: '', notes: [], lines: []};
    reportElement.dataset.run = String(runId);
    // Nothing of an earlier run stays on screen as if it were this one.
    reportElement.textContent = '';
    reportElement.setAttribute('aria-busy', 'true');
    reportElement.dataset.state = 'running';
    tablesElement.textContent = '';
    convergenceError.textContent = '';
    plotElement.textContent = '';
    downloadButton.disabled = true;
    statusElement.textContent = 'Running\u2026';

    if (worker && workerBusy) {
      // The previous run is still going: it is not wanted any more.
      worker.terminate();
      worker = null;
      workerBusy = false;
    }
    runHereFirst({id: current.id, sections});
  }

  function toWorker(request) {
    if (!worker) {
      worker = startWorker();
    }
    if (worker) {
      workerBusy = true;
      worker.postMessage(request);
    } else {
      runOnMainThread(request);
    }
  }

  // Short sections here, together in one task, so that the report is shown
  // whole at once; the first long one, and all after it, in the worker; the
  // tables here too, in a task of their own, if the report is short.
  async function runHereFirst(request) {
    await new Promise((resolve) => setTimeout(resolve, 0));
    if (request.id !== runId) {
      return;
    }
    let report = '';
    let i = 0;
    const done = [];
    for (; i < request.sections.length; i++) {
      const s = request.sections[i];
      const result = mainEngine.section(s.method, s.a, s.b, mainThreadLines);
      if (result.capped) {
        break;
      }
      report += result.text;
      done.push({id: request.id, kind: 'section', method: s.method, a: s.a, b: s.b, text: result.text, capped: false,
        steps: result.steps});
    }
    done.forEach(receive);
    if (i < request.sections.length || countLines(report) > mainThreadLines) {
      toWorker({id: request.id, sections: request.sections.slice(i), prefix: report});
      return;
    }
    await new Promise((resolve) => setTimeout(resolve, 0));
    if (request.id === runId) {
      receive(engineApi.pieces(mainEngine, {id: request.id, sections: [], prefix: report})[0]());
    }
  }

  // 1059 as 1,059; toLocaleString would first load the browser's locale
  // data, which costs a cold page tens of milliseconds.
  function grouped(n) {
    return String(n).replace(/\B(?=([0-9]{3})+$)/g, ',');
  }

  function countLines(text) {
    let n = 0;
    for (const line of text.split('\n')) {
      if (/^[0-9]+\t/.test(line)) {
        n++;
      }
    }
    return n;
  }

  function receive(message) {
    if (!current || message.id !== current.id) {
      return;
    }
    if (message.kind === 'section') {
      if (window.rootsSteps) {
        window.rootsSteps.section(current.id, message, current.report.length);
      }
      current.report += message.text;
      reportElement.textContent = current.report;
      const name = ['bisection', 'Newton', 'secant'][message.method];
      const n = countLines(message.text);
      current.lines.push(name + ' ' + grouped(n) + (n === 1 ? ' line' : ' lines'));
      if (current.lines.length === current.sections.length) {
        performance.mark('roots-report-complete');
      }
      if (message.capped) {
        current.notes.push('The ' + name + ' run was stopped after ' + grouped(lineCap) +
            ' lines, which no ordinary start reaches; the lines before that are shown.');
      }
    } else if (message.kind === 'convergence') {
      finish(message);
    } else if (message.kind === 'failed') {
      statusElement.textContent = 'The run failed: ' + message.message;
      reportElement.removeAttribute('aria-busy');
      reportElement.dataset.state = 'failed';
    }
  }

  function finish(message) {
    const ran = current.lines.length ? 'Done: ' + current.lines.join(', ') + '.' : 'No method ran.';
    statusElement.textContent = [ran].concat(current.notes).join(' ');
    if (message.tables.status === 0) {
      tablesElement.textContent = message.tables.out;
      drawPlot(message.plot.out);
    } else {
      convergenceError.textContent = message.tables.err.trim();
    }
    downloadButton.disabled = false;
    reportElement.removeAttribute('aria-busy');
    if (window.rootsSteps) {
      window.rootsSteps.done(current.id);
    }
    reportElement.dataset.state = 'done';
  }

  // ---- the plot, from the data that `convergence --gnuplot` writes ----

  function readGnuplot(script) {
    const blocks = {};
    let block = null;
    const lines = script.split('\n');
    for (const line of lines) {
      const start = /^\$(\S+) << EOD$/.exec(line);
      if (start) {
        block = blocks[start[1]] = [];
      } else if (line === 'EOD') {
        block = null;
      } else if (block) {
        const [step, value] = line.split(' ');
        block.push([Number(step), Number(value)]);
      }
    }
    const plot = script.slice(script.indexOf('\nplot ') + 6).replace(/\\\n/g, ' ');
    const series = [];
    const pattern = /\$(\S+) using 1:2 with ([^']*?) title '([^']*)'/g;
    let m;
    while ((m = pattern.exec(plot)) !== null) {
      const colour = /linecolor ([0-9]+)/.exec(m[2]);
      series.push({
        title: m[3],
        dashed: /dashtype/.test(m[2]),
        points: /points/.test(m[2]),
        colour: colour ? Number(colour[1]) : 1,
        data: (blocks[m[1]] || []).filter(([s, v]) => Number.isFinite(s) && Number.isFinite(v) && v > 0),
      });
    }
    return series;
  }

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

  function niceStep(range, ticks) {
    const raw = range / ticks;
    const power = Math.pow(10, Math.floor(Math.log10(raw)));
    for (const m of [1, 2, 5, 10]) {
      if (m * power >= raw) {
        return m * power;
      }
    }
    return 10 * power;
  }

  function drawPlot(script) {
    const series = readGnuplot(script).filter((s) => s.data.length > 0);
    plotElement.textContent = '';
    if (series.length === 0) {
      return;
    }
    // Drawn at the width it is shown at (up to 800), so that its text keeps
    // its size on a phone.
    const width = Math.round(Math.max(320, Math.min(800, plotElement.clientWidth || 800)));
    const height = Math.round(Math.max(300, width * 0.55));
    const left = 64;
    const right = 16;
    const top = 16;
    const bottom = 48;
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
    const px = (step) => left + (step / maxStep) * (width - left - right);
    const py = (value) => top + ((hi - Math.log10(value)) / (hi - lo)) * (height - top - bottom);

    const svg = svgElement('svg', {
      viewBox: '0 0 ' + width + ' ' + height,
      role: 'img',
      'aria-labelledby': 'plot-title',
      class: 'plot',
    });
    const title = svgElement('title', {id: 'plot-title'}, svg);
    title.textContent = 'Error |x \u2212 r| against step, logarithmic axis, for ' +
        series.map((s) => s.title).join('; ');

    const grid = svgElement('g', {class: 'grid'}, svg);
    const decadeStep = Math.max(1, Math.ceil((hi - lo) / 8));
    for (let d = lo; d <= hi; d += decadeStep) {
      const y = py(Math.pow(10, d));
      svgElement('line', {x1: left, x2: width - right, y1: y, y2: y}, grid);
      const label = svgElement('text', {x: left - 6, y: y + 4, class: 'tick y'}, svg);
      label.textContent = '10';
      const exponent = svgElement('tspan', {dy: -7, 'font-size': '10'}, label);
      exponent.textContent = String(d).replace('-', '\u2212');
    }
    const stepTick = niceStep(maxStep, width < 500 ? 5 : 8);
    for (let k = 0; k <= maxStep; k += stepTick) {
      const x = px(k);
      svgElement('line', {x1: x, x2: x, y1: top, y2: height - bottom}, grid);
      const label = svgElement('text', {x, y: height - bottom + 18, class: 'tick x'}, svg);
      label.textContent = String(k);
    }
    svgElement('rect', {x: left, y: top, width: width - left - right, height: height - top - bottom, class: 'frame'}, svg);
    const xlabel = svgElement('text', {x: (left + width - right) / 2, y: height - 8, class: 'axis-label'}, svg);
    xlabel.textContent = 'step';
    const ylabel = svgElement('text', {
      x: 14, y: (top + height - bottom) / 2, class: 'axis-label',
      transform: 'rotate(-90 14 ' + (top + height - bottom) / 2 + ')',
    }, svg);
    ylabel.textContent = '|x \u2212 r|';

    const legend = document.createElement('ul');
    legend.className = 'legend';
    for (const s of series) {
      const points = s.data.map(([step, value]) => px(step).toFixed(1) + ',' + py(value).toFixed(1)).join(' ');
      const g = svgElement('g', {class: 'series c' + s.colour + (s.dashed ? ' dashed' : ''), 'data-title': s.title}, svg);
      svgElement('polyline', {points}, g);
      if (s.points) {
        for (const [step, value] of s.data) {
          svgElement('circle', {cx: px(step).toFixed(1), cy: py(value).toFixed(1), r: 2.5, 'data-step': step}, g);
        }
      }
      const item = document.createElement('li');
      const swatch = document.createElement('span');
      swatch.className = 'swatch c' + s.colour + (s.dashed ? ' dashed' : '');
      swatch.setAttribute('aria-hidden', 'true');
      item.appendChild(swatch);
      item.appendChild(document.createTextNode(s.title + (s.dashed ? ' (dashed)' : '')));
      legend.appendChild(item);
    }
    plotElement.appendChild(svg);
    plotElement.appendChild(legend);
  }

  // ---- fields and address ----

  function showFragment() {
    const texts = textsFromFragment(location.hash);
    FIELDS.forEach((f, i) => {
      $(f.id).value = texts[i];
    });
    run(texts);
  }

  // A changed field becomes a new address, so that back and forward step
  // through the cases tried and a link shares one; the hashchange runs it.
  function commit() {
    const fragment = fragmentFromTexts(fieldTexts());
    if (fragment !== location.hash) {
      location.hash = fragment;
    }
  }

  // ---- the download ----

  function download() {
    if (!current) {
      return;
    }
    const url = URL.createObjectURL(new Blob([current.report], {type: 'text/plain'}));
    const a = document.createElement('a');
    a.href = url;
    a.download = 'roots-report.txt';
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 1000);
  }

  async function load() {
    reportElement = $('report');
    statusElement = $('status');
    tablesElement = $('tables');
    convergenceError = $('convergence-error');
    plotElement = $('plot');
    alertsElement = $('alerts');
    downloadButton = $('download');
    downloadButton.addEventListener('click', download);
    for (const f of FIELDS) {
      const input = $(f.id);
      input.addEventListener('change', commit);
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
    window.addEventListener('hashchange', showFragment);

    statusElement.textContent = 'Loading\u2026';
    try {
      module = await compiled;
      mainEngine = engineApi.Instance(module, lineCap);
      defaults = FIELDS.map((f, i) => mainEngine.start(i));
    } catch (e) {
      statusElement.textContent = 'This browser could not load the program: ' + e;
      return;
    }
    showFragment();
  }

  // For a later drawing of each step: f and f' exactly as the solvers
  // evaluate them.
  window.roots = {
    f: (x) => mainEngine.f(x),
    fp: (x) => mainEngine.fp(x),
  };

  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', load);
  } else {
    load();
  }
})();
