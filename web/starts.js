// What the fields ask for: each start read as a number the way people type
// one, the function's texts for the module, what to say of what is refused,
// and the sections to run.
import {CHOSEN, F, FIELDS, FP, G, MAX_EXPRESSION, MAX_FIELD, NINE, SECOND, STARTS, fieldAt} from './fields.js';

function isDigit(text, i) {
  const c = text.charCodeAt(i);
  return c >= 48 && c <= 57;
}

// A decimal number, optionally with an exponent: [+-] then digits with an
// optional point and more digits, or a point and digits; then optionally
// e or E, [+-] and digits. One pass over the text, so that its time grows
// with its length and no more.
function isDecimal(t) {
  let i = 0;
  const digits = () => {
    const from = i;
    while (i < t.length && isDigit(t, i)) {
      i++;
    }
    return i - from;
  };
  if (t[i] === '+' || t[i] === '-') {
    i++;
  }
  let mantissa = digits();
  if (t[i] === '.') {
    i++;
    mantissa += digits();
  }
  if (mantissa === 0) {
    return false;
  }
  if (t[i] === 'e' || t[i] === 'E') {
    i++;
    if (t[i] === '+' || t[i] === '-') {
      i++;
    }
    if (digits() === 0) {
      return false;
    }
  }
  return i === t.length;
}

// Spaces around a number and the Unicode minus sign are allowed, and one
// decimal comma, read as the point: in much of the world the decimals
// follow a comma, and a phone's decimal keypad there has no point at all.
// It is said (read, below), and the field and the address keep what was
// typed (in the address a comma is %2C, apart from the comma between two
// values). A second comma, or a comma and a point, is a thousands
// separator or two numbers, which are refused rather than guessed at.
// Infinities and NaN are not starting data.
function parseNumber(text) {
  if (text.length > MAX_FIELD) {
    return {error: 'is longer than ' + MAX_FIELD + ' characters, more than any number needs'};
  }
  let t = text.trim().replaceAll('\u2212', '-');
  if (t === '') {
    return {error: 'is empty'};
  }
  let read = null;
  const comma = t.indexOf(',');
  if (comma >= 0) {
    if (t.indexOf(',', comma + 1) >= 0 || t.includes('.')) {
      return {error: 'is not one number: write its decimals after one comma or one point, with no thousands ' +
          'separators, such as 1,5 or 1.5'};
    }
    t = read = t.replace(',', '.');
  }
  if (!isDecimal(t)) {
    return {error: 'is not a number; type one such as -5, 0.5 or 1e-3'};
  }
  const value = Number(t);
  if (!Number.isFinite(value)) {
    return {error: 'is too large: it overflows to infinity (the largest number is about 1.7976931348623157e308)'};
  }
  return {value, read};
}

// commas: the fields whose value in the address, the second of a pair,
// holds a comma as it is (address.js), which cannot be told from the
// separator.
function parseStart(texts, i, commas) {
  if (commas.has(i)) {
    return {error: 'is not one number: in the address a comma separates two values, so a decimal comma is ' +
        'written %2C there; or write a point, #bisection=-1.5,2.5'};
  }
  return parseNumber(texts[i]);
}

// What the page's texts ask for: the methods chosen, every start read (the
// three's in the order of FIELDS from STARTS; the six's each a list of one
// or two) and the function for the module (engine.js, setFunction): f
// refused, nothing runs; f' refused, all but the methods that use it
// (Newton's method and Halley's); g refused, all but the one that uses it
// (fixed point). Where any of the six
// runs, the report is rootfind's, with the lines that name the function.
export function readRequest(texts, commas) {
  const chosen = NINE.map((n, m) => texts[CHOSEN + m] !== '');
  // An empty second start of the secant is the first + 1, which the module
  // works out.
  const parsed = texts.slice(STARTS, SECOND + 1).map((t, i) =>
    (STARTS + i === SECOND && t.trim() === '' ? {value: NaN} : parseStart(texts, STARTS + i, commas)));
  const sixStarts = NINE.map((n, m) => (m < 3 || !chosen[m] ? [] : n.starts.map((id) => parseStart(texts, fieldAt(id), commas))));
  const sixRun = sixStarts.map((starts) => starts.length > 0 && starts.every((p) => !p.error));
  const fn = {f: texts[F].slice(0, MAX_EXPRESSION), fp: texts[FP].slice(0, MAX_EXPRESSION),
    g: sixRun.some((yes, m) => yes && NINE[m].uses === 'g') ? texts[G].slice(0, MAX_EXPRESSION) : null,
    others: sixRun.some((yes, m) => yes && NINE[m].uses !== 'g')};
  return {texts, chosen, parsed, sixStarts, sixRun, fn};
}

// Every start read, as [field's index, what parseNumber made of it].
export function startsRead(request) {
  return request.parsed.map((p, i) => [STARTS + i, p]).concat(...NINE.map((n, m) => (m < 3 ? [] :
    request.sixStarts[m].map((p, j) => [fieldAt(n.starts[j]), p]))));
}

// What is refused, each {field, text, error, method} with the column and
// width that the module names in a refused expression; made: what the
// module made of the function (engine.js, setFunction).
export function problemsOf(request, made) {
  const {texts, chosen, parsed, sixStarts} = request;
  const problems = [];
  const needFp = NINE.filter((n, m) => chosen[m] && n.uses === 'fp').map((n) => n.name);
  for (const r of made.refused) {
    const i = [F, FP, G][r.which - 1];
    const left = r.which === 1 ? 'No method ran.' : r.which === 3 ? 'Fixed point did not run.'
      : needFp.length ? needFp.join(' and ') + ' did not run.' : 'No method chosen uses it.';
    problems.push({field: FIELDS[i], text: texts[i], error: r.message, column: r.column, width: r.width, method: left});
  }
  parsed.forEach((p, i) => {
    const m = Math.min(2, Math.max(0, i - 1));
    if (p.error && chosen[m]) {
      problems.push({field: FIELDS[STARTS + i], text: texts[STARTS + i], error: p.error, method: NINE[m].name});
    }
  });
  sixStarts.forEach((starts, m) => starts.forEach((p, j) => {
    if (p.error) {
      const i = fieldAt(NINE[m].starts[j]);
      problems.push({field: FIELDS[i], text: texts[i], error: p.error, method: NINE[m].name});
    }
  }));
  return problems;
}

// The sections to run, each {method, a, b}, in the report's order: those
// of the chosen methods whose starts were read and whose function the
// module took.
export function sectionsToRun(request, made) {
  const {chosen, parsed, sixStarts, sixRun} = request;
  const fOk = (made.status & 1) === 0;
  const fpOk = (made.status & 2) === 0;
  const gOk = (made.status & 4) === 0;
  const sections = [];
  if (fOk && chosen[0] && !parsed[0].error && !parsed[1].error) {
    sections.push({method: 0, a: parsed[0].value, b: parsed[1].value});
  }
  if (fOk && fpOk && chosen[1] && !parsed[2].error) {
    sections.push({method: 1, a: parsed[2].value, b: 0});
  }
  if (fOk && chosen[2] && !parsed[3].error && !parsed[4].error) {
    sections.push({method: 2, a: parsed[3].value, b: parsed[4].value});
  }
  sixStarts.forEach((starts, m) => {
    if (fOk && sixRun[m] && (NINE[m].uses !== 'g' || gOk) && (NINE[m].uses !== 'fp' || fpOk)) {
      sections.push({method: m, a: starts[0].value, b: starts.length > 1 ? starts[1].value : 0});
    }
  });
  return sections;
}
