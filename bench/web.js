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
const runs = Number(process.env.RUNS || 10);

async function once(record) {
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
    await page.goto(pageUrl);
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
  for (let i = 0; i < runs; i++) {
    times.push(await once(i === 0 ? loaded : null));
  }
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
  times.sort((a, b) => a - b);
  const median = runs % 2 ? times[(runs - 1) / 2] : (times[runs / 2 - 1] + times[runs / 2]) / 2;
  console.log('navigation to complete report, ' + runs + ' cold runs: median ' + median.toFixed(0) + ' ms (' +
      times.map((t) => t.toFixed(0)).join(', ') + '; goal 150 ms)');
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
