// The six further methods on the page, part of browser_test.js's suite and
// run in each browser as it is: each method's report set against native
// rootfind's for the same function and starts, and the tables against
// native convergence's for that report; the default page as it was; the
// choice of methods by checkbox and by address, bad keys refused; each
// method's line in the error plot told apart by a marker shape; and each
// geometry on the step graph read back from the SVG, crossing the axis (or
// for fixed point's cobweb, y = x) at the printed next iterate.
'use strict';

const {drawnGraph, lineCrossing, printed} = require('./page_helpers.js');

module.exports = function methodsTests({test, screenshot, openPage, setFragment, nativeConvergence, assertSameTables,
  expectedReport, pageInScheme, axeSource, assertAccessible, options, fs, path, assert, childProcess}) {
  const LINE_CAP = 2000;
  const CUBIC = 'x^3 + x^2 - 2x - 2';
  const CUBIC_MAP = '(2*x + 2/x)/3';
  // The address's keys and rootfind's options, in rootfind's order.
  const OPTIONS = {bisection: '--bisection', newton: '--newton', secant: '--secant', falseposition: '--false-position',
    illinois: '--illinois', fixedpoint: '--fixed-point', steffensen: '--steffensen', halley: '--halley', brent: '--brent'};
  const THREE = ['bisection', 'newton', 'secant'];
  const NAMES = {falseposition: 'False position', illinois: 'Illinois', fixedpoint: 'Fixed point', steffensen: 'Steffensen',
    halley: 'Halley', brent: 'Brent'};
  const BANNERS = {falseposition: '---- FALSE POSITION', illinois: '---- ILLINOIS', fixedpoint: '---- FIXED POINT',
    steffensen: '---- STEFFENSEN', halley: '---- HALLEY', brent: '---- BRENT'};

  // A case: f (the cubic where not given), f' and g, and the methods with
  // their starts (of the three, those not given are left out with skip=);
  // its address and rootfind's arguments for the same run.
  function chosen(runs, f = CUBIC, fp = '', g = CUBIC_MAP) {
    let fragment = '#' + (f !== CUBIC ? 'f=' + encodeURIComponent(f) + '&' : '') + (fp ? 'fp=' + encodeURIComponent(fp) + '&' : '');
    const args = fp ? ['--derivative', fp] : [];
    const skipped = THREE.filter((k) => !(k in runs));
    const keys = Object.keys(OPTIONS).filter((k) => k in runs);
    fragment += keys.map((k) => k + '=' + runs[k] + (k === 'fixedpoint' ? '&g=' + encodeURIComponent(g) : '')).join('&') +
        (skipped.length ? '&skip=' + skipped.join(',') : '');
    for (const k of keys) {
      args.push(OPTIONS[k], runs[k]);
      if (k === 'fixedpoint') {
        args.push('--g', g);
      }
    }
    return {fragment, args: args.concat(['--max-lines', String(LINE_CAP), '--', f]), keys};
  }

  function rootfind(args) {
    const result = childProcess.spawnSync(options.rootfind, args, {encoding: 'utf8', timeout: 20000});
    return {status: result.status, out: result.stdout, err: result.stderr};
  }

  async function view(page) {
    return page.evaluate(() => ({
      report: document.getElementById('report').textContent,
      tables: document.getElementById('tables').textContent,
      alerts: [...document.querySelectorAll('#alerts p')].map((p) => p.textContent),
      invalid: [...document.querySelectorAll('input[aria-invalid="true"]')].map((e) => e.id),
      hash: location.hash,
      status: document.getElementById('status').textContent,
      shownFields: [...document.querySelectorAll('[data-method]')].filter((e) => !e.hidden).map((e) => Number(e.dataset.method)),
      stepMethods: [...document.querySelectorAll('#step-method label')].filter((l) => !l.hidden).map((l) => l.textContent.trim()),
    }));
  }

  // The tables of the page's report as native convergence makes them: the
  // report is rootfind's, with the lines naming its function.
  function assertNativeTables(shown, what) {
    const native = nativeConvergence(Buffer.from(shown.report, 'utf8').toString('latin1'));
    assert.equal(native.status, 0, what + ': ' + native.err);
    assertSameTables(shown.tables, Buffer.from(native.out, 'latin1').toString('utf8'), what);
  }

  const CASES = [
    // All nine on the cubic from the starts the docs chose.
    chosen({bisection: '-5,5', newton: '10', secant: '10', falseposition: '1,2', illinois: '1,2', fixedpoint: '10',
      steffensen: '2', halley: '10', brent: '1,2'}),
    // On [-5, 5] false position's first chord lands on the root -1.
    chosen({falseposition: '-5,5', illinois: '-5,5', brent: '-5,5'}),
    // A typed function and a typed map; the three left out but bisection.
    chosen({bisection: '0,1', falseposition: '0,1', illinois: '0,1', fixedpoint: '1', steffensen: '1', halley: '1',
      brent: '0,1'}, 'cos(x) - x', '', 'cos(x)'),
    // f' typed: Halley's f'' comes from it.
    chosen({newton: '3', halley: '3', steffensen: '1'}, 'exp(x) - 2', 'exp(x)'),
    // A double root: Steffensen's and Halley's steps turn linear.
    chosen({steffensen: '2', halley: '2', illinois: '0,3'}, 'x^2 - 2x + 1'),
    // No sign change, and a root at an end: a line of words, no steps; and
    // Newton's map for x^2 - 2, quadratic.
    chosen({falseposition: '2,3', brent: '2,3', fixedpoint: '1'}, 'x^2 - 4', '', '(x + 4/x)/2'),
    // A map that cycles for ever: ended where x comes back.
    chosen({fixedpoint: '1'}, CUBIC, '', '2/x'),
    // The bracket methods side by side.
    chosen({bisection: '1,2', falseposition: '1,2', illinois: '1,2', brent: '1,2'}),
  ];

  test('methods: each of the six prints as rootfind prints it, on the cubic and on typed functions, and its tables as convergence makes them', async (browser) => {
    const page = await openPage(browser);
    const links = await page.$$eval('#cases ul.methods a', (as) => as.map((a) => a.getAttribute('href')));
    assert.equal(links.length, 3);
    links.forEach((link) => assert.ok(CASES.some((c) => c.fragment === link), 'a test case for the link ' + link));
    for (const c of CASES) {
      await setFragment(page, c.fragment);
      const shown = await view(page);
      const native = rootfind(c.args);
      assert.equal(native.status, 0, c.fragment + ': ' + native.err);
      assert.equal(native.err, '', c.fragment);
      assert.equal(shown.report, native.out, c.fragment + ': the report differs from rootfind\'s');
      assert.deepEqual([shown.alerts, shown.invalid], [[], []], c.fragment);
      assertNativeTables(shown, c.fragment);
      // Every method chosen has its fields shown and its place in the
      // stepper.
      assert.deepEqual(shown.stepMethods.length, c.keys.length, c.fragment + ': ' + shown.stepMethods);
    }
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test('methods: the default page is as it was; a key chooses a method, a checkbox too; skip leaves one of the three out; bad keys are refused in the alert', async (browser) => {
    const page = await openPage(browser);
    let shown = await view(page);
    assert.equal(shown.report, expectedReport);
    assert.deepEqual(shown.shownFields, [0, 1, 2], 'only the three\'s fields');
    assert.deepEqual(shown.stepMethods, ['Bisection', 'Newton', 'Secant']);
    const boxes = () => page.$$eval('#methods input', (b) => b.map((e) => (e.checked ? 1 : 0)).join(''));
    assert.equal(await boxes(), '111000000');

    // Each wait is for a run after the click's: the address changes at once,
    // the run only on its hashchange, after the previous one's state.
    let run = 0;
    // Halley chosen by its checkbox: its field shows with the docs' start,
    // the address gets its key, and the report is rootfind's.
    run = await page.$eval('#report', (e) => Number(e.dataset.run));
    await page.click('#run-halley');
    await page.waitForFunction((before) => /halley=10/.test(location.hash) && Number(document.getElementById('report').dataset.run) > before &&
        document.getElementById('report').dataset.state === 'done', {}, run);
    shown = await view(page);
    assert.equal(shown.hash, '#bisection=-5,5&newton=10&secant=10&halley=10');
    assert.deepEqual(shown.shownFields, [0, 1, 2, 7]);
    assert.equal(shown.report, rootfind(chosen({bisection: '-5,5', newton: '10', secant: '10', halley: '10'}).args).out);
    // Newton unchecked: skip=newton, its section gone, its field hidden.
    run = await page.$eval('#report', (e) => Number(e.dataset.run));
    await page.click('#run-newton');
    await page.waitForFunction((before) => /skip=newton/.test(location.hash) && Number(document.getElementById('report').dataset.run) > before &&
        document.getElementById('report').dataset.state === 'done', {}, run);
    shown = await view(page);
    assert.deepEqual(shown.shownFields, [0, 2, 7]);
    assert.deepEqual(shown.stepMethods, ['Bisection', 'Secant', 'Halley']);
    assert.equal(shown.report, rootfind(chosen({bisection: '-5,5', secant: '10', halley: '10'}).args).out);
    // Back: Newton again, its checkbox too.
    run = await page.$eval('#report', (e) => Number(e.dataset.run));
    await page.evaluate(() => history.back());
    await page.waitForFunction((before) => !/skip/.test(location.hash) && Number(document.getElementById('report').dataset.run) > before &&
        document.getElementById('report').dataset.state === 'done', {}, run);
    assert.equal(await boxes(), '111000010');
    // The three alone again: the report byte for byte.
    run = await page.$eval('#report', (e) => Number(e.dataset.run));
    await page.click('#run-halley');
    await page.waitForFunction((before) => !/halley/.test(location.hash) && Number(document.getElementById('report').dataset.run) > before &&
        document.getElementById('report').dataset.state === 'done', {}, run);
    shown = await view(page);
    assert.equal(shown.report, expectedReport);
    assert.equal(shown.hash, '#bisection=-5,5&newton=10&secant=10');

    // Of the three, skip alone: roots' own sections, no function line.
    await setFragment(page, '#skip=newton');
    shown = await view(page);
    const sections = expectedReport.split(/(?=\n-+ [A-Z]+ -+\n)/);
    assert.equal(shown.report, sections[0] + sections[2]);

    // Bad keys: each refused in the alert with its field, the others run.
    const bad = [
      ['#halley=abc&brent=1,2', 'halley', 'Halley\'s method, start: \u201cabc\u201d is not a number; type one such as -5, 0.5 ' +
          'or 1e-3. Halley\'s method did not run.', 'BRENT', 'HALLEY'],
      ['#brent=1', 'brent-to', 'Brent\'s method interval, to: \u201c\u201d is empty. Brent\'s method did not run.', 'NEWTON', 'BRENT'],
      // A comma as it is in a pair's second value cannot be told from the
      // separator (interact_test.js: decimal commas).
      ['#falseposition=1,2,3&illinois=1,2', 'falseposition-to', 'False position interval, to: \u201c2,3\u201d is not one ' +
          'number: in the address a comma separates two values, so a decimal comma is written %2C there; or write a ' +
          'point, #bisection=-1.5,2.5. False position did not run.', 'ILLINOIS', 'FALSE POSITION'],
      ['#steffensen=1e999', 'steffensen', 'Steffensen\'s method, start: \u201c1e999\u201d is too large: it overflows to ' +
          'infinity (the largest number is about 1.7976931348623157e308). Steffensen\'s method did not run.', 'SECANT', 'STEFFENSEN'],
      ['#fixedpoint=1&g=%3Cimg%20src=x%3E', 'g', null, 'SECANT', 'FIXED POINT'],
    ];
    for (const [fragment, field, message, still, gone] of bad) {
      await setFragment(page, fragment);
      shown = await view(page);
      assert.deepEqual(shown.invalid, [field], fragment);
      if (message) {
        assert.deepEqual(shown.alerts, [message], fragment);
      } else {
        assert.equal(shown.alerts.length, 1, fragment);
        assert.match(shown.alerts[0], /^g\(x\) = \u201c<img src=x>\u201d: .* at column 1.*\. Fixed point did not run\.$/, fragment);
        assert.equal(await page.$$eval('#alerts img, #report img', (e) => e.length), 0, 'shown as text');
      }
      assert.ok(shown.report.includes(still), fragment + ': the other methods ran');
      assert.ok(!shown.report.includes(gone), fragment + ': the refused method did not');
    }
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  // The step graph as drawn, in its own coordinates.
  async function drawing(page) {
    return drawnGraph(page, (svg, {X, Y, n}) => {
      const polylines = (selector) => [...svg.querySelectorAll(selector)].map((p) =>
        p.getAttribute('points').trim().split(/\s+/).map((xy) => {
          const [px, py] = xy.split(',').map(Number);
          return [X(px), Y(py)];
        }));
      return {
        iterate: [...svg.querySelectorAll('circle.iterate')].map((c) => [X(n(c, 'cx')), Y(n(c, 'cy'))]),
        osculating: polylines('polyline.osculating'),
        inverse: polylines('polyline.inverse-quadratic'),
        cobweb: polylines('polyline.cobweb:not(.before)'),
        map: polylines('polyline.curve.map'),
        keptEnd: [...svg.querySelectorAll('rect.kept-end')].map((r) => [X(n(r, 'x') + 6), Y(n(r, 'y') + 6)]),
        halved: [...svg.querySelectorAll('rect.halved')].map((r) => [X(n(r, 'x') + 6), Y(n(r, 'y') + 6)]),
        kind: (svg.querySelector('.kind-label') || {}).textContent || '',
        labels: [...svg.querySelectorAll('.point-label')].map((t) => t.textContent),
        // The step marked in the report, in the tables (and under which
        // heading) and in the error plot.
        reportMark: (document.querySelector('#report mark') || {}).textContent,
        row: (document.querySelector('#tables mark') || {}).textContent,
        rowSection: (() => {
          const tables = document.getElementById('tables');
          const mark = tables.querySelector('mark');
          // The text before the mark, which may be the same row's text of
          // another method's table (Illinois' first steps are false
          // position's).
          if (!mark) {
            return mark;
          }
          const before = document.createRange();
          before.setStart(tables, 0);
          before.setEndBefore(mark);
          return (before.toString().match(/^([a-z ]+), against/gm) || []).pop();
        })(),
        plotPoints: [...document.querySelectorAll('#plot .current')].map((c) => c.parentNode.dataset.title.replace(/ \(.*/, '') +
            ' ' + c.dataset.step),
        says: document.getElementById('step-says').textContent,
      };
    });
  }

  // Where a drawn polyline (pieces of one) crosses y = 0, and how far the
  // drawing's rounding can move that point: each segment whose ends lie on
  // both sides, or one on the axis.
  function polylineCrossings(pieces, v) {
    const found = [];
    for (const points of pieces) {
      for (let i = 1; i < points.length; i++) {
        const [[ax, ay], [bx, by]] = [points[i - 1], points[i]];
        if ((ay <= 0 && by >= 0) || (ay >= 0 && by <= 0)) {
          const slope = (by - ay) / (bx - ax);
          const at = ay === by ? ax : ax - ay / slope;
          found.push({at, tolerance: 2 * (v.dx + v.dy / Math.abs(slope))});
        }
      }
    }
    return found;
  }

  async function chooseMethod(page, key) {
    const value = Object.keys(OPTIONS).indexOf(key);
    await page.click('input[name="step-method"][value="' + value + '"]');
    await page.focus('#graph');
    await page.keyboard.press('Home');
  }

  // The cubic, as the tests work it out for themselves.
  const cubic = (x) => x * x * x + x * x - 2 * x - 2;

  test('methods: each geometry on the step graph meets the axis, or y = x, at the printed next iterate', async (browser) => {
    const cases = [CASES[0], CASES[2]];
    const page = await openPage(browser);
    for (const c of cases) {
      await setFragment(page, c.fragment);
      const report = await page.$eval('#report', (e) => e.textContent);
      for (const key of c.keys.filter((k) => NAMES[k])) {
        await chooseMethod(page, key);
        const lines = printed(report, BANNERS[key]).map((l) => ({x: Number(l.x), text: l.x}));
        assert.ok(lines.length > 2, key + ' wrote lines');
        const kinds = new Set();
        for (let k = 0; k < lines.length; k++) {
          const v = await drawing(page);
          const x = lines[k].x;
          const what = c.fragment + ' ' + key + ' step ' + k;
          const decimals = 5e-16 * Math.max(1, Math.abs(x));
          assert.match(v.says, new RegExp('^' + NAMES[key] + ', step ' + k + '( \\([a-z ]+\\))?: x = ' +
              lines[k].text.replace('.', '\\.') + ', f\\(x\\) = '), what);
          if (key === 'fixedpoint') {
            // The cobweb: up or down from (x_k, x_k) to g there, across to
            // y = x at the printed iterate, where the ring is.
            const web = v.cobweb[0];
            assert.equal(web.length, 3, what);
            const [start, onMap, onDiagonal] = web;
            assert.ok(Math.abs(start[0] - start[1]) <= v.dx + v.dy, what + ': starts on y = x');
            assert.ok(Math.abs(onMap[0] - start[0]) <= v.dx, what + ': vertical to g');
            assert.ok(Math.abs(onMap[1] - x) <= v.dy + decimals, what + ': g(x_k) is the next iterate');
            assert.ok(Math.abs(onDiagonal[0] - x) <= v.dx + decimals && Math.abs(onDiagonal[1] - x) <= v.dy + decimals,
                what + ': across to y = x at the printed iterate');
            assert.ok(Math.abs(v.iterate[0][0] - x) <= v.dx + decimals, what + ': the ring');
            if (k > 0) {
              assert.ok(Math.abs(start[0] - lines[k - 1].x) <= v.dx + decimals, what + ': from the iterate before');
            }
          } else {
            let crossings;
            if (key === 'halley') {
              crossings = polylineCrossings(v.osculating, v);
            } else if (key === 'brent' && /inverse quadratic/.test(v.kind)) {
              crossings = polylineCrossings(v.inverse, v);
            } else if (v.line) {
              crossings = [lineCrossing(v)];
            } else {
              // Brent's bisection or minimal step, or the line of the point
              // that he returns: no curve; the ring.
              assert.match(v.kind, /^(bisection|a minimal step|no step: b, which he returns)/, what);
              crossings = v.iterate.map(([at]) => ({at, tolerance: v.dx}));
            }
            kinds.add(v.kind.split(' ')[0]);
            assert.ok(crossings.some((cr) => Math.abs(cr.at - x) <= cr.tolerance + decimals),
                what + ': crosses at ' + JSON.stringify(crossings) + ', printed ' + x);
          }
          assert.ok(v.reportMark && v.reportMark.startsWith(k + '\tx = ' + lines[k].text), what + ': ' + v.reportMark);
          const table = key === 'falseposition' ? 'false position' : key === 'fixedpoint' ? 'fixed point' : key;
          assert.equal(v.rowSection, table + ', against', what);
          assert.match(v.row, new RegExp('^ *' + k + ' +' + lines[k].text.replace('.', '\\.') + ' '), what);
          if (v.plotPoints.length) {
            assert.deepEqual(v.plotPoints, [table + ' ' + k], what);
          }
          if (c === CASES[0] && key === 'falseposition') {
            // On [1, 2] the end 2 is kept throughout: marked, and counted.
            assert.ok(v.keptEnd.length === 1 && Math.abs(v.keptEnd[0][0] - 2) <= 2 * v.dx, what + ': ' + v.keptEnd);
            assert.ok(v.labels.includes(k === 0 ? 'b kept' : 'b kept, ' + (k + 1) + ' steps in a row'), what + ': ' + v.labels);
          }
          if (c === CASES[0] && key === 'illinois') {
            // Each halved value, drawn where the chord really runs: f at that
            // end over a power of 2, and on the chord.
            for (const [hx, hy] of v.halved) {
              const ratio = cubic(hx) / hy;
              assert.ok(Math.abs(Math.log2(ratio) - Math.round(Math.log2(ratio))) < 1e-3 && Math.round(Math.log2(ratio)) >= 1,
                  what + ': f/' + ratio);
              const [ax, ay, bx, by] = v.line;
              assert.ok(Math.abs(ay + (by - ay) * (hx - ax) / (bx - ax) - hy) <= 4 * v.dy, what + ': the chord runs through it');
            }
            if (k === 2) {
              assert.equal(v.halved.length, 1, what + ': b kept twice, its f halved');
            }
          }
          await page.keyboard.press('ArrowRight');
        }
        if (key === 'brent' && c === CASES[0]) {
          assert.ok(kinds.has('inverse') && kinds.has('secant'), 'Brent\'s kinds: ' + [...kinds]);
        }
      }
    }
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test('methods: steps that leave the number line are said in words, never drawn with NaN or Infinity', async (browser) => {
    const page = await openPage(browser);
    const cases = [
      ['#f=x%5E3%20%2B%201&halley=0&skip=bisection,newton,secant', 'halley', 0,
        /^Halley, step 0: x = -?nan: the osculating hyperbola is flat: 2f\u2032\u00b2 \u2212 f\u00b7f\u2033 is 0; f\(x\) = -?nan$/],
      ['#fixedpoint=1&g=1%2F(x-1)&skip=bisection,newton,secant', 'fixedpoint', 0,
        /^Fixed point, step 0: x = inf: g\(x\) overflows; f\(x\) = -?nan$/],
      ['#f=x&brent=-1.7e308,1.7e308&illinois=-1e308,1.7e308&skip=bisection,newton,secant', 'illinois', 0,
        /^Illinois, step 0: x = -?nan: the chord\u2019s step is not a number; f\(x\) = -?nan$/],
    ];
    // A bracket method without a sign change: the report's words, beside
    // the graph too.
    await setFragment(page, '#f=x%5E2%20-%204&falseposition=2,3&brent=3,4');
    await chooseMethod(page, 'falseposition');
    assert.match(await page.$eval('#step-says', (e) => e.textContent),
        /^False position took no steps: a = 2\.0+ is a root, f\(a\) = 0$/);
    await chooseMethod(page, 'brent');
    assert.match(await page.$eval('#step-says', (e) => e.textContent), /^Brent took no steps: f\(a\) = 5\.0+ at a = 3\.0+ and /);
    for (const [fragment, key, k, says] of cases) {
      if (await page.evaluate(() => location.hash) !== fragment) {
        await setFragment(page, fragment);
      }
      await chooseMethod(page, key);
      for (let i = 0; i < k; i++) {
        await page.keyboard.press('ArrowRight');
      }
      const v = await drawing(page);
      assert.match(v.says, says, fragment);
      const broken = await page.evaluate(() => [...document.querySelectorAll('svg, svg *')].flatMap((e) =>
        [...e.attributes].filter((a) => /NaN|Infinity/.test(a.value)).map((a) => e.tagName + ' ' + a.name + '=' + a.value)));
      assert.deepEqual(broken, [], fragment);
    }
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test('methods: each line of the error plot has its own marker shape and colour, named in the legend', async (browser) => {
    const page = await openPage(browser, CASES[0].fragment);
    const series = await page.$$eval('#plot g.series', (gs) => gs.map((g) => ({
      title: g.dataset.title,
      colour: [...g.classList].find((c) => /^c[0-9]$/.test(c)),
      shapes: [...new Set([...g.querySelectorAll('[data-step]')].map((e) => e.tagName.toLowerCase() +
          (e.getAttribute('d') || '').replace(/[-0-9.,]+/g, '')))],
    })));
    const methods = series.filter((s) => !/bound/.test(s.title));
    assert.equal(methods.length, 9, series.map((s) => s.title).join('; '));
    methods.forEach((s) => assert.equal(s.shapes.length, 1, s.title + ': one marker shape'));
    assert.equal(new Set(methods.map((s) => s.shapes[0])).size, 9, 'nine shapes: ' + methods.map((s) => s.shapes[0]));
    assert.equal(new Set(methods.map((s) => s.colour)).size, 9, 'nine colours');
    const legend = await page.$$eval('#plot .legend li', (items) => items.map((i) => i.textContent));
    assert.ok(legend.some((t) => /^brent .*\(hourglasses\)$/.test(t)) && legend.some((t) => /^illinois .*\(triangles pointing down\)$/.test(t)),
        legend.join('; '));
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test('methods: axe-core finds no violations with the nine chosen and each kind of drawing shown, at 1280x800 and 390x844, light and dark', async (browser) => {
    for (const scheme of ['light', 'dark']) {
      const {page, close} = await pageInScheme(browser, scheme, CASES[0].fragment);
      try {
        await page.addScriptTag({content: axeSource});
        for (const [width, height] of [[1280, 800], [390, 844]]) {
          await page.setViewport({width, height});
          for (const key of ['illinois', 'fixedpoint', 'halley', 'brent']) {
            await chooseMethod(page, key);
            await page.keyboard.press('ArrowRight');
            await page.keyboard.press('ArrowRight');
            await assertAccessible(page, width + 'x' + height + ' ' + scheme + ' ' + key);
          }
        }
      } finally {
        await close();
      }
    }
  });

  screenshot('of the six further methods mid-way', async (browser, dir) => {
    const page = await openPage(browser, CASES[0].fragment);
    for (const [key, steps] of [['illinois', 2], ['fixedpoint', 3], ['halley', 1], ['brent', 4]]) {
      await chooseMethod(page, key);
      for (let i = 0; i < steps; i++) {
        await page.keyboard.press('ArrowRight');
      }
      await page.evaluate(() => document.activeElement.blur());
      const file = path.join(dir, 'web-steps-' + key + '.png');
      await (await page.$('#steps')).screenshot({path: file});
      assert.ok(fs.statSync(file).size > 10000, file);
    }
    await page.close();
  });
};
