// The presentation mode, for a projector: the text large enough to read
// from the back of a room and the graph as wide as the screen (layout.css,
// html.present). A button turns it on and off, and the address keeps it as
// present=1, so that a link opens the page presenting. It is a way of
// showing, not a case: turning it on or off runs nothing again, and a case
// chosen while presenting keeps it on.
(function () {
  'use strict';

  const KEY = /(^#|&)present=1(?=&|$)/;
  let button = null;

  function presenting() {
    return document.documentElement.classList.contains('present');
  }

  // The address with the key or without it, in place of the current entry:
  // the run it names stays as it is.
  function address(on) {
    const hash = location.hash.replace(KEY, '$1').replace(/&&/, '&').replace(/^#&/, '#').replace(/&$/, '');
    const next = on ? (hash === '' || hash === '#' ? '#present=1' : hash + '&present=1') : hash;
    if (next !== location.hash) {
      history.replaceState(history.state, '', next === '' || next === '#' ? location.pathname + location.search : next);
    }
  }

  function set(on) {
    document.documentElement.classList.toggle('present', on);
    button.setAttribute('aria-pressed', String(on));
    // The graph and the plot are drawn for their box's width and text size.
    window.dispatchEvent(new Event('resize'));
  }

  function toggle() {
    const on = !presenting();
    set(on);
    address(on);
    if (on) {
      document.getElementById('steps').scrollIntoView({block: 'start'});
    }
  }

  function fromAddress() {
    if (KEY.test(location.hash)) {
      if (!presenting()) {
        set(true);
      }
    } else if (presenting()) {
      address(true);
    }
  }

  function load() {
    button = document.getElementById('present');
    button.addEventListener('click', toggle);
    window.addEventListener('hashchange', fromAddress);
    fromAddress();
  }

  // The key that app.js adds when the fields make a new address.
  window.rootsViewKeys = () => (presenting() ? '&present=1' : '');

  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', load);
  } else {
    load();
  }
})();
