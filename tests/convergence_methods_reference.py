#!/usr/bin/env python3
"""Derives again, with mpmath at 100 digits, the figures of
tests/expected/convergence_methods_tables.txt, the six further methods'
tables: each heading's root, each |x - r| and its correct decimals, each
step's order and last column from the exact errors, theory's figure in each
summary line (false position's rate from the end it kept, found here from
the starts in the arguments; fixed point's |g'(r)|; Steffensen's and
Halley's constants; the rates at a multiple root) and the efficiency index
that theory gives in each cost line. roots' three methods' orders and
constants in the same fixture are convergence_typed_reference.py's to
check.

    convergence_methods_reference.py --check FIXTURE

Exits 0 when every figure agrees, 1 otherwise, 77 (skipped) without mpmath.
"""
import re
import sys
from decimal import Decimal

sys.path.insert(0, __file__.rsplit("/", 1)[0])
# mpmath at 100 digits, as that file sets it up; it exits 77 without mpmath.
from convergence_typed_reference import (cases, correct_decimals, error_text, function, heading,  # noqa: E402
                                         mpmath, root_near, root_text, run)

# Evaluations a step, each derivative counting as one.
EVALUATIONS = {"bisection": 1, "newton": 2, "secant": 1, "false position": 1, "illinois": 1,
               "fixed point": 1, "steffensen": 2, "halley": 3, "brent": 1}
# roots' three, whose figures convergence_typed_reference.py derives.
THREE = ("bisection", "newton", "secant")
OPTIONS = {"--false-position": "false position", "--illinois": "illinois", "--brent": "brent",
           "--fixed-point": "fixed point", "--steffensen": "steffensen", "--halley": "halley",
           "--bisection": "bisection", "--newton": "newton", "--secant": "secant"}


def plain(value):
    """Up to three decimals, trailing zeros dropped."""
    return ("%.3f" % float(value)).rstrip("0").rstrip(".")


def near_boundary(value, decimals):
    """Whether a figure lies so near a rounding boundary that a double's
    last bits may decide it."""
    scaled = value * mpmath.mpf(10) ** decimals
    return abs(scaled - mpmath.floor(scaled) - mpmath.mpf("0.5")) < mpmath.mpf("1e-6")


class Checker:
    def __init__(self):
        self.figures = 0
        self.failures = 0

    def expect(self, what, shown, expected):
        self.figures += 1
        if shown != expected:
            print("%s: %s, expected %s" % (what, shown, expected))
            self.failures += 1


def measured(method, errors, row, multiplicity, quadratic_map):
    """The order and last column that theory's definitions give from the exact
    errors, or None where the tool's conditions (5e-14) cannot hold."""
    linear = multiplicity != 1 or method in ("false position", "illinois", "brent") or (
        method == "fixed point" and not quadratic_map)
    power = 1 if linear else 3 if method == "halley" else 2
    figure = None
    if row >= 1 and errors[row - 1] is not None and errors[row] is not None:
        figure = errors[row] / errors[row - 1] ** power
    span = 4 if method == "illinois" and multiplicity == 1 else 2
    order = None
    if row >= span and all(errors[k] is not None for k in range(row - span, row + 1)):
        e = errors
        q = mpmath.log(e[row] / e[row - 1]) / mpmath.log(e[row - span + 1] / e[row - span])
        if span == 4 and q > 0:
            q = q ** (mpmath.mpf(1) / 3)
        order = q
    return order, figure


def check(path):
    c = Checker()
    for title, arguments, f, table_lines in cases(path):
        starts = {}
        g = None
        for i, a in enumerate(arguments[:-1]):
            if a in OPTIONS:
                starts[OPTIONS[a]] = [mpmath.mpf(v) for v in arguments[i + 1].split(",")]
            if a == "--g":
                g = function(arguments[i + 1])
        roots = {}
        current = None
        rows = []
        for line in table_lines:
            found = heading(line, "[a-z ]+")
            if found:
                current, shown, decimals, m = found
                r = root_near(f, mpmath.mpf(shown), m)
                if r is None:
                    r = mpmath.mpf(shown)
                expected = root_text(r, decimals)
                c.expect("%s: %s root" % (title, current), shown.lstrip("-") if expected.lstrip("-") == shown.lstrip("-") and Decimal(expected) == 0 else shown, expected)
                roots[current] = (r, m)
                rows = []
                continue
            if re.match(r"[a-z ]+, ", line):
                current = None
                continue
            row = re.match(r"\s+(\d+)\s+(-?\d+\.\d+)\s+(\S+(?: 5e-16)?)\s+(\d+)\s+(\S+)\s+(\S+)$", line)
            if row and current in roots:
                r, m = roots[current]
                x = mpmath.mpf(row.group(2))
                error = abs(x - r)
                what = "%s: %s step %s" % (title, current, row.group(1))
                c.expect(what + " |x - r|", row.group(3), error_text(error))
                c.expect(what + " digits", row.group(4), str(correct_decimals(error)))
                rows.append(error if error > mpmath.mpf("5e-14") else None)
                quadratic_map = g is not None and abs(mpmath.diff(g, r, 1)) < mpmath.mpf("1e-8")
                order, figure = measured(current, rows, len(rows) - 1, m, quadratic_map)
                for shown, value, decimals in ((row.group(5), order, 3), (row.group(6), figure, 3)):
                    if current in THREE:
                        break
                    if shown != "-" and value is not None and not near_boundary(value, decimals):
                        c.expect(what + " order or figure", shown, "%.3f" % float(value))
                continue
            summary = re.match(r"([a-z ]+): .*\(theory: order ([\d.]+)[^,;]*(?:, (rate|constant) ([\d.]+))?", line)
            if summary and summary.group(1) in roots and summary.group(1) not in THREE:
                method = summary.group(1)
                r, m = roots[method]
                d = [mpmath.diff(f, r, k) for k in range(4)]
                theory = None
                if method == "fixed point":
                    slope = abs(mpmath.diff(g, r, 1))
                    theory = slope if slope > mpmath.mpf("1e-8") else abs(mpmath.diff(g, r, 2) / 2)
                elif m > 1:
                    theory = {"steffensen": mpmath.mpf(m - 1) / m, "halley": mpmath.mpf(m - 1) / (m + 1)}.get(method)
                elif method == "false position" and summary.group(4) is not None:
                    # The end it kept: the latest printed x on the other side
                    # of the root from the last, or else the start there.
                    xs = [mpmath.mpf(re.split(r"\s+", l.strip())[1]) for l in
                          "\n".join(table_lines).split(method + ", against")[1].split("\n\n")[0].split("\n")[2:]]
                    side = mpmath.sign(f(xs[-1]))
                    others = [x for x in xs if mpmath.sign(f(x)) == -side]
                    z = others[-1] if others else [s for s in starts[method] if mpmath.sign(f(s)) == -side][0]
                    theory = abs(1 - d[1] * (z - r) / f(z))
                elif method == "steffensen":
                    theory = abs(d[2] / (2 * d[1]) * (1 + d[1]))
                elif method == "halley":
                    theory = abs(d[3] / (6 * d[1]) - (d[2] / (2 * d[1])) ** 2)
                if method == "illinois" and m == 1:
                    c.expect(line[:40] + " order", summary.group(2), plain(mpmath.cbrt(3)))
                if theory is not None:
                    c.expect(line[:40] + " theory", summary.group(4), plain(theory))
                elif summary.group(4) is not None:
                    c.expect(line[:40] + " theory", summary.group(4), "none")
                continue
            cost = re.match(r"([a-z ]+): (\d+) evaluations? a step .*, ([\d.]+) in theory \(order ([\d.]+)\)", line)
            if cost:
                method = cost.group(1)
                c.expect(line[:40] + " evaluations", cost.group(2), str(EVALUATIONS[method]))
                order = mpmath.mpf(cost.group(4)) if method != "illinois" else mpmath.cbrt(3)
                if method == "secant":
                    order = (1 + mpmath.sqrt(5)) / 2
                c.expect(line[:40] + " efficiency", cost.group(3),
                         "%.3f" % float(order ** (mpmath.mpf(1) / EVALUATIONS[method])))
    print("%d figures checked, %d differ" % (c.figures, c.failures))
    return 1 if c.failures or c.figures == 0 else 0


if __name__ == "__main__":
    run(check, __doc__)
