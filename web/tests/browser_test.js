#!/usr/bin/env node
// The page's tests in a real browser, the same in Chromium and in Firefox:
// the page opened from disk (file://), its report and tables set against the
// native programs run now for the same function and starting data (roots'
// cubic: web_native_report; a typed function: rootfind), bad input, the
// address, the keyboard, the line cap, the worker, accessibility (axe-core)
// in both colour schemes and at a phone's and a projector's size.
//
// node browser_test.js --browser chromium|firefox --page DIR
//     --native-report PROGRAM --rootfind PROGRAM --convergence PROGRAM
//     --expected REPORT [--required] [--screenshots DIR] [--only NAME]
//
// --only runs the tests whose names hold NAME, and fails where none does.
// --screenshots writes the page's pictures into DIR (the web-screenshots
// target: docs/) after the tests; they are no tests, only pictures, and
// without it none is taken.
//
// Prints "SKIPPED: reason" and exits with 0 where Node's packages or the
// browser are missing (CTest shows that as skipped), unless --required.
'use strict';

const assert = require('assert/strict');
const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const url = require('url');
const {catchDownload, downloaded, pasteAndRun, pressAndRun, runNumber, waitForRunAfter} = require('./page_helpers.js');

function parseArguments(argv) {
  const options = {required: false};
  for (let i = 0; i < argv.length; i++) {
    const name = argv[i].replace(/^--/, '');
    if (name === 'required') {
      options.required = true;
    } else {
      options[name] = argv[++i];
    }
  }
  return options;
}

const options = parseArguments(process.argv.slice(2));

function unavailable(reason) {
  if (options.required) {
    console.error('cannot run the browser tests: ' + reason);
    process.exit(1);
  }
  console.log('SKIPPED: ' + reason);
  process.exit(0);
}

const modules = path.join(__dirname, '..', 'node_modules');
let puppeteer;
let axeSource;
try {
  puppeteer = require(path.join(modules, 'puppeteer-core'));
  axeSource = fs.readFileSync(require.resolve(path.join(modules, 'axe-core', 'axe.min.js')), 'utf8');
} catch (e) {
  unavailable('puppeteer-core and axe-core are not installed in web/node_modules (the web_packages test installs ' +
      'them from the lockfile where npm is installed)');
}

function findProgram(names) {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of names) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch (e) {
        // not here
      }
    }
  }
  return null;
}

const browserName = options.browser;
const executable = browserName === 'chromium' ? findProgram(['chromium', 'chromium-browser'])
                                              : findProgram(['firefox-esr', 'firefox']);
if (!executable) {
  unavailable(browserName + ' is not installed');
}

const pageFile = path.join(options.page, 'index.html');
if (!fs.existsSync(pageFile)) {
  console.error('no page at ' + pageFile + ': build it first');
  process.exit(1);
}
const pageUrl = url.pathToFileURL(pageFile).href;
const expectedReport = fs.readFileSync(options.expected, 'latin1');

// ---- the native side, run now ----

// A solver that does not stop would print for ever: it is ended, and the
// test fails, after 20 s or 64 MB.
function nativeReport(from, to, newton, secant) {
  const result = childProcess.spawnSync(options['native-report'], [from, to, newton, secant],
      {encoding: 'latin1', timeout: 20000, maxBuffer: 64 << 20});
  assert.equal(result.status, 0, 'web_native_report ' + [from, to, newton, secant].join(' ') + ' did not end by itself: ' +
      (result.error || result.stderr));
  return result.stdout;
}

function nativeConvergence(report) {
  const result = childProcess.spawnSync(options.convergence, [], {input: Buffer.from(report, 'latin1'), encoding: 'latin1'});
  return {status: result.status, out: result.stdout, err: result.stderr};
}

// The report's three sections, each from the empty line before its banner.
const BANNERS = {bisection: '------------- BISECTION', newton: '-------------- NEWTON', secant: '-------------- SECANT'};

function sectionsOf(report) {
  const found = {};
  for (const [name, banner] of Object.entries(BANNERS)) {
    const at = report.indexOf('\n' + banner);
    if (at >= 0) {
      found[name] = at;
    }
  }
  const names = Object.keys(found);
  const sections = {};
  names.forEach((name, i) => {
    sections[name] = report.slice(found[name], i + 1 < names.length ? found[names[i + 1]] : report.length);
  });
  return sections;
}

// The lines of `convergence`'s tables and summary that belong to these
// methods: a table from its heading ("newton, ...") to the next heading,
// and each summary line ("newton: ...").
function tablesOfMethods(tables, methods) {
  let method = null;
  return tables.replace(/\n$/, '').split('\n').filter((line) => {
    const head = /^(bisection|newton|secant)[,:]/.exec(line);
    if (head) {
      method = head[1];
    }
    return methods.includes(method);
  }).join('\n') + '\n';
}

// ---- the browser ----

let userDataDir = null;

async function launch() {
  if (browserName === 'chromium') {
    userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'roots-chromium-'));
    return puppeteer.launch({
      executablePath: executable,
      headless: true,
      // Debian's Chromium refuses to run as root inside its sandbox.
      args: ['--no-sandbox', '--user-data-dir=' + userDataDir],
    });
  }
  return puppeteer.launch({browser: 'firefox', executablePath: executable, headless: true});
}

// setup runs in the page before its scripts: a function, or [function,
// ...its arguments]. until is the state of the first run to wait for, or
// null not to wait.
async function openPage(browser, fragment = '', setup = null, until = 'done') {
  const page = await browser.newPage();
  page.problems = [];
  page.on('pageerror', (e) => page.problems.push('page error: ' + e.message));
  page.on('dialog', async (d) => {
    page.problems.push('a dialog opened: ' + d.message());
    await d.dismiss();
  });
  page.on('request', (r) => {
    if (!/^(file|blob|data):/.test(r.url())) {
      page.problems.push('a request left the folder: ' + r.url());
    }
  });
  await page.setViewport({width: 1280, height: 800});
  if (setup) {
    await page.evaluateOnNewDocument(...[].concat(setup));
  }
  await page.goto(pageUrl + fragment);
  if (until) {
    await waitForRunAfter(page, 0, until);
  }
  return page;
}

// Focuses a field and empties it as a user would: select all, delete.
async function clearField(page, selector) {
  await page.focus(selector);
  await page.$eval(selector, (e) => e.select());
  await page.keyboard.press('Backspace');
}

async function setFragment(page, fragment) {
  const before = await runNumber(page);
  await page.evaluate((f) => {
    location.hash = f;
  }, fragment);
  await waitForRunAfter(page, before);
}

async function shown(page) {
  return page.evaluate(() => ({
    report: document.getElementById('report').textContent,
    tables: document.getElementById('tables').textContent,
    status: document.getElementById('status').textContent,
    alerts: document.getElementById('alerts').textContent,
    fields: ['bisection-from', 'bisection-to', 'newton', 'secant'].map((id) => document.getElementById(id).value),
    fn: ['f', 'fp'].map((id) => document.getElementById(id).value),
    invalid: ['f', 'fp', 'bisection-from', 'bisection-to', 'newton', 'secant'].filter(
        (id) => document.getElementById(id).getAttribute('aria-invalid') === 'true'),
    hash: location.hash,
  }));
}

// The page's tables and native convergence's come from the same exact
// arithmetic on the printed decimals, so they must agree byte for byte;
// on a difference, the first line that differs is named.
function assertSameTables(page, native, what) {
  if (page === native) {
    return;
  }
  const p = page.split('\n');
  const n = native.split('\n');
  let i = 0;
  while (i < p.length && i < n.length && p[i] === n[i]) {
    i++;
  }
  assert.fail(what + ': the tables differ from native convergence at line ' + (i + 1) + ':\n  page   ' +
      (i < p.length ? p[i] : '(end)') + '\n  native ' + (i < n.length ? n[i] : '(end)'));
}

// The page analyses its report as whole, with only the sections that ran:
// its tables must be native convergence's for those sections, given the
// report with the pause's prompt after it, and with the report's own
// sections in place of those that did not run.
function assertTablesMatchNative(view, report, what) {
  const sections = sectionsOf(report);
  const ran = Object.keys(sections);
  if (ran.length === 0) {
    assert.equal(view.tables, '', what + ': no tables without sections');
    return;
  }
  const filled = Object.assign(sectionsOf(expectedReport), sections);
  const whole = filled.bisection + filled.newton + filled.secant + 'Press any key to continue . . . \n';
  const native = nativeConvergence(whole);
  assert.equal(native.status, 0, what + ': native convergence refuses the report: ' + native.err);
  assertSameTables(view.tables, ran.length === 3 ? native.out : tablesOfMethods(native.out, ran), what);
}

// The methods whose tables the page shows.
function tableMethods(tables) {
  return [...tables.matchAll(/^(bisection|newton|secant), /gm)].map((m) => m[1]);
}

// ---- the tests ----

const tests = [];
function test(name, body) {
  tests.push({name, body});
}

// The page's pictures for docs/, taken only with --screenshots: a job like a
// test, but what it makes is looked at, not checked.
function screenshot(name, body) {
  if (options.screenshots) {
    tests.push({name: 'screenshots ' + name, body: (browser) => body(browser, options.screenshots)});
  }
}

test('opens from file:// and shows the report byte for byte', async (browser) => {
  const page = await openPage(browser);
  const view = await shown(page);
  assert.equal(await page.evaluate(() => location.protocol), 'file:');
  assert.equal(view.report, expectedReport);
  assert.deepEqual(view.fields, ['-5', '5', '10', '10']);
  // Text that can be selected is text that can be copied. (Chromium's
  // selection leaves out the last line end of a pre; the download has it.)
  const selected = await page.evaluate(() => {
    const selection = window.getSelection();
    selection.selectAllChildren(document.getElementById('report'));
    const text = selection.toString();
    selection.removeAllRanges();
    return text;
  });
  assert.ok(selected === expectedReport || selected + '\n' === expectedReport, 'the selected text differs');
  assert.match(view.status, /^Done: bisection 37 lines, Newton 10 lines, secant 14 lines\.$/);
  assertTablesMatchNative(view, expectedReport, 'the report');
  // The plot: one line per method and the bracket bound, dashed.
  const plot = await page.evaluate(() => ({
    series: [...document.querySelectorAll('#plot svg .series')].map((g) => ({
      dashed: g.classList.contains('dashed'),
      points: g.querySelector('polyline').getAttribute('points').trim().split(/\s+/).length,
      dasharray: getComputedStyle(g.querySelector('polyline')).strokeDasharray,
    })),
    legend: [...document.querySelectorAll('#plot .legend li')].map((li) => li.textContent),
    exponents: [...document.querySelectorAll('#plot svg .tick.y tspan')].map((t) => t.textContent),
  }));
  // Each method's markers named, as their shapes differ, not only colours.
  assert.deepEqual(plot.legend, ['bisection (to sqrt(2)) (circles)', 'bisection bracket bound (dashed)',
    'newton (to sqrt(2)) (squares)', 'secant (to sqrt(2)) (triangles)']);
  assert.deepEqual(plot.series.map((s) => s.dashed), [false, true, false, false]);
  assert.notEqual(plot.series[1].dasharray, 'none');
  assert.equal(plot.series[0].dasharray, 'none');
  // Every bisection step, its bound at every step, and the errors of the
  // others above the printed resolution (Newton's last is below it).
  assert.deepEqual(plot.series.map((s) => s.points), [37, 37, 9, 12]);
  assert.ok(plot.exponents.length >= 4, 'a logarithmic axis labelled in powers of ten');
  assert.deepEqual(page.problems, []);
  await page.close();
});

// -DBL_MAX as the report prints it, "%.15f".
const LONGEST_PRINTED = '-' + BigInt(Number.MAX_VALUE).toString() + '.' + '0'.repeat(15);

// Starting data as typed (the fragment) and as the native program takes them.
const cases = [
  {fragment: '', native: ['-5', '5', '10', '10']},
  {fragment: '#newton=-1.2152504370215302', native: ['-5', '5', '-1.2152504370215302', '10'], lines: [37, 2, 14]},
  {fragment: '#newton=0.5485837703548635', native: ['-5', '5', '0.5485837703548635', '10'], lines: [37, 98, 14]},
  {fragment: '#secant=0', native: ['-5', '5', '10', '0']},
  {fragment: '#newton=9007199254740992', native: ['-5', '5', '9007199254740992', '10'], lines: [37, 0, 14]},
  {fragment: '#bisection=2,5', native: ['2', '5', '10', '10'], lines: [35, 10, 14]},
  {fragment: '#bisection=5,-5', native: ['5', '-5', '10', '10'], lines: [0, 10, 14]},
  {fragment: '#secant=-1', native: ['-5', '5', '10', '-1'], lines: [37, 10, 1]},
  {fragment: '#bisection=-1.2,0.5&newton=-10', native: ['-1.2', '0.5', '-10', '10']},
  {fragment: '#bisection=-1.7e308,1.7e308', native: ['-1.7e308', '1.7e308', '10', '10'], lines: [1059, 10, 14]},
  // A secant section without lines ends the report: read as whole, with
  // every method's table.
  {fragment: '#secant=1e17', native: ['-5', '5', '10', '1e17'], lines: [37, 10, 0],
    tables: ['bisection', 'newton', 'secant']},
  // Numbers as people type them.
  {fragment: '#bisection=%E2%88%925,%205%20&newton=1e-3&secant=.5', native: ['-5', '5', '1e-3', '.5']},
  {fragment: '#bisection=-1.5,-1.25&newton=+1.7e308&secant=-0.75', native: ['-1.5', '-1.25', '1.7e308', '-0.75']},
  {fragment: '#bisection=0,1e-300&newton=1E2&secant=-1.4142135623730951',
    native: ['0', '1e-300', '1E2', '-1.4142135623730951']},
  // A negative zero, a number that underflows to zero, the largest double.
  {fragment: '#bisection=-0,1e-400&newton=-0&secant=1.7976931348623157e308',
    native: ['-0', '1e-400', '-0', '1.7976931348623157e308']},
  // A key given twice: the last counts.
  {fragment: '#newton=5&bisection=-1.2,0.5&newton=-10', native: ['-1.2', '0.5', '-10', '10']},
  // The longest number the report prints (326 characters), as a start.
  {fragment: '#newton=' + LONGEST_PRINTED, native: ['-5', '5', LONGEST_PRINTED, '10'], lines: [37, 0, 14],
    tables: ['bisection', 'newton', 'secant']},
];

test('every case of the page, and typed forms of numbers, print as the native solvers print them', async (browser) => {
  const page = await openPage(browser);
  // The named cases of the cubic are links on the page (those of typed
  // functions are typed_test.js's, those of the six further methods
  // methods_test.js's).
  const links = await page.$$eval('#cases ul:not(.methods) a', (as) => as.map((a) => a.getAttribute('href')).filter((h) => !/^#fp?=/.test(h)));
  for (const link of links) {
    assert.ok(cases.some((c) => c.fragment === link || (c.fragment === '' && link === '#bisection=-5,5&newton=10&secant=10')),
        'a test case for the link ' + link);
  }
  for (const c of cases.concat([{fragment: '#bisection=-5,5&newton=10&secant=10', native: ['-5', '5', '10', '10']}])) {
    if (c.fragment) {
      await setFragment(page, c.fragment);
    }
    const view = await shown(page);
    const native = nativeReport(...c.native);
    assert.equal(view.report, native, c.fragment + ': the report differs from the native one');
    assert.deepEqual(view.invalid, [], c.fragment);
    assert.equal(view.alerts, '', c.fragment);
    if (c.lines) {
      const counts = c.lines.map((n, i) => ['bisection', 'Newton', 'secant'][i] + ' ' + n.toLocaleString('en') +
          (n === 1 ? ' line' : ' lines'));
      assert.equal(view.status, 'Done: ' + counts.join(', ') + '.', c.fragment);
    }
    if (c.tables) {
      assert.deepEqual(tableMethods(view.tables), c.tables, c.fragment);
    }
    assertTablesMatchNative(view, native, c.fragment);
  }
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('bad input names the field and what was typed, as text, and that method does not run', async (browser) => {
  const page = await openPage(browser);
  const bad = [
    ['', 'is empty'],
    ['abc', 'is not a number'],
    ['1/2', 'is not a number'],
    ['1e999', 'is too large: it overflows to infinity'],
    ['1.8e308', 'is too large: it overflows to infinity'],
    ['0x10', 'is not a number'],
    // One decimal comma is read as a point (interact_test.js); more, or a
    // comma and a point, are refused.
    ['1,000.5', 'is not one number'],
    ['1,5,0', 'is not one number'],
    ['inf', 'is not a number'],
    ['nan', 'is not a number'],
    ['<img src=x onerror=alert(1)>', 'is not a number'],
  ];
  for (const [typed, why] of bad) {
    const before = await runNumber(page);
    await clearField(page, '#newton');
    await page.type('#newton', typed);
    await page.keyboard.press('Enter');
    await waitForRunAfter(page, before);
    const view = await shown(page);
    const role = await page.$eval('#alerts', (e) => e.getAttribute('role'));
    assert.equal(role, 'alert');
    assert.ok(view.alerts.includes('Newton\'s method, start: \u201c' + typed + '\u201d ' + why),
        'the alert for ' + JSON.stringify(typed) + ': ' + view.alerts);
    assert.deepEqual(view.invalid, ['newton']);
    assert.equal(await page.$$eval('#alerts p', (ps) => ps.length), 1, 'one alert, Newton\'s');
    assert.ok(!view.report.includes('NEWTON'), 'Newton ran for ' + typed);
    assert.equal(view.report, nativeReport('-5', '5', '-', '10'));
    assert.equal(await page.$eval('#newton', (e) => e.getAttribute('aria-describedby')), 'newton-error');
    // The methods that ran are analysed; only the refused one is missing.
    assert.deepEqual(tableMethods(view.tables), ['bisection', 'secant'], typed);
  }
  assertTablesMatchNative(await shown(page), nativeReport('-5', '5', '-', '10'), 'Newton refused');
  // A link with markup in it: shown as those characters, nothing run.
  await setFragment(page, '#newton=<img src=x onerror=alert(1)>&bisection=1,x');
  const view = await shown(page);
  assert.ok(view.alerts.includes('\u201c<img src=x onerror=alert(1)>\u201d'));
  assert.ok(view.alerts.includes('Bisection interval, to: \u201cx\u201d is not a number'));
  assert.deepEqual(view.invalid, ['bisection-to', 'newton']);
  assert.equal(await page.$$eval('img', (e) => e.length), 0);
  assert.equal(view.report, nativeReport('-', '-', '-', '10'));
  assert.deepEqual(tableMethods(view.tables), ['secant']);
  assertTablesMatchNative(view, view.report, 'the secant method alone');
  // Nothing to run: nothing to analyse, and nothing refused but the fields.
  await setFragment(page, '#bisection=a,b&newton=c&secant=d');
  const none = await shown(page);
  assert.equal(none.report, '');
  assert.equal(none.status, 'No method ran.');
  assert.equal(none.tables, '');
  assert.deepEqual(none.invalid, ['bisection-from', 'bisection-to', 'newton', 'secant']);
  // Put right, the alert goes.
  await setFragment(page, '#newton=10');
  assert.equal((await shown(page)).alerts, '');
  assert.deepEqual(page.problems, []);
  await page.close();
});

// Page-thread time, measured inside the page: in Chromium every long task
// (over 50 ms) that the browser reports; in both browsers, the page's own
// handling of each event that starts a run (keydown, change, hashchange),
// from a listener that runs before the page's to one that runs after.
// Installed before the page's scripts; the closing listeners are added once
// the page has loaded (closeThreadTimes), after the page's own.
function measureThread() {
  window.threadTimes = {longTasks: [], handlers: []};
  try {
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) {
        window.threadTimes.longTasks.push(e.duration);
      }
    }).observe({type: 'longtask'});
  } catch (e) {
    // No long tasks in Firefox: the handlers' times stand alone.
  }
  for (const type of ['keydown', 'change', 'hashchange']) {
    window.addEventListener(type, () => {
      window.threadTimes.started = performance.now();
    }, true);
  }
}

async function closeThreadTimes(page) {
  await page.evaluate(() => {
    for (const type of ['keydown', 'change', 'hashchange']) {
      window.addEventListener(type, (event) => {
        window.threadTimes.handlers.push({type: event.type, ms: performance.now() - window.threadTimes.started});
      });
    }
  });
}

async function threadTimes(page) {
  return page.evaluate(() => {
    const t = window.threadTimes;
    const taken = {longTasks: t.longTasks.splice(0), handlers: t.handlers.splice(0)};
    return {longest: Math.max(0, ...taken.longTasks, ...taken.handlers.map((h) => h.ms)), ...taken};
  });
}

// The address set and its run waited for, on a page measured as above:
// the view of the run, the page thread's times meanwhile (threadTimes) and
// the longest of its event handlers, and, for the log, the time to the
// finished run with those times in words.
async function timedFragment(page, fragment) {
  await threadTimes(page);
  const started = Date.now();
  await setFragment(page, fragment);
  const took = Date.now() - started;
  const view = await shown(page);
  const times = await threadTimes(page);
  const handlers = Math.max(0, ...times.handlers.map((h) => h.ms));
  const tasks = browserName !== 'chromium' ? '' : times.longTasks.length === 0 ? '; no task over 50 ms'
    : '; longest task ' + Math.round(Math.max(...times.longTasks)) + ' ms';
  return {view, times, handlers,
    said: 'finished in ' + took + ' ms; longest event handler ' + Math.round(handlers) + ' ms' + tasks};
}

test('a field or a link of 150,000 characters is refused at once, quoted short', async (browser) => {
  const page = await openPage(browser, '', measureThread);
  await closeThreadTimes(page);
  await threadTimes(page);
  // Pasted into a field: the text is set as a paste would set it, then
  // Enter runs it.
  await pasteAndRun(page, '#newton', '1'.repeat(150000) + 'x');
  const quoted = '\u201c' + '1'.repeat(40) + '\u2026\u201d';
  let view = await shown(page);
  assert.equal(view.alerts, 'Newton\'s method, start: ' + quoted + ' is longer than 400 characters, more than any number ' +
      'needs. Newton\'s method did not run.');
  assert.deepEqual(view.invalid, ['newton']);
  assert.equal(view.report, nativeReport('-5', '5', '-', '10'));
  assert.ok(view.hash.length < 2000, 'the address holds no more of it than shows it too long: ' + view.hash.length);
  const paste = await threadTimes(page);
  // A field of 150,000 characters took 13 s to check (a regular
  // expression that backtracked); its check is linear now, and short.
  assert.ok(paste.longest < 100, 'the page thread was busy for ' + JSON.stringify(paste));
  assert.ok(paste.handlers.some((h) => h.type === 'hashchange'), 'the run was timed: ' + JSON.stringify(paste));

  // A link of two such fields, to the page already open and to a new one.
  const digits = '1'.repeat(60000) + 'x';
  const link = '#newton=' + digits + '&secant=' + digits;
  await setFragment(page, link);
  view = await shown(page);
  const link1 = await threadTimes(page);
  assert.ok(link1.longest < 100, 'the page thread was busy for ' + JSON.stringify(link1));
  const fresh = await openPage(browser, link);
  for (const v of [view, await shown(fresh)]) {
    assert.equal(v.alerts, ['Newton\'s method, start', 'Secant method, start'].map((label, i) => label + ': ' + quoted +
        ' is longer than 400 characters, more than any number needs. ' + ['Newton\'s method', 'The secant method'][i] +
        ' did not run.').join(''));
    assert.deepEqual(v.invalid, ['newton', 'secant']);
    assert.equal(v.report, nativeReport('-5', '5', '-', '-'));
    assert.deepEqual(tableMethods(v.tables), ['bisection']);
  }
  console.log('      page thread, longest stretch: ' + paste.longest.toFixed(1) + ' ms for the field, ' +
      link1.longest.toFixed(1) + ' ms for the link');
  assert.deepEqual(page.problems.concat(fresh.problems), []);
  await fresh.close();
  await page.close();
});

test('the address holds the fields; back and forward work; a link opens its case', async (browser) => {
  const page = await openPage(browser);
  const type = async (selector, text) => {
    await clearField(page, selector);
    await page.type(selector, text);
  };
  await type('#bisection-from', '-1.2');
  await type('#bisection-to', '0.5');
  await type('#newton', '-10');
  // Leaving the first two fields has run the page twice already; counted
  // from before them, the wait could end with the second of those runs,
  // before the one that Enter starts.
  await pressAndRun(page, 'Enter');
  let view = await shown(page);
  assert.equal(view.hash, '#bisection=-1.2,0.5&newton=-10&secant=10');
  assert.equal(view.report, nativeReport('-1.2', '0.5', '-10', '10'));

  let before = await runNumber(page);
  await type('#secant', '\u22120.5');
  await page.keyboard.press('Tab');
  await waitForRunAfter(page, before);
  view = await shown(page);
  assert.equal(view.hash, '#bisection=-1.2,0.5&newton=-10&secant=%E2%88%920.5');
  assert.equal(view.report, nativeReport('-1.2', '0.5', '-10', '-0.5'));

  // Each field left or Enter pressed made one step in the history.
  for (const fields of [['-1.2', '0.5', '-10', '10'], ['-1.2', '0.5', '10', '10'], ['-1.2', '5', '10', '10'],
    ['-5', '5', '10', '10']]) {
    before = await runNumber(page);
    await page.evaluate(() => history.back());
    await waitForRunAfter(page, before);
    view = await shown(page);
    assert.deepEqual(view.fields, fields);
    assert.equal(view.report, nativeReport(...fields));
  }
  assert.equal(view.report, expectedReport);
  before = await runNumber(page);
  await page.evaluate(() => history.forward());
  await waitForRunAfter(page, before);
  assert.deepEqual((await shown(page)).fields, ['-1.2', '5', '10', '10']);

  // The shared link, opened afresh, shows the same.
  const fresh = await openPage(browser, '#bisection=-1.2,0.5&newton=-10&secant=%E2%88%920.5');
  view = await shown(fresh);
  assert.deepEqual(view.fields, ['-1.2', '0.5', '-10', '\u22120.5']);
  assert.equal(view.report, nativeReport('-1.2', '0.5', '-10', '-0.5'));
  assert.deepEqual(page.problems.concat(fresh.problems), []);
  await fresh.close();
  await page.close();
});

test('the keyboard reaches and works everything, with a visible focus', async (browser) => {
  const page = await openPage(browser);
  const reached = [];
  // Up to the last control: beyond it Tab leaves the page for the
  // browser's own controls.
  while (!reached.includes('tables') && reached.length < 60) {
    await page.keyboard.press('Tab');
    const focus = await page.evaluate(() => {
      const e = document.activeElement;
      const style = getComputedStyle(e);
      return {
        id: e.id || e.getAttribute('href') || e.tagName,
        outline: style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2,
        style: style.outlineStyle + ' ' + style.outlineWidth + ' ' + e.matches(':focus-visible'),
      };
    });
    assert.ok(focus.outline, 'no visible focus on ' + focus.id + ': ' + focus.style);
    reached.push(focus.id);
  }
  for (const id of ['f', 'fp', 'bisection-from', 'bisection-to', 'newton', 'secant', '#newton=-1.2152504370215302',
    '#f=atan(x)&newton=1.5', 'download', 'report', 'tables']) {
    assert.ok(reached.includes(id), id + ' is not reached by Tab: ' + reached.join(' '));
  }
  // A case link taken with Enter runs its case.
  await page.focus('#cases a[href="#secant=-1"]');
  await pressAndRun(page, 'Enter');
  assert.equal((await shown(page)).report, nativeReport('-5', '5', '10', '-1'));
  // The download, by the keyboard, is the report's exact text.
  await catchDownload(page);
  await page.focus('#download');
  await page.keyboard.press('Enter');
  const download = await downloaded(page);
  assert.equal(download.name, 'roots-report.txt');
  assert.equal(download.type, 'text/plain');
  assert.equal(download.text, nativeReport('-5', '5', '10', '-1'));
  // Typing in a field and Enter run it.
  await clearField(page, '#newton');
  await page.keyboard.type('-10');
  await pressAndRun(page, 'Enter');
  assert.equal((await shown(page)).report, nativeReport('-5', '5', '-10', '-1'));
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('Enter on a step button at either end keeps the focus there; keys typed while a run is pending are kept', async (browser) => {
  const page = await openPage(browser, '', () => {
    // Holds the address's hashchange, as a busy page thread holds it while
    // keys typed meanwhile are handled first, and lets it go when asked.
    window.holdHashChange = false;
    window.addEventListener('hashchange', (event) => {
      if (window.holdHashChange) {
        event.stopImmediatePropagation();
        window.heldHashChange = true;
      }
    }, true);
  });
  const focus = () => page.evaluate(() => {
    const e = document.activeElement;
    return {id: e.id, unavailable: e.getAttribute('aria-disabled') === 'true',
      count: document.getElementById('step-count').textContent};
  });
  // Newton's 10 steps, by the keyboard alone.
  await page.focus('#step-last');
  await page.keyboard.press('Enter');
  assert.deepEqual(await focus(), {id: 'step-last', unavailable: true, count: 'Line 10 of 10'}, 'Enter on Last');
  await page.keyboard.press('Enter');
  assert.deepEqual(await focus(), {id: 'step-last', unavailable: true, count: 'Line 10 of 10'}, 'Enter on Last again');
  for (const id of ['step-next', 'step-previous', 'step-first']) {
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    assert.equal((await focus()).id, id, 'Shift+Tab from Last goes back through the buttons');
  }
  await page.keyboard.press('Enter');
  assert.deepEqual(await focus(), {id: 'step-first', unavailable: true, count: 'Line 1 of 10'}, 'Enter on First');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Tab');
  assert.equal((await focus()).id, 'step-next');
  for (let k = 1; k <= 9; k++) {
    await page.keyboard.press('Enter');
  }
  assert.deepEqual(await focus(), {id: 'step-next', unavailable: true, count: 'Line 10 of 10'}, 'Enter on Next to the last step');
  await page.keyboard.press('Tab');
  assert.equal((await focus()).id, 'step-last', 'Tab goes on from where the focus stayed');

  // 3 in Newton's field and Tab make an address, whose run waits; 2.5 typed
  // meanwhile into the secant's field stays there.
  await clearField(page, '#newton');
  await page.keyboard.type('3');
  await page.evaluate(() => {
    window.holdHashChange = true;
  });
  await page.keyboard.press('Tab');
  await page.waitForFunction(() => window.heldHashChange);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'secant');
  await page.$eval('#secant', (e) => e.select());
  await page.keyboard.type('2');
  let before = await runNumber(page);
  await page.evaluate(() => {
    window.holdHashChange = false;
    window.dispatchEvent(new HashChangeEvent('hashchange'));
  });
  await waitForRunAfter(page, before);
  await page.keyboard.type('.5');
  let view = await shown(page);
  assert.deepEqual(view.fields, ['-5', '5', '3', '2.5'], 'the run did not overwrite what was typed');
  assert.equal(view.report, nativeReport('-5', '5', '3', '10'), 'the run is the address\'s');
  await pressAndRun(page, 'Tab');
  view = await shown(page);
  assert.equal(view.hash, '#bisection=-5,5&newton=3&secant=2.5');
  assert.equal(view.report, nativeReport('-5', '5', '3', '2.5'));
  // Untouched fields still follow the address.
  before = await runNumber(page);
  await page.evaluate(() => history.back());
  await waitForRunAfter(page, before);
  assert.deepEqual((await shown(page)).fields, ['-5', '5', '3', '10']);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('runs off the main thread, and a run that reaches the line cap says so and shows what came before', async (browser) => {
  const page = await openPage(browser, '', () => {
    window.ROOTS_LINE_CAP = 20;
    window.ROOTS_MAIN_THREAD_LINES = 10;
    const Original = window.Worker;
    window.workerMessages = 0;
    window.Worker = class extends Original {
      constructor(...args) {
        super(...args);
        this.addEventListener('message', () => window.workerMessages++);
      }
    };
  });
  const view = await shown(page);
  // 20 lines of the section, after the three of its banner.
  assert.equal(view.report.split('\n').length - 1, (3 + 20) + (2 + 10) + (2 + 14));
  assert.ok(view.report.startsWith(expectedReport.split('\n').slice(0, 23).join('\n') + '\n'));
  assert.equal(view.status, 'Done: bisection 20 lines, Newton 10 lines, secant 14 lines. The bisection run was ' +
      'stopped at the page\u2019s limit of 20 lines a section, a guard against a run that does not end: its lines so ' +
      'far are shown, and left out of the convergence tables.');
  // The other sections ran in a fresh instance, as natively, and are
  // analysed without the one cut short.
  assert.ok(view.report.endsWith(nativeReport('-', '-', '10', '10')));
  assert.deepEqual(tableMethods(view.tables), ['newton', 'secant']);
  assertTablesMatchNative(view, nativeReport('-', '-', '10', '10'), 'after a section cut short');
  // Sections and tables came from the worker.
  assert.ok(await page.evaluate(() => window.workerMessages) >= 4);
  assert.deepEqual(page.problems, []);
  await page.close();
});

// The page's workers, replaced before its scripts run by ones that behave
// as a browser's can: 'refused', new Worker throws (a browser that allows
// no worker here); 'fails', the worker's script throws as it starts;
// 'traps', the module's roots_section traps inside the worker, as a fault
// in the module would; 'held', runs posted to a worker wait there until
// window.releaseRuns(), so that the worker is busy for as long as a test
// needs. Every section of a run goes to the worker unless it is short
// enough to run here first (a narrow bracket). window.workerLog counts the
// workers made and ended, the runs posted to them and the messages of runs
// they sent back.
function pageWorkers(mode) {
  window.ROOTS_MAIN_THREAD_LINES = 10;
  const log = window.workerLog = {made: 0, terminated: 0, posted: [], messages: []};
  const Original = window.Worker;
  if (mode === 'refused') {
    window.Worker = function () {
      log.made++;
      throw new DOMException('no worker may start here', 'SecurityError');
    };
    return;
  }
  const preludes = {
    fails: 'throw new Error("this worker cannot start");\n',
    traps: 'const RealInstance = WebAssembly.Instance;\n' +
        'WebAssembly.Instance = function (module, imports) {\n' +
        '  const exports = Object.assign({}, new RealInstance(module, imports).exports, {\n' +
        '    roots_section() { throw new WebAssembly.RuntimeError("unreachable"); },\n' +
        '  });\n' +
        '  return {exports};\n' +
        '};\n',
    held: '',
  };
  const held = [];
  window.releaseRuns = () => {
    for (const [worker, message] of held.splice(0)) {
      Original.prototype.postMessage.call(worker, message);
    }
  };
  // The Blobs behind the page's object URLs, by URL.
  const blobs = new Map();
  const createObjectURL = URL.createObjectURL;
  URL.createObjectURL = (blob) => {
    const made = createObjectURL(blob);
    blobs.set(made, blob);
    return made;
  };
  window.Worker = class extends Original {
    // The page's own worker source, the Blob it made, after the prelude (a
    // worker made from a Blob may not import another Blob from file://).
    constructor(source) {
      super(createObjectURL(new Blob([preludes[mode], blobs.get(source)], {type: 'text/javascript'})));
      log.made++;
      this.addEventListener('message', (event) => {
        if (event.data.kind !== 'ready') {
          log.messages.push({id: event.data.id, kind: event.data.kind});
        }
      });
    }

    postMessage(message) {
      if (message.sections) {
        log.posted.push(message.id);
      }
      if (mode === 'held' && message.sections) {
        held.push([this, message]);
      } else {
        super.postMessage(message);
      }
    }

    terminate() {
      log.terminated++;
      super.terminate();
    }
  };
}

// What the status says of a finished run of these sections.
function doneStatus(report) {
  const names = {bisection: 'bisection', newton: 'Newton', secant: 'secant'};
  return 'Done: ' + Object.entries(sectionsOf(report)).map(([method, text]) => {
    const n = text.split('\n').filter((line) => /^[0-9]+\t/.test(line)).length;
    return names[method] + ' ' + n + (n === 1 ? ' line' : ' lines');
  }).join(', ') + '.';
}

// A bracket so narrow that bisection runs on the page's thread, and the
// methods after it in the worker.
const NARROW = ['1.41421356', '1.41421357'];

test('a worker that cannot start: the run goes on on the page\'s thread and finishes', async (browser) => {
  for (const mode of ['refused', 'fails']) {
    for (const [fragment, data] of [['', ['-5', '5', '10', '10']],
      ['#bisection=' + NARROW.join(','), [...NARROW, '10', '10']]]) {
      const what = mode + ' ' + (fragment || '(no fragment)');
      const page = await openPage(browser, fragment, [pageWorkers, mode]);
      const view = await shown(page);
      const native = nativeReport(...data);
      assert.equal(view.report, native, what);
      assert.equal(view.status, doneStatus(native), what);
      assertTablesMatchNative(view, native, what);
      const log = await page.evaluate(() => window.workerLog);
      // The worker was tried, and one that failed as it started was ended.
      assert.ok(log.made >= 1 && log.posted.length <= (mode === 'refused' ? 0 : 1), what + ': ' + JSON.stringify(log));
      assert.equal(log.terminated, mode === 'fails' ? log.made : 0, what + ': ' + JSON.stringify(log));
      assert.deepEqual(log.messages, [], what);
      // And the next run too.
      await setFragment(page, '#newton=-10');
      assert.equal((await shown(page)).report, nativeReport('-5', '5', '-10', '10'), what + ', the next run');
      assert.deepEqual(page.problems, [], what);
      await page.close();
    }
  }
});

test('a run replaced while the worker is busy: that worker is ended, and only the new run is shown', async (browser) => {
  // The first run, every section of it unlike the second's, waits in its
  // worker.
  const page = await openPage(browser, '#bisection=-1e10,1e10&newton=-10&secant=-1', [pageWorkers, 'held'], null);
  await page.waitForFunction(() => window.workerLog && window.workerLog.posted.length === 1);
  assert.equal(await page.$eval('#report', (e) => e.dataset.state), 'running');
  const before = await runNumber(page);
  await page.evaluate(() => {
    location.hash = '#bisection=-5,5&newton=10&secant=10';
  });
  await page.waitForFunction(() => window.workerLog.posted.length === 2);
  let log = await page.evaluate(() => window.workerLog);
  assert.deepEqual({made: log.made, terminated: log.terminated}, {made: 2, terminated: 1}, JSON.stringify(log));
  let view = await shown(page);
  assert.deepEqual([view.report, view.tables, view.status], ['', '', 'Running\u2026']);
  // Both runs go on: the first's to the worker that was ended.
  await page.evaluate(() => window.releaseRuns());
  await waitForRunAfter(page, before);
  view = await shown(page);
  assert.equal(view.report, expectedReport);
  assert.equal(view.status, doneStatus(expectedReport));
  assertTablesMatchNative(view, expectedReport, 'the second run');
  log = await page.evaluate(() => window.workerLog);
  assert.deepEqual(log.posted, [1, 2]);
  assert.deepEqual(log.messages.filter((m) => m.id !== 2), [], 'the first run went on: ' + JSON.stringify(log.messages));
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('a run that fails in the worker says so, with what came before it', async (browser) => {
  const page = await openPage(browser, '#bisection=' + NARROW.join(','), [pageWorkers, 'traps'], 'failed');
  const view = await shown(page);
  assert.equal(view.status, 'The run failed: RuntimeError: unreachable');
  assert.equal(view.report, sectionsOf(nativeReport(...NARROW, '10', '10')).bisection);
  assert.equal(view.tables, '');
  const report = await page.$eval('#report', (e) => ({busy: e.getAttribute('aria-busy'), state: e.dataset.state}));
  assert.deepEqual(report, {busy: null, state: 'failed'});
  assert.equal(await page.$eval('#download', (e) => e.getAttribute('aria-disabled')), 'true');
  assert.deepEqual((await page.evaluate(() => window.workerLog)).messages, [{id: 1, kind: 'failed'}]);
  assert.deepEqual(page.problems, []);
  await page.close();
});

// The worst starting data found, for time and for length: each run must end
// by itself, not at the line cap, with a whole report that the native
// solvers print the same and tables that native convergence agrees with.
// The page thread's longest stretch and the time to the finished run are
// printed, not tested (a shared machine's timings are not a test).
async function assertRunsEndByThemselves(browser, worst) {
  const page = await openPage(browser, '', measureThread);
  await closeThreadTimes(page);
  for (const c of worst) {
    const {view, said} = await timedFragment(page, c.fragment);
    assert.doesNotMatch(view.status, /stopped/, c.fragment + ': ' + view.status);
    assert.deepEqual(view.invalid, [], c.fragment);
    assert.equal(view.report, nativeReport(...c.native), c.fragment + ': the report differs from the native one');
    assertTablesMatchNative(view, view.report, c.fragment);
    console.log('      ' + c.fragment + ': ' + view.status.replace(/^Done: (.*)\.$/, '$1') + '; ' + said);
  }
  assert.deepEqual(page.problems, []);
  await page.close();
}

test('the widest interval and the largest starts end by themselves with a whole report', async (browser) => {
  await assertRunsEndByThemselves(browser, [
    {fragment: '#bisection=-1.7976931348623157e308,1.7976931348623157e308',
      native: ['-1.7976931348623157e308', '1.7976931348623157e308', '10', '10']},
    {fragment: '#bisection=0,1.7e308&newton=1e308&secant=9007199254740991',
      native: ['0', '1.7e308', '1e308', '9007199254740991']},
    {fragment: '#bisection=-1.7e308,0&newton=-1.7e308&secant=-9007199254740991',
      native: ['-1.7e308', '0', '-1.7e308', '-9007199254740991']},
    {fragment: '#newton=9007199254740991&secant=1.7976931348623157e308',
      native: ['-5', '5', '9007199254740991', '1.7976931348623157e308']},
    {fragment: '#newton=-9007199254740991&secant=-1e17', native: ['-5', '5', '-9007199254740991', '-1e17']},
  ]);
});

// Bisection closing in on a point where one unit in the last place is more
// than the tolerance: the midpoint rounds to an end, and only a stop where
// the bracket cannot shrink ends the run.
test('bisection closing in beyond 2^20 ends by itself where the bracket cannot shrink', async (browser) => {
  await assertRunsEndByThemselves(browser, [
    {fragment: '#bisection=-1e50,-1e49', native: ['-1e50', '-1e49', '10', '10']},
    {fragment: '#bisection=-1.7e308,-1e308', native: ['-1.7e308', '-1e308', '10', '10']},
    {fragment: '#bisection=1e24,1e25', native: ['1e24', '1e25', '10', '10']},
  ]);
});

// A page in the given colour scheme: Chromium emulates it; Firefox over
// WebDriver BiDi cannot, so it gets a browser of its own with the preference
// that overrides the system's scheme.
async function pageInScheme(browser, scheme, fragment) {
  if (browserName === 'chromium') {
    const page = await openPage(browser, fragment);
    await page.emulateMediaFeatures([{name: 'prefers-color-scheme', value: scheme}]);
    return {page, close: () => page.close()};
  }
  const own = await puppeteer.launch({
    browser: 'firefox',
    executablePath: executable,
    headless: true,
    extraPrefsFirefox: {'layout.css.prefers-color-scheme.content-override': scheme === 'dark' ? 0 : 1},
  });
  const page = await openPage(own, fragment);
  return {page, close: () => own.close()};
}

test('axe-core finds no violations, nor anything left for review, at 1280x800 and 390x844, light and dark; nothing is wider than a phone', async (browser) => {
  const backgrounds = new Set();
  for (const scheme of ['light', 'dark']) {
    // With an alert showing, so that its colours are checked too.
    const {page, close} = await pageInScheme(browser, scheme, '#newton=abc');
    try {
      assert.equal(await page.evaluate(() => matchMedia('(prefers-color-scheme: dark)').matches), scheme === 'dark');
      backgrounds.add(await page.evaluate(() => getComputedStyle(document.body).backgroundColor));
      await page.addScriptTag({content: axeSource});
      for (const [width, height] of [[1280, 800], [390, 844]]) {
        await page.setViewport({width, height});
        await assertAccessible(page, width + 'x' + height + ' ' + scheme);
      }
    } finally {
      await close();
    }
  }
  assert.equal(backgrounds.size, 2, 'the dark scheme changes the colours');
});

test('works as well served by a static web server', async (browser) => {
  const http = require('http');
  const types = {'.html': 'text/html', '.css': 'text/css', '.js': 'text/javascript'};
  const server = http.createServer((request, response) => {
    const name = path.basename(new URL(request.url, 'http://localhost').pathname) || 'index.html';
    const file = path.join(options.page, name);
    if (!fs.existsSync(file)) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, {'Content-Type': types[path.extname(name)] || 'application/octet-stream'});
    response.end(fs.readFileSync(file));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const origin = 'http://127.0.0.1:' + server.address().port;
  try {
    const page = await browser.newPage();
    const requests = [];
    page.on('request', (r) => requests.push(r.url()));
    await page.goto(origin + '/index.html#secant=-1');
    await waitForRunAfter(page, 0);
    assert.equal((await shown(page)).report, nativeReport('-5', '5', '10', '-1'));
    assert.deepEqual(requests.filter((u) => !u.startsWith(origin + '/') && !/^(blob|data):/.test(u)), []);
    await page.close();
  } finally {
    server.close();
  }
});

screenshot('at 1280x800 and 390x844', async (browser, dir) => {
  fs.mkdirSync(dir, {recursive: true});
  const page = await openPage(browser);
  for (const [width, height] of [[1280, 800], [390, 844]]) {
    await page.setViewport({width, height});
    const file = path.join(dir, 'web-' + width + 'x' + height + '.png');
    await page.screenshot({path: file});
    assert.ok(fs.statSync(file).size > 10000, file);
  }
  await page.close();
});

// No axe-core violations and nothing left for review (its incomplete
// results), axe-core already added to the page, and nothing wider than the
// viewport, at the page's current size; label names the case. axe-core
// cannot tell the background of an SVG's text (an image under it, lines
// over it), so the graph's and the plot's text is left out of its contrast
// rule, and checked here instead: each text against the rim of background
// drawn round it (the graph's) or against the page (the plot's).
async function assertAccessible(page, label) {
  const result = await page.evaluate(async () => {
    const svgs = [['#graph svg'], ['#plot svg']];
    const found = (r) => r.violations.concat(r.incomplete).map((v) => v.id + ': ' + v.nodes.map((n) => n.target.join(' ') + ' (' +
        n.any.concat(n.all, n.none).map((c) => c.message).join('; ') + ')').join(', '));
    const page = await axe.run({exclude: svgs}, {resultTypes: ['violations', 'incomplete']});
    const drawn = document.querySelector('#graph svg, #plot svg')
      ? await axe.run({include: svgs}, {resultTypes: ['violations', 'incomplete'], rules: {'color-contrast': {enabled: false}}})
      : {violations: [], incomplete: []};
    return found(page).concat(found(drawn));
  });
  assert.deepEqual(result, [], label);
  const contrast = await page.evaluate(() => {
    const rgb = (c) => (c.match(/[0-9.]+/g) || []).slice(0, 3).map(Number);
    const luminance = (c) => {
      const [r, g, b] = rgb(c).map((v) => {
        const s = v / 255;
        return s <= 0.03928 ? s / 12.92 : Math.pow((s + 0.055) / 1.055, 2.4);
      });
      return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const ratio = (a, b) => {
      const [l1, l2] = [luminance(a), luminance(b)].sort((x, y) => y - x);
      return (l1 + 0.05) / (l2 + 0.05);
    };
    const page = getComputedStyle(document.body).backgroundColor;
    const low = [];
    for (const t of document.querySelectorAll('#graph svg text, #plot svg text')) {
      const style = getComputedStyle(t);
      const rim = t.closest('#graph') && style.paintOrder.startsWith('stroke') && parseFloat(style.strokeWidth) >= 3;
      const against = rim ? style.stroke : page;
      if (ratio(style.fill, against) < 4.5) {
        low.push(t.textContent + ': ' + style.fill + ' on ' + against);
      }
      if (t.closest('#graph') && !rim) {
        low.push(t.textContent + ': no rim of background');
      }
    }
    return low;
  });
  assert.deepEqual(contrast, [], label + ': the text of the graph or the plot has too little contrast');
  const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
  assert.ok(overflow <= 0, label + ': the page is ' + overflow + ' px too wide');
}

// The step-by-step graph (steps_test.js).
require('./steps_test.js')({test, screenshot, openPage, setFragment, pageInScheme, axeSource, assertAccessible, options, fs, path, assert});

// The page's layout, folds, glossary, presentation, print and narrow
// screen (layout_test.js).
require('./layout_test.js')({test, screenshot, openPage, setFragment, axeSource, assertAccessible, options, fs, path, assert,
  childProcess, findProgram, os});

// Typed functions against rootfind (typed_test.js).
require('./typed_test.js')({test, screenshot, openPage, setFragment, shown, clearField, runNumber, waitForRunAfter,
  nativeConvergence, assertSameTables, tableMethods, measureThread, closeThreadTimes, threadTimes, timedFragment, expectedReport,
  browserName, options, fs, path, assert, childProcess});

// The six further methods against rootfind and convergence, and their
// geometry (methods_test.js).
require('./methods_test.js')({test, screenshot, openPage, setFragment, nativeConvergence, assertSameTables, expectedReport,
  pageInScheme, axeSource, assertAccessible, options, fs, path, assert, childProcess});

// A page opened where the system asks for reduced motion, or not, and a
// function that closes it. Chromium emulates the media feature; Firefox's
// driver cannot, so a Firefox of its own is started with the preference that
// sets it.
async function pageWithMotion(browser, reduce, fragment = '') {
  if (browserName === 'chromium') {
    const page = await openPage(browser, fragment);
    await page.emulateMediaFeatures([{name: 'prefers-reduced-motion', value: reduce ? 'reduce' : 'no-preference'}]);
    return {page, close: () => page.close()};
  }
  const own = await puppeteer.launch({browser: 'firefox', executablePath: executable, headless: true,
    extraPrefsFirefox: {'ui.prefersReducedMotion': reduce ? 1 : 0}});
  const page = await openPage(own, fragment);
  return {page, close: () => own.close()};
}

// Interaction and data out (interact_test.js).
require('./interact_test.js')({test, openPage, pageWithMotion, setFragment, runNumber, waitForRunAfter, shown, clearField,
  nativeReport, nativeConvergence, expectedReport, browserName, options, childProcess, assert});

async function main() {
  const chosen = tests.filter((t) => !options.only || t.name.includes(options.only));
  if (chosen.length === 0) {
    console.error('no test\'s name holds "' + options.only + '"' +
        (options.screenshots ? '' : ' (the screenshots are taken only with --screenshots DIR)'));
    process.exit(1);
  }
  const browser = await launch();
  let failed = 0;
  let ran = 0;
  try {
    for (const t of chosen) {
      ran++;
      const started = Date.now();
      try {
        await t.body(browser);
        console.log('ok    ' + t.name + ' (' + (Date.now() - started) + ' ms)');
      } catch (e) {
        failed++;
        console.log('FAIL  ' + t.name);
        console.log(String(e.stack || e).replace(/^/gm, '      '));
      }
    }
  } finally {
    await browser.close();
    if (userDataDir) {
      fs.rmSync(userDataDir, {recursive: true, force: true});
    }
  }
  console.log(browserName + ': ' + (ran - failed) + ' passed, ' + failed + ' failed');
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
