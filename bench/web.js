#!/usr/bin/env node
// The page's two figures, measured in headless Chromium from the built
// folder (cmake --workflow --preset web):
//  - the bytes, gzip -9, of everything the page loads, as the browser
//    records the requests (goal: at most 100 KB);
//  - the median time from navigation to a complete report over 10 cold runs,
//    each in a new browser with a new profile (goal: at most 150 ms). The
//    page marks the moment with performance.mark('roots-report-complete').
//
//   node bench/web.js [PAGE_DIR]      PAGE_DIR defaults to build/web/roots-web
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const url = require('url');
const zlib = require('zlib');

const root = path.join(__dirname, '..');
const puppeteer = require(path.join(root, 'web', 'node_modules', 'puppeteer-core'));
const pageDir = path.resolve(process.argv[2] || path.join(root, 'build', 'web', 'roots-web'));
const pageUrl = url.pathToFileURL(path.join(pageDir, 'index.html')).href;
// The floor under that time on this machine: a page of one line that marks
// the moment as soon as it runs, started the same way.
const floorDir = fs.mkdtempSync(path.join(os.tmpdir(), 'roots-bench-floor-'));
fs.writeFileSync(path.join(floorDir, 'index.html'),
    '<!DOCTYPE html><html lang="en"><title>floor</title><p>floor</p>' +
    '<script>performance.mark("roots-report-complete")</script></html>\n');
const floorUrl = url.pathToFileURL(path.join(floorDir, 'index.html')).href;
const runs = Number(process.env.RUNS || 10);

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

async function main() {
  const loaded = [];
  const times = [];
  const floor = [];
  for (let i = 0; i < runs; i++) {
    times.push(await once(pageUrl, i === 0 ? loaded : null));
    floor.push(await once(floorUrl, null));
  }
  fs.rmSync(floorDir, {recursive: true, force: true});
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
  console.log('total gzipped: ' + total + ' bytes (' + (total / 1024).toFixed(1) + ' KB; goal 100 KB)');
  const median = (list) => {
    list.sort((a, b) => a - b);
    return runs % 2 ? list[(runs - 1) / 2] : (list[runs / 2 - 1] + list[runs / 2]) / 2;
  };
  const m = median(times);
  console.log('navigation to complete report, ' + runs + ' cold runs: median ' + m.toFixed(0) + ' ms (' +
      times.map((t) => t.toFixed(0)).join(', ') + '; goal 150 ms)');
  const f = median(floor);
  console.log('the same for a page of one line: median ' + f.toFixed(0) + ' ms (' +
      floor.map((t) => t.toFixed(0)).join(', ') + ')');
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
