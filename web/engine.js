// The bridge to the WebAssembly module: the few WASI calls that its C library
// makes, standard output and standard error collected as text, and the runs
// that the page asks for. The whole function is also the source of the
// worker that runs them off the main thread (see app.js), so it refers to
// nothing outside itself.
function rootsEngine(scope) {
  'use strict';

  // No ordinary start comes near this many lines; a run that reaches it is
  // ended there, and what came before is shown.
  const LINE_CAP = 100000;

  const WASI_ESUCCESS = 0;
  const WASI_EBADF = 8;
  const WASI_ENOSYS = 52;

  class LineCapReached extends Error {}

  function decodeBase64(text) {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i++) {
      bytes[i] = binary.charCodeAt(i);
    }
    return bytes;
  }

  // One instance of the module. Its C library writes through fd_write; the
  // bytes are kept per descriptor until taken. A run cut short by the line
  // cap leaves the C library's state mid-call, so after that the instance is
  // thrown away and a fresh one made from the same compiled module.
  function Instance(module, lineCap) {
    const cap = lineCap || LINE_CAP;
    let instance = null;
    let out = [];
    let err = [];
    let lines = 0;
    let capOn = false;
    let limit = cap;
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
        if (fd === 1 && capOn) {
          for (let j = 0; j < chunk.length; j++) {
            if (chunk[j] === 10 && ++lines >= limit) {
              out.push(chunk.subarray(0, j + 1));
              throw new LineCapReached();
            }
          }
        }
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

    // Each step of the latest section: its iterate and what it was made
    // from, three numbers a step (see roots_web.cpp).
    function takeSteps() {
      const count = instance.exports.roots_step_count();
      return new Float64Array(memory().buffer, instance.exports.roots_steps(), 3 * count).slice();
    }

    make();

    return {
      start: (field) => instance.exports.roots_start(field),
      f: (x) => instance.exports.roots_f(x),
      fp: (x) => instance.exports.roots_fp(x),

      // One section of the report: { text, capped }. Ends it at the line
      // cap, or at fewer lines if asked.
      section(method, a, b, fewer) {
        out = [];
        err = [];
        lines = 0;
        limit = fewer ? Math.min(fewer, cap) : cap;
        capOn = true;
        let capped = false;
        let steps;
        try {
          instance.exports.roots_section(method, a, b);
        } catch (e) {
          if (!(e instanceof LineCapReached)) {
            throw e;
          }
          capped = true;
        } finally {
          capOn = false;
          // Read before a capped run's instance is replaced: the steps are
          // whole up to the call that was cut.
          steps = takeSteps();
        }
        if (capped) {
          make();
        }
        return {text: take(out), capped, steps};
      },

      // What `convergence` (or `convergence --gnuplot`) prints for this text:
      // { status, out, err }.
      convergence(text, gnuplot) {
        out = [];
        err = [];
        const bytes = new TextEncoder().encode(text);
        const at = instance.exports.roots_alloc(bytes.length);
        new Uint8Array(memory().buffer, at, bytes.length).set(bytes);
        const status = instance.exports.convergence_run(at, bytes.length, gnuplot ? 1 : 0);
        return {status, out: take(out), err: take(err)};
      },
    };
  }

  // A run, as pieces that each make one message: the sections asked for,
  // each reported as soon as it is done, then the convergence tables and
  // the plot's data for the text they make together (after the sections
  // that came before, if any). A worker runs them one after another; the
  // main thread, where no worker can start, yields to the browser between
  // them.
  function pieces(engine, request) {
    let report = request.prefix || '';
    const list = request.sections.map((s) => () => {
      const result = engine.section(s.method, s.a, s.b);
      report += result.text;
      return {id: request.id, kind: 'section', method: s.method, a: s.a, b: s.b, text: result.text, capped: result.capped,
        steps: result.steps};
    });
    list.push(() => {
      const tables = engine.convergence(report, false);
      const plot = tables.status === 0 ? engine.convergence(report, true) : null;
      return {id: request.id, kind: 'convergence', tables, plot};
    });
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
            scope.postMessage(piece());
          }
        } catch (e) {
          scope.postMessage({id: message.id, kind: 'failed', message: String(e)});
        }
      }
    };
  }
  return api;
}
