// The page's interaction and data out, part of browser_test.js's suite and
// run in each browser as it is: the step's formula with the module's
// numbers, the step in the address, dragging a start on the graph (and the
// same by keyboard), playing the steps, the tables as CSV, and numbers typed
// with a decimal comma.
'use strict';

const {catchDownload, chooseMethod, downloaded, pressAndRun, printed} = require('./page_helpers.js');

module.exports = function interactTests({test, openPage, pageWithMotion, setFragment, runNumber, waitForRunAfter, shown, clearField,
  nativeReport, nativeConvergence, expectedReport, browserName, options, childProcess, assert}) {
  // The formula beside the graph: its rule, and each figure by name with
  // its text (a minus sign as the report writes it) and its exact value.
  async function formula(page) {
    const f = await page.evaluate(() => {
      const box = document.getElementById('step-formula');
      const figures = [...box.querySelectorAll('.n')].map((e) => ({
        name: e.dataset.name,
        shown: e.textContent,
        text: e.textContent.replace('\u2212', '-'),
        value: Number(e.dataset.value),
      }));
      const label = document.querySelector('#graph .iterate-label');
      return {
        rule: box.querySelector('.formula-rule') ? box.querySelector('.formula-rule').textContent : '',
        numbers: box.querySelector('.formula-numbers') ? box.querySelector('.formula-numbers').textContent : '',
        figures,
        iterateLabel: label && label.textContent,
      };
    });
    // Made here: made in the page, this object came back empty through
    // Firefox's driver.
    f.named = Object.fromEntries(f.figures.map((g) => [g.name, g]));
    return f;
  }

  test('formula: every step\'s rule with the module\'s numbers gives the printed iterate, bit for bit, and names them as the graph does', async (browser) => {
    const page = await openPage(browser);
    const report = await page.$eval('#report', (e) => e.textContent);
    const banners = {Bisection: '---- BISECTION', Newton: '---- NEWTON', Secant: '---- SECANT'};
    // The solvers' own arithmetic on the figures shown: what the page must
    // not do, the test does, to see that the figures are the step's.
    const rules = {
      Bisection: (v) => (v.p0.value + v.p1.value) / 2,
      Newton: (v) => v.p0.value - v.fp0.value / v.slope.value,
      Secant: (v) => v.p0.value - (v.fp0.value * (v.p0.value - v.p1.value)) / (v.fp0.value - v.fp1.value),
    };
    const skeletons = {Bisection: '=+/2', Newton: '=\u2212/', Secant: '=\u2212\u00b7\u2212/\u2212'};
    for (const method of ['Newton', 'Secant', 'Bisection']) {
      await chooseMethod(page, method);
      await page.focus('#graph');
      await page.keyboard.press('Home');
      const lines = printed(report, banners[method]);
      for (let k = 0; k < lines.length; k++) {
        const f = await formula(page);
        const what = method + ' step ' + k;
        // The result is the step's line as the report prints it.
        assert.equal(f.named.x.text, lines[k].x, what + ': the result');
        assert.equal(f.named.x.value, rules[method](f.named), what + ': the figures give the iterate');
        assert.ok(f.rule.startsWith(f.iterateLabel + ' = '), what + ': the rule names ' + f.iterateLabel + ': ' + f.rule);
        // The substituted line is the rule's operators and the figures.
        let rest = f.numbers;
        for (const g of f.figures) {
          rest = rest.replace(g.shown, '');
        }
        assert.equal(rest.replace(/[\s()]/g, ''), skeletons[method], what + ': ' + f.numbers);
        if (method !== 'Bisection' && k >= 1) {
          // The point of the tangent or the chord: the line before's x and
          // f(x), as printed.
          assert.equal(f.named.p0.text, lines[k - 1].x, what + ': x before');
          assert.equal(f.named.fp0.text, lines[k - 1].fx, what + ': f(x) before');
        }
        if (method === 'Secant' && k >= 2) {
          assert.equal(f.named.p1.text, lines[k - 2].x, what + ': x two before');
          assert.equal(f.named.fp1.text, lines[k - 2].fx, what + ': f(x) two before');
        }
        if (k === 0) {
          const start = {Bisection: [-5, 5], Newton: [10], Secant: [10, 11]}[method];
          assert.deepEqual(['p0', 'p1'].slice(0, start.length).map((n) => f.named[n].value), start, what + ': the starts');
        }
        await page.keyboard.press('ArrowRight');
      }
    }
    // Newton's f'(10) = 318, written with 17 digits (the report prints no
    // derivative).
    await chooseMethod(page, 'Newton');
    await page.focus('#graph');
    await page.keyboard.press('Home');
    const first = await formula(page);
    assert.equal(first.named.slope.text, '318');
    assert.equal(first.numbers, '= 10.000000000000000 \u2212 1078.000000000000000 / 318');

    // A flat tangent: the formula shows the division by 0 and its -inf.
    await setFragment(page, '#newton=-1.2152504370215302');
    const flat = await formula(page);
    assert.equal(flat.named.slope.text, '0');
    assert.equal(flat.named.x.text, '-inf');
    assert.equal(flat.named.p0.value, -1.2152504370215302, 'the start exactly, in the figure\'s value');
    // A negative figure after an operator is in parentheses.
    await setFragment(page, '#bisection=-5,-1');
    await chooseMethod(page, 'Bisection');
    await page.focus('#graph');
    await page.keyboard.press('ArrowRight');
    assert.equal((await formula(page)).numbers, '= (\u22123.000000000000000 + (\u22121.000000000000000)) / 2');
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  // What the stepper shows: the method chosen, "Line k of n", the marked
  // report line and the address.
  async function stepView(page) {
    return page.evaluate(() => ({
      method: document.querySelector('input[name="step-method"]:checked').value,
      count: document.getElementById('step-count').textContent,
      mark: (document.querySelector('#report mark') || {}).textContent,
      report: document.getElementById('report').textContent,
      alerts: document.getElementById('alerts').textContent,
      hash: location.hash,
      entries: history.length,
    }));
  }

  async function waitForHash(page, hash) {
    await page.waitForFunction((h) => location.hash === h, {timeout: 5000}, hash).catch(async () => {
      assert.fail('the address is ' + (await page.evaluate(() => location.hash)) + ', not ' + hash);
    });
  }

  test('formula: the six further methods\' rules with their numbers give their printed iterates (Brent\'s to his rounding)', async (browser) => {
    const page = await openPage(browser, '#bisection=-5,5&newton=10&secant=10&falseposition=1,2&illinois=1,2&fixedpoint=10' +
        '&g=(2*x%20%2B%202%2Fx)%2F3&steffensen=2&halley=10&brent=1,2');
    const report = await page.$eval('#report', (e) => e.textContent);
    const chord = (v) => v.p1.value - v.used1.value * (v.p1.value - v.p0.value) / (v.used1.value - v.used0.value);
    const methods = [
      [3, '---- FALSE POSITION', chord],
      [4, '---- ILLINOIS', chord],
      [5, '---- FIXED POINT', null],
      [6, '---- STEFFENSEN', (v) => v.p0.value - v.used0.value * v.used0.value / (v.fpoint.value - v.used0.value)],
      [7, '---- HALLEY', (v) => v.p0.value - (2 * v.fp0.value * v.d1.value) / (2 * v.d1.value * v.d1.value - v.fp0.value * v.d2.value)],
      [8, '---- BRENT', null],
    ];
    for (const [m, banner, rule] of methods) {
      await page.click('input[name="step-method"][value="' + m + '"]');
      await page.focus('#graph');
      await page.keyboard.press('Home');
      const lines = printed(report, banner);
      assert.ok(lines.length > 1, banner + ' ran');
      for (let k = 0; k < lines.length; k++) {
        const f = await formula(page);
        const what = banner + ' step ' + k;
        assert.equal(f.named.x.text, lines[k].x, what + ': the result');
        assert.ok(f.rule.startsWith(f.iterateLabel + ' = '), what + ': ' + f.rule + ' / ' + f.iterateLabel);
        if (rule) {
          assert.equal(f.named.x.value, rule(f.named), what + ': the figures give the iterate');
        } else if (m === 5 && k > 0) {
          // Fixed point: g at the x before.
          assert.equal(f.named.p0.text, lines[k - 1].x, what + ': g at the x before');
        } else if (m === 8 && / bisection$/.test(f.rule)) {
          assert.equal(f.named.x.value, f.named.p0.value + (f.named.p1.value - f.named.p0.value) / 2, what + ': the midpoint');
        } else if (m === 8 && /the secant/.test(f.rule)) {
          // Brent divides p by q, the signs set apart: his last bits.
          const v = f.named;
          const secant = v.p0.value - v.used0.value * (v.p0.value - v.point.value) / (v.used0.value - v.fpoint.value);
          assert.ok(Math.abs(secant - v.x.value) <= 1e-12 * Math.max(1, Math.abs(v.x.value)), what + ': ' + secant);
        } else if (m === 8) {
          assert.ok(f.figures.length >= 3, what + ': what the step was made from: ' + f.numbers);
        }
        await page.keyboard.press('ArrowRight');
      }
    }
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test('report: each method\'s last step, numbered in two digits or one, marks its whole line, and its x and f(x) are said as printed', async (browser) => {
    const report = '#bisection=-5,5&newton=10&secant=10';
    for (const [key, k, banner] of [['bisection', 36, '- BISECTION'], ['newton', 9, '- NEWTON'], ['secant', 13, '- SECANT']]) {
      const page = await openPage(browser, report + '&step=' + key + ',' + k);
      const view = await stepView(page);
      const line = printed(expectedReport, banner)[k];
      assert.equal(view.mark, k + '\tx = ' + line.x + '\tf(x) = ' + line.fx, key);
      assert.ok((await page.$eval('#step-says', (e) => e.textContent)).endsWith('x = ' + line.x + ', f(x) = ' + line.fx), key);
      assert.deepEqual(page.problems, []);
      await page.close();
    }
  });

  test('address: the method and step shown are in the address, restored from a link and by back and forward; the report unchanged', async (browser) => {
    const report = '#bisection=-5,5&newton=10&secant=10';
    const page = await openPage(browser, report + '&step=secant,4');
    let view = await stepView(page);
    assert.equal(view.report, expectedReport, 'the report is the report');
    assert.equal(view.method, '2');
    assert.equal(view.count, 'Line 5 of 14');
    assert.equal(view.mark, printed(expectedReport, '---- SECANT').map((l, k) => k + '\tx = ' + l.x + '\tf(x) = ' + l.fx)[4]);
    // By keyboard alone: the next step, then Newton by the arrow keys of
    // the method's radio buttons.
    await page.focus('#graph');
    await page.keyboard.press('ArrowRight');
    await waitForHash(page, report + '&step=secant,5');
    await page.focus('input[name="step-method"]:checked');
    await page.keyboard.press('ArrowLeft');
    await waitForHash(page, report + '&step=newton,0');
    view = await stepView(page);
    assert.equal(view.count, 'Line 1 of 10');
    // Enter in a field that has not changed: the same case, no new run.
    const entries = view.entries;
    const run = await runNumber(page);
    await page.focus('#newton');
    await page.keyboard.press('Enter');
    view = await stepView(page);
    assert.equal(view.hash, report + '&step=newton,0');
    assert.equal(view.entries, entries, 'no new address');
    assert.equal(await runNumber(page), run, 'no new run');
    // A new case starts at its first step, and has its own.
    await clearField(page, '#newton');
    await page.keyboard.type('3');
    await pressAndRun(page, 'Enter');
    assert.equal((await stepView(page)).hash, '#bisection=-5,5&newton=3&secant=10');
    await page.focus('#graph');
    await page.keyboard.press('End');
    await waitForHash(page, '#bisection=-5,5&newton=3&secant=10&step=newton,6');
    // Back: the first case at the step it was left at; forward: the second.
    let before = await runNumber(page);
    await page.evaluate(() => history.back());
    await waitForRunAfter(page, before);
    view = await stepView(page);
    assert.deepEqual([view.method, view.count, view.report], ['1', 'Line 1 of 10', expectedReport]);
    before = await runNumber(page);
    await page.evaluate(() => history.forward());
    await waitForRunAfter(page, before);
    view = await stepView(page);
    assert.deepEqual([view.method, view.count], ['1', 'Line 7 of 7']);
    assert.equal(view.report, nativeReport('-5', '5', '3', '10'));

    // A step beyond the last line shows the last; a step that is none is
    // said, and the first is shown.
    await setFragment(page, report + '&step=bisection,999');
    view = await stepView(page);
    assert.deepEqual([view.method, view.count, view.alerts], ['0', 'Line 37 of 37', '']);
    await setFragment(page, report + '&step=%3Cb%3Ehalley,1');
    view = await stepView(page);
    assert.equal(view.alerts, 'The address\u2019s step \u201c<b>halley,1\u201d is not a method\u2019s key and a step ' +
        'number, such as step=newton,3 or step=bisection,0: the first step is shown.');
    assert.equal(await page.$$eval('#alerts b', (b) => b.length), 0, 'shown as text');
    assert.equal(view.count, 'Line 1 of 37');
    assert.equal(view.report, expectedReport);
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  // A handle on the graph: its field, its centre on screen, the pixel it
  // stands at and, from the SVG's own window, the pixel at which its
  // field's value is drawn.
  async function handle(page, field) {
    return page.evaluate((id) => {
      const e = document.querySelector('#graph .handle[data-field="' + id + '"]');
      if (!e) {
        return null;
      }
      // On screen, where a pointer can reach it.
      const rect = e.getBoundingClientRect();
      if (rect.top < 0 || rect.bottom > window.innerHeight) {
        e.scrollIntoView({block: 'center'});
      }
      const svg = document.querySelector('#graph svg');
      const box = e.getBoundingClientRect();
      const s = svg.getBoundingClientRect();
      const d = (name) => Number(svg.dataset[name]);
      const scale = s.width / svg.viewBox.baseVal.width;
      const t = Number(document.getElementById(id).value);
      const drawnAt = s.left + (d('left') + ((t - d('x0')) / (d('x1') - d('x0'))) * d('width')) * scale;
      return {
        x: box.left + box.width / 2, y: box.top + box.height / 2,
        value: document.getElementById(id).value,
        valuetext: e.getAttribute('aria-valuetext'),
        drawnAt,
        focused: document.activeElement === e,
        count: document.getElementById('step-count').textContent,
      };
    }, field);
  }

  test('drag: a start or an interval end dragged on the graph sets its field to the x of its pixel and runs on release', async (browser) => {
    const page = await openPage(browser);
    await chooseMethod(page, 'Bisection');
    const to = await handle(page, 'bisection-to');
    assert.ok(to && Math.abs(to.x - to.drawnAt) <= 1, 'the handle stands at 5: ' + JSON.stringify(to));
    const before = await runNumber(page);
    await page.mouse.move(to.x, to.y);
    await page.mouse.down();
    for (let dx = 10; dx <= 120; dx += 10) {
      await page.mouse.move(to.x - dx, to.y);
    }
    const moved = await handle(page, 'bisection-to');
    // The field follows, with the x of the pixel the pointer is at, in a
    // few digits; the report has not run yet.
    assert.ok(Math.abs(moved.drawnAt - (to.x - 120)) < 0.5, 'the value ' + moved.value + ' is drawn at the pointer\'s pixel');
    assert.ok(Math.abs(moved.x - (to.x - 120)) <= 1, 'the handle follows the pointer');
    assert.match(moved.value, /^-?[0-9.]{1,6}$/, 'a few digits');
    assert.equal(moved.valuetext, moved.value.replace('-', '\u2212'));
    assert.equal(await runNumber(page), before, 'nothing runs before the release');
    await page.mouse.up();
    await waitForRunAfter(page, before);
    const view = await shown(page);
    assert.deepEqual(view.fields, ['-5', moved.value, '10', '10']);
    assert.equal(view.hash, '#bisection=-5,' + moved.value + '&newton=10&secant=10');
    assert.equal(view.report, nativeReport('-5', moved.value, '10', '10'));
    const after = await handle(page, 'bisection-to');
    assert.ok(Math.abs(after.x - after.drawnAt) <= 1, 'the handle stands at its value in the new drawing');
    assert.equal(after.count, 'Line 1 of ' + printed(view.report, '---- BISECTION').length, 'the new run at its first step');

    // The secant's second start, left empty: its handle at start + 1, and
    // dragged, the field holds it.
    await chooseMethod(page, 'Secant');
    const second = await handle(page, 'secant-second');
    assert.equal(second.value, '');
    const run = await runNumber(page);
    await page.mouse.move(second.x, second.y);
    await page.mouse.down();
    await page.mouse.move(second.x + 30, second.y);
    await page.mouse.up();
    await waitForRunAfter(page, run);
    const secant = await shown(page);
    const secondText = await page.$eval('#secant-second', (e) => e.value);
    assert.ok(Number(secondText) > 11, 'dragged to the right of 11: ' + secondText);
    assert.equal(secant.hash, '#bisection=-5,' + moved.value + '&newton=10&secant=10,' + secondText);

    // A finger does the same, and the view does not move under it (Firefox's
    // driver cannot touch headless).
    if (browserName === 'chromium') {
      await chooseMethod(page, 'Newton');
      const start = await handle(page, 'newton');
      const view = await page.$eval('#graph svg', (svg) => svg.dataset.x0 + ' ' + svg.dataset.x1);
      const touched = await runNumber(page);
      await page.touchscreen.touchStart(start.x, start.y);
      await page.touchscreen.touchMove(start.x - 20, start.y);
      await page.touchscreen.touchMove(start.x - 40, start.y);
      assert.equal(await page.$eval('#graph svg', (svg) => svg.dataset.x0 + ' ' + svg.dataset.x1), view, 'the view stays');
      await page.touchscreen.touchEnd();
      await waitForRunAfter(page, touched);
      assert.ok(Number(await page.$eval('#newton', (e) => e.value)) < 10, 'Newton\'s start dragged left by a finger');
    }
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test('drag: the same by keyboard: Tab to a handle, arrows move it and its field, Escape puts it back, Enter runs', async (browser) => {
    const page = await openPage(browser);
    await page.focus('#graph');
    await page.keyboard.press('Tab');
    let h = await handle(page, 'newton');
    assert.ok(h.focused, 'Tab from the graph reaches Newton\'s start');
    const start = h.x;
    for (let i = 0; i < 5; i++) {
      await page.keyboard.press('ArrowLeft');
    }
    h = await handle(page, 'newton');
    assert.ok(Math.abs(h.x - (start - 5)) <= 0.5, 'five pixels left');
    assert.ok(Number(h.value) < 10 && Math.abs(h.drawnAt - h.x) < 0.5, 'the field holds the x of its pixel: ' + h.value);
    assert.equal(h.count, 'Line 1 of 10', 'the arrows moved the handle, not the step');
    const before = await runNumber(page);
    await page.keyboard.press('Escape');
    h = await handle(page, 'newton');
    assert.deepEqual([h.value, Math.abs(h.x - start) <= 0.5], ['10', true], 'put back');
    await page.keyboard.down('Shift');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.up('Shift');
    h = await handle(page, 'newton');
    assert.ok(Math.abs(h.x - (start + 10)) <= 0.5, 'Shift: ten pixels');
    const value = h.value;
    assert.equal(await runNumber(page), before, 'nothing ran yet');
    await page.keyboard.press('Enter');
    await waitForRunAfter(page, before);
    const view = await shown(page);
    assert.equal(view.report, nativeReport('-5', '5', value, '10'));
    assert.equal(view.hash, '#bisection=-5,5&newton=' + value + '&secant=10');
    h = await handle(page, 'newton');
    assert.ok(h.focused, 'the focus stays on the handle');
    assert.ok(Math.abs(h.x - h.drawnAt) <= 1);
    // Moved and left without Enter: put back.
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('Tab');
    assert.equal(await page.$eval('#newton', (e) => e.value), value);
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  async function playView(page) {
    return page.evaluate(() => {
      const step = document.querySelector('#graph .step');
      return {
        pressed: document.getElementById('step-play').getAttribute('aria-pressed'),
        count: document.getElementById('step-count').textContent,
        focus: document.activeElement.id,
        animation: step ? getComputedStyle(step).animationName : null,
        scrolling: getComputedStyle(document.getElementById('report')).scrollBehavior,
      };
    });
  }

  async function waitForCount(page, count) {
    await page.waitForFunction((c) => document.getElementById('step-count').textContent === c, {timeout: 20000}, count);
  }

  test('play: Play and its speed by keyboard step on to the last step and stop; Play again pauses; a step moved by hand pauses', async (browser) => {
    const {page, close} = await pageWithMotion(browser, false);
    assert.equal((await playView(page)).pressed, 'false', 'nothing plays by itself');
    // The fastest speed, by the arrow keys of the speed's list.
    await page.focus('#step-speed');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    assert.equal(await page.$eval('#step-speed', (e) => e.value), '250');
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    assert.equal((await playView(page)).focus, 'step-play');
    await page.keyboard.press('Enter');
    let view = await playView(page);
    assert.equal(view.pressed, 'true');
    await waitForCount(page, 'Line 3 of 10');
    view = await playView(page);
    // Each new step fades in, and the report scrolls smoothly to its line.
    assert.equal(view.animation, 'step-in');
    assert.equal(view.scrolling, 'smooth');
    // Paused: it stays where it is.
    await page.keyboard.press(' ');
    view = await playView(page);
    assert.deepEqual([view.pressed, view.focus], ['false', 'step-play']);
    const paused = view.count;
    await new Promise((resolve) => setTimeout(resolve, 800));
    assert.equal((await playView(page)).count, paused, 'no step after the pause');
    // Played again: to the last step, where it stops by itself, its line
    // marked and in the address.
    await page.keyboard.press('Enter');
    await waitForCount(page, 'Line 10 of 10');
    await page.waitForFunction(() => document.getElementById('step-play').getAttribute('aria-pressed') === 'false');
    assert.match(await page.$eval('#report mark', (e) => e.textContent), /^9\tx = 1\.414213562373095\t/);
    await waitForHash(page, '#bisection=-5,5&newton=10&secant=10&step=newton,9');
    // From the last step, Play starts again at the first.
    await page.keyboard.press('Enter');
    view = await playView(page);
    assert.deepEqual([view.pressed, view.count], ['true', 'Line 1 of 10']);
    await waitForCount(page, 'Line 2 of 10');
    // A step moved by hand pauses it.
    await page.focus('#graph');
    await page.keyboard.press('ArrowRight');
    view = await playView(page);
    assert.equal(view.pressed, 'false');
    const moved = view.count;
    await new Promise((resolve) => setTimeout(resolve, 800));
    assert.equal((await playView(page)).count, moved, 'no step after the hand\'s');
    assert.deepEqual(page.problems, []);
    await close();
  });

  test('play: with reduced motion nothing moves by itself and Play steps without transitions', async (browser) => {
    const {page, close} = await pageWithMotion(browser, true);
    assert.equal(await page.evaluate(() => matchMedia('(prefers-reduced-motion: reduce)').matches), true);
    let view = await playView(page);
    assert.deepEqual([view.pressed, view.count], ['false', 'Line 1 of 10'], 'nothing plays by itself');
    await page.select('#step-speed', '250');
    await page.focus('#step-play');
    await page.keyboard.press('Enter');
    await waitForCount(page, 'Line 3 of 10');
    view = await playView(page);
    assert.equal(view.pressed, 'true');
    assert.equal(view.animation, 'none', 'no fade');
    assert.equal(view.scrolling, 'auto', 'no smooth scrolling');
    await page.keyboard.press('Enter');
    assert.equal((await playView(page)).pressed, 'false');
    assert.deepEqual(page.problems, []);
    await close();
  });

  test('six: a further method\'s step in the address, and its starts as handles moved by keyboard', async (browser) => {
    const nine = '#bisection=-5,5&newton=10&secant=10&falseposition=1,2&illinois=1,2&fixedpoint=10' +
        '&g=(2*x%20%2B%202%2Fx)%2F3&steffensen=2&halley=10&brent=1,2';
    const page = await openPage(browser, nine + '&step=falseposition,3');
    let view = await stepView(page);
    assert.deepEqual([view.method, view.count.replace(/ of .*/, '')], ['3', 'Line 4']);
    assert.match(view.mark, /^3\tx = /);
    await page.click('input[name="step-method"][value="7"]');
    await waitForHash(page, nine + '&step=halley,0');
    // Halley's start, by keyboard: Tab from the graph, ten pixels left, Enter.
    await page.focus('#graph');
    await page.keyboard.press('Tab');
    const h = await handle(page, 'halley');
    assert.ok(h && h.focused, 'Tab from the graph reaches Halley\'s start');
    await page.keyboard.down('Shift');
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.up('Shift');
    const value = (await handle(page, 'halley')).value;
    assert.ok(Number(value) < 10, value);
    await pressAndRun(page, 'Enter');
    view = await stepView(page);
    assert.ok(view.hash.includes('&halley=' + value + '&'), view.hash);
    assert.equal(view.method, '7', 'Halley still shown');
    assert.match(view.report, new RegExp('HALLEY'));
    // A bracket method's ends are handles too.
    await page.click('input[name="step-method"][value="8"]');
    assert.ok(await handle(page, 'brent-from') && await handle(page, 'brent-to'), 'Brent\'s interval\'s ends');
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  // ---- the tables as CSV ----

  // RFC 4180's fields: a quoted field may hold commas, quotes (twice) and
  // line ends.
  function parseCsv(text) {
    const rows = [];
    let row = [];
    let field = '';
    let quoted = false;
    for (let i = 0; i < text.length; i++) {
      const c = text[i];
      if (quoted) {
        if (c === '"' && text[i + 1] === '"') {
          field += '"';
          i++;
        } else if (c === '"') {
          quoted = false;
        } else {
          field += c;
        }
      } else if (c === '"') {
        quoted = true;
      } else if (c === ',') {
        row.push(field);
        field = '';
      } else if (c === '\n') {
        row.push(field);
        rows.push(row);
        row = [];
        field = '';
      } else {
        field += c;
      }
    }
    assert.equal(field + row.join(''), '', 'the CSV ends with a line end');
    return rows;
  }

  // The rows of the tables as the page shows them: per table, its method,
  // its heads and each row's cells, the columns split where two or more
  // spaces stand.
  function tableRows(tables) {
    const rows = [];
    for (const block of tables.split('\n\n')) {
      const lines = block.split('\n').filter((l) => l !== '');
      const head = /^([a-z ]+), /.exec(lines[0] || '');
      if (!head || lines.length < 2) {
        continue;
      }
      const heads = lines[1].trim().split(/\s{2,}/);
      for (const line of lines.slice(2)) {
        const cells = line.trim().split(/\s{2,}/);
        assert.equal(cells.length, heads.length, line);
        rows.push({method: head[1], cells: Object.fromEntries(heads.map((h, i) => [h, cells[i]]))});
      }
    }
    return rows;
  }

  function assertCsvIsTables(csv, tables, what) {
    const [heads, ...rows] = parseCsv(csv);
    assert.equal(heads[0], 'method', what);
    const shown = tableRows(tables);
    assert.ok(shown.length > 0, what + ': tables to compare with');
    assert.equal(rows.length, shown.length, what + ': one line a row of the tables');
    rows.forEach((row, i) => {
      assert.equal(row.length, heads.length, what + ': line ' + (i + 2) + ' has every column');
      assert.equal(row[0], shown[i].method, what + ': line ' + (i + 2));
      heads.slice(1).forEach((h, j) => {
        const expected = h in shown[i].cells ? shown[i].cells[h] : '';
        assert.equal(row[j + 1], expected, what + ': line ' + (i + 2) + ', ' + h);
      });
    });
  }

  function nativeCsv(report) {
    const result = childProcess.spawnSync(options.convergence, ['--csv'],
        {input: Buffer.from(report + 'Press any key to continue . . . \n', 'latin1'), encoding: 'latin1'});
    assert.equal(result.status, 0, result.stderr);
    return result.stdout;
  }

  test('csv: "Download tables (CSV)", by keyboard, is one line a row of the tables, each cell the table\'s text, as convergence --csv writes it', async (browser) => {
    const page = await openPage(browser);
    await catchDownload(page);
    await page.focus('#download');
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'download-csv', 'beside Download report');
    await page.keyboard.press('Enter');
    const file = await downloaded(page);
    assert.deepEqual([file.name, file.type], ['roots-tables.csv', 'text/csv']);
    const tables = await page.$eval('#tables', (e) => e.textContent);
    assertCsvIsTables(file.text, tables, 'the report');
    assert.equal(file.text, nativeCsv(expectedReport));
    // 37 + 10 + 14 rows, the bisection's bound and the others' constant.
    assert.equal(parseCsv(file.text).length, 62);

    // A report too long for the page's thread: its CSV from the worker.
    await setFragment(page, '#bisection=-1.7976931348623157e308,1.7976931348623157e308');
    await catchDownload(page);
    await page.click('#download-csv');
    const wide = await downloaded(page);
    const report = await page.$eval('#report', (e) => e.textContent);
    assertCsvIsTables(wide.text, await page.$eval('#tables', (e) => e.textContent), 'the widest interval');
    assert.equal(wide.text, nativeCsv(report));

    // A typed function's double root: Newton's and the secant's tables
    // measure a rate, which the CSV adds as a column of its own.
    await setFragment(page, '#f=x%5E2%20-%202x%20%2B%201&bisection=0,3');
    await catchDownload(page);
    await page.click('#download-csv');
    const typed = await downloaded(page);
    assert.deepEqual(parseCsv(typed.text)[0], ['method', 'step', 'x', '|x - r|', 'digits', 'bound', 'step length', 'ratio',
      'order', 'rate']);
    assertCsvIsTables(typed.text, await page.$eval('#tables', (e) => e.textContent), 'a double root');
    assert.equal(typed.text, nativeCsv(await page.$eval('#report', (e) => e.textContent)));

    // No tables, no CSV: the button says it has nothing to do.
    await setFragment(page, '#bisection=a,b&newton=c&secant=d');
    assert.equal(await page.$eval('#download-csv', (e) => e.getAttribute('aria-disabled')), 'true');
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  // ---- decimal commas ----

  test('comma: a start typed with one decimal comma, by keyboard, runs as with the point, is said so, and keeps its comma in the field and a link', async (browser) => {
    const page = await openPage(browser);
    const notes = () => page.$eval('#field-notes', (e) => [...e.querySelectorAll('p')].map((p) => p.textContent));
    await clearField(page, '#newton');
    await page.keyboard.type('1,5');
    await pressAndRun(page, 'Enter');
    let view = await shown(page);
    assert.equal(view.report, nativeReport('-5', '5', '1.5', '10'));
    assert.deepEqual(await notes(), ['Newton\'s method, start: \u201c1,5\u201d is read as 1.5, its comma as the decimal ' +
        'point (the report writes a point).']);
    assert.deepEqual([view.alerts, view.invalid], ['', []]);
    assert.equal(view.fields[2], '1,5', 'the field keeps what was typed');
    assert.equal(view.hash, '#bisection=-5,5&newton=1%2C5&secant=10');
    assert.equal(await page.$eval('#field-notes', (e) => e.getAttribute('aria-live')), 'polite', 'said, not alerted');

    // The interval's ends with commas: in the address, the comma between
    // them is the only one left as it is.
    await clearField(page, '#bisection-from');
    await page.keyboard.type('\u22121,2');
    await clearField(page, '#bisection-to');
    await page.keyboard.type(' 0,5 ');
    await pressAndRun(page, 'Enter');
    view = await shown(page);
    assert.equal(view.hash, '#bisection=%E2%88%921%2C2,%200%2C5%20&newton=1%2C5&secant=10');
    assert.equal(view.report, nativeReport('-1.2', '0.5', '1.5', '10'));
    assert.equal((await notes()).length, 3);
    assert.equal((await notes())[0], 'Bisection interval, from: \u201c\u22121,2\u201d is read as \u22121.2, its comma as the ' +
        'decimal point (the report writes a point).');

    // The link, opened afresh, is the same case, said the same way.
    const fresh = await openPage(browser, view.hash);
    assert.equal((await shown(fresh)).report, view.report);
    assert.deepEqual(await fresh.$eval('#field-notes', (e) => e.textContent), await page.$eval('#field-notes', (e) => e.textContent));
    await fresh.close();

    // Typed by hand into an address, the commas of 1,5 and 2,5 cannot be
    // told from the one between them: refused, saying to write a point.
    await setFragment(page, '#bisection=1,5,2,5');
    view = await shown(page);
    assert.equal(view.alerts, 'Bisection interval, to: \u201c5,2,5\u201d is not one number: in the address a comma ' +
        'separates two values, so a decimal comma is written %2C there; or write a point, #bisection=-1.5,2.5. ' +
        'Bisection did not run.');
    assert.deepEqual(view.invalid, ['bisection-to']);
    // Typed into the field, the same text is refused as two numbers.
    await clearField(page, '#bisection-to');
    await page.keyboard.type('5,2,5');
    await pressAndRun(page, 'Enter');
    assert.equal((await shown(page)).alerts, 'Bisection interval, to: \u201c5,2,5\u201d is not one number: write its ' +
        'decimals after one comma or one point, with no thousands separators, such as 1,5 or 1.5. Bisection did not run.');
    assert.ok(!view.report.includes('BISECTION'));
    // With a point, the report writes it; no note.
    await setFragment(page, '#bisection=1.5,2.5');
    assert.deepEqual(await notes(), []);
    // The six further methods' starts alike.
    await setFragment(page, '#halley=1%2C5&brent=1,2,5');
    assert.deepEqual(await notes(), ['Halley\'s method, start: \u201c1,5\u201d is read as 1.5, its comma as the decimal ' +
        'point (the report writes a point).']);
    assert.match((await shown(page)).alerts, /^Brent's method interval, to: \u201c2,5\u201d is not one number: in the address/);
    assert.deepEqual(page.problems, []);
    await page.close();
  });
};
