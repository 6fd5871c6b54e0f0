// The page's layout: the parts that open and close (the cases, the report,
// the tables), open on a wide screen and closed on a phone until the user
// chooses, so that on a phone the graph comes right after the fields; the
// graph and the plot on paper; and the link that skips to the graph.
import {$} from './dom.js';
import {stepFollowed} from './step_detail.js';

// The width below which the page is laid out in one column (style.css).
const NARROW = '(max-width: 48rem)';

// The folds the user has opened or closed: the width no longer decides
// for them.
const chosen = new Set();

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
  if (!stepFollowed()) {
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

export function loadLayout() {
  $('skip-graph').addEventListener('click', skip);
  window.addEventListener('beforeprint', () => printSizes(true));
  window.addEventListener('afterprint', () => printSizes(false));
  for (const button of folds()) {
    button.addEventListener('click', () => toggle(button));
  }
  const narrow = matchMedia(NARROW);
  fitWidth(narrow.matches);
  narrow.addEventListener('change', () => fitWidth(narrow.matches));
  $('step-row').hidden = true;
}
