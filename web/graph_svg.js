// The step graph's SVG elements: nothing that is not a finite number is
// drawn, so that a coordinate that would be one leaves its element out, and
// each coordinate is written to a hundredth of the drawing's unit.

const SVG = 'http://www.w3.org/2000/svg';
export const PLACES = 2;

// The element, appended to parent; null, and nothing made, where one of
// its numbers is not finite.
export function element(name, attributes, parent) {
  for (const value of Object.values(attributes)) {
    if (typeof value === 'number' && !Number.isFinite(value)) {
      return null;
    }
  }
  const e = document.createElementNS(SVG, name);
  for (const [k, v] of Object.entries(attributes)) {
    e.setAttribute(k, typeof v === 'number' ? String(Number(v.toFixed(PLACES))) : v);
  }
  parent.appendChild(e);
  return e;
}

// A point of a polyline, 'x,y'.
export function pointText(x, y) {
  return x.toFixed(PLACES) + ',' + y.toFixed(PLACES);
}
