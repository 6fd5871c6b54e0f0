// The address's keys: the function and the starting data of the case
// shown (#f=cos(x)%20-%20x&bisection=-5,5&newton=10&secant=10, the six
// further methods' keys, skip=), the step shown (step=newton,3) and the
// presentation mode (present=1). Only reading and writing them: the page
// decides when.
import {CHOSEN, F, FIELDS, FP, G, NINE, SECOND, STARTS, fieldAt, fieldMax} from './fields.js';

// An encoded character takes at most 9 characters in the address
// (%E2%88%92 is the minus sign), so this many hold more than a field may.
const maxEncoded = (max) => 9 * max + 12;

function decodeOrKeep(text) {
  try {
    return decodeURIComponent(text.replaceAll('+', ' '));
  } catch (e) {
    return null;
  }
}

// A value in the address, hash.slice(from, to), decoded; of one too long
// for a field only as much as shows it too long: its first max
// characters, which a field holds and the check refuses.
function decodeValue(hash, from, to, max) {
  if (to - from <= maxEncoded(max)) {
    const raw = hash.slice(from, to);
    const text = decodeOrKeep(raw);
    return (text === null ? raw : text).slice(0, max);
  }
  // Cut short, it may end inside a character's escapes; a character has
  // at most 12 of them.
  const raw = hash.slice(from, from + maxEncoded(max));
  for (let cut = 0; cut < 12; cut++) {
    const text = decodeOrKeep(raw.slice(0, raw.length - cut));
    if (text !== null) {
      return text.slice(0, max);
    }
  }
  return raw.slice(0, max);
}

// Every part of the address, the first too, after an &.
function partsOf(hash) {
  return '&' + (hash.startsWith('#') ? hash.slice(1) : hash);
}

// Where key's value stands in body (partsOf): [from, end], of a key given
// twice the last; null if the key is not there. Found by the browser's
// own string search, a few passes over the address whatever its length
// and its parts.
function valueAt(body, key) {
  const part = '&' + key;
  const at = Math.max(body.lastIndexOf(part + '='), body.lastIndexOf(part + '&'),
      body.endsWith(part) ? body.length - part.length : -1);
  if (at < 0) {
    return null;
  }
  let from = at + part.length;
  if (body[from] === '=') {
    from++;
  }
  const end = body.indexOf('&', from);
  return [from, end < 0 ? body.length : end];
}

// The texts of the fields (fields.js's order) that an address names, any
// subset of its keys; the rest keep their defaults (the report's texts).
// Only the keys' values are decoded, and of each only what a field can
// hold. commas: the fields whose value, the second of a pair, holds a comma
// as it is: the page writes a decimal comma there as %2C, so one typed by
// hand (#bisection=1,5,2,5) cannot be told from the separator.
export function textsFromFragment(hash, defaults) {
  const commas = new Set();
  const body = partsOf(hash);
  const texts = defaults.slice();
  for (const [key, i] of [['f', F], ['fp', FP], ['newton', STARTS + 2]]) {
    const at = valueAt(body, key);
    if (at) {
      texts[i] = decodeValue(body, ...at, fieldMax(i));
    }
  }
  // Two values after a comma; of the secant's, the second may be left out.
  const pair = (key, i, second) => {
    const at = valueAt(body, key);
    if (at) {
      const [from, end] = at;
      const comma = body.indexOf(',', from);
      const cut = comma >= 0 && comma < end;
      texts[i] = decodeValue(body, from, cut ? comma : end, fieldMax(i));
      texts[second] = cut ? decodeValue(body, comma + 1, end, fieldMax(second)) : '';
      const another = cut ? body.indexOf(',', comma + 1) : -1;
      if (another >= 0 && another < end) {
        commas.add(second);
      }
    }
  };
  pair('bisection', STARTS, STARTS + 1);
  pair('secant', STARTS + 3, SECOND);
  // The six further methods: a key present chooses its method, its
  // values its starts; g goes with fixed point. skip=newton,secant leaves
  // out the three that it names.
  for (let m = 3; m < NINE.length; m++) {
    const at = valueAt(body, NINE[m].key);
    texts[CHOSEN + m] = at ? '1' : '';
    const starts = NINE[m].starts.map(fieldAt);
    if (at && starts.length === 2) {
      pair(NINE[m].key, starts[0], starts[1]);
    } else if (at) {
      texts[starts[0]] = decodeValue(body, ...at, fieldMax(starts[0]));
    }
  }
  const g = valueAt(body, 'g');
  if (g) {
    texts[G] = decodeValue(body, ...g, fieldMax(G));
  }
  const skip = valueAt(body, 'skip');
  if (skip) {
    const names = decodeValue(body, ...skip, 100).split(',');
    for (let m = 0; m < 3; m++) {
      texts[CHOSEN + m] = names.includes(NINE[m].key) ? '' : '1';
    }
  }
  return {texts, commas};
}

// The choice of methods in the address, only where it is not the
// program's three, so that their addresses stay as they were.
function sixFragment(texts, e) {
  const skipped = NINE.slice(0, 3).filter((n, m) => texts[CHOSEN + m] === '').map((n) => n.key);
  let out = skipped.length ? '&skip=' + skipped.join(',') : '';
  for (let m = 3; m < NINE.length; m++) {
    if (texts[CHOSEN + m] !== '') {
      out += '&' + NINE[m].key + '=' + NINE[m].starts.map((id) => e(fieldAt(id))).join(',') +
          (NINE[m].uses === 'g' ? '&g=' + e(G) : '');
    }
  }
  return out;
}

// A text longer than a field may be goes into the address cut short, as
// long as still shows it too long. The function is given only where it is
// not the cubic (defaults[F]) with f' automatic, so that the cubic's
// addresses stay as they were.
export function fragmentFromTexts(texts, defaults) {
  const e = (i) => encodeURIComponent(texts[i].slice(0, fieldMax(i)));
  const fn = (texts[F] !== defaults[F] ? 'f=' + e(F) + '&' : '') + (texts[FP] !== '' ? 'fp=' + e(FP) + '&' : '');
  return '#' + fn + 'bisection=' + e(STARTS) + ',' + e(STARTS + 1) + '&newton=' + e(STARTS + 2) +
      '&secant=' + e(STARTS + 3) + (texts[SECOND] !== '' ? ',' + e(SECOND) : '') + sixFragment(texts, e);
}

// ---- the step ----

// &step=newton,3: the method that the stepper shows and the program's
// step number.
const STEP_KEY = 'step';
const MAX_STEP = 40;

// The step's text, 'newton,3', or null where the address names none.
export function stepFromFragment(hash) {
  const body = partsOf(hash);
  const at = body.lastIndexOf('&' + STEP_KEY + '=');
  if (at < 0) {
    return null;
  }
  const from = at + STEP_KEY.length + 2;
  const end = body.indexOf('&', from);
  return decodeValue(body, from, end < 0 ? body.length : end, MAX_STEP);
}

// A step's text, 'newton,3': the method's key, as the key of its starting
// data, and the program's step number; null where the text is not one.
// White space may stand around either.
export function stepParts(text) {
  const comma = text.indexOf(',');
  if (comma < 0) {
    return null;
  }
  const key = text.slice(0, comma).trim();
  const k = text.slice(comma + 1).trim();
  const all = (t, from, to) => t !== '' && [...t].every((c) => c >= from && c <= to);
  return all(key, 'a', 'z') && k.length <= 9 && all(k, '0', '9') ? {key, k: Number(k)} : null;
}

// The address without its step: every part step=..., the first only where
// it follows the #.
export function withoutStep(hash) {
  const lead = hash.startsWith('#') ? '#' : '';
  const [first, ...rest] = hash.slice(lead.length).split('&');
  const isStep = (part) => part.startsWith(STEP_KEY + '=');
  const out = lead + (lead !== '' && isStep(first) ? '' : first) +
      rest.filter((part) => !isStep(part)).map((part) => '&' + part).join('');
  return dropLeadingAmpersand(out);
}

// '#&a' as '#a': the & of the part after one taken from the front.
function dropLeadingAmpersand(hash) {
  return hash.startsWith('#&') ? '#' + hash.slice(2) : hash;
}

// An address without a step (withoutStep) with step k of the method
// whose key is given.
export function withStep(hash, key, k) {
  return hash + '&' + STEP_KEY + '=' + key + ',' + k;
}

// ---- the presentation mode ----

const PRESENT_KEY = 'present=1';

// Where the key stands in the address as a part of its own (after the #
// that opens it or after an &, and up to an & or the end): where the first
// such begins, or -1.
function presentAt(hash) {
  for (let at = hash.indexOf(PRESENT_KEY); at >= 0; at = hash.indexOf(PRESENT_KEY, at + 1)) {
    const after = at + PRESENT_KEY.length;
    if ((hash[at - 1] === '&' || (at === 1 && hash[0] === '#')) && (after === hash.length || hash[after] === '&')) {
      return at;
    }
  }
  return -1;
}

export function presentInAddress(hash) {
  return presentAt(hash) >= 0;
}

// The address with the key or without it.
export function withPresent(hash, on) {
  const at = presentAt(hash);
  let without = at < 0 ? hash : hash.slice(0, at) + hash.slice(at + PRESENT_KEY.length);
  without = dropLeadingAmpersand(without.replace('&&', '&'));
  without = without.endsWith('&') ? without.slice(0, -1) : without;
  return on ? (without === '' || without === '#' ? '#present=1' : without + '&present=1') : without;
}

// The key that the fields' new address keeps: a way of showing, not a case.
export function viewKeys(presenting) {
  return presenting ? '&present=1' : '';
}
