#!/usr/bin/env python3
"""Derives again, with mpmath at 100 digits, the figures of
tests/expected/convergence_typed_tables.txt that depend on a typed f's root:
each heading's root to its decimals, each |x - r| (rounded to 4 digits, a
tie to even) and the correct decimals beside it, and theory's constant
|f''/(2f')| (or a multiple root's linear rate) in each summary line.

    convergence_typed_reference.py --check FIXTURE

Exits 0 when every figure agrees, 1 otherwise, 77 (skipped) without mpmath.
"""
import re
import sys
from decimal import ROUND_HALF_EVEN, Decimal, getcontext

try:
    import mpmath
except ImportError:
    print("mpmath is not installed (apt-get install python3-mpmath)")
    sys.exit(77)

mpmath.mp.dps = 100
getcontext().prec = 200

NAMES = {
    "sqrt": mpmath.sqrt, "cbrt": mpmath.cbrt, "abs": abs, "exp": mpmath.exp, "log": mpmath.log,
    "ln": mpmath.log, "sin": mpmath.sin, "cos": mpmath.cos, "tan": mpmath.tan, "asin": mpmath.asin,
    "acos": mpmath.acos, "atan": mpmath.atan, "sinh": mpmath.sinh, "cosh": mpmath.cosh,
    "tanh": mpmath.tanh, "pi": mpmath.pi, "e": mpmath.e,
}


def function(text):
    """The fixture's expressions as Python: ^ as **, 2x as 2*x."""
    python = re.sub(r"(\d)\s*([a-z(])", r"\1*\2", text.replace("^", "**"))
    return lambda x: eval(python, {"__builtins__": {}}, dict(NAMES, x=x))  # noqa: S307


def scientific(value):
    """%.3e of an exact value, a tie to even."""
    if value == 0:
        return "0.000e+00"
    d = Decimal(mpmath.nstr(value, 90, strip_zeros=False, min_fixed=1, max_fixed=0))
    exponent = d.adjusted()
    mantissa = (d.scaleb(-exponent)).quantize(Decimal("0.001"), rounding=ROUND_HALF_EVEN)
    if mantissa >= 10:
        mantissa = (mantissa / 10).quantize(Decimal("0.001"), rounding=ROUND_HALF_EVEN)
        exponent += 1
    return "%se%s%02d" % (mantissa, "-" if exponent < 0 else "+", abs(exponent))


def root_near(f, start, multiplicity):
    """The root of f near a heading's r, to 90 digits: of f' where the
    multiplicity is even and f keeps its sign. Where findroot fails, start
    if it is the root, otherwise None."""
    g = f if multiplicity % 2 == 1 else (lambda x: mpmath.diff(f, x, 1))
    try:
        return mpmath.findroot(g, start, tol=mpmath.mpf(10) ** -90)
    except (ValueError, ZeroDivisionError):
        return start if g(start) == 0 else None


def root_text(r, decimals):
    """A heading's root: r to its decimals, a tie to even."""
    return format(Decimal(mpmath.nstr(r, 95, strip_zeros=False)).quantize(
        Decimal(1).scaleb(-decimals), rounding=ROUND_HALF_EVEN), "f")


def error_text(error):
    """|x - r| as the tables show it."""
    return "< 5e-16" if error < mpmath.mpf("5e-16") else scientific(error)


def correct_decimals(error):
    """The d with error < 0.5 * 10^-d, at most 15."""
    digits = 0
    while digits < 15 and error < mpmath.mpf(5) * mpmath.mpf(10) ** -(digits + 2):
        digits += 1
    return digits


def cases(path):
    """The fixture's cases: each one's arguments line, its arguments (EXPR
    last), f, and the lines of its tables."""
    text = open(path, encoding="utf-8").read()
    for case in text.split("== ")[1:]:
        lines = case.split("\n")
        arguments = lines[0].split("\t")
        yield lines[0], arguments, function(arguments[-1]), lines[1:]


def heading(line, method):
    """A table's heading, for a method's name that the pattern method
    matches: (the name, the root as shown, its decimals, its multiplicity),
    or None."""
    m = re.match(r"(%s), against the root r = (\S+) \(to (\d+) decimals\)(, of multiplicity (\d+))?" % method,
                 line)
    return m and (m.group(1), m.group(2), int(m.group(3)), int(m.group(5) or 1))


def run(check, usage):
    """The command line, --check FIXTURE: check's status."""
    if len(sys.argv) != 3 or sys.argv[1] != "--check":
        print(usage)
        sys.exit(2)
    sys.exit(check(sys.argv[2]))


def check(path):
    failures = 0
    figures = 0
    for title, _, f, table_lines in cases(path):
        roots = {}
        current = None
        for line in table_lines:
            found = heading(line, r"\w+")
            if found:
                method, shown, decimals, m = found
                r = root_near(f, mpmath.mpf(shown), m)
                if r is None:
                    print("no root found near %s for %s" % (shown, title))
                    failures += 1
                    continue
                expected = root_text(r, decimals)
                figures += 1
                if expected != shown and not (expected == "-" + shown or shown == "-" + expected):
                    print("%s: root %s, expected %s" % (title, shown, expected))
                    failures += 1
                roots[method] = (r, m)
                current = method
                continue
            if re.match(r"\w+, ", line):
                current = None
                continue
            row = re.match(r"\s+(\d+)\s+(-?\d+\.\d+)\s+(\S+)\s+(\d+)\s", line)
            if row and current in roots:
                r = roots[current][0]
                error = abs(mpmath.mpf(row.group(2)) - r)
                shown_error = row.group(3)
                expected = error_text(error)
                digits = correct_decimals(error)
                figures += 2
                if shown_error != expected.replace("< 5e-16", "<") and not (shown_error == "<" and expected.startswith("<")):
                    print("%s: %s step %s: |x - r| %s, expected %s" % (title, current, row.group(1), shown_error, expected))
                    failures += 1
                if int(row.group(4)) != digits:
                    print("%s: %s step %s: digits %s, expected %d" % (title, current, row.group(1), row.group(4), digits))
                    failures += 1
            summary = re.match(r"(newton|secant): .*\(theory: order [\d.]+, (constant|rate) ([\d.]+)", line)
            if summary and summary.group(1) in roots:
                r, m = roots[summary.group(1)]
                if m == 1:
                    theory = abs(mpmath.diff(f, r, 2) / (2 * mpmath.diff(f, r, 1)))
                elif summary.group(1) == "newton":
                    theory = mpmath.mpf(m - 1) / m
                else:
                    theory = mpmath.findroot(lambda t: t ** m + t ** (m - 1) - 1, 0.6)
                expected = ("%.3f" % float(theory)).rstrip("0").rstrip(".")
                figures += 1
                if summary.group(3) != expected:
                    print("%s: %s theory %s, expected %s" % (title, summary.group(1), summary.group(3), expected))
                    failures += 1
    print("%d figures checked, %d differ" % (figures, failures))
    return 1 if failures or figures == 0 else 0


if __name__ == "__main__":
    run(check, __doc__)
