// The page's layout: the parts that open and close (the cases, the report,
// the tables), open on a wide screen and closed on a phone until the user
// chooses, so that on a phone the graph comes right after the fields; and
// beside the graph, the shown step's line of the report and its row of the
// convergence tables, each taken from the text the module wrote.
(function () {
  'use strict';

  // The width below which the page is laid out in one column (style.css).
  const NARROW = '(max-width: 48rem)';

  const $ = (id) => document.getElementById(id);
  // The folds the user has opened or closed: the width no longer decides
  // for them.
  const chosen = new Set();
  // Whether the stepper has moved since the run: its marks are then brought
  // into view when their box opens.
  let followed = false;

  function folds() {
    return [...document.querySelectorAll('button.fold')];
  }

  function setOpen(button, open) {
    button.setAttribute('aria-expanded', String(open));
    $(button.getAttribute('aria-controls')).hidden = !open;
  }

  // A box hidden while its text was marked was not scrolled to the mark: it
  // is, once shown, if the user had moved the step.
  function reveal(body) {
    if (!followed) {
      return;
    }
    for (const box of body.querySelectorAll('pre')) {
      const mark = box.querySelector('mark');
      if (mark) {
        const at = mark.getBoundingClientRect().top - box.getBoundingClientRect().top;
        box.scrollTop += at - box.clientHeight / 2;
      }
    }
  }

  function toggle(button) {
    const open = button.getAttribute('aria-expanded') !== 'true';
    chosen.add(button);
    setOpen(button, open);
    if (open) {
      reveal($(button.getAttribute('aria-controls')));
    }
  }

  function fitWidth(narrow) {
    for (const button of folds()) {
      if (!chosen.has(button)) {
        setOpen(button, !narrow);
      }
    }
  }

  // ---- the step's line and row ----

  // The block of the tables that belongs to a method: from its heading
  // ("newton, against ...") to the empty line after it.
  function tableBlock(text, name) {
    const head = text.search(new RegExp('^' + name + ', ', 'm'));
    if (head < 0) {
      return null;
    }
    const rest = text.slice(head);
    const end = rest.search(/\n\n/);
    return (end < 0 ? rest : rest.slice(0, end)).split('\n');
  }

  // Step k's row of a table as [name, value] pairs: the columns are set
  // apart by two spaces or more, single spaces being inside a name
  // ("step length") or a value ("< 5e-16").
  function rowCells(block, k) {
    const cells = (line) => line.trim().split(/ {2,}/);
    const header = block.find((line) => /^ *step /.test(line));
    const row = block.find((line) => new RegExp('^ *' + k + ' ').test(line));
    if (!header || !row) {
      return null;
    }
    const names = cells(header);
    const values = cells(row);
    return names.length === values.length ? names.map((name, i) => [name, values[i]]) : [['row', row.trim()]];
  }

  function showRow(detail) {
    const table = $('step-row');
    const body = table.tBodies[0];
    body.textContent = '';
    const old = table.querySelector('caption');
    if (old) {
      old.remove();
    }
    const step = detail.step;
    const block = step && tableBlock($('tables').textContent, step.table);
    const cells = block && rowCells(block, step.k);
    table.hidden = !cells;
    $('step-row-none').textContent = step && !cells ? 'The convergence tables have no row for this step.' : '';
    if (!cells) {
      return;
    }
    const caption = document.createElement('caption');
    caption.textContent = block[0];
    table.prepend(caption);
    for (const [name, value] of cells) {
      const tr = document.createElement('tr');
      const th = document.createElement('th');
      th.scope = 'row';
      th.textContent = name;
      // Described by the glossary's entry for the column: read out after
      // the name, and shown when the pointer rests on it.
      const term = [...document.querySelectorAll('#glossary dt')].find((dt) => dt.textContent === name);
      const definition = term && term.nextElementSibling;
      if (definition && definition.tagName === 'DD') {
        definition.id = definition.id || 'definition-' + term.id;
        th.setAttribute('aria-describedby', definition.id);
        th.title = definition.textContent.replace(/\s+/g, ' ').trim();
      }
      const td = document.createElement('td');
      td.textContent = value;
      tr.append(th, td);
      body.appendChild(tr);
    }
  }

  function step(event) {
    const detail = event.detail;
    followed = detail.follow;
    const report = $('report').textContent;
    $('step-line').textContent = detail.step ? report.slice(detail.step.line.start, detail.step.line.end) : '';
    showRow(detail);
  }

  // On paper the graph and the plot keep the size they were drawn at, text
  // and all, as far as the page's width allows: a graph drawn for a phone
  // is not blown up to the paper's width, nor one drawn for a wide screen
  // shrunk more than it must.
  function printSizes(on) {
    for (const svg of document.querySelectorAll('#graph svg, #plot svg')) {
      svg.style.width = on ? svg.viewBox.baseVal.width + 'px' : '';
    }
  }

  // The skip link moves the focus to the graph without changing the
  // address, which names the case shown.
  function skip(event) {
    event.preventDefault();
    const graph = $('graph');
    graph.focus();
    graph.scrollIntoView({block: 'start'});
  }

  function load() {
    $('skip-graph').addEventListener('click', skip);
    window.addEventListener('beforeprint', () => printSizes(true));
    window.addEventListener('afterprint', () => printSizes(false));
    for (const button of folds()) {
      button.addEventListener('click', () => toggle(button));
    }
    const narrow = matchMedia(NARROW);
    fitWidth(narrow.matches);
    narrow.addEventListener('change', () => fitWidth(narrow.matches));
    document.addEventListener('roots-step', step);
    $('step-row').hidden = true;
  }

  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', load);
  } else {
    load();
  }
})();
