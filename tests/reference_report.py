#!/usr/bin/env python3
"""Derives the report from the formulas alone, in Python's binary64 floats.

With --check FILE it compares FILE with the derivation and exits 1 on the
first difference; without it, it prints the report.
"""
import sys

TOLERANS = 1e-10
BANNERS = {
    "bisection": "------------- BISECTION -----------------------------------------",
    "newton": "-------------- NEWTON -------------------------------------------",
    "secant": "-------------- SECANT -------------------------------------------",
}


def f(x):
    return ((x * x * x + x * x) - 2 * x) - 2


def fp(x):
    return ((3 * x) * x + 2 * x) - 2


def line(say, x):
    return "%d\tx = %.15f\tf(x) = %.15f" % (say, x, f(x))


def bisection(x1, x2):
    out = []
    while x2 - x1 > TOLERANS:
        x = (x1 + x2) / 2
        out.append(line(len(out), x))
        if f(x) * f(x1) < 0:
            x2 = x
        else:
            x1 = x
    return out


def newton(x):
    out, x_eski = [], x + 1
    while abs(x_eski - x) > TOLERANS:
        x_eski = x
        x = x_eski - f(x_eski) / fp(x_eski)
        out.append(line(len(out), x))
    return out


def secant(x):
    out, x_eski = [], x + 1
    while abs(x_eski - x) > TOLERANS:
        x_eeski, x_eski = x_eski, x
        x = x_eski - (f(x_eski) * (x_eski - x_eeski)) / (f(x_eski) - f(x_eeski))
        out.append(line(len(out), x))
    return out


def report():
    lines = ["", BANNERS["bisection"], ""] + bisection(-5.0, 5.0)
    lines += ["", BANNERS["newton"]] + newton(10.0)
    lines += ["", BANNERS["secant"]] + secant(10.0)
    return "".join(l + "\n" for l in lines)


def main():
    derived = report()
    if len(sys.argv) == 3 and sys.argv[1] == "--check":
        with open(sys.argv[2], newline="") as f_in:
            stored = f_in.read()
        if stored != derived:
            for n, (a, b) in enumerate(zip(stored.splitlines(), derived.splitlines()), 1):
                if a != b:
                    print("line %d differs:\n  stored:  %r\n  derived: %r" % (n, a, b))
                    break
            else:
                print("the stored report has %d lines, the derivation %d"
                      % (len(stored.splitlines()), len(derived.splitlines())))
            return 1
        print("stored report matches the derivation")
        return 0
    sys.stdout.write(derived)
    return 0


if __name__ == "__main__":
    sys.exit(main())
