#!/usr/bin/env node
// The page's two figures, measured in headless Chromium from the built
// folder (cmake --workflow --preset web), against the page's goals:
//  - the bytes, gzip -9, of everything the page loads, as the browser
//    records the requests (goal: at most 60 KB);
//  - the median time from navigation to a complete report over 10 cold runs,
//    each in a new browser with a new profile, set against the same median
//    for a page of one line measured in the same run, run for run beside it
//    (goal: at most 2.5 times that floor). The page marks the moment with
//    performance.mark('roots-report-complete').
//
//   node bench/web.js [PAGE_DIR...]   PAGE_DIR defaults to build/web/roots-web
//   RUNS=N (default 10), CHROMIUM=PATH (default /usr/bin/chromium)
// With several folders (two builds of the page, before and after a change)
// each run opens each of them in turn and then the floor, so that they are
// measured side by side, under the same load.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const url = require('url');
const zlib = require('zlib');

const root = path.join(__dirname, '..');
const puppeteer = require(path.join(root, 'web', 'node_modules', 'puppeteer-core'));
const pageDirs = (process.argv.length > 2 ? process.argv.slice(2) : [path.join(root, 'build', 'web', 'roots-web')])
    .map((dir) => path.resolve(dir));
// The floor under that time on this machine: a page of one line that marks
// the moment as soon as it runs, started the same way.
const floorDir = fs.mkdtempSync(path.join(os.tmpdir(), 'roots-bench-floor-'));
fs.writeFileSync(path.join(floorDir, 'index.html'),
    '<!DOCTYPE html><html lang="en"><title>floor</title><p>floor</p>' +
    '<script>performance.mark("roots-report-complete")</script></html>\n');
const floorUrl = url.pathToFileURL(path.join(floorDir, 'index.html')).href;
const runs = Number(process.env.RUNS || 10);
const SIZE_GOAL_KB = 60;
const TIME_GOAL_RATIO = 2.5;

async function once(target, record) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'roots-bench-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--user-data-dir=' + profile],
  });
  try {
    const page = await browser.newPage();
    await page.setViewport({width: 1280, height: 800});
    const loaded = [];
    page.on('request', (r) => loaded.push(r.url()));
    await page.goto(target);
    const ms = await page.evaluate(() => new Promise((resolve) => {
      const look = () => {
        const mark = performance.getEntriesByName('roots-report-complete')[0];
        if (mark) {
          resolve(mark.startTime);
        } else {
          setTimeout(look, 5);
        }
      };
      look();
    }));
    if (record) {
      record.push(...loaded);
    }
    return ms;
  } finally {
    await browser.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

function median(list) {
  const sorted = [...list].sort((a, b) => a - b);
  const half = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[half] : (sorted[half - 1] + sorted[half]) / 2;
}

function reportWeight(loaded) {
  let total = 0;
  console.log('what the page loads (gzip -9):');
  for (const u of [...new Set(loaded)]) {
    if (!u.startsWith('file:')) {
      console.log('  ' + u + ': not from the folder');
      continue;
    }
    const bytes = fs.readFileSync(url.fileURLToPath(u));
    const gz = zlib.gzipSync(bytes, {level: 9}).length;
    total += gz;
    console.log('  ' + path.basename(url.fileURLToPath(u)).padEnd(14) + String(bytes.length).padStart(8) +
        ' bytes, ' + String(gz).padStart(7) + ' gzipped');
  }
  const kb = total / 1024;
  console.log('total gzipped: ' + total + ' bytes (' + kb.toFixed(1) + ' KB; goal at most ' + SIZE_GOAL_KB + ' KB: ' +
      (kb <= SIZE_GOAL_KB ? 'met' : 'missed') + ')');
}

function reportTimes(times, floor) {
  const listed = (list) => list.map((t) => t.toFixed(0)).join(', ');
  const m = median(times);
  const f = median(floor);
  const ratio = m / f;
  console.log('navigation to complete report, ' + runs + ' cold runs: median ' + m.toFixed(0) + ' ms (' +
      listed(times) + ')');
  console.log('the same for a page of one line (the floor): median ' + f.toFixed(0) + ' ms (' + listed(floor) + ')');
  console.log('ratio to the floor: ' + ratio.toFixed(2) + ' (goal at most ' + TIME_GOAL_RATIO + ': ' +
      (ratio <= TIME_GOAL_RATIO ? 'met' : 'missed') + '); run by run from ' +
      Math.min(...times.map((t, i) => t / floor[i])).toFixed(2) + ' to ' +
      Math.max(...times.map((t, i) => t / floor[i])).toFixed(2));
}

async function main() {
  const pages = pageDirs.map((dir) => ({dir, url: url.pathToFileURL(path.join(dir, 'index.html')).href,
    loaded: [], times: []}));
  const floor = [];
  for (let i = 0; i < runs; i++) {
    for (const page of pages) {
      page.times.push(await once(page.url, i === 0 ? page.loaded : null));
    }
    floor.push(await once(floorUrl, null));
  }
  fs.rmSync(floorDir, {recursive: true, force: true});
  for (const page of pages) {
    if (pages.length > 1) {
      console.log('== ' + page.dir);
    }
    reportWeight(page.loaded);
    reportTimes(page.times, floor);
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
