#!/usr/bin/env python3
"""Derives convergence's figures again from the printed iterates, in Python.

Reads a file of convergence's tables (tests/expected/convergence_tables.txt)
and checks every figure in it against this derivation: the errors |x - r|,
the correct decimals, bisection's bounds and step lengths from Python's exact
decimals (sqrt(2) to 400 digits), rounded half to even; the ratios, orders
and constants from the errors as binary64 floats, with the tool's rules for
where a figure is shown; and the summaries' last figures and rates. The
tool computes with its own exact decimal type and its own logarithm; this is
a second derivation that shares none of that code.

  convergence_reference.py --check FILE    exits 1 at the first difference
"""
import math
import re
import sys
from decimal import Decimal, getcontext, ROUND_HALF_EVEN
from fractions import Fraction

getcontext().prec = 420
getcontext().rounding = ROUND_HALF_EVEN
SQRT2 = Decimal(2).sqrt()
ROOTS = {"-sqrt(2)": -SQRT2, "-1": Decimal(-1), "sqrt(2)": SQRT2}
# Half the distance to the nearest other root.
NEAR = {"-sqrt(2)": (SQRT2 - 1) / 2, "-1": (SQRT2 - 1) / 2, "sqrt(2)": (SQRT2 + 1) / 2}
RESOLUTION = Decimal("5e-16")
CLEAR = Decimal("5e-14")


def f(x):
    return ((x * x * x + x * x) - 2 * x) - 2


def scientific(value, decimals=3):
    """printf's %.Ne of an exact value, ties to even."""
    text = format(value, ".%de" % decimals)
    mantissa, exponent = text.split("e")
    exponent = int(exponent)
    return "%se%s%02d" % (mantissa, "-" if exponent < 0 else "+", abs(exponent))


def digits(error):
    for d in range(15, -1, -1):
        if error < Decimal(5) * Decimal(10) ** (-d - 1):
            return d
    return 0


def fixed(value, decimals):
    text = "%.*f" % (decimals, value)
    return text[1:] if text.startswith("-") and set(text[1:]) <= set("0.") else text


def plain(value):
    text = fixed(value, 3).rstrip("0")
    return text[:-1] if text.endswith(".") else text


class Mismatch(Exception):
    pass


def expect(what, found, wanted):
    if found != wanted:
        raise Mismatch("%s: the file has %r, the derivation %r" % (what, found, wanted))


def parse_rows(lines):
    rows = []
    for line in lines:
        cells = line.split()
        if cells[2] == "<":
            cells[2:4] = ["< " + cells[3]]
        rows.append(cells)
    return rows


def is_finite(text):
    return "inf" not in text and "nan" not in text


def check_bisection(where, rows, root, converged, summary):
    xs = [Decimal(r[1]) if is_finite(r[1]) else None for r in rows]
    n = len(rows)
    steps = [abs(xs[k + 1] - xs[k]) if k + 1 < n and xs[k] is not None and xs[k + 1] is not None else None
             for k in range(n)]
    # Which brackets are known to hold a sign change (see measurement.cpp).
    proven = [True] * n
    ends_known = n >= 2 and xs[0] is not None and xs[1] is not None and xs[0] != xs[1]
    if ends_known:
        proven = [False] * n
        kept = 2 * xs[1] - xs[0]
        other = 2 * xs[0] - kept
        moved_left = xs[1] > xs[0]
        ends = (other, kept) if moved_left else (kept, other)
        sign = lambda v: 0 if v != v else (v > 0) - (v < 0)
        left, right = sign(f(float(ends[0]))), sign(f(float(ends[1])))
        for k in range(n):
            proven[k] = left * right < 0
            if k + 1 == n or xs[k + 1] is None or xs[k + 1] == xs[k]:
                break
            residual = RESIDUALS[where][k]
            s = 0 if residual != residual else -1 if math.copysign(1, residual) < 0 else int(residual > 0)
            if xs[k + 1] > xs[k]:
                left = s
            else:
                right = s
    for k, r in enumerate(rows):
        at = "%s, step %d" % (where, k)
        bound = None
        if converged and proven[k]:
            bound = steps[0] * 2 if k == 0 and n >= 2 else steps[k - 1] if k > 0 else None
        expect(at + ", bound", r[4], scientific(bound) if bound is not None else "-")
        expect(at + ", step length", r[5], scientific(steps[k]) if steps[k] is not None else "-")
        ratio = "-"
        if 1 <= k < n - 1 and steps[k] is not None and steps[k - 1] is not None and steps[k - 1] != 0:
            a, b = Fraction(steps[k]), Fraction(steps[k - 1])
            while b > Fraction(sys.float_info.max):
                a, b = a / 2, b / 2
            ratio = "%.3f" % (float(a) / float(b))
        expect(at + ", ratio", r[6], ratio)
    if not converged:
        return
    points = [(k, math.log(float(abs(xs[k] - ROOTS[root])))) for k in range(n)
              if proven[k] and xs[k] is not None and abs(xs[k] - ROOTS[root]) > CLEAR]
    match = re.search(r"rate ([0-9.]+) by the mean ratio of errors, ([0-9.]+) by a least-squares fit", summary)
    if len(points) < 2:
        expect(where + ", summary", match, None)
        return
    (k0, first), (k1, last) = points[0], points[-1]
    mean = math.exp((last - first) / (k1 - k0))
    mk = sum(k for k, _ in points) / len(points)
    ml = sum(e for _, e in points) / len(points)
    fit = math.exp(sum((k - mk) * (e - ml) for k, e in points) / sum((k - mk) ** 2 for k, _ in points))
    close(where + ", mean ratio", float(match.group(1)), mean, 3)
    close(where + ", fitted rate", float(match.group(2)), fit, 3)
    first_proven = proven.index(True)
    expect(where + ", summary's first bracket", ", from step %d," % first_proven in summary, first_proven > 0)


def close(what, shown, value, decimals):
    """A figure from a logarithm: Python's may differ from the tool's in its
    last bits, so a figure on a rounding boundary may go either way."""
    if abs(shown - value) > 0.5 * 10 ** -decimals + 1e-12:
        raise Mismatch("%s: the file has %s, the derivation %r" % (what, shown, value))


def check_by_errors(where, method, rows, root, converged, summary):
    newton = method == "newton"
    errors = []
    for r in rows:
        errors.append(abs(Decimal(r[1]) - ROOTS[root]) if is_finite(r[1]) else None)

    def stage(lo, hi):
        span = errors[lo:hi + 1]
        if any(e is None or e <= CLEAR for e in span):
            return 0
        if any(not e < NEAR[root] for e in span):
            return 1
        if any(not b < a for a, b in zip(span, span[1:])):
            return 2
        return 3

    previous = None
    orders, constants = [], []
    for j, r in enumerate(rows):
        at = "%s, step %d" % (where, j)
        constant = "-"
        if converged and j >= 1 and (newton or j >= 2) and stage(j - 1 if newton else j - 2, j) == 3:
            e2, e1 = float(errors[j]), float(errors[j - 1])
            e0 = e1 if newton else float(errors[j - 2])
            constant = "%.3f" % (e2 / e1 / e0)
            constants.append(e2 / e1 / e0)
        expect(at + ", constant", r[5], constant)
        estimate = None
        order = None
        if converged and j >= 2 and stage(j - 2, j) == 3:
            e0, e1, e2 = (float(e) for e in errors[j - 2:j + 1])
            q = math.log(e2 / e1) / math.log(e1 / e0)
            if 1 <= q <= 3:
                estimate = q
                if newton or (previous is not None and q <= 1.2 * previous and previous <= 1.2 * q):
                    order = q
        previous = estimate
        if order is None:
            expect(at + ", order", r[4], "-")
        else:
            close(at + ", order", float(r[4]), order, 3)
            orders.append(order)
    if not converged:
        return
    match = re.match(r"[a-z]+: \d+ steps?, order ([0-9.]+), constant ([0-9.]+) \(", summary)
    if orders:
        close(where + ", summary's order", float(match.group(1)), orders[-1], 2)
        expect(where + ", summary's constant", match.group(2), "%.3f" % constants[-1])
    else:
        expect(where + ", summary without an order", match, None)
        expect(where + ", summary's words", "not measurable" in summary, True)
    r = float(ROOTS[root])
    theory = (plain(2 if newton else (1 + math.sqrt(5)) / 2), plain(abs((6 * r + 2) / (2 * ((3 * r) * r + 2 * r - 2)))))
    name = "e[k+1]/e[k]^2" if newton else "e[k+1]/(e[k]*e[k-1])"
    expect(where + ", theory", "(theory: order %s, constant %s; constant = %s)" % (theory + (name,)) in summary,
           True)


RESIDUALS = {}


def check(text):
    blocks = re.split(r"^== (.*)\n", text, flags=re.M)[1:]
    checked = 0
    for starts, tables in zip(blocks[0::2], blocks[1::2]):
        sections = tables.split("\n\n")
        summaries = {line.split(":")[0]: line for line in sections[-1].splitlines()}
        for section in sections[:-1]:
            lines = section.splitlines()
            heading = lines[0]
            method = heading.split(",")[0]
            where = "[%s] %s" % (starts, method)
            root_match = re.search(r"(?:against the root|nearest to its last x,|nearest to its last finite x,) "
                                   r"(-?sqrt\(2\)|-1)", heading)
            if not root_match:
                continue
            root = root_match.group(1)
            converged = ", against the root " in heading
            if converged:
                expect(where + ", root", heading.split(" = ")[1], str(ROOTS[root].quantize(Decimal("1e-15"))))
            rows = parse_rows(lines[2:])
            for k, r in enumerate(rows):
                if not is_finite(r[1]):
                    continue
                error = abs(Decimal(r[1]) - ROOTS[root])
                at = "%s, step %d" % (where, k)
                expect(at + ", |x - r|", r[2], "< 5e-16" if error < RESOLUTION else scientific(error))
                expect(at + ", digits", r[3], str(digits(error)))
                checked += 2
            if method == "bisection":
                check_bisection(where, rows, root, converged, summaries.get(method, ""))
            else:
                check_by_errors(where, method, rows, root, converged, summaries.get(method, ""))
    return checked


def residuals_from(starts):
    """bisection's printed residuals for these starting data, as roots'
    arithmetic (binary64, as tests/reference_report.py derives it) prints
    them: the tables do not show them, and the brackets need their signs."""
    x1, x2 = (float(v) for v in starts.split()[:2])
    out = []
    while x2 - x1 > 1e-10 and len(out) < 5000:
        x = (x1 + x2) / 2
        out.append(float("%.15f" % f(x)))
        if f(x) * f(x1) < 0:
            x2 = x
        else:
            x1 = x
    return out


def main():
    if len(sys.argv) != 3 or sys.argv[1] != "--check":
        print(__doc__.strip().splitlines()[-1])
        return 2
    with open(sys.argv[2], newline="") as stream:
        text = "".join(line for line in stream if not line.startswith("#"))
    for starts in re.findall(r"^== (.*)$", text, flags=re.M):
        RESIDUALS["[%s] bisection" % starts] = residuals_from(starts)
    try:
        checked = check(text)
    except Mismatch as difference:
        print(difference)
        return 1
    print("%d errors and digits, and every bound, step length, ratio, order, constant and rate, agree with "
          "the derivation" % checked)
    return 0


if __name__ == "__main__":
    sys.exit(main())
