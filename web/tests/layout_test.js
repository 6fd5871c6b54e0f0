// The page's layout, part of browser_test.js's suite and run in each browser
// as it is: where the graph, the stepper and the step's numbers stand at a
// projector's and a phone's size, the parts that open and close, the
// glossary of the tables' columns against convergence's own words, the
// presentation mode's sizes, the printout's text, the faults of a narrow
// screen, the skip link, and axe-core with nothing left for review.
'use strict';

module.exports = function layoutTests({test, screenshot, openPage, setFragment, axeSource, assertAccessible, options, fs, path,
  assert, childProcess, findProgram, os}) {
  // Boxes of elements on the page, in CSS pixels from the viewport's top
  // left, with the page scrolled to the top.
  async function boxes(page, selectors) {
    return page.evaluate((list) => {
      window.scrollTo(0, 0);
      const out = {};
      for (const s of list) {
        const e = document.querySelector(s);
        const r = e ? e.getBoundingClientRect() : null;
        out[s] = r && {top: r.top, bottom: r.bottom, left: r.left, right: r.right, width: r.width, height: r.height};
      }
      return out;
    }, selectors);
  }

  // The graph is drawn again at its new width a moment after a resize, and
  // the folds follow the width: waits for both.
  async function resize(page, width, height) {
    await page.setViewport({width, height});
    await page.waitForFunction((narrow) => {
      const svg = document.querySelector('#graph svg');
      const drawn = svg.viewBox.baseVal.width;
      const shown = svg.getBoundingClientRect().width;
      const folded = document.querySelector('#report-body').hidden === narrow;
      return folded && (Math.abs(drawn - shown) <= 1 || (drawn === 300 && shown < 300));
    }, {timeout: 10000}, width < 768);
  }

  // What the step's panel shows: the report's line and the table's row as
  // name and value, and what the report and the tables mark.
  async function panel(page) {
    return page.evaluate(() => ({
      line: document.getElementById('step-line').textContent,
      reportMark: (document.querySelector('#report mark') || {}).textContent,
      tableMark: (document.querySelector('#tables mark') || {}).textContent,
      caption: (document.querySelector('#step-row caption') || {}).textContent,
      row: [...document.querySelectorAll('#step-row tr')].map((tr) => [tr.cells[0].textContent, tr.cells[1].textContent]),
      none: document.getElementById('step-row-none').textContent,
    }));
  }

  test('layout: the stepper, the graph and the step\'s line and row at the top of the work area, side by side at 1280x800, following the step', async (browser) => {
    const page = await openPage(browser);
    const b = await boxes(page, ['#start', '#steps .step-bar', '#graph svg', '#this-step', '#report-section', '#convergence']);
    const graph = b['#graph svg'];
    const beside = b['#this-step'];
    assert.ok(graph.top > b['#start'].bottom, 'the graph comes after the fields');
    assert.ok(graph.bottom < b['#report-section'].top && graph.bottom < b['#convergence'].top,
        'the graph comes before the report and the tables');
    assert.ok(beside.left >= graph.right, 'the step\'s numbers beside the graph: ' + JSON.stringify(b));
    assert.ok(beside.top < graph.bottom && beside.bottom > graph.top, 'at the graph\'s height: ' + JSON.stringify(b));
    const together = Math.max(graph.bottom, beside.bottom) - b['#steps .step-bar'].top;
    assert.ok(together <= 800, 'the stepper, the graph and the step\'s numbers fit in one screen: ' + together + ' px');
    assert.equal(await page.$eval('#report-body', (e) => e.hidden), false, 'the report is open on a wide screen');

    // The panel shows what the report and the tables mark, from their
    // text, and follows the step.
    const report = await page.$eval('#report', (e) => e.textContent);
    for (const key of [null, 'ArrowRight', 'End']) {
      if (key) {
        await page.focus('#graph');
        await page.keyboard.press(key);
      }
      const p = await panel(page);
      assert.match(p.line, /^[0-9]+\tx = \S+\tf\(x\) = \S+$/, String(key));
      assert.equal(p.line, p.reportMark, key + ': the report\'s marked line');
      assert.ok(report.includes(p.line + '\n'), key);
      assert.match(p.caption, /^newton, against the root /);
      assert.deepEqual(p.row.map(([name]) => name), ['step', 'x', '|x - r|', 'digits', 'order', 'constant'], String(key));
      assert.deepEqual(p.row.map(([, value]) => value), p.tableMark.trim().split(/ {2,}/), key + ': the marked row, cell by cell');
      assert.equal(p.row[1][1], /x = (\S+)/.exec(p.line)[1], key + ': the same x in the line and the row');
    }
    // Each name described by its glossary entry.
    const described = await page.$$eval('#step-row th', (ths) => ths.map((th) => {
      const dd = document.getElementById(th.getAttribute('aria-describedby'));
      return [th.textContent, dd && dd.tagName, dd && dd.previousElementSibling.textContent, th.title === dd.textContent.replace(/\s+/g, ' ').trim()];
    }));
    assert.deepEqual(described, ['step', 'x', '|x - r|', 'digits', 'order', 'constant'].map((n) => [n, 'DD', n, true]));
    // Bisection's table has its own columns; a step the tables leave out
    // is said to have no row.
    await page.click('input[name="step-method"][value="0"]');
    assert.deepEqual((await panel(page)).row.map(([name]) => name),
        ['step', 'x', '|x - r|', 'digits', 'bound', 'step length', 'ratio']);
    await setFragment(page, '#f=x%5E2%20%2B%201');
    await page.click('input[name="step-method"][value="1"]');
    const none = await panel(page);
    assert.deepEqual(none.row, []);
    assert.equal(none.none, 'The convergence tables have no row for this step.');
    assert.equal(await page.$eval('#step-row', (t) => getComputedStyle(t).display), 'none');
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test('layout: at 390x844 the graph within the first screen after the fields; the report and the tables open and close by the keyboard', async (browser) => {
    const page = await openPage(browser);
    await resize(page, 390, 844);
    const folds = () => page.$$eval('button.fold', (bs) => bs.map((b) => [b.getAttribute('aria-controls'), b.getAttribute('aria-expanded'),
      document.getElementById(b.getAttribute('aria-controls')).getBoundingClientRect().height > 0]));
    assert.deepEqual(await folds(), [['cases-body', 'false', false], ['report-body', 'false', false], ['tables-body', 'false', false]],
        'closed on a phone');
    const b = await boxes(page, ['#start', '#graph svg', '#this-step']);
    const graph = b['#graph svg'];
    assert.ok(graph.top > b['#start'].bottom, 'after the fields');
    assert.ok(graph.bottom - b['#start'].bottom <= 844, 'the graph ends ' + (graph.bottom - b['#start'].bottom) +
        ' px after the fields, within a screen of 844');
    assert.ok(b['#this-step'].top >= graph.bottom, 'the step\'s numbers under the graph');

    // Stepped while the report is closed, its mark is in view once it opens.
    await page.focus('#graph');
    await page.keyboard.press('End');
    for (const id of ['report-body', 'tables-body']) {
      await page.focus('button.fold[aria-controls="' + id + '"]');
      await page.keyboard.press('Enter');
      const open = await page.evaluate((body) => {
        const box = document.getElementById(body).querySelector('pre');
        const r = box.getBoundingClientRect();
        const m = box.querySelector('mark').getBoundingClientRect();
        return {expanded: document.activeElement.getAttribute('aria-expanded'), width: r.width, right: r.right,
          markInside: m.top >= r.top - 1 && m.bottom <= r.bottom + 1};
      }, id);
      assert.equal(open.expanded, 'true', id);
      assert.ok(open.width > 300 && open.right <= 390, id + ' shown within the screen: ' + JSON.stringify(open));
      assert.ok(open.markInside, id + ': the marked line in view');
    }
    await page.keyboard.press(' ');
    assert.equal(await page.$eval('#tables-body', (e) => e.hidden), true, 'Space closes it again');
    // Chosen by the user, a fold stays as chosen when the width changes.
    await resize(page, 1280, 800);
    assert.deepEqual(await folds(), [['cases-body', 'true', true], ['report-body', 'true', true], ['tables-body', 'false', false]]);
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  // convergence's own words for its figures: its usage text and its manual
  // page, with the page's escapes taken out.
  function convergenceWords() {
    const help = childProcess.spawnSync(options.convergence, ['--help'], {encoding: 'utf8'}).stdout;
    const man = fs.readFileSync(path.join(__dirname, '..', '..', 'man', 'convergence.1.in'), 'utf8')
        .replace(/\\-/g, '-').replace(/\\f[BIRP]/g, '');
    return (help + '\n' + man).replace(/\s+/g, ' ');
  }

  test('glossary: every column of the tables shown has an entry, and every formula is convergence\'s own', async (browser) => {
    const page = await openPage(browser);
    const glossary = () => page.evaluate(() => ({
      terms: [...document.querySelectorAll('#glossary dt')].map((dt) => dt.textContent),
      formulas: [...document.querySelectorAll('#glossary dd code')].map((c) => c.textContent.replace(/\s+/g, ' ')),
      columns: [...document.getElementById('tables').textContent.matchAll(/^ *step .*$/gm)]
          .flatMap((m) => m[0].trim().split(/ {2,}/)),
      beside: (() => {
        const t = document.getElementById('tables').getBoundingClientRect();
        const g = document.getElementById('glossary').getBoundingClientRect();
        return g.left >= t.right && g.top < t.bottom;
      })(),
    }));
    // The report's tables, and a double root's, whose tables give a rate.
    const seen = new Set();
    for (const fragment of [null, '#f=x%5E2%20-%202x%20%2B%201']) {
      if (fragment) {
        await setFragment(page, fragment);
      }
      const g = await glossary();
      assert.ok(g.columns.length >= 6, 'the tables have columns');
      for (const column of g.columns) {
        assert.ok(g.terms.includes(column), 'the column ' + column + ' is not in the glossary: ' + g.terms.join(', '));
        seen.add(column);
      }
    }
    for (const column of ['order', 'constant', 'digits', 'bound', 'rate', 'step length', 'ratio', '|x - r|']) {
      assert.ok(seen.has(column), column + ' is among the columns checked');
    }
    const g = await glossary();
    const words = convergenceWords();
    assert.ok(g.formulas.length >= 8);
    for (const formula of g.formulas) {
      assert.ok(words.includes(formula), formula + ' is not in convergence\'s usage text or manual page');
    }
    assert.ok(g.beside, 'at 1280 px the glossary stands beside the tables');
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  // The size at which the elements' text is seen, in CSS pixels: an SVG's
  // text by its font size times the drawing's scale.
  async function textSizes(page, selectors) {
    return page.evaluate((list) => {
      const out = {};
      for (const s of list) {
        const sizes = [...document.querySelectorAll(s)].map((e) => {
          const svg = e.closest('svg');
          const scale = svg ? svg.getBoundingClientRect().width / svg.viewBox.baseVal.width : 1;
          return parseFloat(getComputedStyle(e).fontSize) * scale;
        });
        out[s] = sizes.length ? Math.min(...sizes) : null;
      }
      return out;
    }, selectors);
  }

  const PRESENTED = ['#report', '#step-count', '#step-says', '#step-line', '#step-row td', '#step-row th', '#status',
    '#graph svg text.tick', '#graph svg text.root-label', '#graph svg text.iterate-label', '#graph svg text.point-label',
    '#plot svg text.tick', '#plot svg text.axis-label', '#tables'];

  test('present: a button and present=1 in the address; at 1280x800 every text at least 20 px, the graph as wide as the screen; nothing runs again', async (browser) => {
    const page = await openPage(browser);
    const before = await textSizes(page, PRESENTED);
    assert.ok(before['#report'] < 20, 'the page\'s own sizes are smaller');
    const run = await page.$eval('#report', (e) => e.dataset.run);
    await page.focus('#present');
    await page.keyboard.press('Enter');
    const state = () => page.evaluate(() => ({
      pressed: document.getElementById('present').getAttribute('aria-pressed'),
      hash: location.hash,
      run: document.getElementById('report').dataset.run,
    }));
    assert.deepEqual(await state(), {pressed: 'true', hash: '#present=1', run});
    // The graph drawn anew for its width and text.
    await page.waitForFunction(() => document.querySelector('#graph svg').viewBox.baseVal.width > 1100);
    // Bisection's first step draws every kind of label: the roots', the
    // ends', the midpoint's.
    const check = async (page, what) => {
      await page.click('input[name="step-method"][value="0"]');
      const sizes = await textSizes(page, PRESENTED);
      for (const [selector, size] of Object.entries(sizes)) {
        assert.ok(size >= 20, what + ': ' + selector + ' is ' + size + ' px');
      }
      const graph = await page.$eval('#graph svg', (svg) => svg.getBoundingClientRect().width);
      assert.ok(graph >= 0.9 * 1280, what + ': the graph is ' + graph + ' px wide');
      const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
      assert.ok(overflow <= 0, what + ': the page is ' + overflow + ' px too wide');
    };
    await check(page, 'turned on');
    // A case chosen while presenting keeps it, and a field's new address
    // too; the key comes back with the address.
    let previous = Number((await state()).run);
    await page.click('#cases a[href="#secant=0"]');
    await page.waitForFunction((n) => Number(document.getElementById('report').dataset.run) > n &&
        document.getElementById('report').dataset.state === 'done', {}, previous);
    assert.equal((await state()).hash, '#secant=0&present=1');
    previous = Number((await state()).run);
    await page.focus('#newton');
    await page.$eval('#newton', (e) => e.select());
    await page.keyboard.type('3');
    await page.keyboard.press('Enter');
    await page.waitForFunction((n) => Number(document.getElementById('report').dataset.run) > n &&
        document.getElementById('report').dataset.state === 'done', {}, previous);
    assert.equal((await state()).hash, '#bisection=-5,5&newton=3&secant=0&present=1');
    // Opened from such a link, the page presents, here with a step before
    // the key.
    const fresh = await openPage(browser, '#newton=3&step=newton,2&present=1');
    await fresh.waitForFunction(() => document.querySelector('#graph svg').viewBox.baseVal.width > 1100);
    assert.equal(await fresh.$eval('#present', (b) => b.getAttribute('aria-pressed')), 'true');
    await check(fresh, 'from the address');
    // Presenting on a phone's screen makes nothing wider than it.
    await resize(fresh, 390, 844);
    assert.ok(await fresh.evaluate(() => document.documentElement.scrollWidth <= innerWidth), 'presenting at 390 px');
    // The step that check chose leaves the key where it was and takes the
    // link's step's place at the end; off, the key leaves from between the
    // case and the step.
    await fresh.waitForFunction(() => location.hash === '#newton=3&present=1&step=bisection,0');
    await fresh.click('#present');
    assert.equal(await fresh.evaluate(() => location.hash), '#newton=3&step=bisection,0');
    await fresh.close();
    // Off again: the key leaves the address, the sizes come back.
    await page.click('#present');
    assert.equal((await state()).hash, '#bisection=-5,5&newton=3&secant=0');
    await page.waitForFunction(() => document.querySelector('#graph svg').viewBox.baseVal.width < 1000);
    assert.ok((await textSizes(page, ['#report']))['#report'] < 20);
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  // Lines as text compares them after a PDF: runs of white space as one.
  const squeeze = (line) => line.replace(/\s+/g, ' ').trim();

  test('print: the whole report, the tables, the step\'s graph and numbers and the error plot on paper, from a phone\'s folded page and from a projector\'s', async (browser) => {
    const pdftotext = findProgram(['pdftotext']);
    if (!pdftotext) {
      assert.ok(!options.required, 'pdftotext (poppler-utils) is not installed');
      console.log('      skipped: pdftotext (poppler-utils) is not installed');
      return;
    }
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'roots-print-'));
    // A phone's page, its parts folded, at the secant's step 1; a
    // projector's, presenting, at Newton's first step, its graph drawn
    // wider than the paper.
    const setups = [
      {what: 'a phone\'s folded page', fragment: '', width: 390, height: 844, method: 2, steps: 1},
      {what: 'a projector\'s page', fragment: '#present=1', width: 1280, height: 800, method: 1, steps: 0},
    ];
    try {
      for (const setup of setups) {
        const page = await openPage(browser, setup.fragment);
        await resize(page, setup.width, setup.height);
        await page.click('input[name="step-method"][value="' + setup.method + '"]');
        await page.focus('#graph');
        for (let k = 0; k < setup.steps; k++) {
          await page.keyboard.press('ArrowRight');
        }
        const shown = await page.evaluate(() => ({
          report: document.getElementById('report').textContent,
          tables: document.getElementById('tables').textContent,
          says: document.getElementById('step-says').textContent,
          line: document.getElementById('step-line').textContent,
          folded: [...document.querySelectorAll('.fold-body')].every((e) => e.hidden),
          graph: [...document.querySelectorAll('#graph svg text')].map((t) => t.textContent),
          legend: [...document.querySelectorAll('#plot .legend li')].map((li) => li.textContent),
        }));
        assert.equal(shown.folded, setup.width < 768, setup.what + ': folded on a phone only');
        const file = path.join(dir, 'page.pdf');
        await page.pdf({path: file, format: 'A4', printBackground: true});
        const read = childProcess.spawnSync(pdftotext, ['-layout', '-enc', 'UTF-8', file, '-'], {encoding: 'utf8'});
        assert.equal(read.status, 0, read.stderr);
        const paper = read.stdout.split('\n').map(squeeze);
        // A long line is wrapped on paper, at a space or after a slash:
        // the text is compared without its spaces.
        const bare = (text) => text.replace(/\s+/g, '');
        const all = bare(read.stdout);
        const has = (line) => all.includes(bare(line));
        const missing = (text) => text.split('\n').filter((line) => squeeze(line) !== '' && !has(line));
        assert.deepEqual(missing(shown.report), [], setup.what + ': report lines not on paper');
        for (const banner of ['BISECTION', 'NEWTON', 'SECANT']) {
          assert.ok(paper.some((p) => new RegExp('^-+ ' + banner + ' -+$').test(p)), setup.what + ': ' + banner + '\'s banner');
        }
        assert.deepEqual(missing(shown.tables), [], setup.what + ': table lines not on paper');
        for (const words of ['This step', shown.says, shown.line, 'What the columns mean'].concat(shown.legend)) {
          assert.ok(has(words), setup.what + ': ' + JSON.stringify(words) + ' is not on paper');
        }
        // The graph of the step, every name whole: none cut by the paper's
        // edge.
        assert.ok(shown.graph.length >= 5);
        for (const label of shown.graph) {
          assert.ok(has(label), setup.what + ': the graph\'s "' + label + '" is not on paper whole');
        }
        for (const control of ['Download report', 'Zoom in', 'Present', 'First']) {
          assert.ok(!paper.includes(control), setup.what + ': the control ' + control + ' is printed');
        }
        assert.deepEqual(page.problems, []);
        await page.close();
      }
    } finally {
      fs.rmSync(dir, {recursive: true, force: true});
    }
  });

  test('narrow: at 390 px the tables scroll inside their own box, reachable by the keyboard; the step buttons share one row, none clipped', async (browser) => {
    const page = await openPage(browser);
    await resize(page, 390, 844);
    await page.click('button.fold[aria-controls="tables-body"]');
    const tables = await page.$eval('#tables', (t) => {
      const r = t.getBoundingClientRect();
      return {left: r.left, right: r.right, overflow: getComputedStyle(t).overflowX, wider: t.scrollWidth > t.clientWidth,
        tabIndex: t.tabIndex, page: document.documentElement.scrollWidth};
    });
    assert.ok(tables.left >= 0 && tables.right <= 390, 'the tables\' box is on the screen: ' + JSON.stringify(tables));
    assert.ok(tables.wider && ['auto', 'scroll'].includes(tables.overflow), 'their lines scroll inside it: ' + JSON.stringify(tables));
    assert.equal(tables.tabIndex, 0, 'the box takes the focus, so that arrow keys scroll it');
    assert.ok(tables.page <= 390, 'the page itself is not wider than the screen: ' + tables.page);
    // Scrolled by the keyboard, the order and constant columns come into
    // view.
    await page.focus('#tables');
    await page.keyboard.press('End');
    for (let i = 0; i < 40; i++) {
      await page.keyboard.press('ArrowRight');
    }
    // Firefox scrolls smoothly, over frames after the key: the box is
    // waited for rather than read at once.
    const scrolled = await page.waitForFunction(() => document.getElementById('tables').scrollLeft > 0, {timeout: 5000})
        .then(() => true, () => false);
    assert.ok(scrolled, 'the arrow keys scroll the tables sideways');

    const buttons = await page.$$eval('.step-buttons button', (bs) => bs.map((b) => {
      const r = b.getBoundingClientRect();
      return {id: b.id, top: Math.round(r.top), right: r.right, clipped: b.scrollWidth > b.clientWidth + 1};
    }));
    assert.deepEqual(buttons.map((b) => b.id), ['step-first', 'step-previous', 'step-next', 'step-last']);
    assert.equal(new Set(buttons.map((b) => b.top)).size, 1, '"Last" does not wrap alone: ' + JSON.stringify(buttons));
    assert.ok(buttons.every((b) => !b.clipped && b.right <= 390), 'no button clipped: ' + JSON.stringify(buttons));
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  // The graph's texts that lie partly outside the drawing, and the pairs
  // that overlap, by their boxes on the screen.
  async function labelFaults(page) {
    return page.evaluate(() => {
      const svg = document.querySelector('#graph svg');
      const s = svg.getBoundingClientRect();
      const texts = [...svg.querySelectorAll('text')].map((e) => ({text: e.textContent, r: e.getBoundingClientRect()}));
      const faults = [];
      for (const {text, r} of texts) {
        if (r.left < s.left - 0.5 || r.right > s.right + 0.5 || r.top < s.top - 0.5 || r.bottom > s.bottom + 0.5) {
          faults.push('"' + text + '" is cut by the edge');
        }
      }
      texts.forEach((a, i) => texts.slice(i + 1).forEach((c) => {
        if (a.r.left < c.r.right - 1 && c.r.left < a.r.right - 1 && a.r.top < c.r.bottom - 1 && c.r.top < a.r.bottom - 1) {
          faults.push('"' + a.text + '" covers "' + c.text + '"');
        }
      }));
      return {faults, texts: texts.map((t) => t.text)};
    });
  }

  // The faults seen at 390 px, each a case that drew it: every text inside
  // the drawing and clear of every other. An empty fragment keeps the case
  // before.
  const CROWDED = [
    {fault: 'the secant\'s "x\u2080 = start + 1" clipped at the right edge', fragment: '', method: 2, steps: 0,
      shows: ['x\u2080 = start + 1', 'x\u2081 = start']},
    {fault: 'the secant\'s "start" covering the minus of "\u22121"', fragment: '#secant=-1', method: 2, steps: 0,
      shows: ['x\u2081 = start', '\u22121']},
    {fault: 'Newton\'s "start" covering the root "\u22121"', fragment: '#newton=-1.2152504370215302', method: 1, steps: 0,
      shows: ['x\u2080 = start', '\u22121']},
    {fault: 'the roots\' names merging at the widest interval', fragment: '#bisection=-1.7e308,1.7e308', method: 0, steps: 0,
      shows: ['\u2212\u221a2', '\u22121', '\u221a2']},
    {fault: 'the roots\' names and f at the midpoint on the report\'s interval', fragment: '#bisection=-5,5&newton=10&secant=10', method: 0, steps: 0,
      shows: ['\u2212\u221a2', '\u22121', '\u221a2', 'a', 'b']},
    {fault: 'names at a later step', fragment: '', method: 0, steps: 3, shows: ['a', 'b']},
    {fault: 'a root\'s name near the left edge', fragment: '#f=cos(x)%20-%20x&bisection=0,1&newton=1&secant=0', method: 1,
      steps: 0, shows: ['0.739085', 'x\u2080 = start']},
  ];

  test('narrow: at 390 px every name on the graph is inside it and clear of the others, in each case that drew one badly', async (browser) => {
    const page = await openPage(browser);
    await resize(page, 390, 844);
    for (const c of CROWDED) {
      if (c.fragment) {
        await setFragment(page, c.fragment);
      }
      await page.click('input[name="step-method"][value="' + c.method + '"]');
      await page.focus('#graph');
      await page.keyboard.press('Home');
      for (let k = 0; k < c.steps; k++) {
        await page.keyboard.press('ArrowRight');
      }
      const seen = await labelFaults(page);
      assert.deepEqual(seen.faults, [], c.fault);
      for (const text of c.shows) {
        assert.ok(seen.texts.includes(text), c.fault + ': "' + text + '" is drawn: ' + seen.texts.join(' | '));
      }
    }
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test('narrow: zoomed in to the doubles\' limit, the ticks read as ordinary decimals, never 8.305031446540877e0, each inside the window', async (browser) => {
    const page = await openPage(browser);
    await resize(page, 390, 844);
    await page.focus('#graph');
    let last = null;
    for (let i = 0; i < 90; i++) {
      await page.keyboard.press('+');
      const view = await page.evaluate(() => {
        const svg = document.querySelector('#graph svg');
        return {x0: Number(svg.dataset.x0), x1: Number(svg.dataset.x1),
          ticks: [...svg.querySelectorAll('text.tick.x')].map((t) => t.textContent)};
      });
      assert.ok(view.ticks.length >= 1, 'zoom ' + i + ': a tick is named');
      for (const tick of view.ticks) {
        assert.match(tick, /^\u2212?[0-9]+(\.[0-9]+)?$/, 'zoom ' + i + ': ' + tick);
        const value = Number(tick.replace('\u2212', '-'));
        const slack = (view.x1 - view.x0) * 0.01;
        assert.ok(value >= view.x0 - slack && value <= view.x1 + slack, 'zoom ' + i + ': ' + tick + ' outside [' + view.x0 + ', ' + view.x1 + ']');
      }
      assert.equal(new Set(view.ticks).size, view.ticks.length, 'zoom ' + i + ': no two ticks read the same');
      assert.deepEqual((await labelFaults(page)).faults, [], 'zoom ' + i);
      last = view;
    }
    assert.ok(last.x1 - last.x0 < 1e-12, 'zoomed in as far as the doubles go: ' + (last.x1 - last.x0));
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test('access: a skip link, the first Tab stop, takes the focus to the graph and leaves the address; the report\'s and the tables\' names are exposed', async (browser) => {
    const page = await openPage(browser, '#newton=3');
    await page.keyboard.press('Tab');
    const first = await page.evaluate(() => {
      const e = document.activeElement;
      const r = e.getBoundingClientRect();
      return {id: e.id, text: e.textContent, visible: r.top >= 0 && r.bottom <= innerHeight && r.width > 0};
    });
    assert.deepEqual(first, {id: 'skip-graph', text: 'Skip to the step graph', visible: true}, 'shown when it has the focus');
    const run = await page.$eval('#report', (e) => e.dataset.run);
    await page.keyboard.press('Enter');
    const after = await page.evaluate(() => {
      const r = document.getElementById('graph').getBoundingClientRect();
      return {focus: document.activeElement.id, hash: location.hash, run: document.getElementById('report').dataset.run,
        inView: r.top >= -1 && r.top < innerHeight ? true : r.top};
    });
    assert.deepEqual(after, {focus: 'graph', hash: '#newton=3', run, inView: true});
    // From there the keys step.
    await page.keyboard.press('ArrowRight');
    assert.equal(await page.$eval('#step-count', (e) => e.textContent), 'Line 2 of ' +
        (await page.$eval('#step-count', (e) => e.textContent.split(' of ')[1])));

    // The boxes of text carry a role that takes a name, and the name.
    const named = await page.$$eval('#report, #tables', (es) => es.map((e) => [e.id, e.getAttribute('role'), e.getAttribute('aria-label')]));
    assert.deepEqual(named, [['report', 'region', 'The report\'s text'], ['tables', 'region', 'The convergence tables\' text']]);
    if (options.browser === 'chromium') {
      // As the browser exposes them to assistive technology.
      for (const [id, name] of [['report', 'The report\'s text'], ['tables', 'The convergence tables\' text']]) {
        const node = await page.accessibility.snapshot({root: await page.$('#' + id), interestingOnly: false});
        assert.equal(node.role, 'region', id);
        assert.equal(node.name, name, id);
      }
    }
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test('access: axe-core finds nothing, nor anything left for review, with the parts open at 390x844, presenting at 1280x800, and a marked step scrolled to', async (browser) => {
    const page = await openPage(browser);
    await page.addScriptTag({content: axeSource});
    await resize(page, 390, 844);
    for (const id of ['cases-body', 'report-body', 'tables-body']) {
      await page.click('button.fold[aria-controls="' + id + '"]');
    }
    await page.focus('#graph');
    await page.keyboard.press('End');
    assert.ok(await page.$eval('#report', (r) => r.scrollTop > 0), 'the report scrolled to its mark');
    await assertAccessible(page, '390x844, the parts open');
    await resize(page, 1280, 800);
    await page.click('#present');
    await page.waitForFunction(() => document.querySelector('#graph svg').viewBox.baseVal.width > 1100);
    await page.focus('#graph');
    await page.keyboard.press('Home');
    await page.keyboard.press('ArrowRight');
    await assertAccessible(page, '1280x800 presenting');
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  screenshot('presenting at 1280x800', async (browser, dir) => {
    fs.mkdirSync(dir, {recursive: true});
    const page = await openPage(browser, '#present=1');
    await page.waitForFunction(() => document.querySelector('#graph svg').viewBox.baseVal.width > 1100);
    await page.click('input[name="step-method"][value="1"]');
    await page.focus('#graph');
    await page.keyboard.press('ArrowRight');
    await page.evaluate(() => {
      document.activeElement.blur();
      document.getElementById('steps').scrollIntoView({block: 'start'});
    });
    const file = path.join(dir, 'web-present-1280x800.png');
    await page.screenshot({path: file});
    assert.ok(fs.statSync(file).size > 10000, file);
    await page.close();
  });
};
