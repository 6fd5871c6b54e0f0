// The step-by-step graph's tests, part of browser_test.js's suite and run in
// each browser as it is: the drawn tangent and chord read back from the SVG
// into the graph's own coordinates and crossing the axis at the printed
// iterates; bisection's bracket and the half it keeps; the stepper by keyboard,
// buttons and pointer, and its marks in the report, the tables and the error
// plot; the steps that leave the number line; axe-core on the graph. With
// --screenshots, pictures of each method mid-way.
'use strict';

const {chooseMethod, drawnGraph, lineCrossing, printed} = require('./page_helpers.js');

module.exports = function stepsTests({test, screenshot, openPage, setFragment, pageInScheme, axeSource, assertAccessible, options, fs, path, assert}) {
  // The graph as drawn, in its own coordinates: each element's numbers
  // turned back from pixels into x and f(x) with the window in the SVG.
  async function drawing(page) {
    return drawnGraph(page, (svg, {X, Y, n, window}) => ({
      window,
      iterate: [...svg.querySelectorAll('circle.iterate')].map((c) => X(n(c, 'cx'))),
      used: [...svg.querySelectorAll('circle.used')].map((c) => [X(n(c, 'cx')), Y(n(c, 'cy'))]),
      bracket: [...svg.querySelectorAll('rect.bracket')].map((r) => [X(n(r, 'x')), X(n(r, 'x') + n(r, 'width'))]),
      kept: [...svg.querySelectorAll('rect.kept')].map((r) => [X(n(r, 'x')), X(n(r, 'x') + n(r, 'width'))]),
      arrows: [...svg.querySelectorAll('.off-window text')].map((t) => t.textContent),
      roots: [...svg.querySelectorAll('g.roots path')].map((p) => X(Number(/^M(\S+) /.exec(p.getAttribute('d'))[1]))),
      rootNames: [...svg.querySelectorAll('g.roots text')].map((t) => t.textContent),
      says: document.getElementById('step-says').textContent,
    }));
  }

  async function assertNoBrokenNumbers(page, what) {
    const broken = await page.evaluate(() => {
      const found = [];
      for (const e of document.querySelectorAll('svg, svg *')) {
        for (const a of e.attributes) {
          if (/NaN|Infinity/.test(a.value)) {
            found.push(e.tagName + ' ' + a.name + '=' + a.value);
          }
        }
      }
      return found;
    });
    assert.deepEqual(broken, [], what + ': NaN or Infinity drawn');
  }

  test('graph: Newton\'s first tangent meets the axis at 6.610062893081761, the secant\'s first chord, through 10 and 11, at 6.92, and every step at its printed iterate', async (browser) => {
    const page = await openPage(browser);
    const report = await page.$eval('#report', (e) => e.textContent);

    const newton = await drawing(page);
    assert.match(newton.says, /^Newton, step 0: x = 6\.610062893081761, f\(x\) = 317\.285830535224306$/);
    const tangent = lineCrossing(newton);
    assert.ok(Math.abs(tangent.at - 6.610062893081761) <= tangent.tolerance,
        'the tangent meets the axis at ' + tangent.at + ' (within ' + tangent.tolerance + ')');
    assert.ok(tangent.tolerance < 0.01, 'the drawing is fine enough to tell: ' + tangent.tolerance);
    // f'(10) = 318, from the module's fp: the slope drawn.
    assert.ok(Math.abs(tangent.slope - 318) < 0.5, 'slope ' + tangent.slope);
    assert.equal(newton.used.length, 1);
    assert.ok(Math.abs(newton.used[0][0] - 10) <= newton.dx && Math.abs(newton.used[0][1] - 1078) <= newton.dy);
    assert.ok(Math.abs(newton.iterate[0] - 6.610062893081761) <= newton.dx);

    await chooseMethod(page, 'Secant');
    const secant = await drawing(page);
    assert.match(secant.says, /^Secant, step 0: x = 6\.920000000000000, f\(x\) = /);
    const chord = lineCrossing(secant);
    assert.ok(Math.abs(chord.at - 6.92) <= chord.tolerance, 'the chord meets the axis at ' + chord.at);
    // Through (10, f(10)) and (11, f(11)): f(11) = 1428.
    const through = secant.used.map(([x, y]) => [Math.round(x), Math.round(y)]).sort((a, b) => a[0] - b[0]);
    assert.deepEqual(through, [[10, 1078], [11, 1428]]);
    assert.ok(Math.abs(chord.slope - 350) < 0.5, 'slope ' + chord.slope);

    // Every step of both, the window following it in, and bisection's
    // bracket halved at the printed midpoint, keeping the half where the
    // next midpoint lies.
    for (const [method, banner] of [['Newton', '---- NEWTON'], ['Secant', '---- SECANT'], ['Bisection', '---- BISECTION']]) {
      await chooseMethod(page, method);
      await page.focus('#graph');
      await page.keyboard.press('Home');
      const lines = printed(report, banner);
      let previous = null;
      for (let k = 0; k < lines.length; k++) {
        const view = await drawing(page);
        const x = Number(lines[k].x);
        // The printed iterate is the double rounded to 15 decimals.
        const decimals = 5e-16;
        assert.equal(view.says, method + ', step ' + k + ': x = ' + lines[k].x + ', f(x) = ' + lines[k].fx);
        assert.equal(view.iterate.length, 1, method + ' step ' + k + ' marks its iterate');
        assert.ok(Math.abs(view.iterate[0] - x) <= view.dx + decimals, method + ' step ' + k);
        if (method === 'Bisection' && k === 0) {
          // The module's roots, marked where they are.
          assert.deepEqual(view.rootNames, ['\u2212\u221a2', '\u22121', '\u221a2']);
          [-Math.SQRT2, -1, Math.SQRT2].forEach((r, i) => assert.ok(Math.abs(view.roots[i] - r) <= view.dx, 'root ' + r));
        }
        if (method === 'Bisection') {
          const [lo, hi] = view.bracket[0];
          assert.ok(Math.abs((lo + hi) / 2 - x) <= 2 * view.dx + decimals, 'step ' + k + ': the midpoint of the bracket');
          const [keptLo, keptHi] = view.kept[0];
          assert.ok(Math.abs(keptLo - x) <= view.dx + decimals || Math.abs(keptHi - x) <= view.dx + decimals,
              'step ' + k + ': a half is kept');
          if (k + 1 < lines.length) {
            const next = Number(lines[k + 1].x);
            assert.ok(next >= keptLo - view.dx - decimals && next <= keptHi + view.dx + decimals,
                'step ' + k + ': the next midpoint is in the kept half');
          }
        } else {
          const c = lineCrossing(view);
          assert.ok(Math.abs(c.at - x) <= c.tolerance + decimals, method + ' step ' + k + ' crosses at ' + c.at + ', printed ' + x);
        }
        if (previous && k > 2 && method !== 'Bisection') {
          assert.ok(view.window[1] - view.window[0] <= previous[1] - previous[0], method + ' step ' + k + ': the window zooms in');
        }
        previous = view.window;
        await page.keyboard.press('ArrowRight');
      }
    }
    await assertNoBrokenNumbers(page, 'the report');
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test('report: opens at its first line, for the first run and the next, and its mark follows the stepper from there', async (browser) => {
    const page = await openPage(browser);
    await page.setViewport({width: 1280, height: 800});
    // Where the report box is scrolled to, whether its first line and its
    // mark are inside the box.
    const view = () => page.evaluate(() => {
      const report = document.getElementById('report');
      const box = report.getBoundingClientRect();
      const inside = (r) => r.top >= box.top - 1 && r.bottom <= box.bottom + 1;
      const range = document.createRange();
      // The first section's banner, after the empty line that opens it, in
      // the first piece of text that holds one.
      const walker = document.createTreeWalker(report, NodeFilter.SHOW_TEXT);
      let opening = walker.nextNode();
      while (opening && !opening.textContent.includes('-')) {
        opening = walker.nextNode();
      }
      const banner = opening.textContent.indexOf('-');
      range.setStart(opening, banner);
      range.setEnd(opening, opening.textContent.indexOf('\n', banner));
      const mark = report.querySelector('mark');
      return {
        scrollTop: report.scrollTop,
        scrolls: report.scrollHeight > report.clientHeight,
        first: report.textContent.slice(0, report.textContent.indexOf('\n', 1)),
        firstInside: inside(range.getBoundingClientRect()),
        mark: mark && mark.textContent,
        markInside: mark && inside(mark.getBoundingClientRect()),
      };
    });
    await page.waitForSelector('#report mark');
    let v = await view();
    assert.ok(v.scrolls, 'the report is longer than its box, so where it opens matters');
    assert.equal(v.scrollTop, 0, 'opened at its first line');
    assert.match(v.first, /BISECTION/);
    assert.ok(v.firstInside, 'the BISECTION banner is in view');
    assert.match(v.mark, /^0\tx = /, 'Newton\'s step 0 is marked, though not scrolled to');

    // Stepping brings the marked line into view, at each step to the last.
    await page.focus('#graph');
    for (const key of ['ArrowRight', 'End']) {
      await page.keyboard.press(key);
      v = await view();
      assert.ok(v.markInside, key + ': the marked line ' + JSON.stringify(v.mark) + ' is in view');
      assert.ok(v.scrollTop > 0, key + ': the report scrolled to it');
    }
    // The method changed by the user is followed too.
    await chooseMethod(page, 'Secant');
    v = await view();
    assert.ok(v.markInside, 'the secant\'s marked line is in view');

    // A new run opens at its first line again.
    await setFragment(page, 'bisection=-5,5&newton=-10&secant=3');
    await page.waitForSelector('#report mark');
    v = await view();
    assert.equal(v.scrollTop, 0, 'the next run opens at its first line');
    assert.ok(v.firstInside, 'its banner is in view');
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test('graph: the keyboard and the buttons move the step and its marks in the report, the tables and the error plot; the view zooms, moves and resets', async (browser) => {
    const page = await openPage(browser);
    const report = await page.$eval('#report', (e) => e.textContent);
    const newton = printed(report, '---- NEWTON');
    const marks = () => page.evaluate(() => {
      const mark = (id) => {
        const m = document.querySelectorAll('#' + id + ' mark');
        return m.length === 1 ? {text: m[0].textContent, before: document.getElementById(id).textContent.indexOf(m[0].textContent)} : m.length;
      };
      const tables = document.getElementById('tables');
      const tableMark = tables.querySelector('mark');
      const points = [...document.querySelectorAll('#plot .current')];
      return {
        report: mark('report'),
        reportText: document.getElementById('report').textContent,
        row: tableMark && tableMark.textContent,
        rowSection: tableMark && tables.textContent.slice(0, tables.textContent.indexOf(tableMark.textContent)).match(/^(\w+), against/gm).pop(),
        points: points.map((c) => c.parentNode.dataset.title + ' ' + c.dataset.step),
        says: document.getElementById('step-says').textContent,
        focus: document.activeElement.id,
        count: document.getElementById('step-count').textContent,
      };
    });
    const expectStep = async (k, what) => {
      const m = await marks();
      assert.equal(m.says, 'Newton, step ' + k + ': x = ' + newton[k].x + ', f(x) = ' + newton[k].fx, what);
      assert.equal(m.report.text, newton[k].line, what);
      assert.ok(m.report.before > report.indexOf('---- NEWTON'), what + ': in the Newton section');
      assert.equal(m.reportText, report, what + ': the report\'s text is unchanged');
      assert.match(m.row, new RegExp('^ *' + k + ' +' + newton[k].x.replace('.', '\\.') + ' '), what);
      assert.equal(m.rowSection, 'newton, against', what);
      assert.deepEqual(m.points, k < 9 ? ['newton (to sqrt(2)) ' + k] : [], what + ': the point in the error plot');
      // Ten lines, the program's steps 0 to 9.
      assert.equal(m.count, 'Line ' + (k + 1) + ' of 10');
      return m;
    };

    await page.focus('#graph');
    await expectStep(0, 'at first');
    for (const k of [1, 2, 3]) {
      await page.keyboard.press('ArrowRight');
      assert.equal((await expectStep(k, '\u2192 to ' + k)).focus, 'graph');
    }
    await page.keyboard.press('ArrowLeft');
    await expectStep(2, '\u2190');
    await page.keyboard.press('End');
    await expectStep(9, 'End');
    await page.keyboard.press('ArrowRight');
    await expectStep(9, '\u2192 at the last step stays');
    await page.keyboard.press('Home');
    await expectStep(0, 'Home');
    await page.keyboard.press('ArrowLeft');
    await expectStep(0, '\u2190 at the first step stays');
    await page.click('#step-next');
    await expectStep(1, 'Next');
    await page.click('#step-last');
    await expectStep(9, 'Last');
    await page.click('#step-previous');
    await expectStep(8, 'Previous');
    await page.click('#step-first');
    await expectStep(0, 'First');

    // Another method: its own marks.
    await chooseMethod(page, 'Bisection');
    await page.focus('#graph');
    await page.keyboard.press('ArrowRight');
    const bisection = await marks();
    assert.match(bisection.says, /^Bisection, step 1: x = 2\.500000000000000, f\(x\) = /);
    assert.equal(bisection.rowSection, 'bisection, against');
    assert.deepEqual(bisection.points, ['bisection (to sqrt(2)) 1']);

    // The view: keys, buttons, the wheel and a drag; a new step follows the
    // step again.
    const windowOf = () => page.$eval('#graph svg', (s) => [Number(s.dataset.x0), Number(s.dataset.x1)]);
    const width = (w) => w[1] - w[0];
    const start = await windowOf();
    await page.keyboard.press('+');
    const zoomed = await windowOf();
    assert.ok(Math.abs(width(zoomed) - width(start) / 1.5) < 1e-9 * width(start), '+ zooms in');
    await page.keyboard.down('Shift');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.up('Shift');
    const moved = await windowOf();
    assert.ok(moved[0] > zoomed[0] && Math.abs(width(moved) - width(zoomed)) < 1e-9 * width(start), 'Shift+\u2192 moves right');
    assert.match((await marks()).says, /^Bisection, step 1:/, 'moving keeps the step');
    await page.keyboard.press('0');
    assert.deepEqual(await windowOf(), start, '0 resets');
    await page.click('#view-out');
    assert.ok(width(await windowOf()) > width(start), 'Zoom out');
    await page.click('#view-reset');
    assert.deepEqual(await windowOf(), start, 'Reset view');

    // In view first: a click on a button below the graph may have scrolled
    // it out (Firefox's driver brings what it clicks to the top).
    const box = await page.$eval('#graph svg', (s) => {
      s.scrollIntoView({block: 'center'});
      const r = s.getBoundingClientRect();
      return {x: r.x + r.width / 2, y: r.y + r.height / 2};
    });
    await page.mouse.move(box.x, box.y);
    await page.mouse.wheel({deltaY: -100});
    await page.waitForFunction((w) => {
      const s = document.querySelector('#graph svg');
      return Number(s.dataset.x1) - Number(s.dataset.x0) < w;
    }, {timeout: 5000}, width(start));
    const wheeled = await windowOf();
    await page.mouse.down();
    await page.mouse.move(box.x - 100, box.y, {steps: 4});
    await page.mouse.up();
    const dragged = await windowOf();
    assert.ok(dragged[0] > wheeled[0], 'a drag to the left moves the window right');
    if (options.browser === 'chromium') {
      // A finger does the same (Firefox's driver cannot touch headless).
      await page.touchscreen.touchStart(box.x, box.y);
      await page.touchscreen.touchMove(box.x + 60, box.y);
      await page.touchscreen.touchMove(box.x + 120, box.y);
      await page.touchscreen.touchEnd();
      const touched = await windowOf();
      assert.ok(touched[0] < dragged[0], 'a finger drawn to the right moves the window left');
    }
    // Two fingers moving apart zoom in, as the page sees them: pointer
    // events of two touches.
    const pinched = await page.evaluate((x, y) => {
      const graph = document.getElementById('graph');
      const svg = () => graph.querySelector('svg');
      const before = Number(svg().dataset.x1) - Number(svg().dataset.x0);
      const send = (type, id, at) => graph.dispatchEvent(new PointerEvent(type, {
        pointerId: id, pointerType: 'touch', isPrimary: id === 11, clientX: at, clientY: y, bubbles: true,
      }));
      send('pointerdown', 11, x - 20);
      send('pointerdown', 12, x + 20);
      for (let d = 20; d <= 80; d += 20) {
        send('pointermove', 11, x - d);
        send('pointermove', 12, x + d);
      }
      send('pointerup', 11, x - 80);
      send('pointerup', 12, x + 80);
      return before / (Number(svg().dataset.x1) - Number(svg().dataset.x0));
    }, box.x, box.y);
    assert.ok(pinched > 2, 'a pinch zooms in: ' + pinched);
    await page.focus('#graph');
    await page.keyboard.press('ArrowRight');
    const followed = await windowOf();
    await page.keyboard.press('ArrowLeft');
    assert.deepEqual(await windowOf(), start, 'a new step follows the step again');
    assert.notDeepEqual(followed, start);
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test('graph: a bisection without a sign change is said at once with the module\'s f at the ends, and its kept halves are never drawn as a sign change', async (browser) => {
    const page = await openPage(browser, '#bisection=2,5');
    await page.waitForSelector('#graph svg');
    const look = () => page.evaluate(() => ({
      warning: document.getElementById('graph-warning').textContent,
      warningShown: document.getElementById('graph-warning').getBoundingClientRect().height > 0,
      legend: document.getElementById('graph-legend').textContent,
      solid: document.querySelectorAll('#graph rect.kept:not(.no-sign-change)').length,
      hollow: document.querySelectorAll('#graph rect.kept.no-sign-change').length,
    }));
    // Newton is the method shown, and still the warning stands by the graph.
    let v = await look();
    assert.equal(v.warning, 'Bisection: f(2) = 6 and f(5) = 138 have the same sign: bisection needs a sign change, ' +
        'so a half it keeps need not hold a root.');
    assert.ok(v.warningShown);
    // f(2) and f(5) as the native report's lines print them elsewhere: the
    // cubic at 2 is 6, at 5 138 (x^3 + x^2 - 2x - 2).
    await chooseMethod(page, 'Bisection');
    await page.focus('#graph');
    const lines = printed(await page.$eval('#report', (e) => e.textContent), '---- BISECTION').length;
    assert.ok(lines > 3, 'bisection wrote its lines');
    for (let k = 0; k < lines; k++) {
      v = await look();
      assert.equal(v.solid, 0, 'step ' + k + ': no kept half drawn as a sign change');
      assert.equal(v.hollow, 1, 'step ' + k + ': the kept half drawn as an outline');
      assert.match(v.legend, /does NOT change sign/, 'step ' + k);
      await page.keyboard.press('ArrowRight');
    }

    // Two roots inside, f of one sign at the ends: the first halving finds
    // a sign change, and from there the kept half is solid again.
    await setFragment(page, 'bisection=-1.2,2');
    await page.waitForSelector('#graph svg');
    v = await look();
    assert.match(v.warning, /^Bisection: f\(\u22121\.2\) = \S+ and f\(2\) = 6 have the same sign: /);
    await page.focus('#graph');
    await page.keyboard.press('Home');
    v = await look();
    assert.equal(v.solid, 1, 'step 0 keeps [-1.2, 0.4], across which f changes sign');
    // f is 0 at an end: said too.
    await setFragment(page, 'bisection=-1,5');
    v = await look();
    assert.equal(v.warning, 'Bisection: f(\u22121) = 0 and f(5) = 138 include a 0: bisection needs a sign change, ' +
        'so a half it keeps need not hold a root.');
    // The report's interval: nothing to say, solid kept halves.
    await setFragment(page, 'bisection=-5,5');
    v = await look();
    assert.equal(v.warning, '');
    assert.equal(v.solid, 1);
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  // The ink of a part of the page as a Chromium screenshot shows it: which
  // pixels of the clip differ from the background, row by row.
  async function ink(page, clip) {
    const data = await page.screenshot({clip, encoding: 'base64'});
    return page.evaluate(async (png, w, h) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + png;
      await img.decode();
      const canvas = document.createElement('canvas');
      canvas.width = img.naturalWidth;
      canvas.height = img.naturalHeight;
      const c = canvas.getContext('2d');
      c.drawImage(img, 0, 0);
      const d = c.getImageData(0, 0, canvas.width, canvas.height).data;
      const bg = [d[0], d[1], d[2]];
      const rows = [];
      for (let y = 0; y < canvas.height; y++) {
        let row = '';
        for (let x = 0; x < canvas.width; x++) {
          const i = 4 * (y * canvas.width + x);
          row += Math.abs(d[i] - bg[0]) + Math.abs(d[i + 1] - bg[1]) + Math.abs(d[i + 2] - bg[2]) > 60 ? '#' : '.';
        }
        rows.push(row);
      }
      return rows;
    }, data, clip.width, clip.height);
  }

  // How many pixels two masks of one size differ in.
  function differing(a, b) {
    let n = 0;
    a.forEach((row, y) => [...row].forEach((c, x) => {
      n += c !== b[y][x] ? 1 : 0;
    }));
    return n;
  }

  test('graph: kept and discarded halves, and Newton and the secant method in the error plot, differ by shape under emulated colour-vision deficiencies', async (browser) => {
    if (options.browser !== 'chromium') {
      // Firefox's driver has no emulated vision deficiencies; the shapes
      // are the same page's in both.
      return;
    }
    const page = await openPage(browser, '#bisection=-5,5');
    await page.setViewport({width: 1280, height: 800});
    await chooseMethod(page, 'Bisection');
    await page.waitForSelector('#graph rect.kept');
    for (const deficiency of ['deuteranopia', 'protanopia', 'achromatopsia']) {
      await page.emulateVisionDeficiency(deficiency);
      // A stretch of each half, the same width, centred on the axis, in the
      // page's coordinates, which a screenshot's clip takes (choosing the
      // method may have scrolled the page).
      const boxes = await page.evaluate(() => {
        const b = (e) => e.getBoundingClientRect().toJSON();
        const scrolled = (r) => Object.assign(r, {left: r.left + window.scrollX, right: r.right + window.scrollX,
          top: r.top + window.scrollY});
        const kept = scrolled(b(document.querySelector('#graph rect.kept')));
        const bracket = scrolled(b(document.querySelector('#graph rect.bracket')));
        const keptLeft = Math.abs(kept.left - bracket.left) < 1;
        const axis = kept.top + kept.height / 2;
        // The discarded half: the bracket's other end, inside it.
        const free = keptLeft ? [kept.right + 4, bracket.right - 4] : [bracket.left + 4, kept.left - 4];
        return {axis, kept: [kept.left + 4, kept.right - 4], free};
      });
      const width = Math.floor(Math.min(boxes.kept[1] - boxes.kept[0], boxes.free[1] - boxes.free[0], 60));
      assert.ok(width >= 20, 'both halves wide enough to see');
      const clip = (from) => ({x: Math.round(from), y: Math.round(boxes.axis - 10), width, height: 20});
      // The axis line runs through both; the shapes around it must differ.
      const kept = await ink(page, clip(boxes.kept[0]));
      const free = await ink(page, clip(boxes.free[0]));
      assert.ok(differing(kept, free) >= width * 4,
          deficiency + ': the kept half and the discarded one differ by shape, not colour alone:\n' + kept.join('\n') + '\n\n' + free.join('\n'));
    }

    // The error plot: each method's markers are drawn as a shape of its own
    // (circles, squares, triangles), which no vision deficiency changes.
    await page.emulateVisionDeficiency('none');
    const shapes = await page.evaluate(() => ['bisection (', 'newton (', 'secant ('].map((title) => {
      const marks = document.querySelectorAll('#plot g.series[data-title^="' + title + '"] [data-step]');
      return [...new Set([...marks].map((e) => e.tagName.toLowerCase() + (e.getAttribute('d') || '').replace(/^M[^l]*/, '')))];
    }));
    shapes.forEach((s) => assert.equal(s.length, 1, 'one marker shape a method: ' + s.join(', ')));
    assert.equal(new Set(shapes.map((s) => s[0])).size, 3, 'three different shapes: ' + shapes.join('; '));
    await page.emulateVisionDeficiency('none');
    const legend = await page.$$eval('#plot .legend li', (items) => items.map((i) => i.textContent));
    assert.ok(legend.some((t) => /^newton .*\(squares\)$/.test(t)) && legend.some((t) => /^secant .*\(triangles\)$/.test(t)), legend.join('; '));
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test('graph: the secant method from two starts, #secant=10,11 as from 10 alone; step numbers and lines explained', async (browser) => {
    const page = await openPage(browser, '#secant=10,11');
    const report = await page.$eval('#report', (e) => e.textContent);
    assert.equal(report, fs.readFileSync(options.expected, 'latin1'), '10 and 11 are the report\'s own start');
    assert.equal(await page.$eval('#secant-second', (e) => e.value), '11');
    const looks = () => page.evaluate(() => ({
      labels: [...document.querySelectorAll('#graph .point-label')].map((t) => t.textContent),
      iterate: document.querySelector('#graph .iterate-label') && document.querySelector('#graph .iterate-label').textContent,
      count: document.getElementById('step-count').textContent,
      numbering: document.getElementById('step-numbering').textContent,
    }));
    await chooseMethod(page, 'Secant');
    let v = await looks();
    assert.deepEqual(v.labels, ['x\u2081 = start', 'x\u2080 = second start']);
    assert.equal(v.iterate, 'x\u2082');
    assert.equal(v.count, 'Line 1 of ' + printed(report, '---- SECANT').length);
    assert.match(v.numbering, /step k, line k \+ 1 of the section, shows x\u2096\u208a\u2082/);

    // Another pair: the first chord through both, meeting the axis at the
    // first printed iterate, which differs from the one from 3 and 4.
    await setFragment(page, 'secant=3,-2');
    const two = printed(await page.$eval('#report', (e) => e.textContent), '---- SECANT');
    await chooseMethod(page, 'Secant');
    const view = await drawing(page);
    assert.deepEqual(view.used.map(([x]) => Math.round(x)), [3, -2], 'the first chord through 3 and -2');
    const c = lineCrossing(view);
    assert.ok(Math.abs(c.at - Number(two[0].x)) <= c.tolerance + 5e-16 * Math.abs(c.at), 'crosses at ' + c.at + ', printed ' + two[0].x);
    await setFragment(page, 'secant=3');
    const one = printed(await page.$eval('#report', (e) => e.textContent), '---- SECANT');
    assert.notEqual(one[0].line, two[0].line, 'the second start is used');
    await setFragment(page, 'secant=3,-2');
    assert.equal(await page.evaluate(() => location.hash), '#secant=3,-2');

    // Typed: the second start emptied goes back to start + 1 and the address
    // to one value; a bad second start refuses the secant method alone.
    await page.focus('#secant-second');
    await page.$eval('#secant-second', (e) => e.select());
    await page.keyboard.press('Backspace');
    // The run after Enter's, not the state of the one before: the address
    // changes at once, the run on its hashchange.
    const run = await page.$eval('#report', (e) => Number(e.dataset.run));
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => /secant=3$/.test(location.hash));
    await page.waitForFunction((before) => Number(document.getElementById('report').dataset.run) > before &&
        document.getElementById('report').dataset.state === 'done', {}, run);
    v = await looks();
    assert.deepEqual(v.labels.slice(-1), ['x\u2080 = start + 1']);
    await setFragment(page, 'secant=3,abc');
    const bad = await page.evaluate(() => ({
      alert: document.getElementById('alerts').textContent,
      invalid: document.getElementById('secant-second').getAttribute('aria-invalid'),
      report: document.getElementById('report').textContent,
    }));
    assert.match(bad.alert, /^Secant method, second start: \u201cabc\u201d is not a number/);
    assert.equal(bad.invalid, 'true');
    assert.ok(bad.report.includes('NEWTON') && !bad.report.includes('SECANT'));
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test('graph: a typed function drawn, its tangents from its derivative, its chords, and the roots the module finds where the runs end', async (browser) => {
    const page = await openPage(browser, '#f=cos(x)%20-%20x&bisection=0,1&newton=1&secant=0');
    const report = await page.$eval('#report', (e) => e.textContent);
    const curve = () => page.evaluate(() => {
      const svg = document.querySelector('#graph svg');
      const d = (name) => Number(svg.dataset[name]);
      const [x0, x1, y0, y1] = [d('x0'), d('x1'), d('y0'), d('y1')];
      const [left, top, width, height] = [d('left'), d('top'), d('width'), d('height')];
      return svg.querySelector('polyline.curve').getAttribute('points').trim().split(/\s+/).map((p) => {
        const [px, py] = p.split(',').map(Number);
        return [x0 + (x1 - x0) * (px - left) / width, y1 - (y1 - y0) * (py - top) / height];
      });
    });
    // The curve is cos(x) - x, not the cubic.
    const view = await drawing(page);
    for (const [x, y] of await curve()) {
      assert.ok(Math.abs(y - (Math.cos(x) - x)) <= 2 * view.dy + view.dx * 2, 'the curve at ' + x + ': ' + y);
    }
    // Newton's tangent at 1 has the slope f'(1) = -sin(1) - 1 and meets the
    // axis at the printed iterate, on every step.
    const tangent = lineCrossing(view);
    assert.ok(Math.abs(tangent.slope - (-Math.sin(1) - 1)) < 1e-3, 'slope ' + tangent.slope);
    for (const [method, banner] of [['Newton', '---- NEWTON'], ['Secant', '---- SECANT']]) {
      await chooseMethod(page, method);
      await page.focus('#graph');
      await page.keyboard.press('Home');
      const lines = printed(report, banner);
      for (let k = 0; k < lines.length; k++) {
        const step = await drawing(page);
        const c = lineCrossing(step);
        if (Number.isFinite(c.at)) {
          assert.ok(Math.abs(c.at - Number(lines[k].x)) <= c.tolerance + 5e-16, method + ' step ' + k + ' crosses at ' + c.at);
        }
        await page.keyboard.press('ArrowRight');
      }
    }
    // The root, refined to a double, marked and named by the module.
    await chooseMethod(page, 'Bisection');
    await page.focus('#graph');
    await page.keyboard.press('End');
    const end = await drawing(page);
    assert.deepEqual(end.rootNames, ['0.739085']);
    assert.ok(Math.abs(end.roots[0] - 0.7390851332151607) <= end.dx);
    const marks = () => page.evaluate(() => window.roots.roots());
    assert.deepEqual(await marks(), [{x: 0.7390851332151607, name: '0.739085'}]);
    // A double root, where f does not change sign; no root at a pole that
    // bisection closes in on; none for a function without a real root.
    // (Where x^2 - 2x + 1 is computed, every double within about 1e-8 of 1
    // gives 0: one mark.)
    await setFragment(page, '#f=x%5E2%20-%202x%20%2B%201');
    const double = await marks();
    assert.deepEqual(double.map((m) => m.name), ['1']);
    assert.ok(Math.abs(double[0].x - 1) < 1e-8, 'the double root at ' + double[0].x);
    await setFragment(page, '#f=tan(x)&bisection=1,2&newton=3&secant=-3');
    assert.deepEqual(await marks(), [{x: -Math.PI, name: '\u22123.14159'}, {x: Math.PI, name: '3.14159'}]);
    await setFragment(page, '#f=x%5E2%20%2B%201');
    assert.deepEqual(await marks(), []);
    await assertNoBrokenNumbers(page, 'typed functions');
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test('graph: steps that leave the number line are said in words, never drawn with NaN or Infinity; a far step is an arrow at the edge', async (browser) => {
    const page = await openPage(browser, '#newton=-1.2152504370215302');
    const flat = await drawing(page);
    assert.match(flat.says, /^Newton, step 0: x = -inf: the tangent is flat; f\(x\) = -?nan$/);
    assert.equal(flat.iterate.length, 0);
    // The flat tangent is drawn, level with the start.
    assert.ok(Math.abs(flat.line[1] - flat.line[3]) <= flat.dy, 'a level line');
    assert.equal(flat.arrows.length, 1);
    // The program's step 0 draws x\u2081: the start is x\u2080.
    assert.match(flat.arrows[0], /^\u2190 x\u2081 = -inf$/);
    await assertNoBrokenNumbers(page, 'x = -inf');
    await page.focus('#graph');
    await page.keyboard.press('ArrowRight');
    const after = await drawing(page);
    assert.match(after.says, /^Newton, step 1: x = -?nan: there is no tangent at x = -inf; f\(x\) = -?nan$/);
    assert.equal(after.line, null);
    assert.deepEqual(after.arrows, []);
    await assertNoBrokenNumbers(page, 'x = nan');

    await setFragment(page, '#secant=0');
    await chooseMethod(page, 'Secant');
    const chord = await drawing(page);
    assert.match(chord.says, /^Secant, step 0: x = -inf: the chord is flat; f\(x\) = -?nan$/);
    await assertNoBrokenNumbers(page, 'a flat chord');

    // Infinite midpoints: the ends' sum overflows.
    await setFragment(page, '#bisection=1e308,1.7e308');
    await chooseMethod(page, 'Bisection');
    assert.match((await drawing(page)).says, /^Bisection, step 0: x = inf: the sum of the bracket\u2019s ends overflows/);
    await assertNoBrokenNumbers(page, 'an infinite midpoint');
    // The widest interval: a window as wide as the doubles go.
    await setFragment(page, '#bisection=-1.7e308,1.7e308');
    const widest = await drawing(page);
    assert.ok(widest.bracket.length === 1 && widest.iterate.length === 1, 'the bracket and its midpoint are drawn');
    // On the graph: End elsewhere would scroll the page.
    await page.focus('#graph');
    await page.keyboard.press('End');
    assert.match((await drawing(page)).says, /^Bisection, step 1058: /);
    await assertNoBrokenNumbers(page, 'the widest interval');

    // Next to the vanishing derivative the first step lands near -1.18e16:
    // the window stays where the step starts, an arrow points at it.
    await setFragment(page, '#newton=0.5485837703548635');
    await chooseMethod(page, 'Newton');
    const far = await drawing(page);
    assert.match(far.says, /^Newton, step 0: x = -11849557481161250\.000000000000000, /);
    assert.deepEqual(far.arrows, ['\u2190 x\u2081 = -1.18496e16']);
    assert.ok(far.window[1] - far.window[0] < 10, 'the window keeps the start and the roots in view');
    await assertNoBrokenNumbers(page, 'a far step');
    // Zoomed in on the last step as far as it goes, and out as far as the
    // doubles go.
    await page.focus('#graph');
    await page.keyboard.press('End');
    // Keys sent inside the page: thousands of them, each redrawing.
    const press = (key, times) => page.$eval('#graph', (graph, k, n) => {
      for (let i = 0; i < n; i++) {
        graph.dispatchEvent(new KeyboardEvent('keydown', {key: k, bubbles: true, cancelable: true}));
      }
    }, key, times);
    await press('+', 60);
    await assertNoBrokenNumbers(page, 'zoomed in');
    const closest = await drawing(page);
    assert.ok(closest.window[1] > closest.window[0], 'the window keeps a width');
    await press('-', 2000);
    await assertNoBrokenNumbers(page, 'zoomed out');
    const widest2 = await drawing(page);
    assert.ok(widest2.window[0] >= -Number.MAX_VALUE && widest2.window[1] <= Number.MAX_VALUE && widest2.window[1] > 1e307,
        'zoomed out to ' + widest2.window);

    // No lines, and a method that did not run.
    await setFragment(page, '#newton=9007199254740992');
    assert.equal((await drawing(page)), null);
    assert.equal(await page.$eval('#step-says', (e) => e.textContent), 'Newton wrote no lines for these starting data.');
    await setFragment(page, '#newton=abc');
    assert.equal(await page.$eval('#step-says', (e) => e.textContent), 'Newton did not run.');
    assert.equal(await page.$eval('#step-next', (b) => b.getAttribute('aria-disabled')), 'true');
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test('graph: axe-core finds no violations, nor anything left for review, with a step drawn, at 1280x800 and 390x844, light and dark', async (browser) => {
    for (const scheme of ['light', 'dark']) {
      const {page, close} = await pageInScheme(browser, scheme, '');
      try {
        await page.addScriptTag({content: axeSource});
        for (const [width, height] of [[1280, 800], [390, 844]]) {
          await page.setViewport({width, height});
          // The graph is drawn again at its new width a moment after a
          // resize: wait for that drawing rather than for a time.
          await page.waitForFunction(() => {
            const svg = document.querySelector('#graph svg');
            const drawn = svg.viewBox.baseVal.width;
            const shown = svg.getBoundingClientRect().width;
            return Math.abs(drawn - shown) <= 1 || (drawn === 300 && shown < 300);
          });
          await page.focus('#graph');
          await page.keyboard.press('ArrowRight');
          // Drawn at the width it is shown at, so its text keeps its size.
          const drawn = await page.$eval('#graph svg', (svg) => [svg.viewBox.baseVal.width, svg.getBoundingClientRect().width]);
          assert.ok(Math.abs(drawn[0] - drawn[1]) <= 1 || (drawn[0] === 300 && drawn[1] < 300), 'drawn ' + drawn[0] + ' wide, shown ' + drawn[1]);
          await assertAccessible(page, width + 'x' + height + ' ' + scheme);
        }
      } finally {
        await close();
      }
    }
  });

  screenshot('of each method mid-way', async (browser, dir) => {
    fs.mkdirSync(dir, {recursive: true});
    const page = await openPage(browser);
    for (const [method, steps] of [['Bisection', 3], ['Newton', 2], ['Secant', 3]]) {
      await chooseMethod(page, method);
      await page.focus('#graph');
      for (let i = 0; i < steps; i++) {
        await page.keyboard.press('ArrowRight');
      }
      await page.evaluate(() => document.activeElement.blur());
      const section = await page.$('#steps');
      const file = path.join(dir, 'web-steps-' + method.toLowerCase() + '.png');
      await section.screenshot({path: file});
      assert.ok(fs.statSync(file).size > 10000, file);
    }
    await page.close();
  });
};
