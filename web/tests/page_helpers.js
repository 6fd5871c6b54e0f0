// What the browser tests' files share: waiting for the page's runs, a text
// pasted into a field, a file the page saves, a report's printed lines, and
// the step graph read back from its SVG.
'use strict';

const assert = require('assert/strict');

// The state of the page's latest run, and waiting for the next one to end.
async function runNumber(page) {
  return page.$eval('#report', (e) => Number(e.dataset.run || 0));
}

async function waitForRunAfter(page, previous, state = 'done') {
  await page.waitForFunction((n, s) => {
    const r = document.getElementById('report');
    return Number(r.dataset.run || 0) > n && r.dataset.state === s;
  }, {timeout: 60000}, previous, state);
}

// One of the program's three methods chosen for the step graph by its
// radio button: 'Bisection', 'Newton' or 'Secant'.
async function chooseMethod(page, method) {
  const radio = 'input[name="step-method"][value="' + ['Bisection', 'Newton', 'Secant'].indexOf(method) + '"]';
  await page.click(radio);
  assert.ok(await page.$eval(radio, (r) => r.checked), method + ' chosen');
}

// A key that starts a run pressed (Enter in a field, Tab out of one
// changed), and that run waited for.
async function pressAndRun(page, key) {
  const before = await runNumber(page);
  await page.keyboard.press(key);
  await waitForRunAfter(page, before);
}

// A text set into a field as a paste sets it, then Enter, which runs it;
// returns once that run is done.
async function pasteAndRun(page, selector, text) {
  await page.$eval(selector, (e, t) => {
    e.value = t;
  }, text);
  await page.focus(selector);
  await pressAndRun(page, 'Enter');
}

// The next file the page saves is kept in the page (window.downloaded),
// not saved.
async function catchDownload(page) {
  await page.evaluate(() => {
    const create = URL.createObjectURL;
    window.downloaded = null;
    URL.createObjectURL = (blob) => {
      window.downloaded = {blob, type: blob.type};
      return create.call(URL, blob);
    };
    HTMLAnchorElement.prototype.click = function () {
      window.downloaded.name = this.download;
    };
  });
}

// That file, once the page has saved it: its name, type and text.
async function downloaded(page) {
  await page.waitForFunction(() => window.downloaded && window.downloaded.name, {timeout: 20000});
  const file = await page.evaluate(async () => ({
    text: await window.downloaded.blob.text(),
    name: window.downloaded.name,
    type: window.downloaded.type,
  }));
  await page.evaluate(() => {
    window.downloaded = null;
  });
  return file;
}

// The printed lines of the section of a report that opens with banner,
// each {line, x, fx}: the line and its x and f(x) as printed.
function printed(report, banner) {
  const section = report.slice(report.indexOf(banner));
  const lines = [];
  for (const line of section.split('\n').slice(1)) {
    const m = /^([0-9]+)\tx = (\S+)\tf\(x\) = (\S+)$/.exec(line);
    if (m) {
      lines.push({line, x: m[2], fx: m[3]});
    } else if (lines.length) {
      break;
    }
  }
  return lines;
}

// In the page: the step graph's SVG and the means of turning its pixels
// back into x and f(x) with the window it holds, given to read(svg, g);
// what read returns, with the drawn line and the data size of one unit of
// the drawing's rounding (0.01 px) in each direction. null where no graph
// is drawn.
function readGraph(read) {
  const svg = document.querySelector('#graph svg');
  if (!svg) {
    return null;
  }
  const d = (name) => Number(svg.dataset[name]);
  const [x0, x1, y0, y1] = [d('x0'), d('x1'), d('y0'), d('y1')];
  const [left, top, width, height] = [d('left'), d('top'), d('width'), d('height')];
  const X = (px) => x0 * (1 - (px - left) / width) + x1 * ((px - left) / width);
  const Y = (py) => y1 * (1 - (py - top) / height) + y0 * ((py - top) / height);
  const n = (e, a) => Number(e.getAttribute(a));
  const line = svg.querySelector('line.through');
  return Object.assign({
    dx: ((x1 - x0) / width) * 0.01,
    dy: ((y1 - y0) / height) * 0.01,
    line: line && [X(n(line, 'x1')), Y(n(line, 'y1')), X(n(line, 'x2')), Y(n(line, 'y2'))],
  }, read(svg, {X, Y, n, window: [x0, x1, y0, y1]}));
}

// The graph as drawn, in its own coordinates (readGraph); read runs in the
// page, so it uses nothing from here.
async function drawnGraph(page, read) {
  return page.evaluate('(' + readGraph + ')(' + read + ')');
}

// Where the drawn line (drawnGraph's line) meets the axis, and how far the
// drawing's rounding of its two ends can move that point.
function lineCrossing(view) {
  const [ax, ay, bx, by] = view.line;
  const slope = (by - ay) / (bx - ax);
  const at = ax - ay / slope;
  const tolerance = 2 * (view.dx + view.dy / Math.abs(slope)) * (1 + Math.abs(at - ax) / Math.abs(bx - ax));
  return {at, slope, tolerance};
}

module.exports = {runNumber, waitForRunAfter, chooseMethod, pressAndRun, pasteAndRun, catchDownload, downloaded,
  printed, drawnGraph, lineCrossing};
