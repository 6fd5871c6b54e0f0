// The presentation mode, for a projector: the text large enough to read
// from the back of a room and the graph as wide as the screen (layout.css,
// html.present). A button turns it on and off, and the address keeps it as
// present=1, so that a link opens the page presenting. It is a way of
// showing, not a case: turning it on or off runs nothing again, and a case
// chosen while presenting keeps it on.
import {presentInAddress, viewKeys, withPresent} from './address.js';
import {$} from './dom.js';

function presenting() {
  return document.documentElement.classList.contains('present');
}

// The address with the key or without it, in place of the current entry:
// the run it names stays as it is.
function address(on) {
  const next = withPresent(location.hash, on);
  if (next !== location.hash) {
    history.replaceState(history.state, '', next === '' || next === '#' ? location.pathname + location.search : next);
  }
}

function set(on) {
  document.documentElement.classList.toggle('present', on);
  $('present').setAttribute('aria-pressed', String(on));
  // The graph and the plot are drawn for their box's width and text size.
  window.dispatchEvent(new Event('resize'));
}

function toggle() {
  const on = !presenting();
  set(on);
  address(on);
  if (on) {
    $('steps').scrollIntoView({block: 'start'});
  }
}

function fromAddress() {
  if (presentInAddress(location.hash)) {
    if (!presenting()) {
      set(true);
    }
  } else if (presenting()) {
    address(true);
  }
}

// The keys that the fields' new address keeps from the way the page shows
// a run (app.js).
export function presentKeys() {
  return viewKeys(presenting());
}

export function loadPresent() {
  $('present').addEventListener('click', toggle);
  window.addEventListener('hashchange', fromAddress);
  fromAddress();
}
