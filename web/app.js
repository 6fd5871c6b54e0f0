// The page's user interface: the fields and the address, the runs in a
// worker, the report and the tables as the WebAssembly module writes them,
// the plot and the downloads (the report, and the tables as CSV). Every
// number shown comes from the module.
(function () {
  'use strict';

  const engineApi = rootsEngine(null);

  // The fields: the function, f and f', then the four starts in the order
  // of the module's roots_start(), and the secant's second start, empty for
  // the first start + 1 (as roots' report has it). A text of the page is an
  // array in this order.
  const FIELDS = [
    {id: 'f', label: 'f(x)'},
    {id: 'fp', label: 'f\u2032(x)'},
    {id: 'bisection-from', label: 'Bisection interval, from'},
    {id: 'bisection-to', label: 'Bisection interval, to'},
    {id: 'newton', label: 'Newton\'s method, start'},
    {id: 'secant', label: 'Secant method, start'},
    {id: 'secant-second', label: 'Secant method, second start'},
    // Then fixed point's map, whether each of the nine methods is chosen (a
    // checkbox's text is '1' or ''), and the six further methods' starts in
    // the order of roots_start() from 4.
    {id: 'g', label: 'g(x)'},
    {id: 'run-bisection', check: true},
    {id: 'run-newton', check: true},
    {id: 'run-secant', check: true},
    {id: 'run-falseposition', check: true},
    {id: 'run-illinois', check: true},
    {id: 'run-fixedpoint', check: true},
    {id: 'run-steffensen', check: true},
    {id: 'run-halley', check: true},
    {id: 'run-brent', check: true},
    {id: 'falseposition-from', label: 'False position interval, from'},
    {id: 'falseposition-to', label: 'False position interval, to'},
    {id: 'illinois-from', label: 'Illinois interval, from'},
    {id: 'illinois-to', label: 'Illinois interval, to'},
    {id: 'fixedpoint', label: 'Fixed point, start'},
    {id: 'steffensen', label: 'Steffensen\'s method, start'},
    {id: 'halley', label: 'Halley\'s method, start'},
    {id: 'brent-from', label: 'Brent\'s method interval, from'},
    {id: 'brent-to', label: 'Brent\'s method interval, to'},
  ];

  const F = 0;
  const FP = 1;
  const STARTS = 2;
  const SECOND = STARTS + 4;
  const METHODS = ['Bisection', 'Newton\'s method', 'The secant method'];
  const G = SECOND + 1;
  const CHOSEN = G + 1;
  // The nine methods in the order rootfind writes their sections, which is
  // the module's numbering: the address's key, the names in messages and
  // in the status, and the fields of their starts (the three's are above).
  // The six's key present in the address chooses them; the three run unless
  // the key skip names them, so that every address of old runs as it did.
  const NINE = [
    {key: 'bisection', name: 'Bisection', status: 'bisection'},
    {key: 'newton', name: 'Newton\'s method', status: 'Newton'},
    {key: 'secant', name: 'The secant method', status: 'secant'},
    {key: 'falseposition', name: 'False position', status: 'false position', starts: ['falseposition-from', 'falseposition-to']},
    {key: 'illinois', name: 'Illinois', status: 'Illinois', starts: ['illinois-from', 'illinois-to']},
    {key: 'fixedpoint', name: 'Fixed point', status: 'fixed point', starts: ['fixedpoint']},
    {key: 'steffensen', name: 'Steffensen\'s method', status: 'Steffensen', starts: ['steffensen']},
    {key: 'halley', name: 'Halley\'s method', status: 'Halley', starts: ['halley']},
    {key: 'brent', name: 'Brent\'s method', status: 'Brent', starts: ['brent-from', 'brent-to']},
  ];
  const FIXED_POINT = 5;
  const HALLEY = 7;
  const fieldAt = (id) => FIELDS.findIndex((f) => f.id === id);
  const SVG = 'http://www.w3.org/2000/svg';
  // The error plot's markers: the method's name in convergence's titles,
  // the shape and its name in the legend.
  const MARKERS = [['bisection', 'circle', 'circles'], ['newton', 'square', 'squares'], ['secant', 'triangle', 'triangles'],
    // The six further methods' markers: a path about the point, drawn from
    // (x, y + dy), filled, or as strokes alone.
    ['false position', 'path', 'diamonds', -5, 'l5,5l-5,5l-5,-5z'],
    ['illinois', 'path', 'triangles pointing down', -3, 'm-4.5,0h9l-4.5,8z'],
    ['fixed point', 'path', 'crosses', -4, 'm-4,0l8,8m0,-8l-8,8', 'stroked'],
    ['steffensen', 'path', 'plus signs', -5, 'v10m-5,-5h10', 'stroked'],
    ['halley', 'path', 'asterisks', -5, 'v10m-4.3,-7.5l8.6,5m0,-5l-8.6,5', 'stroked'],
    ['brent', 'path', 'hourglasses', -4, 'm-4,0h8l-8,8h8z']];

  // The module is unpacked and compiled while the page is still being
  // parsed (this script stands in the head); the elements are taken once
  // it has been. A Response reads the bytes where they are (a Blob's stream
  // would go through the browser's blob store, slow in a browser just
  // started), and a module this small compiles in a millisecond or two on
  // this thread, where an asynchronous compile's answer waits behind the
  // page's first rendering.
  const compiled = (async () => {
    const packed = engineApi.decodeBase64(ROOTS_WASM_GZIP_BASE64);
    const stream = new Response(packed).body.pipeThrough(new DecompressionStream('gzip'));
    const bytes = await new Response(stream).arrayBuffer();
    try {
      return new WebAssembly.Module(bytes);
    } catch (e) {
      // A browser that keeps its main thread from compiling modules of
      // this size.
      return WebAssembly.compile(bytes);
    }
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
  // The run given to the worker: its sections after those that ran here.
  let workerRequest = null;
  let runId = 0;
  let current = null;
  // The browser tests set a lower cap before the page loads, to see a run
  // reach it.
  const lineCap = window.ROOTS_LINE_CAP || engineApi.LINE_CAP;
  // Runs of the cubic start on this thread, which shows the report without
  // waiting for a worker to start: a section of up to this many lines takes
  // a few milliseconds (the widest interval's 1,059 about 6). A longer
  // section, and everything after it, goes to the worker. A typed function
  // may cost a thousand times the cubic's per line (up to 1,000 characters
  // of nested functions): its runs all go to the worker.
  const mainThreadLines = window.ROOTS_MAIN_THREAD_LINES || 2000;
  // The convergence tables of a report of up to this many lines are made
  // here too, each of their two pieces in a task of its own: they take
  // about 0.1 ms a line, so a longer report's go to the worker.
  const mainThreadAnalysisLines = 400;

  // ---- numbers as people type them ----

  // The most characters a start may have. Every double is written in far
  // fewer (the report's longest number, near 1.8e308, has 326), and a field
  // or a link that holds more is refused before it is looked at.
  const MAX_FIELD = 400;
  // Of a refused text, an alert quotes at most this many characters.
  const QUOTED = 40;
  // The module refuses an expression of more than 1,000 characters; a text
  // of more UTF-16 units than this has more characters than that, so no
  // more of it is handed over, or kept from an address.
  const MAX_EXPRESSION = 2002;

  function fieldMax(i) {
    return i < STARTS || i === G ? MAX_EXPRESSION : MAX_FIELD + 1;
  }

  function isDigit(text, i) {
    const c = text.charCodeAt(i);
    return c >= 48 && c <= 57;
  }

  // A decimal number, optionally with an exponent: [+-] then digits with an
  // optional point and more digits, or a point and digits; then optionally
  // e or E, [+-] and digits. One pass over the text, so that its time grows
  // with its length and no more.
  function isDecimal(t) {
    let i = 0;
    const digits = () => {
      const from = i;
      while (i < t.length && isDigit(t, i)) {
        i++;
      }
      return i - from;
    };
    if (t[i] === '+' || t[i] === '-') {
      i++;
    }
    let mantissa = digits();
    if (t[i] === '.') {
      i++;
      mantissa += digits();
    }
    if (mantissa === 0) {
      return false;
    }
    if (t[i] === 'e' || t[i] === 'E') {
      i++;
      if (t[i] === '+' || t[i] === '-') {
        i++;
      }
      if (digits() === 0) {
        return false;
      }
    }
    return i === t.length;
  }

  // Spaces around a number and the Unicode minus sign are allowed, and one
  // decimal comma, read as the point: in much of the world the decimals
  // follow a comma, and a phone's decimal keypad there has no point at all.
  // It is said (read, below), and the field and the address keep what was
  // typed (in the address a comma is %2C, apart from the comma between two
  // values). A second comma, or a comma and a point, is a thousands
  // separator or two numbers, which are refused rather than guessed at.
  // Infinities and NaN are not starting data.
  function parseNumber(text) {
    if (text.length > MAX_FIELD) {
      return {error: 'is longer than ' + MAX_FIELD + ' characters, more than any number needs'};
    }
    let t = text.trim().replace(/\u2212/g, '-');
    if (t === '') {
      return {error: 'is empty'};
    }
    let read = null;
    const comma = t.indexOf(',');
    if (comma >= 0) {
      if (t.indexOf(',', comma + 1) >= 0 || t.includes('.')) {
        return {error: 'is not one number: write its decimals after one comma or one point, with no thousands ' +
            'separators, such as 1,5 or 1.5'};
      }
      t = read = t.replace(',', '.');
    }
    if (!isDecimal(t)) {
      return {error: 'is not a number; type one such as -5, 0.5 or 1e-3'};
    }
    const value = Number(t);
    if (!Number.isFinite(value)) {
      return {error: 'is too large: it overflows to infinity (the largest number is about 1.7976931348623157e308)'};
    }
    return {value, read};
  }

  // Each start typed with a decimal comma, said as the number it was read
  // as: the report and the page write a point.
  // parsed: [field's index, what parseNumber made of it], for every start.
  function showCommas(texts, parsed) {
    const notes = $('field-notes');
    notes.textContent = '';
    for (const [i, p] of parsed) {
      if (p.read !== null && p.read !== undefined) {
        const line = document.createElement('p');
        line.textContent = FIELDS[i].label + ': \u201c' + quoted(texts[i].trim()) + '\u201d is read as ' +
            p.read.replace(/^-/, '\u2212') + ', its comma as the decimal point (the report writes a point).';
        notes.appendChild(line);
      }
    }
  }

  // The fields whose value in the address, the second of a pair, holds a
  // comma as it is: the page writes a decimal comma there as %2C, so one
  // typed by hand (#bisection=1,5,2,5) cannot be told from the separator.
  let addressCommas = new Set();

  function parseStart(texts, i) {
    if (addressCommas.has(i)) {
      return {error: 'is not one number: in the address a comma separates two values, so a decimal comma is ' +
          'written %2C there; or write a point, #bisection=-1.5,2.5'};
    }
    return parseNumber(texts[i]);
  }

  // ---- the address ----

  function defaultTexts() {
    return defaults.slice();
  }

  // An encoded character takes at most 9 characters in the address
  // (%E2%88%92 is the minus sign), so this many hold more than a field may.
  const maxEncoded = (max) => 9 * max + 12;

  function decodeOrKeep(text) {
    try {
      return decodeURIComponent(text.replace(/\+/g, ' '));
    } catch (e) {
      return null;
    }
  }

  // A value in the address, hash.slice(from, to), decoded; of one too long
  // for a field only as much as shows it too long: its first max
  // characters, which a field holds and the check refuses.
  function decodeValue(hash, from, to, max) {
    if (to - from <= maxEncoded(max)) {
      const raw = hash.slice(from, to);
      const text = decodeOrKeep(raw);
      return (text === null ? raw : text).slice(0, max);
    }
    // Cut short, it may end inside a character's escapes; a character has
    // at most 12 of them.
    const raw = hash.slice(from, from + maxEncoded(max));
    for (let cut = 0; cut < 12; cut++) {
      const text = decodeOrKeep(raw.slice(0, raw.length - cut));
      if (text !== null) {
        return text.slice(0, max);
      }
    }
    return raw.slice(0, max);
  }

  // #f=cos(x)%20-%20x&fp=...&bisection=-5,5&newton=10&secant=10, any
  // subset; the rest keep the report's values (f the cubic, f' empty), and
  // of a key given twice the last counts. The keys'
  // values are found by the browser's own string search, a few passes over
  // the address whatever its length and its parts; then only they are
  // decoded, and of each only what a field can hold.
  function textsFromFragment(hash) {
    addressCommas = new Set();
    // Every part, the first too, follows an &.
    const body = '&' + (hash.startsWith('#') ? hash.slice(1) : hash);
    const value = (key) => {
      const part = '&' + key;
      const at = Math.max(body.lastIndexOf(part + '='), body.lastIndexOf(part + '&'),
          body.endsWith(part) ? body.length - part.length : -1);
      if (at < 0) {
        return null;
      }
      let from = at + part.length;
      if (body[from] === '=') {
        from++;
      }
      const end = body.indexOf('&', from);
      return [from, end < 0 ? body.length : end];
    };
    const texts = defaultTexts();
    for (const [key, i] of [['f', F], ['fp', FP], ['newton', STARTS + 2]]) {
      const at = value(key);
      if (at) {
        texts[i] = decodeValue(body, ...at, fieldMax(i));
      }
    }
    // Two values after a comma; of the secant's, the second may be left out.
    const pair = (key, i, second) => {
      const at = value(key);
      if (at) {
        const [from, end] = at;
        const comma = body.indexOf(',', from);
        const cut = comma >= 0 && comma < end;
        texts[i] = decodeValue(body, from, cut ? comma : end, fieldMax(i));
        texts[second] = cut ? decodeValue(body, comma + 1, end, fieldMax(second)) : '';
        const another = cut ? body.indexOf(',', comma + 1) : -1;
        if (another >= 0 && another < end) {
          addressCommas.add(second);
        }
      }
    };
    pair('bisection', STARTS, STARTS + 1);
    pair('secant', STARTS + 3, SECOND);
    // The six further methods: a key present chooses its method, its
    // values its starts; g goes with fixed point. skip=newton,secant leaves
    // out the three that it names.
    for (let m = 3; m < NINE.length; m++) {
      const at = value(NINE[m].key);
      texts[CHOSEN + m] = at ? '1' : '';
      const starts = NINE[m].starts.map(fieldAt);
      if (at && starts.length === 2) {
        pair(NINE[m].key, starts[0], starts[1]);
      } else if (at) {
        texts[starts[0]] = decodeValue(body, ...at, fieldMax(starts[0]));
      }
    }
    const g = value('g');
    if (g) {
      texts[G] = decodeValue(body, ...g, fieldMax(G));
    }
    const skip = value('skip');
    if (skip) {
      const names = decodeValue(body, ...skip, 100).split(',');
      for (let m = 0; m < 3; m++) {
        texts[CHOSEN + m] = names.includes(NINE[m].key) ? '' : '1';
      }
    }
    return texts;
  }

  // A text longer than a field may be goes into the address cut short, as
  // long as still shows it too long. The function is given only where it is
  // not the cubic with f' automatic, so that the cubic's addresses stay as
  // they were.
  function fragmentFromTexts(texts) {
    const e = (i) => encodeURIComponent(texts[i].slice(0, fieldMax(i)));
    const fn = (texts[F] !== defaults[F] ? 'f=' + e(F) + '&' : '') + (texts[FP] !== '' ? 'fp=' + e(FP) + '&' : '');
    return '#' + fn + 'bisection=' + e(STARTS) + ',' + e(STARTS + 1) + '&newton=' + e(STARTS + 2) +
        '&secant=' + e(STARTS + 3) + (texts[SECOND] !== '' ? ',' + e(SECOND) : '') + sixFragment(texts, e);
  }

  // The choice of methods in the address, only where it is not the
  // program's three, so that their addresses stay as they were.
  function sixFragment(texts, e) {
    const skipped = NINE.slice(0, 3).filter((n, m) => texts[CHOSEN + m] === '').map((n) => n.key);
    let out = skipped.length ? '&skip=' + skipped.join(',') : '';
    for (let m = 3; m < NINE.length; m++) {
      if (texts[CHOSEN + m] !== '') {
        out += '&' + NINE[m].key + '=' + NINE[m].starts.map((id) => e(fieldAt(id))).join(',') +
            (m === FIXED_POINT ? '&g=' + e(G) : '');
      }
    }
    return out;
  }

  function fieldTexts() {
    return FIELDS.map((f) => (f.check ? ($(f.id).checked ? '1' : '') : $(f.id).value));
  }

  // Each method's fields are shown only while it is chosen.
  function showChosen() {
    for (const block of document.querySelectorAll('[data-method]')) {
      block.hidden = !$('run-' + NINE[Number(block.dataset.method)].key).checked;
    }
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
        if (csvWanted !== null && current && csvWanted === current.id) {
          csvWanted = null;
          saveCsv(mainEngine.convergence(current.analysed, 2));
        }
        workerRequest = null;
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
      const made = piece();
      if (made) {
        receive(made);
      }
    }
  }

  // At most the first QUOTED characters of a text, and an ellipsis if there
  // are more.
  function quoted(text) {
    let out = '';
    let count = 0;
    for (const c of text) {
      if (count === QUOTED) {
        return out + '\u2026';
      }
      out += c;
      count++;
    }
    return out;
  }

  // The part of a refused expression around the column that the module
  // names, at most QUOTED characters of it, and a line with carets under
  // the characters it names.
  function excerpt(text, column, width) {
    const chars = Array.from(text);
    const at = column - 1;
    const from = chars.length <= QUOTED ? 0 : Math.max(0, Math.min(at - QUOTED / 2, chars.length - QUOTED));
    const to = Math.min(chars.length, from + QUOTED);
    let line = (from > 0 ? '\u2026' : '') + chars.slice(from, to).join('') + (to < chars.length ? '\u2026' : '');
    let carets = from > 0 ? ' ' : '';
    for (let i = from; i < at; i++) {
      carets += chars[i] === '\t' ? '\t' : ' ';
    }
    carets += '^'.repeat(Math.max(1, Math.min(width, to - at)));
    return line + '\n' + carets;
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
        alertsElement.appendChild(p);
        if (problem.column) {
          // The module's message names the column; the carets show it.
          p.textContent = f.label + ' = \u201c' + quoted(problem.text) + '\u201d: ' + problem.error + '. ' +
              problem.method;
          const pre = document.createElement('pre');
          pre.setAttribute('aria-hidden', 'true');
          pre.textContent = excerpt(problem.text, problem.column, problem.width);
          alertsElement.appendChild(pre);
        } else {
          p.textContent = f.label + ': \u201c' + quoted(problem.text) + '\u201d ' + problem.error + '. ' +
              problem.method + ' did not run.';
        }
      } else {
        input.removeAttribute('aria-invalid');
        input.removeAttribute('aria-describedby');
      }
    }
  }

  function run(texts) {
    const chosen = NINE.map((n, m) => texts[CHOSEN + m] !== '');
    // An empty second start of the secant is the first + 1, which the module
    // works out.
    const parsed = texts.slice(STARTS, SECOND + 1).map((t, i) => (STARTS + i === SECOND && t.trim() === '' ? {value: NaN} : parseStart(texts, STARTS + i)));
    // The six further methods' starts, each a list of one or two.
    const sixStarts = NINE.map((n, m) => (m < 3 || !chosen[m] ? [] : n.starts.map((id) => parseStart(texts, fieldAt(id)))));
    const sixRun = sixStarts.map((starts) => starts.length > 0 && starts.every((p) => !p.error));
    const problems = [];
    // The function is the module's to read: f refused, nothing runs; f'
    // refused, all but Newton's method and Halley's, which ask for it; g
    // refused, all but fixed point. Where any of the six runs, the report
    // is rootfind's, with the lines that name the function.
    const fn = {f: texts[F].slice(0, MAX_EXPRESSION), fp: texts[FP].slice(0, MAX_EXPRESSION),
      g: sixRun[FIXED_POINT] ? texts[G].slice(0, MAX_EXPRESSION) : null,
      others: sixRun.some((yes, m) => yes && m !== FIXED_POINT)};
    const made = mainEngine.setFunction(fn.f, fn.fp, fn.g, fn.others);
    const needFp = [1, HALLEY].filter((m) => chosen[m]).map((m) => NINE[m].name);
    for (const r of made.refused) {
      const i = [F, FP, G][r.which - 1];
      const left = r.which === 1 ? 'No method ran.' : r.which === 3 ? 'Fixed point did not run.'
        : needFp.length ? needFp.join(' and ') + ' did not run.' : 'No method chosen uses it.';
      problems.push({field: FIELDS[i], text: texts[i], error: r.message, column: r.column, width: r.width, method: left});
    }
    const fOk = (made.status & 1) === 0;
    const fpOk = (made.status & 2) === 0;
    const gOk = (made.status & 4) === 0;
    parsed.forEach((p, i) => {
      const m = Math.min(2, Math.max(0, i - 1));
      if (p.error && chosen[m]) {
        problems.push({field: FIELDS[STARTS + i], text: texts[STARTS + i], error: p.error, method: METHODS[m]});
      }
    });
    sixStarts.forEach((starts, m) => starts.forEach((p, j) => {
      if (p.error) {
        const i = fieldAt(NINE[m].starts[j]);
        problems.push({field: FIELDS[i], text: texts[i], error: p.error, method: NINE[m].name});
      }
    }));
    showAlerts(problems);
    stepAlert();
    showCommas(texts, parsed.map((p, i) => [STARTS + i, p]).concat(...NINE.map((n, m) => (m < 3 ? [] :
        sixStarts[m].map((p, j) => [fieldAt(n.starts[j]), p])))));

    const sections = [];
    if (fOk && chosen[0] && !parsed[0].error && !parsed[1].error) {
      sections.push({method: 0, a: parsed[0].value, b: parsed[1].value});
    }
    if (fOk && fpOk && chosen[1] && !parsed[2].error) {
      sections.push({method: 1, a: parsed[2].value, b: 0});
    }
    if (fOk && chosen[2] && !parsed[3].error && !parsed[4].error) {
      sections.push({method: 2, a: parsed[3].value, b: parsed[4].value});
    }
    sixStarts.forEach((starts, m) => {
      if (fOk && sixRun[m] && (m !== FIXED_POINT || gOk) && (m !== HALLEY || fpOk)) {
        sections.push({method: m, a: starts[0].value, b: starts.length > 1 ? starts[1].value : 0});
      }
    });
    runId++;
    // The step graph offers the methods chosen.
    if (window.rootsSteps) {
      window.rootsSteps.chosen(runId, chosen);
    }
    // A typed function's report begins with the lines that name it.
    const heading = fOk ? made.heading : '';
    current = {id: runId, sections, fn, typed: heading !== '', report: heading, notes: [], lines: [], ends: [], marks: [],
      texts, hash: location.hash};
    reportElement.dataset.run = String(runId);
    // Nothing of an earlier run stays on screen as if it were this one.
    reportElement.textContent = '';
    // And the new report opens at its first line, where the last one may
    // have been scrolled down: emptied and filled in one task, a box keeps
    // its scroll. Not on the page's first run, where nothing has scrolled
    // yet: setting scrollTop lays the page out there and then, 40 to 60 ms
    // before a cold page's first report.
    if (runId > 1) {
      reportElement.scrollTop = 0;
      tablesElement.scrollTop = 0;
    }
    reportElement.setAttribute('aria-busy', 'true');
    reportElement.dataset.state = 'running';
    tablesElement.textContent = '';
    convergenceError.textContent = '';
    plotElement.textContent = '';
    // Not disabled: a focused button that is disabled drops the focus.
    downloadButton.setAttribute('aria-disabled', 'true');
    csvButton.setAttribute('aria-disabled', 'true');
    // The text that the tables are made from: the function's lines and the
    // sections that ended by themselves (engine.js, pieces).
    current.analysed = heading;
    statusElement.textContent = 'Running\u2026';

    if (worker && workerBusy) {
      // The previous run is still going: it is not wanted any more.
      worker.terminate();
      worker = null;
      workerBusy = false;
    }
    runHereFirst({id: current.id, sections, fn, heading});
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
    let report = request.heading;
    let i = 0;
    const done = [];
    for (; i < request.sections.length && !request.heading; i++) {
      const s = request.sections[i];
      const result = mainEngine.section(s.method, s.a, s.b, mainThreadLines);
      if (result.capped) {
        break;
      }
      report += result.text;
      done.push({id: request.id, kind: 'section', method: s.method, a: s.a, b: s.b, text: result.text, capped: false,
        steps: result.steps, end: result.end});
    }
    done.forEach(receive);
    if (i < request.sections.length || countLines(report) > mainThreadAnalysisLines) {
      toWorker({id: request.id, sections: request.sections.slice(i), prefix: report, before: i, fn: request.fn});
      return;
    }
    runOnMainThread({id: request.id, sections: [], prefix: report, before: i});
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
      // Appended, which a browser lays out faster than the whole report
      // set anew.
      if (reportElement.textContent === '') {
        reportElement.textContent = current.report;
      }
      current.report += message.text;
      if (!message.capped) {
        current.analysed += message.text;
      }
      current.ends.push(message.end);
      reportElement.append(message.text);
      const name = NINE[message.method].status;
      const n = countLines(message.text);
      current.lines.push(name + ' ' + grouped(n) + (n === 1 ? ' line' : ' lines'));
      if (current.lines.length === current.sections.length) {
        performance.mark('roots-report-complete');
      }
      if (message.capped) {
        current.notes.push('The ' + name + ' run was stopped at the page\u2019s limit of ' + grouped(lineCap) +
            ' lines a section, a guard against a run that does not end: its lines so far are shown, ' +
            'and left out of the convergence tables.');
      }
    } else if (message.kind === 'convergence') {
      finish(message);
    } else if (message.kind === 'csv') {
      if (csvWanted === message.id) {
        csvWanted = null;
        saveCsv(message.result);
      }
    } else if (message.kind === 'failed') {
      statusElement.textContent = 'The run failed: ' + message.message;
      reportElement.removeAttribute('aria-busy');
      reportElement.dataset.state = 'failed';
    }
  }

  function finish(message) {
    const ran = current.lines.length ? 'Done: ' + current.lines.join(', ') + '.' : 'No method ran.';
    statusElement.textContent = [ran].concat(current.notes).join(' ');
    if (!message.tables) {
      // No section to analyse.
    } else if (message.tables.status === 0) {
      tablesElement.textContent = message.tables.out;
      csvButton.removeAttribute('aria-disabled');
      drawPlot(message.plot.out);
    } else {
      // The analysis says why it cannot read the report; of a typed
      // function's, plainly that there are no tables for it.
      convergenceError.textContent = (current.typed ? 'The convergence tables are not available for this function: ' : '') +
          message.tables.err.trim();
    }
    // The roots that the graph marks, from the module: the cubic's, or
    // those of a typed function where its runs ended.
    current.marks = mainEngine.marks(current.ends);
    downloadButton.removeAttribute('aria-disabled');
    // The step graph and its marks in a task of their own: each lays out
    // the report again, which for a long one takes tens of milliseconds.
    const id = current.id;
    setTimeout(() => {
      if (!current || current.id !== id) {
        return;
      }
      if (window.rootsSteps) {
        window.rootsSteps.done(id);
      }
      reportElement.removeAttribute('aria-busy');
      reportElement.dataset.state = 'done';
    }, 0);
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
      // Each method's own colour, whichever methods ran, and its own marker
      // shape as well, so that no two are told apart by colour alone.
      const shape = MARKERS.find(([name]) => s.title.startsWith(name + ' ('));
      const own = MARKERS.findIndex(([name]) => s.title.startsWith(name + ' '));
      s.colour = own >= 0 ? own + 1 : s.colour;
      const g = svgElement('g', {class: 'series c' + s.colour + (s.dashed ? ' dashed' : ''), 'data-title': s.title}, svg);
      svgElement('polyline', {points}, g);
      if (s.points) {
        for (const [step, value] of s.data) {
          const [x, y] = [px(step), py(value)];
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
      }
      const item = document.createElement('li');
      const swatch = document.createElement('span');
      swatch.className = 'swatch c' + s.colour + (s.dashed ? ' dashed' : '');
      swatch.setAttribute('aria-hidden', 'true');
      item.appendChild(swatch);
      item.appendChild(document.createTextNode(s.title + (s.dashed ? ' (dashed)' : '') +
          (s.points && shape ? ' (' + shape[2] + ')' : '')));
      legend.appendChild(item);
    }
    plotElement.appendChild(svg);
    plotElement.appendChild(legend);
  }

  // ---- fields and address ----

  // The fields' texts as the page last set them from the address or took
  // them into it. A field that differs has been typed in since, and the
  // address does not overwrite it: the hashchange of an earlier commit can
  // come after keys typed into the next field, while a run keeps this
  // thread busy.
  let fieldsTaken = FIELDS.map(() => '');

  function showFragment() {
    const texts = textsFromFragment(location.hash);
    FIELDS.forEach((f, i) => {
      const input = $(f.id);
      if (f.check && (input.checked ? '1' : '') === fieldsTaken[i]) {
        input.checked = (fieldsTaken[i] = texts[i]) !== '';
      } else if (!f.check && input.value === fieldsTaken[i]) {
        input.value = fieldsTaken[i] = texts[i];
      }
    });
    // The step to show once the run is done, if the address names one.
    if (window.rootsSteps) {
      window.rootsSteps.forget();
    }
    const step = stepFromFragment(location.hash);
    stepRefused = !window.rootsSteps || window.rootsSteps.want(step) ? null : step;
    showChosen();
    run(texts);
  }

  // ---- the step in the address ----

  // &step=newton,3: the method that the stepper shows and the program's
  // step number, kept in the address as the user moves the step, so that a
  // link or back and forward bring back the step as well as the case. It
  // changes the address in place (a new history entry at every step would
  // make back an undo of the stepper), and never the run.
  const STEP_KEY = 'step';
  const MAX_STEP = 40;
  let stepRefused = null;

  function stepFromFragment(hash) {
    const body = '&' + (hash.startsWith('#') ? hash.slice(1) : hash);
    const at = body.lastIndexOf('&' + STEP_KEY + '=');
    if (at < 0) {
      return null;
    }
    const from = at + STEP_KEY.length + 2;
    const end = body.indexOf('&', from);
    return decodeValue(body, from, end < 0 ? body.length : end, MAX_STEP);
  }

  function withoutStep(hash) {
    return hash.replace(/(^#|&)step=[^&]*/g, (part, lead) => (lead === '#' ? '#' : '')).replace(/^#&/, '#');
  }

  // Called by the stepper (text: 'newton,3'), a moment after the user moved
  // the step: Firefox refuses more than a few hundred address changes in a
  // few seconds, which a held arrow key would make.
  function showStep(text, id) {
    // Only into the address of the case shown: one set since (a link, a
    // field left) is on its way to its own run.
    if (!current || current.id !== id || withoutStep(location.hash) !== withoutStep(current.hash)) {
      return;
    }
    let base = withoutStep(location.hash);
    if (base === '' || base === '#') {
      base = current ? fragmentFromTexts(current.texts) : '#';
    }
    try {
      history.replaceState(history.state, '', base + '&' + STEP_KEY + '=' + text);
      current.hash = location.hash;
    } catch (e) {
      // Too many changes at once: the address keeps the step before.
    }
  }

  function stepAlert() {
    if (stepRefused !== null) {
      const p = document.createElement('p');
      p.textContent = 'The address\u2019s step \u201c' + quoted(stepRefused) + '\u201d is not a method\u2019s key and a ' +
          'step number, such as step=newton,3 or step=bisection,0: the first step is shown.';
      alertsElement.appendChild(p);
    }
  }

  // A changed field becomes a new address, so that back and forward step
  // through the cases tried and a link shares one; the hashchange runs it.
  function commit() {
    if (window.rootsSteps) {
      window.rootsSteps.forget();
    }
    fieldsTaken = fieldTexts();
    // Keys that choose how the page shows a run, not which (present.js's
    // present=1), stay in the address.
    const fragment = fragmentFromTexts(fieldsTaken) + (window.rootsViewKeys ? window.rootsViewKeys() : '');
    // The same case at another step is the same case.
    if (fragment !== withoutStep(location.hash)) {
      location.hash = fragment;
    }
  }

  // ---- the download ----

  function download() {
    if (!current || downloadButton.getAttribute('aria-disabled') === 'true') {
      return;
    }
    saveFile(current.report, 'text/plain', 'roots-report.txt');
  }

  // ---- the tables as CSV ----

  // Written by the module as `convergence --csv` writes them, from the text
  // that the tables were made from: on this thread for a report short
  // enough that its tables were made here, in the worker otherwise.
  let csvButton;
  let csvWanted = null;

  function downloadCsv() {
    if (!current || csvButton.getAttribute('aria-disabled') === 'true') {
      return;
    }
    if (countLines(current.analysed) > mainThreadAnalysisLines && !worker) {
      worker = startWorker();
    }
    if (countLines(current.analysed) > mainThreadAnalysisLines && worker) {
      csvWanted = current.id;
      worker.postMessage({id: current.id, csv: current.analysed});
    } else {
      saveCsv(mainEngine.convergence(current.analysed, 2));
    }
  }

  function saveCsv(result) {
    if (result.status === 0) {
      saveFile(result.out, 'text/csv', 'roots-tables.csv');
    } else {
      statusElement.textContent = 'The tables could not be written as CSV: ' + result.err.trim();
    }
  }

  function saveFile(text, type, name) {
    const url = URL.createObjectURL(new Blob([text], {type}));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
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
    csvButton = $('download-csv');
    csvButton.addEventListener('click', downloadCsv);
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
    window.addEventListener('hashchange', showFragment);
    // The checkboxes as the page shows them before the address sets them.
    FIELDS.forEach((f, i) => {
      if (f.check) {
        fieldsTaken[i] = $(f.id).checked ? '1' : '';
      }
    });

    statusElement.textContent = 'Loading\u2026';
    try {
      module = await compiled;
      mainEngine = engineApi.Instance(module, lineCap);
      defaults = [mainEngine.cubicText(), ''].concat([0, 1, 2, 3].map((i) => String(mainEngine.start(i))), [''],
          [mainEngine.mapText()], NINE.map((n, m) => (m < 3 ? '1' : '')),
          [4, 5, 6, 7, 8, 9, 10, 11, 12].map((i) => String(mainEngine.start(i))));
    } catch (e) {
      statusElement.textContent = 'This browser could not load the program: ' + e;
      return;
    }
    showFragment();
  }

  // For the step graph: f exactly as the solvers evaluate it, the roots to
  // mark, each {x, name}, and a step's figures written by the module.
  window.roots = {
    f: (x) => mainEngine.f(x),
    number: (value, form) => mainEngine.number(value, form),
    showStep,
    // And for the six further methods' drawings: fixed point's map, Halley's
    // hyperbola, Brent's inverse quadratic.
    g: (x) => mainEngine.g(x),
    hyperbola: (...values) => mainEngine.hyperbola(...values),
    inverseQuadratic: (...values) => mainEngine.inverseQuadratic(...values),
    roots: () => (current ? current.marks : []),
  };

  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', load);
  } else {
    load();
  }
})();
