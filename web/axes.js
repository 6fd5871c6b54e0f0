// An axis's ticks: a round step between them, and a tick's number written
// with as many decimals as its step needs.

// The round step (1, 2 or 5 times a power of ten) that divides range into
// about count parts, none of them smaller than it asks.
export function niceStep(range, count) {
  const raw = range / count;
  const power = Math.pow(10, Math.floor(Math.log10(raw)));
  for (const m of [1, 2, 5, 10]) {
    if (m * power >= raw) {
      return m * power;
    }
  }
  return 10 * power;
}

export function tickText(value, step) {
  if (value === 0) {
    return '0';
  }
  const places = Math.floor(Math.log10(Math.abs(value))) - Math.floor(Math.log10(step));
  // Zoomed in, a number of ordinary size keeps its ordinary form with as
  // many decimals as its ticks need (8.3050314, not 8.3050314e0); only
  // the very large and the very small take an exponent. Near the doubles'
  // limit a tick cannot stand at a round decimal: it stands at a double,
  // which it names in full.
  const text = Math.abs(value) >= 1e-4 && Math.abs(value) < 1e7
    ? (step < Math.abs(value) * 1e-12 ? String(value) : value.toFixed(Math.min(20, Math.max(0, Math.ceil(-Math.log10(step))))))
    : value.toExponential(Math.max(0, Math.min(16, places)));
  return text.replace('e+', 'e').replace('-', '\u2212');
}
