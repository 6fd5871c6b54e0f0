#!/usr/bin/env python3
"""Checks the solvers' iterates for a table of starts from first principles.

    tests/iterate_oracle.py NATIVE_REPORT [ROOTFIND]

runs NATIVE_REPORT (web_native_report: FROM TO NEWTON SECANT) for each start
of the table below, and ROOTFIND, where given, on the cubic typed (which is
roots' f to the last bit) for each start of the six further methods' table,
reads the printed lines back, and holds them to the
methods themselves, in exact rational arithmetic (fractions) on the printed
decimals rather than by repeating roots' own operations:

- each iterate lies, within the bound below, at the method's update applied
  exactly to the previous printed iterate(s): Newton x - f(x)/f'(x), the
  secant b - f(b)(b - a)/(f(b) - f(a)), bisection the midpoint of the
  bracket rebuilt from the printed midpoints and the signs of their residuals;
  false position and Illinois the chord b - F(b)(b - a)/(F(b) - F(a)) on the
  bracket rebuilt likewise, F being f, halved for Illinois at an end kept
  twice in a row; fixed point (2x + 2/x)/3, roots' map for its cubic;
  Steffensen x - f(x)^2/(f(x + f(x)) - f(x)); Halley
  x - 2 f f'/(2 f'^2 - f f''); Brent's method, whose acceptance tests turn
  on the last bits, by what his procedure guarantees: each iterate inside
  the bracket [b, c] rebuilt from the printed lines, the bracket never wider
  than before, the stop at a half-width within his tol on the end with the
  smaller |f| (a last line prints it again where his last step left it c),
  and never more steps than (k + 1)^2 for bisection's k;
- each run stops where the rule says: a step (or a bracket's width) of at
  most 1e-10, a bracket of neighbouring doubles that the next halving would
  leave as it was, a state that comes back on the schedule that
  src/no_progress.h documents, a non-finite iterate, or a residual of 0
  (every method stops on the line where f(x) is exactly 0);
- where a run converges, its last iterate lies at a root of
  x^3 + x^2 - 2x - 2 (-1, sqrt 2, -sqrt 2) as closely as the method's order
  allows from the iterates before it (for the linear methods, within the
  tolerance of it; for Brent, within his tol of the bracket's end).

The bound. "%.15f" prints a double x as the decimal P nearest to it with 15
decimals, so x lies within H = 0.5e-15 of P. Where ulp(x) > 1e-15 (|x| >= 8)
that pins x exactly: it is the double nearest to P. Below that the print has
lost bits (an ulp of 1.4 is 2.2e-16, 4.5 times finer than the print), so an
iterate is known only to within H, and "a few ulps" means a few ulps of the
new iterate plus the print's resolution where that is coarser. So a printed
iterate P' passes when

    |P' - g(P)| <= H                        (P' itself is rounded)
                 + spread of g over the inputs' intervals [P - H, P + H]
                 + the error of evaluating g in doubles (a bound from the
                   sizes of the terms, below) + 2 ulp(P').

(the spread taken over the intervals' corners: over a width of 1e-15 the
updates are as good as linear). A fault that changes an update by a
relative 1e-7, takes the wrong chord or the wrong end of a bracket, or moves
a stop by a line, is far outside that. A change of the order of operations
that moves an iterate by an ulp or two is within it, and is meant to be:
which of those last bits roots prints is pinned by its own report, byte for
byte (report_test, reference_report), not derived here.
"""
import math
import subprocess
import sys
from decimal import Decimal, getcontext
from fractions import Fraction

TOL = Fraction(1e-10)  # roots' tolerans: the double nearest to 1e-10
H = Fraction(1, 2 * 10**15)  # half the print's last decimal
EPS = Fraction(1, 2**53)  # the unit roundoff of binary64
DBL_MAX = Fraction(sys.float_info.max)

getcontext().prec = 60
SQRT2 = Fraction(Decimal(2).sqrt())  # 60 digits: far finer than any bound here
ROOTS = [Fraction(-1), SQRT2, -SQRT2]

# (bisection from, to, Newton's start, the secant's start), as typed; "-"
# leaves a section out.
STARTS = [
    ("-5", "5", "10", "10"),  # the report's own
    ("1", "2", "1", "1"),  # the root sqrt 2 from below
    ("-3", "-1.2", "-3", "-3"),  # -sqrt 2
    ("-1.2", "0", "-0.5", "-0.8"),  # -1 (Newton from -0.5 overshoots first)
    ("-1", "0", "-1", "-1"),  # a start at a root (-1 is exact)
    ("2", "3", "1e6", "1e6"),  # no sign change; far starts
    ("1e24", "1e25", "-1e6", "-1e6"),  # a bracket that ends at neighbouring doubles
    ("-1.7e308", "-1e308", "1e24", "1e12"),
    ("-1.7976931348623157e308", "1.7976931348623157e308", "-1e300", "-1e300"),  # the widest
    ("0", "1e-9", "0.5", "0.5"),  # no sign change, narrow
    # The doubles nearest to the zeros of f', (-1 +- sqrt 7) / 3: Newton's first
    # step lands beyond 1e16.
    ("-", "-", "0.5485837703548636", "-1.2152504370215302"),
    # f(0) = f(1) = -2: the secant's first chord is level, its iterate
    # infinite, the next one nan.
    ("-", "-", "-", "0"),
]


def ulp(x):
    return Fraction(math.ulp(float(x))) if x else Fraction(math.ulp(0.0))


def f(x):
    return x * x * x + x * x - 2 * x - 2


def fp(x):
    return 3 * x * x + 2 * x - 2


def f_error(x):
    """A bound on |f in doubles - f| at x: each of the four roundings of the
    left-to-right sum and the three products costs at most EPS of the
    largest partial result, here bounded by the sum of the terms' sizes."""
    a = abs(x)
    return 6 * EPS * (a * a * a + a * a + 2 * a + 2)


def fp_error(x):
    a = abs(x)
    return 5 * EPS * (3 * a * a + 2 * a + 2)


def overflows(x):
    """True where a double evaluation of f or f' at x passes DBL_MAX."""
    return abs(x) ** 3 > DBL_MAX / 4


def parse(text):
    """The sections as {name: [(x string, f string)]}."""
    sections = {}
    current = None
    for line in text.splitlines():
        for name in ("BISECTION", "NEWTON", "SECANT", "FALSE POSITION", "ILLINOIS", "FIXED POINT", "STEFFENSEN",
                     "HALLEY", "BRENT"):
            if name in line and line.startswith("-"):
                current = sections.setdefault(name, [])
        if "\tx = " in line:
            _, xs, fs = line.split("\t")
            current.append((xs[len("x = "):], fs[len("f(x) = "):]))
    return sections


def value(text):
    """The printed decimal, exact, or None where it is inf or nan."""
    try:
        return Fraction(text)
    except ValueError:
        return None


def half_width(p):
    """How far the double may lie from its printed decimal p."""
    if abs(p) >= 8:
        return Fraction(0)  # ulp >= 1.8e-15: the print pins the double
    return H


def start_double(text):
    return Fraction(float(text))


class Fail(Exception):
    pass


def close(label, got, want, bound):
    if abs(got - want) > bound:
        raise Fail(f"{label}: printed {float(got)!r}, the update gives {float(want)!r} "
                   f"(off by {float(abs(got - want)):.3g}, bound {float(bound):.3g})")


def spread(g, inputs):
    """The range of g over the corners of the inputs' intervals, as the
    largest distance from g at the centre; None where g is undefined."""
    centre = g(*[p for p, _ in inputs])
    if centre is None:
        return None, None
    worst = Fraction(0)
    corners = [[]]
    for p, h in inputs:
        corners = [c + [q] for c in corners for q in ({p - h, p + h} if h else {p})]
    for c in corners:
        v = g(*c)
        if v is None:
            return centre, None
        worst = max(worst, abs(v - centre))
    return centre, worst


def newton_step(x):
    d = fp(x)
    return None if d == 0 else x - f(x) / d


def newton_error(x):
    """Bound on the error of x - f/f' computed in doubles from the double x."""
    d = fp(x)
    q = f(x) / d
    return (f_error(x) + abs(q) * fp_error(x)) / abs(d) + 2 * EPS * abs(q)


def secant_step(a, b):
    d = f(b) - f(a)
    return None if d == 0 else b - f(b) * (b - a) / d


def secant_error(a, b):
    d = f(b) - f(a)
    step = f(b) * (b - a) / d
    ea, eb = f_error(a), f_error(b)
    return (eb * abs(b - a) + abs(step) * (ea + eb)) / abs(d) + 4 * EPS * abs(step)


def states_repeat(states, n):
    """The check of no_progress.h on printed states: state n (n >= 1) against
    state 2^floor(log2 n) - 1."""
    kept = (1 << (n.bit_length() - 1)) - 1
    return states[n] == states[kept]


def tangent_constant(r):
    """|f''/(2 f')| at r: near a simple root Newton's error is e' = C e^2 and
    the secant's e' = C e e~, e~ the error before."""
    return abs((6 * r + 2) / (2 * fp(r)))


def check_secant_converged(label, x, previous):
    r = min(ROOTS, key=lambda r: abs(x - r))
    # The printed inputs add their H, the last step its rounding.
    e = [abs(p - r) + H for p in previous]
    bound = 2 * tangent_constant(r) * e[-1] * e[-2] + 2 * H + 4 * ulp(r)
    if abs(x - r) > bound:
        raise Fail(f"{label}: ends at {float(x)!r}, {float(abs(x - r)):.3g} from the root {float(r)!r}; "
                   f"the method's order allows {float(bound):.3g}")


def check_first_step(label, lines, start):
    """Newton's and the secant's loops first compare the start with the start
    plus one, rounded to a double: from 2^53 on they are equal, and the run
    prints nothing."""
    runs = abs(Fraction(float(start) + 1.0) - start) > TOL
    if runs != bool(lines):
        raise Fail(f"{label}: {len(lines)} lines from the start {float(start)!r}")


def check_secant(lines, start):
    label = "secant"
    check_first_step(label, lines, start)
    # The first chord: the start and the start plus one, both exact doubles.
    pts = [(Fraction(float(start) + 1.0), Fraction(0)), (start, Fraction(0))]
    # Printed states: the pairs (previous, new), from line 1 on.
    printed = []
    states = [None]
    for n, (xs, fs) in enumerate(lines):
        p = value(xs)
        here = f"{label} line {n}"
        last = n == len(lines) - 1
        (a, ha), (b, hb) = pts[-2], pts[-1]
        if a is None or b is None or overflows(a) or overflows(b) or f(b) == f(a):
            if p is not None:
                raise Fail(f"{here}: {xs} where the doubles give no finite number")
        else:
            want, s = spread(secant_step, [(a, ha), (b, hb)])
            if p is None:
                raise Fail(f"{here}: {xs} where the update gives {float(want)!r}")
            if s is None:
                s = Fraction(0)  # equal residuals at a corner: see the error term
            bound = H + s + secant_error(a, b) + 2 * ulp(want)
            close(here, p, want, bound)
        printed.append(xs)
        if n >= 1:
            states.append((printed[-2], xs))
        if p is None:
            # An infinite step is longer than 1e-10; a nan one ends the loop.
            if (xs.lstrip("-") == "nan") != last:
                raise Fail(f"{here}: {xs}, and the run {'ends' if last else 'goes on'}")
            pts.append((None, None))
            continue
        if b is None:
            pts.append((p, half_width(p)))
            continue
        step = abs(p - b)
        slack = hb + half_width(p)
        small = step <= TOL + slack
        exact = half_width(p) == 0 and hb == 0
        repeated = n >= 2 and states_repeat(states[1:], n - 1)
        if last:
            if not (small or repeated or at_root(fs)):
                raise Fail(f"{here}: the run stops after a step of {float(step):.3g} with no state repeated")
            if small and len(pts) >= 3 and pts[-2][0] is not None:
                check_secant_converged(label, p, [pts[-2][0], b])
        elif step <= TOL - slack or (repeated and exact):
            raise Fail(f"{here}: the run should stop here (step {float(step):.3g}) and goes on")
        pts.append((p, half_width(p)))


def at_root(text):
    """Whether a printed residual may be an exact 0, on whose line every
    method stops: a 0 as printed may also be a value below its digits."""
    return value(text) == 0


def sign_of(text):
    """The residual's sign as the product test sees it: 0 for zero or nan."""
    v = value(text)
    if v is None:
        return 0 if "nan" in text else (-1 if text.startswith("-") else 1)
    if v == 0:
        return -1 if text.startswith("-") else 1 if text != "0.000000000000000" else 0
    return 1 if v > 0 else -1


def double_sign(x):
    """The sign of f at a start end, as doubles give it: exact where nothing
    overflows; past the cube's overflow x^3 is +-inf, and past the square's
    the sum inf + -inf is nan (no sign)."""
    if not overflows(x):
        v = f(x)
        return (v > 0) - (v < 0)
    if x > 0:
        return 1
    return -1 if x * x <= DBL_MAX else 0


def check_bisection(lines, lo, hi):
    label = "bisection"
    a, ha, sa = lo, Fraction(0), double_sign(lo)
    b, hb = hi, Fraction(0)
    if hi - lo <= TOL and lines:
        raise Fail(f"{label}: lines for an interval of width {float(hi - lo):.3g}")
    for n, (xs, fs) in enumerate(lines):
        here = f"{label} line {n}"
        p = value(xs)
        if b - a <= TOL - ha - hb:
            raise Fail(f"{here}: the bracket is {float(b - a):.3g} wide and the run goes on")
        if abs(a + b) >= DBL_MAX + ulp(DBL_MAX) / 2:
            # The ends' sum overflows in doubles: the midpoint is an infinity,
            # f is nan there, x1 moves onto it, and the next midpoint is that
            # infinity again, which ends the run.
            if xs != ("-inf" if a + b < 0 else "inf") or "nan" not in fs or n != len(lines) - 1:
                raise Fail(f"{here}: {xs}, f {fs}, where the ends' sum overflows")
            return
        if p is None:
            raise Fail(f"{here}: {xs} for the midpoint of [{float(a)!r}, {float(b)!r}]")
        # The midpoint of two doubles is exact in binary64 (a halving) but for
        # the rounding of the sum where their exponents differ.
        want = (a + b) / 2
        close(here, p, want, H + (ha + hb) / 2 + ulp(max(abs(a), abs(b))))
        s = sign_of(fs)
        if s * sa < 0:
            b, hb = p, half_width(p)
        else:
            a, ha, sa = p, half_width(p), s
    if not lines:
        # Only ends that are neighbouring doubles, whose midpoint is one of
        # them, may print nothing.
        if hi - lo > TOL and math.nextafter(float(lo), math.inf) != float(hi):
            raise Fail(f"{label}: nothing printed for [{float(lo)!r}, {float(hi)!r}]")
        return
    # Where it stopped: a midpoint where f is 0, within the tolerance of a
    # root; a narrow bracket; or ends that are neighbouring doubles which the
    # next midpoint would leave as they are.
    if at_root(lines[-1][1]):
        last = value(lines[-1][0])
        if min(abs(last - r) for r in ROOTS) > TOL:
            raise Fail(f"{label}: stops where f prints 0 at {float(last)!r}, far from every root")
        return
    width = b - a
    if width > TOL + ha + hb:
        if ha or hb or math.nextafter(float(a), math.inf) != float(b):
            raise Fail(f"{label}: stops with the bracket [{float(a)!r}, {float(b)!r}] "
                       f"{float(width):.3g} wide, which the next halving shrinks")
        # Neighbours: the nearest double to the midpoint is one of them; the
        # step is skipped when it is a, or b with a sign change.
        mid = float(a / 2 + b / 2)
        sb = double_sign(b) if abs(b) > 1e100 else 1 if f(b) > 0 else -1
        if not (mid == float(a) or (mid == float(b) and sb * sa < 0)):
            raise Fail(f"{label}: stops at neighbouring doubles whose next step would move an end")
        return
    # A bracket with a sign change holds a root: the last midpoint lies
    # within the bracket's width of it, and the width within 1e-10.
    if sa != 0 and sa * (1 if f(b) > 0 else -1) < 0:
        last = value(lines[-1][0])
        r = min(ROOTS, key=lambda r: abs(last - r))
        if not a - ha <= r <= b + hb or abs(last - r) > TOL + 2 * H:
            raise Fail(f"{label}: ends at {float(last)!r}, not within the bracket of a root")


# Far more than any start of the table needs (the widest interval takes
# about 1,100): a run past it would go on for ever, and is stopped here
# rather than left to hang the suite.
MAX_LINES = 100_000


def run(program, start):
    """The report for one start, or None where it passes MAX_LINES."""
    with subprocess.Popen([program, *start], stdout=subprocess.PIPE, text=True) as child:
        lines = []
        for line in child.stdout:
            lines.append(line)
            if len(lines) > MAX_LINES:
                child.kill()
                child.wait()
                return None
        if child.wait() != 0:
            sys.exit(f"{program} {' '.join(start)} ended with status {child.returncode}")
    return "".join(lines)


# The six further methods, from rootfind on the cubic typed: (false
# position's and Illinois' interval, the fixed point's start, Steffensen's,
# Halley's, Brent's interval); "-" leaves a section out.
CUBIC = "x^3 + x^2 - 2x - 2"
MAP = "(2*x + 2/x)/3"
METHOD_STARTS = [
    (("1", "2"), "10", "2", "10", ("1", "2")),  # the defaults: sqrt 2
    (("-5", "5"), "0.5", "1.5", "1", ("-5", "5")),  # -1 exactly at once; a small start
    (("-3", "-1.2"), "-10", "-1.6", "-3", ("-3", "-1.2")),  # -sqrt 2
    (("-1.2", "0"), "1e-3", "-0.9", "-0.5", ("-1.2", "0")),  # -1
    (("2", "3"), "1e6", "1e6", "1e6", ("2", "3")),  # no sign change; far starts
    (("-1e6", "1e6"), "-1e-300", "0", "-1.2152504370215302", ("-1e6", "1e6")),  # a wide bracket; a level chord
    (("0", "1e300"), "1e300", "1e300", "1e300", ("-1e300", "0")),  # overflow in f
]


def residual_sign(text):
    """The sign of a printed residual; 0 where it prints as zero (it may be
    a tiny value) or is nan."""
    if "nan" in text:
        return 0
    v = value(text)
    if v is None:
        return -1 if text.startswith("-") else 1
    return (v > 0) - (v < 0)


def chord(a, b, fa, fb):
    d = fb - fa
    return None if d == 0 else b - fb * (b - a) / d


def check_chord(label, lines, lo, hi, illinois):
    """False position and Illinois: each c from the chord through the
    bracket rebuilt from the printed iterates and residual signs."""
    a, b = (lo, Fraction(0)), (hi, Fraction(0))
    sa, sb = double_sign(lo), double_sign(hi)
    if sa * sb >= 0:
        if lines:
            raise Fail(f"{label}: steps without a sign change")
        return
    scale = [Fraction(1), Fraction(1)]  # Illinois' halvings of f(a), f(b)
    kept = None
    prev = None
    for n, (xs, fs) in enumerate(lines):
        here = f"{label} line {n}"
        last = n == len(lines) - 1
        p = value(xs)
        (pa, ha), (pb, hb) = a, b
        if overflows(pa) or overflows(pb):
            return  # f is inf or nan at an end: the doubles' chord is no number here
        g = lambda u, v: chord(u, v, scale[0] * f(u), scale[1] * f(v))
        want, s = spread(g, [(pa, ha), (pb, hb)])
        if want is None or p is None:
            raise Fail(f"{here}: {xs} where the chord gives {want}")
        fa, fb = scale[0] * f(pa), scale[1] * f(pb)
        step = fb * (pb - pa) / (fb - fa)
        ea, eb = scale[0] * f_error(pa), scale[1] * f_error(pb)
        err = (eb * abs(pb - pa) + abs(step) * (ea + eb)) / abs(fb - fa) + 4 * EPS * abs(step)
        close(here, p, want, H + (s or 0) + err + 2 * ulp(want))
        sc = residual_sign(fs)
        hp = half_width(p)
        small = prev is not None and abs(p - prev[0]) <= TOL + prev[1] + hp
        surely_small = prev is not None and abs(p - prev[0]) <= TOL - prev[1] - hp
        if last and not (small or sc == 0):
            raise Fail(f"{here}: the run stops after a step of {float(abs(p - prev[0])) if prev else 0:.3g}")
        if not last and (surely_small or "nan" in fs):
            raise Fail(f"{here}: the run should stop here and goes on")
        if sc == 0:
            return
        if sc * sa < 0:  # f(c) has the other sign from f(a): keep a
            b, sb = (p, hp), sc
            scale[1] = Fraction(1)
            if illinois and kept == "a":
                scale[0] /= 2
            kept = "a"
        else:
            a, sa = (p, hp), sc
            scale[0] = Fraction(1)
            if illinois and kept == "b":
                scale[1] /= 2
            kept = "b"
        prev = (p, hp)
    if lines and small:
        r = min(ROOTS, key=lambda r: abs(p - r))
        if abs(p - r) > 1e-9:
            raise Fail(f"{label}: ends at {float(p)!r}, {float(abs(p - r)):.3g} from a root")


def fixed_step(x):
    return None if x == 0 else (2 * x + 2 / x) / 3


def fixed_error(x):
    return 4 * EPS * (2 * abs(x) + 2 / abs(x)) / 3


def steffensen_step(x):
    fx = f(x)
    d = f(x + fx) - fx
    return None if d == 0 or overflows(x + fx) else x - fx * fx / d


def steffensen_error(x):
    fx, ea = f(x), f_error(x)
    aux = x + fx
    d = f(aux) - fx
    step = fx * fx / d
    e_aux = f_error(aux) + abs(fp(aux)) * (ea + EPS * abs(aux))
    rel = (2 * ea / abs(fx) if fx else 0) + (e_aux + ea) / abs(d) + 4 * EPS
    return abs(step) * rel + (ea * ea / abs(d) if fx == 0 else 0)


def halley_step(x):
    fx, d1, d2 = f(x), fp(x), 6 * x + 2
    den = 2 * d1 * d1 - fx * d2
    return None if den == 0 else x - 2 * fx * d1 / den


def halley_error(x):
    fx, d1, d2 = f(x), fp(x), 6 * x + 2
    ea, e1, e2 = f_error(x), fp_error(x), 2 * EPS * (6 * abs(x) + 2)
    den = 2 * d1 * d1 - fx * d2
    num = 2 * fx * d1
    e_num = 2 * (ea * abs(d1) + e1 * abs(fx)) + 2 * EPS * abs(num)
    e_den = 4 * abs(d1) * e1 + ea * abs(d2) + abs(fx) * e2 + 3 * EPS * (2 * d1 * d1 + abs(fx * d2))
    return (e_num + abs(num / den) * e_den) / abs(den) + 2 * EPS * abs(num / den)


def converged_linear(rate):
    def check(label, x, previous):
        # e <= rate/(1 - rate) times the last step, plus the prints.
        r = min(ROOTS, key=lambda r: abs(x - r))
        bound = rate / (1 - rate) * abs(x - previous[-1]) + 4 * H + 4 * ulp(r)
        if abs(x - r) > bound:
            raise Fail(f"{label}: ends at {float(x)!r}, {float(abs(x - r)):.3g} from {float(r)!r}; "
                       f"its rate allows {float(bound):.3g}")
    return check


def converged_power(constant, power):
    def check(label, x, previous):
        r = min(ROOTS, key=lambda r: abs(x - r))
        e = abs(previous[-1] - r) + H
        bound = 2 * constant(r) * e ** power + 2 * H + 4 * ulp(r)
        if abs(x - r) > bound:
            raise Fail(f"{label}: ends at {float(x)!r}, {float(abs(x - r)):.3g} from {float(r)!r}; "
                       f"the method's order allows {float(bound):.3g}")
    return check


def fp_double(x):
    """f' at the double x as roots evaluates it, in doubles."""
    x = float(x)
    return ((3 * x) * x + 2 * x) - 2


def check_open(label, lines, start, step_fn, error_fn, converged, domain_ok, stalls=lambda x: False):
    """Newton's loop, which fixed point, Steffensen and Halley follow with
    another update: the same stop, the same cycle rule."""
    check_first_step(label, lines, start)
    prev, prev_h = start, Fraction(0)
    states = []
    for n, (xs, fs) in enumerate(lines):
        p = value(xs)
        here = f"{label} line {n}"
        last = n == len(lines) - 1
        want = None
        if prev is not None and domain_ok(prev):
            want, s = spread(step_fn, [(prev, prev_h)])
        if want is None or s is None:
            # No finite update (a level chord, a zero, an overflow): the
            # doubles give inf or nan, or a value this bound does not hold.
            if p is not None and want is None:
                raise Fail(f"{here}: {xs} where the doubles give no finite number")
        else:
            if p is None:
                raise Fail(f"{here}: {xs} where the update gives {float(want)!r}")
            close(here, p, want, H + s + error_fn(prev) + 2 * ulp(want))
        states.append(xs)
        if p is None:
            if (xs.lstrip("-") == "nan") != last:
                raise Fail(f"{here}: {xs}, and the run {'ends' if last else 'goes on'}")
            prev, prev_h = None, None
            continue
        step = abs(p - prev) if prev is not None else None
        slack = prev_h + half_width(p) if prev is not None else 0
        small = step is not None and step <= TOL + slack
        surely_small = step is not None and step <= TOL - slack
        cycle = n >= 1 and states_repeat(states, n) and half_width(p) == 0
        if last:
            if not (small or at_root(fs) or (n >= 1 and states_repeat(states, n))):
                raise Fail(f"{here}: the run stops after a step of {float(step):.3g} with no state repeated")
            # A step of 0 where the update stalls (Halley where the doubles'
            # f' is 0) ends the run where it stands, at no root.
            if small and want is not None and not stalls(prev):
                converged(label, p, [prev])
        elif surely_small or cycle:
            raise Fail(f"{here}: the run should stop here (step {float(step):.3g}) and goes on")
        prev, prev_h = p, half_width(p)


def check_newton(lines, start):
    """x - f(x)/f'(x), with no finite iterate from inf or nan, past the
    overflow of f or f', or where f' is 0; quadratic at the end."""
    check_open("Newton", lines, start, newton_step, newton_error, converged_power(tangent_constant, 2),
               lambda x: not overflows(x) and fp(x) != 0)


def brent_tol(b):
    return 2 * Fraction(2) ** -52 * abs(b) + TOL


def check_brent(lines, lo, hi):
    """Brent's method by his procedure's guarantees, on the bracket [b, c]
    rebuilt from the printed b's and the signs of their residuals."""
    label = "Brent"
    fa0, fb0 = double_sign(lo), double_sign(hi)
    if fa0 * fb0 >= 0:
        if lines:
            raise Fail(f"{label}: steps without a sign change")
        return
    if overflows(lo) or overflows(hi):
        return  # |f| of an end is inf: the swaps compare infinities
    # (point, its print's half width, the printed |f| as a fraction, sign)
    b = (hi, Fraction(0), abs(f(hi)), fb0)
    c = (lo, Fraction(0), abs(f(lo)), fa0)
    k = 0
    width = hi - lo
    while abs(width) > TOL:
        width /= 2
        k += 1
    if len(lines) > (k + 1) ** 2:
        raise Fail(f"{label}: {len(lines)} steps, more than (k + 1)^2 for bisection's k = {k}")
    for n, (xs, fs) in enumerate(lines):
        here = f"{label} line {n}"
        last = n == len(lines) - 1
        swapped = c[2] < b[2]
        if swapped:
            b, c = c, b
        p = value(xs)
        if p is None:
            raise Fail(f"{here}: {xs} inside the bracket [{float(b[0])!r}, {float(c[0])!r}]")
        lo_, hi_ = min(b[0], c[0]), max(b[0], c[0])
        slack = b[1] + c[1] + half_width(p)
        if not lo_ - slack <= p <= hi_ + slack:
            raise Fail(f"{here}: {float(p)!r} outside the bracket [{float(lo_)!r}, {float(hi_)!r}]")
        if abs(c[0] - b[0]) / 2 <= brent_tol(b[0]) - slack:
            # His test stops here: where the swap made the last step's point
            # c, a last line prints the b that he returns.
            if last and swapped and n > 0 and abs(p - b[0]) <= b[1] + half_width(p):
                continue
            raise Fail(f"{here}: a step from a bracket already within tol")
        sp = residual_sign(fs)
        new = (p, half_width(p), abs(value(fs) or 0), sp)
        # Brent's int: where f(b') and f(c) agree in sign, c takes the b before.
        if sp != 0 and sp == c[3]:
            c = b
        b = new
        if sp == 0:
            if not last and value(fs) == 0 and "nan" not in fs:
                pass  # printed 0 may be tiny: no claim
            continue
        best, other = (c, b) if c[2] < b[2] else (b, c)
        done = abs(other[0] - best[0]) / 2 <= brent_tol(best[0]) + slack + H
        if last and not done:
            raise Fail(f"{here}: stops with the bracket {float(abs(c[0] - b[0])):.3g} wide")
        if last and c[2] < b[2]:
            raise Fail(f"{here}: stops on a point with the larger |f|, not on c, which he returns")
    if lines:
        r = min(ROOTS, key=lambda r: abs(p - r))
        if abs(p - r) > 2 * brent_tol(r) + TOL:
            raise Fail(f"{label}: ends at {float(p)!r}, {float(abs(p - r)):.3g} from a root")


def method_checks(sections, start):
    (fl, fr), fixed, steffensen, halley, (bl, br) = start
    h3 = lambda r: abs(Fraction(6) / (6 * fp(r)) - ((6 * r + 2) / (2 * fp(r))) ** 2)
    st2 = lambda r: abs((6 * r + 2) / (2 * fp(r)) * (1 + fp(r)))
    finite = lambda x: not overflows(x)
    return [
        lambda: check_chord("false position", sections.get("FALSE POSITION", []),
                            start_double(fl), start_double(fr), False),
        lambda: check_chord("Illinois", sections.get("ILLINOIS", []), start_double(fl), start_double(fr), True),
        lambda: check_open("fixed point", sections.get("FIXED POINT", []), start_double(fixed), fixed_step,
                           fixed_error, converged_linear(Fraction(2, 3)), lambda x: x != 0 and abs(x) < DBL_MAX / 4),
        lambda: check_open("Steffensen", sections.get("STEFFENSEN", []), start_double(steffensen),
                           steffensen_step, steffensen_error, converged_power(st2, 2),
                           lambda x: finite(x) and finite(x + f(x))),
        lambda: check_open("Halley", sections.get("HALLEY", []), start_double(halley), halley_step,
                           halley_error, converged_power(h3, 3), lambda x: abs(x) ** 4 < DBL_MAX / 64,
                           lambda x: fp_double(x) == 0),
        lambda: check_brent(sections.get("BRENT", []), start_double(bl), start_double(br)),
    ]


def report_checks(sections, start):
    """roots' three, for the sections that the start does not leave out."""
    checks = []
    if start[0] != "-":
        checks.append(lambda: check_bisection(sections.get("BISECTION", []),
                                              start_double(start[0]), start_double(start[1])))
    if start[2] != "-":
        checks.append(lambda: check_newton(sections.get("NEWTON", []), start_double(start[2])))
    if start[3] != "-":
        checks.append(lambda: check_secant(sections.get("SECANT", []), start_double(start[3])))
    return checks


def check_start(program, args, shown, checks_for):
    """Runs program with args and the checks that checks_for gives for the
    sections it printed; prints each failure, shown first, and the lines
    counted. Returns the number of failures."""
    out = run(program, args)
    if out is None:
        print(f"FAIL {shown}: more than {MAX_LINES} lines, a run that does not end")
        return 1
    sections = parse(out)
    failures = 0
    for check in checks_for(sections):
        try:
            check()
        except Fail as e:
            failures += 1
            print(f"FAIL {shown}: {e}")
    counted = ", ".join(f"{k.lower()} {len(v)}" for k, v in sections.items())
    print(f"{shown}: {counted} lines")
    return failures


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: iterate_oracle.py NATIVE_REPORT [ROOTFIND]")
    failures = 0
    for start in STARTS:
        failures += check_start(sys.argv[1], start, " ".join(start),
                                lambda sections: report_checks(sections, start))
    checked = len(STARTS)
    if len(sys.argv) == 3:
        for start in METHOD_STARTS:
            (fl, fr), fixed, steffensen, halley, (bl, br) = start
            args = [f"--false-position={fl},{fr}", f"--illinois={fl},{fr}", f"--fixed-point={fixed}",
                    f"--g={MAP}", f"--steffensen={steffensen}", f"--halley={halley}", f"--brent={bl},{br}",
                    "--", CUBIC]
            shown = " ".join(a for a in args[:-2] if not a.startswith("--g="))
            failures += check_start(sys.argv[2], args, shown, lambda sections: method_checks(sections, start))
        checked += len(METHOD_STARTS)
    print(f"{checked} starts checked, {failures} failing")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
