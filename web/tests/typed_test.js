// The tests of typed functions, part of browser_test.js's suite and run in
// each browser as it is: the page's report of a typed f set against native
// rootfind's for the same function and starts (a table of functions with
// transcendental parts, and every named case), roots' f and f' typed giving
// roots' report under the lines naming them, the analysis of a typed report
// as native convergence does it and its plot's notes, bad expressions refused
// with the library's message, the function in the address, and a function
// with no real root ended by the line cap within the page's goals.
'use strict';

const {pasteAndRun} = require('./page_helpers.js');

module.exports = function typedTests({test, screenshot, openPage, setFragment, shown, clearField, runNumber,
  waitForRunAfter, nativeConvergence, assertSameTables, tableMethods, measureThread, closeThreadTimes, threadTimes,
  timedFragment, expectedReport, options, fs, path, assert, childProcess}) {
  // The page's line cap, a section's most lines (web/engine.js).
  const LINE_CAP = 2000;
  const STARTS = {bisection: '-5,5', newton: '10', secant: '10'};

  // rootfind's output and its standard error for these arguments.
  function rootfind(args) {
    const result = childProcess.spawnSync(options.rootfind, args, {encoding: 'utf8', timeout: 20000});
    return {status: result.status, out: result.stdout, err: result.stderr};
  }

  // A case: f, f' (or '' for automatic) and the starts that differ from
  // the report's; its address as the page writes it, and rootfind's
  // arguments for the same run.
  function typed(f, fp, starts = {}) {
    const all = Object.assign({}, STARTS, starts);
    let fragment = '#f=' + encodeURIComponent(f) + (fp ? '&fp=' + encodeURIComponent(fp) : '');
    for (const key of Object.keys(starts)) {
      fragment += '&' + key + '=' + starts[key];
    }
    const args = (fp ? ['--derivative', fp] : []).concat(['--bisection', all.bisection, '--newton', all.newton,
      '--secant', all.secant, '--max-lines', String(LINE_CAP), '--', f]);
    return {f, fp, fragment, args};
  }

  // The named cases, each a link on the page.
  const NAMED = [
    typed('x^3 - 2x + 2', '', {newton: '0'}),
    typed('cbrt(x)', '', {newton: '1'}),
    typed('atan(x)', '', {newton: '1.5'}),
    typed('atan(x)', '', {newton: '1.3'}),
    typed('x^2 - 2x + 1', ''),
    typed('cos(x) - x', '', {bisection: '0,1', newton: '1', secant: '0'}),
    typed('sin(x)', '', {newton: '1.5707963267948966'}),
    typed('tan(x)', '', {bisection: '1,2'}),
  ];
  // Every function of the language, the constants, the forms people paste,
  // real powers and equations, and derivatives typed.
  const FUNCTIONS = [
    typed('exp(x) - 2', 'exp(x)'),
    typed('log(x) - 1', '', {bisection: '1,5', newton: '1', secant: '1'}),
    typed('ln(x^2 + 1) - sqrt(abs(x))', '', {bisection: '0.5,5', newton: '3', secant: '-3'}),
    typed('2sin(x) \u2212 x\u00b2', '2cos(x) - 2x', {bisection: '1,3', newton: '2', secant: '2'}),
    typed('asin(x/2) + acos(x/3) - 2', '', {bisection: '-2,2', newton: '0.5', secant: '-1'}),
    typed('sinh(x) - cosh(x)/2 + tanh(3x)', '', {newton: '-2', secant: '0.1'}),
    typed('tan(x/4) - e^(-x) + pi/10', '', {bisection: '-1,2', newton: '0', secant: '1'}),
    typed('\u03c0*x\u00b3 - 1/x', ''),
    typed('x - 2^(-x)', '', {bisection: '0,1', newton: '0', secant: '0'}),
    typed('cos(x) = x', '', {bisection: '0,1', newton: '1', secant: '0'}),
    typed('log10(x) + x^0.5 - exp2(x/4) + log2(x)', '', {bisection: '0.5,4', newton: '2', secant: '1'}),
  ];

  const ALL = NAMED.concat(FUNCTIONS);
  const PROMPT = 'Press any key to continue . . . \n';

  // The analysis of a whole typed report: native convergence's tables. The
  // page analyses its runs, not its report's text; where native convergence
  // refuses the report's text, the page still has tables, one a section.
  function assertTypedAnalysis(view, report, what) {
    const native = nativeConvergence(Buffer.from(report, 'utf8').toString('latin1') + PROMPT);
    if (native.status === 0) {
      assertSameTables(view.tables, Buffer.from(native.out, 'latin1').toString('utf8'), what);
    } else {
      const banners = report.split('\n').filter((l) => /^-+ [A-Z][A-Z ]* -+$/.test(l)).length;
      const tables = view.tables.split('\n').filter((l) => /^[a-z][a-z ]*, /.test(l)).length;
      assert.ok(banners > 0 && tables === banners, what + ': a table a section, where native convergence says ' +
          native.err);
    }
  }

  test('typed: every named case and a table of functions print as rootfind prints them', async (browser) => {
    const page = await openPage(browser);
    const links = await page.$$eval('#cases a', (as) => as.map((a) => a.getAttribute('href')).filter((h) => /^#f=/.test(h)));
    assert.deepEqual(links.filter((l) => l !== typed('x^2 + 1', '').fragment), NAMED.map((c) => c.fragment),
        'a test case for each link');
    for (const c of ALL) {
      await setFragment(page, c.fragment);
      const view = await shown(page);
      const native = rootfind(c.args);
      assert.equal(native.status, 0, c.fragment + ': ' + native.err);
      assert.equal(native.err, '', c.fragment + ': rootfind stopped a run');
      assert.equal(view.report, native.out, c.fragment + ': the report differs from rootfind\'s');
      assert.deepEqual([view.alerts, view.invalid], ['', []], c.fragment);
      assert.deepEqual(view.fn, [c.f, c.fp], c.fragment);
      assertTypedAnalysis(view, view.report, c.fragment);
    }
    // The download is the report, the function's lines first.
    await page.evaluate(() => {
      window.downloaded = null;
      URL.createObjectURL = (blob) => {
        window.downloaded = blob;
        return 'blob:held';
      };
      HTMLAnchorElement.prototype.click = () => {};
    });
    await page.click('#download');
    const download = await page.evaluate(async () => window.downloaded && window.downloaded.text());
    assert.equal(download, rootfind(ALL[ALL.length - 1].args).out);
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test('typed: roots\' f and f\' typed give roots\' sections under the lines naming them', async (browser) => {
    const c = typed('x^3 + x^2 - 2x - 2', '3*x*x + 2*x - 2');
    const page = await openPage(browser, c.fragment);
    const view = await shown(page);
    assert.equal(view.report, 'f(x) = x^3 + x^2 - 2x - 2\nf\'(x) = 3*x*x + 2*x - 2\n' + expectedReport);
    assert.equal(view.report, rootfind(c.args).out);
    assertTypedAnalysis(view, view.report, c.fragment);
    // f' emptied: roots' own report, its tables and the address of old.
    const before = await runNumber(page);
    await clearField(page, '#fp');
    await page.keyboard.press('Enter');
    await waitForRunAfter(page, before);
    const cubic = await shown(page);
    assert.equal(cubic.report, expectedReport);
    assert.equal(cubic.hash, '#bisection=-5,5&newton=10&secant=10');
    assert.deepEqual(tableMethods(cubic.tables), ['bisection', 'newton', 'secant']);
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test('typed: a bad expression is refused with the library\'s message and a caret, as text', async (browser) => {
    const page = await openPage(browser, '', measureThread);
    // rootfind's message for the same text: its last line, after the text
    // and the caret line.
    const message = (text) => {
      const r = rootfind(['--', text]);
      assert.equal(r.status, 2, text);
      const lines = r.err.split('\n');
      return {message: lines[lines.length - 3], caret: lines[lines.length - 4]};
    };
    const alert = async () => page.evaluate(() => ({
      lines: [...document.querySelectorAll('#alerts p')].map((p) => p.textContent),
      pre: [...document.querySelectorAll('#alerts pre')].map((p) => [p.textContent, p.getAttribute('aria-hidden')]),
      img: document.querySelectorAll('img').length,
    }));
    // Typed into the field, and in links.
    let before = await runNumber(page);
    await clearField(page, '#f');
    await page.type('#f', 'sine(x)');
    await page.keyboard.press('Enter');
    await waitForRunAfter(page, before);
    const bad = ['sine(x)', '2 x', 'x**2', '|x|', 'cos(x) = x = 1', '(x + 1', 'x +', '', '<img src=x onerror=alert(1)>'];
    for (const text of bad) {
      if (text !== bad[0]) {
        await setFragment(page, '#f=' + encodeURIComponent(text) + '&newton=3');
      }
      const view = await shown(page);
      const seen = await alert();
      const m = message(text);
      assert.deepEqual(seen.lines, ['f(x) = \u201c' + text + '\u201d: ' + m.message + '. No method ran.'], text);
      assert.deepEqual(seen.pre, [[text + '\n' + m.caret, 'true']], text);
      assert.equal(seen.img, 0);
      assert.deepEqual(view.invalid, ['f'], text);
      assert.deepEqual([view.report, view.tables, view.status], ['', '', 'No method ran.'], text);
      assert.equal(await page.$eval('#f', (e) => e.getAttribute('aria-describedby')), 'f-error');
    }
    // A bad f' leaves out Newton's method alone, which is all that asks for
    // it.
    await setFragment(page, '#f=cos(x)%20-%20x&fp=-sin(x)%20-&bisection=0,1');
    let view = await shown(page);
    assert.deepEqual(view.invalid, ['fp']);
    assert.match(view.alerts, /^f\u2032\(x\) = \u201c-sin\(x\) -\u201d: the expression ends at column 10 where a value is missing\. Newton's method did not run\./);
    assert.equal(view.report, rootfind(['--bisection', '0,1', '--secant', '10', 'cos(x) - x']).out);
    // 150,000 characters, pasted: refused as too long, quoted short, the
    // excerpt around where the message points, at once.
    await setFragment(page, '#newton=3');
    await closeThreadTimes(page);
    await threadTimes(page);
    const long = 'x+'.repeat(75000);
    await pasteAndRun(page, '#f', long);
    view = await shown(page);
    const seen = await alert();
    assert.deepEqual(seen.lines, ['f(x) = \u201c' + long.slice(0, 40) + '\u2026\u201d: the expression has more than 1000 ' +
        'characters. No method ran.']);
    assert.equal(seen.pre[0][0].split('\n')[0].length, 42, 'an excerpt of 40 characters and two ellipses');
    assert.ok(view.hash.length < 10000, 'the address holds no more than shows it too long: ' + view.hash.length);
    const times = await threadTimes(page);
    assert.ok(times.longest < 100, 'the page thread was busy for ' + JSON.stringify(times));
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test('typed: the address holds f and f\'; back and forward; a shared link', async (browser) => {
    const page = await openPage(browser);
    let before = await runNumber(page);
    await clearField(page, '#f');
    await page.type('#f', 'x\u00b2 \u2212 2');
    await page.keyboard.press('Tab');
    await waitForRunAfter(page, before);
    before = await runNumber(page);
    await page.type('#fp', '2x');
    await page.keyboard.press('Enter');
    await waitForRunAfter(page, before);
    let view = await shown(page);
    const c = typed('x\u00b2 \u2212 2', '2x');
    assert.equal(view.hash, '#f=x%C2%B2%20%E2%88%92%202&fp=2x&bisection=-5,5&newton=10&secant=10');
    assert.equal(view.report, rootfind(c.args).out);
    before = await runNumber(page);
    await page.evaluate(() => history.back());
    await waitForRunAfter(page, before);
    view = await shown(page);
    assert.deepEqual(view.fn, ['x\u00b2 \u2212 2', '']);
    assert.equal(view.report, rootfind(typed('x\u00b2 \u2212 2', '').args).out);
    before = await runNumber(page);
    await page.evaluate(() => history.back());
    await waitForRunAfter(page, before);
    view = await shown(page);
    assert.deepEqual(view.fn, ['x^3 + x^2 - 2x - 2', '']);
    assert.equal(view.report, expectedReport);
    const fresh = await openPage(browser, '#f=x%C2%B2%20%E2%88%92%202&fp=2x&newton=1');
    view = await shown(fresh);
    assert.deepEqual([view.fn, view.fields], [['x\u00b2 \u2212 2', '2x'], ['-5', '5', '1', '10']]);
    assert.equal(view.report, rootfind(typed('x\u00b2 \u2212 2', '2x', {newton: '1'}).args).out);
    assert.deepEqual(page.problems.concat(fresh.problems), []);
    await fresh.close();
    await page.close();
  });

  // x^2 + 1 has no real root: Newton's method and the secant method wander
  // until the line cap ends them. They run in the worker; the page's own
  // handling of the address stays short. The times to the finished run and
  // the page thread's longest task are printed, not tested.
  // What native `convergence --gnuplot` writes on its plot of this report:
  // whether it draws nothing, and what it says it leaves out.
  function nativePlotNotes(report) {
    const result = childProcess.spawnSync(options.convergence, ['--gnuplot'], {input: report, encoding: 'utf8'});
    assert.equal(result.status, 0, result.stderr);
    const notes = result.stdout.split('\n').filter((l) => l.startsWith('# Not drawn: ')).map((l) => l.slice(13));
    return {empty: result.stdout.includes('\nplot -1 notitle\n'), notes};
  }

  test('typed: the plot says what it leaves out, as native convergence --gnuplot does, and why it draws nothing', async (browser) => {
    const page = await openPage(browser);
    // Newton's x not finite at its last step beside converged runs; then
    // no run near a root at all: x^2 + 1 has none, and Newton's flat tangent
    // at 0 and the secant's level chord through -1 and 1 leave the line.
    for (const [c, empty] of [[typed('exp(x) - 2', '', {newton: '-40'}), false],
      [typed('x^2 + 1', '', {bisection: '-1,1', newton: '0', secant: '0'}), true]]) {
      await setFragment(page, c.fragment);
      const view = await shown(page);
      const native = nativePlotNotes(view.report);
      assert.equal(native.empty, empty, c.fragment + ': native plot');
      assert.ok(native.notes.length > 0, c.fragment + ': native notes');
      const plot = await page.evaluate(() => ({
        svg: document.querySelectorAll('#plot svg').length,
        said: (document.querySelector('#plot p') || {textContent: ''}).textContent,
      }));
      assert.equal(plot.svg, empty ? 0 : 1, c.fragment);
      const notes = native.notes.map((n) => 'Not drawn: ' + n + '.').join(' ');
      assert.equal(plot.said, empty ? 'No errors to draw: a run\u2019s errors are drawn where it ended within 1e-6 of ' +
          'a root, each above the report\u2019s resolution of 5e-16. ' + notes : notes, c.fragment);
    }
    await page.close();
  });

  test('typed: a function with no real root is ended by the line cap, off the page\'s thread', async (browser) => {
    const c = typed('x^2 + 1', '');
    const page = await openPage(browser, '', measureThread);
    await closeThreadTimes(page);
    const {view, times, handlers, said} = await timedFragment(page, c.fragment);
    const native = rootfind(c.args);
    assert.equal(view.report, native.out);
    assert.equal(native.err, ['Newton', 'secant'].map((name) => 'rootfind: the ' + name + ' run was stopped after ' +
        LINE_CAP + ' lines (--max-lines); the lines before are shown\n').join(''));
    assert.match(view.status, /^Done: bisection [0-9]+ lines, Newton 2,000 lines, secant 2,000 lines\. The Newton run was stopped at the page\u2019s limit of 2,000 lines a section/);
    assertTypedAnalysis(view, view.report.slice(0, view.report.indexOf('\n-------------- NEWTON')), c.fragment);
    assert.ok(handlers < 100, 'the page\'s handlers took ' + JSON.stringify(times.handlers));
    console.log('      ' + c.fragment + ': ' + said);
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  screenshot('of a typed function', async (browser, dir) => {
    const page = await openPage(browser, typed('cos(x) - x', '', {bisection: '0,1', newton: '1', secant: '0'}).fragment);
    for (const [width, height] of [[1280, 800], [390, 844]]) {
      await page.setViewport({width, height});
      // The graph is drawn again for its new width a moment after a resize.
      await page.waitForFunction(() => {
        const svg = document.querySelector('#graph svg');
        return Math.abs(svg.viewBox.baseVal.width - svg.getBoundingClientRect().width) <= 1;
      });
      await page.evaluate(() => document.getElementById('steps').scrollIntoView());
      const file = path.join(dir, 'web-typed-' + width + 'x' + height + '.png');
      await page.screenshot({path: file});
      assert.ok(fs.statSync(file).size > 10000, file);
    }
    await page.close();
  });
};
