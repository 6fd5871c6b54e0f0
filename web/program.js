// The WebAssembly module on the page's own thread: unpacked and compiled as
// soon as the page's script runs, and one instance of it, which writes the
// report's short sections and every figure that the step graph and the
// formula show.
// 'roots-wasm': the module as the build writes it (embed_wasm.cmake), which
// inline_page.cmake names to esbuild.
import {ROOTS_WASM_GZIP_BASE64} from 'roots-wasm';
import {rootsEngine} from './engine.js';

export const engineApi = rootsEngine(null);

// The browser tests set a lower cap before the page loads, to see a run
// reach it.
export const lineCap = window.ROOTS_LINE_CAP || engineApi.LINE_CAP;

// The module is unpacked and compiled while the page is still being
// parsed (the page's script stands in the head); the elements are taken once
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

let module = null;
let instance = null;

// The compiled module and its instance here; throws where this browser
// cannot load it.
export async function loadProgram() {
  module = await compiled;
  instance = engineApi.Instance(module, lineCap);
  return instance;
}

// The compiled module, for a worker's own instance.
export function compiledModule() {
  return module;
}

// The instance on this thread (engine.js, Instance).
export function mainEngine() {
  return instance;
}

// f exactly as the solvers evaluate it, and fixed point's map g.
export const f = (x) => instance.f(x);
export const g = (x) => instance.g(x);
// A step's figure written by the module: as the report writes it (form 0)
// or with 17 significant digits (form 1).
export const number = (value, form) => instance.number(value, form);
// For the six further methods' drawings: Halley's osculating hyperbola and
// Brent's inverse quadratic, evaluated by the module.
export const hyperbola = (...values) => instance.hyperbola(...values);
export const inverseQuadratic = (...values) => instance.inverseQuadratic(...values);
