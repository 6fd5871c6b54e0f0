// How the page writes numbers in its own words: a minus sign where the
// module writes a hyphen, and the digits of an iterate's subscript or of a
// power.

const SUBSCRIPTS = '\u2080\u2081\u2082\u2083\u2084\u2085\u2086\u2087\u2088\u2089';
const SUPERSCRIPTS = '\u2070\u00b9\u00b2\u00b3\u2074\u2075\u2076\u2077\u2078\u2079';

// A number's text with its leading hyphen written as a minus sign.
export function minusSign(text) {
  return text.startsWith('-') ? '\u2212' + text.slice(1) : text;
}

// n's text with each digit 0 to 9 written as the one in digits.
function digitsAs(n, digits) {
  return Array.from(String(n), (c) => (c >= '0' && c <= '9' ? digits[Number(c)] : c)).join('');
}

export function subscript(n) {
  return digitsAs(n, SUBSCRIPTS);
}

export function superscript(n) {
  return digitsAs(n, SUPERSCRIPTS);
}
