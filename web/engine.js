// The bridge to the WebAssembly module: the few WASI calls that its C library
// makes, standard output and standard error collected as text, and the runs
// that the page asks for. The whole function is also the source of the
// worker that runs them off the main thread (see runs.js), so it refers to
// nothing outside itself: not even to what this file could import.
export function rootsEngine(scope) {
  'use strict';

  // A guard against a section that does not end: after this many of its
  // lines (iteration lines, not counting its banner) it is ended there, and
  // the lines before are shown. No run of the cubic comes near it (the
  // longest, bisection on the widest interval, takes 1,059 lines); a typed
  // function can make Newton's method or the secant method wander for ever
  // (x^2 + 1 has no real root), and a browser lays out a report at about
  // 10 microseconds a line each time it changes, so that two sections of
  // this many lines keep each of the page's tasks under 100 ms.
  const LINE_CAP = 2000;

  // How a section ended where the line cap stopped it (run.h's
  // Ending::LineCap, as roots_section returns it).
  const ENDING_LINE_CAP = 5;

  const WASI_ESUCCESS = 0;
  const WASI_EBADF = 8;
  const WASI_ENOSYS = 52;

  function decodeBase64(text) {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i++) {
      bytes[i] = binary.charCodeAt(i);
    }
    return bytes;
  }

  // One instance of the module. Its C library writes through fd_write; the
  // bytes are kept per descriptor until taken. The module stops a run at
  // the line cap itself.
  function Instance(module, lineCap) {
    const cap = lineCap || LINE_CAP;
    let instance = null;
    let out = [];
    let err = [];
    // The function's texts as last set, set again in a fresh instance: f,
    // f', and fixed point's map g (null where fixed point does not run),
    // and whether another of the six further methods runs (others).
    let fn = {f: '', fp: '', g: null, others: false};
    const decoder = new TextDecoder('utf-8');

    function memory() {
      return instance.exports.memory;
    }

    function fdWrite(fd, iovs, iovsLen, written) {
      if (fd !== 1 && fd !== 2) {
        return WASI_EBADF;
      }
      const view = new DataView(memory().buffer);
      let total = 0;
      for (let i = 0; i < iovsLen; i++) {
        const base = view.getUint32(iovs + 8 * i, true);
        const length = view.getUint32(iovs + 8 * i + 4, true);
        let chunk = new Uint8Array(memory().buffer, base, length).slice();
        total += length;
        (fd === 1 ? out : err).push(chunk);
      }
      view.setUint32(written, total, true);
      return WASI_ESUCCESS;
    }

    function make() {
      const wasi = {
        fd_write: fdWrite,
        // An empty environment: the C library asks for it before any getenv
        // and gives up if it cannot have it.
        environ_sizes_get: (count, size) => {
          const view = new DataView(memory().buffer);
          view.setUint32(count, 0, true);
          view.setUint32(size, 0, true);
          return WASI_ESUCCESS;
        },
        environ_get: () => WASI_ESUCCESS,
        fd_fdstat_get: () => WASI_EBADF,
        fd_seek: () => WASI_ENOSYS,
        fd_close: () => WASI_ESUCCESS,
        proc_exit: (code) => {
          throw new Error('the module exited with status ' + code);
        },
      };
      const imports = {};
      for (const entry of WebAssembly.Module.imports(module)) {
        imports[entry.module] = imports[entry.module] || {};
        if (entry.kind === 'function') {
          imports[entry.module][entry.name] =
              (entry.module === 'wasi_snapshot_preview1' && wasi[entry.name]) || (() => WASI_ENOSYS);
        }
      }
      instance = new WebAssembly.Instance(module, imports);
      if (instance.exports._initialize) {
        instance.exports._initialize();
      }
    }

    // A text in the module's memory, for roots_function, which frees it.
    function handOver(text) {
      const bytes = new TextEncoder().encode(text);
      const at = instance.exports.roots_alloc(bytes.length);
      new Uint8Array(memory().buffer, at, bytes.length).set(bytes);
      return [at, bytes.length];
    }

    function applyFunction() {
      out = [];
      err = [];
      const map = fn.g === null || fn.g === undefined ? [0, 0] : handOver(fn.g);
      const flags = (fn.g === null || fn.g === undefined ? 0 : 1) | (fn.others ? 2 : 0);
      const status = instance.exports.roots_function(...handOver(fn.f), ...handOver(fn.fp), ...map, flags);
      const refused = take(err).split('\n').filter((line) => line !== '').map((line) => {
        const [which, column, width, ...message] = line.split('\t');
        return {which: Number(which), column: Number(column), width: Number(width), message: message.join('\t')};
      });
      out = [];
      instance.exports.roots_heading();
      return {status, refused, heading: take(out)};
    }

    function take(chunks) {
      let size = 0;
      for (const c of chunks) {
        size += c.length;
      }
      const all = new Uint8Array(size);
      let at = 0;
      for (const c of chunks) {
        all.set(c, at);
        at += c.length;
      }
      return decoder.decode(all);
    }

    // Each step of the latest section as a record, its figures by the
    // module's names: what the graph draws for it and where its line stands
    // in the section's text.
    function takeSteps() {
      const flat = new Float64Array(memory().buffer, instance.exports.roots_steps(),
          instance.exports.roots_step_count() * names.length);
      const steps = [];
      for (let at = 0; at < flat.length; at += names.length) {
        const step = {};
        names.forEach((name, i) => {
          step[name] = flat[at + i];
        });
        steps.push(step);
      }
      return steps;
    }

    make();
    // The names of a step's figures, in the module's order (roots_web.cpp's
    // StepField); nothing is in out before them.
    instance.exports.roots_step_field_names();
    const names = take(out).trim().split('\t');

    return {
      start: (field) => instance.exports.roots_start(field),
      // The cubic as its field shows it.
      cubicText() {
        const at = instance.exports.roots_cubic_text();
        const bytes = new Uint8Array(memory().buffer, at);
        return decoder.decode(bytes.slice(0, bytes.indexOf(0)));
      },
      // The function for the sections after this, f's text and f''s (empty
      // for automatic), fixed point's map g (null where it does not run) and
      // whether another of the six further methods runs: { status, refused:
      // [{which, column, width, message}], heading } (see roots_web.cpp's
      // roots_function).
      setFunction(f, fp, g = null, others = false) {
        fn = {f, fp, g, others};
        return applyFunction();
      },
      // The cubic's map for fixed point as its field shows it.
      mapText() {
        const at = instance.exports.roots_map_text();
        const bytes = new Uint8Array(memory().buffer, at);
        return decoder.decode(bytes.slice(0, bytes.indexOf(0)));
      },
      // For the step graph's drawings of the six further methods: fixed
      // point's map, Halley's osculating hyperbola and Brent's inverse
      // quadratic, each evaluated by the module (roots_web.cpp).
      g: (x) => instance.exports.roots_g(x),
      hyperbola: (x0, f0, d1, d2, x) => instance.exports.roots_hyperbola(x0, f0, d1, d2, x),
      inverseQuadratic: (a, fa, b, fb, c, fc, y) => instance.exports.roots_inverse_quadratic(a, fa, b, fb, c, fc, y),
      f: (x) => instance.exports.roots_f(x),
      // A figure as the report writes it (form 0) or with 17 significant
      // digits (form 1), written by the module.
      number(value, form) {
        out = [];
        instance.exports.roots_number(value, form);
        const text = take(out);
        return text.endsWith('\n') ? text.slice(0, -1) : text;
      },
      // The roots that the graph marks, least first, each {x, name}: the
      // cubic's, or a typed function's found near these points, where the
      // sections ended.
      marks(near) {
        instance.exports.roots_marks_clear();
        for (const x of near) {
          instance.exports.roots_mark_near(x);
        }
        out = [];
        instance.exports.roots_marks();
        return take(out).split('\n').filter((line) => line !== '').map((line) => {
          const [x, name] = line.split('\t');
          return {x: Number(x), name};
        });
      },

      // One section of the report: { text, capped, steps, end, ending,
      // words }, end its last iterate (NaN if it has none), ending how it
      // ended (run.h's Ending, as a number; -1 for a method that did not
      // run), words where its line of words stands in its text ({start,
      // end}) if it took no step for want of a sign change, or null. Ends it
      // at the line cap, or at fewer lines if asked.
      section(method, a, b, fewer) {
        out = [];
        err = [];
        const limit = fewer ? Math.min(fewer, cap) : cap;
        const ending = instance.exports.roots_section(method, a, b, limit);
        const steps = takeSteps();
        const text = take(out);
        const wordsStart = instance.exports.roots_words_start();
        return {text, capped: ending === ENDING_LINE_CAP, steps, end: steps.length ? steps[steps.length - 1].x : NaN,
          ending, words: wordsStart < 0 ? null : {start: wordsStart, end: text.length - 1}};
      },

      // The sections that ended by themselves since clearRuns, analysed:
      // {tables, csv, methods: [{name, heading, heads, rows: [{step, start,
      // end, cells}]}], series: [{name, title, colour, bound, steps,
      // values}], notes} (analysis_records.cpp); null where there are none.
      analysis() {
        out = [];
        instance.exports.roots_analysis();
        const made = JSON.parse(take(out));
        return made.methods.length ? made : null;
      },
      clearRuns: () => instance.exports.roots_runs_clear(),
    };
  }

  // A run, as pieces: its function set (request.fn, the texts of f and f';
  // a worker's instance has not seen them), the sections that ran on the
  // page's thread before (request.earlier) run again unseen, so that this
  // instance's tables hold them too, then the sections asked for, each
  // making a message as soon as it is done, then the convergence tables and
  // the plot's data of the sections that ended by themselves: a section
  // ended by the line cap is not whole, and is left out. A worker runs the
  // pieces one after another; the main thread yields to the browser between
  // them, and a piece that makes no message returns null.
  function pieces(engine, request) {
    if (request.fn) {
      engine.setFunction(request.fn.f, request.fn.fp, request.fn.g, request.fn.others);
    }
    if (request.earlier) {
      engine.clearRuns();
      for (const s of request.earlier) {
        engine.section(s.method, s.a, s.b);
      }
    }
    const list = request.sections.map((s) => () => {
      const result = engine.section(s.method, s.a, s.b);
      return {id: request.id, kind: 'section', method: s.method, a: s.a, b: s.b, ...result};
    });
    list.push(() => ({id: request.id, kind: 'convergence', analysis: engine.analysis()}));
    return list;
  }

  const api = {LINE_CAP, decodeBase64, Instance, pieces};

  // In a worker: the compiled module arrives first, then runs.
  if (scope) {
    let engine = null;
    scope.onmessage = (event) => {
      const message = event.data;
      if (message.module) {
        engine = Instance(message.module, message.lineCap);
        scope.postMessage({kind: 'ready'});
      } else {
        try {
          for (const piece of pieces(engine, message)) {
            const made = piece();
            if (made) {
              scope.postMessage(made);
            }
          }
        } catch (e) {
          scope.postMessage({id: message.id, kind: 'failed', message: String(e)});
        }
      }
    };
  }
  return api;
}
