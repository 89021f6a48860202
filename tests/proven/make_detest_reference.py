#!/usr/bin/env python3
"""Writes tests/proven/detest/reference.txt: the solutions of the non-stiff DETEST problems A1-A5,
B1-B5, C1-C2, D1-D5, E1-E5 at x = 1, 2, ..., 20 to 36 significant digits, the independent
high-precision oracle of the validated integrator's containment tests (proven_detest_test.cpp).

Each problem is written here a second time, in Python, from its published definition (not read
from the system texts beside it), and solved by mpmath's Taylor-series method (mpmath.odefun) at
50 digits and again at 60; the file is written only where the two agree to 40 significant
digits (or 1E-40 where the value is near 0). Decimal constants are mpmath's values of the
decimals typed, exact to the working precision, as the system texts mean them.

    python3 tests/proven/make_detest_reference.py            # rewrite the file
    python3 tests/proven/make_detest_reference.py --check    # exit 1 if the file differs
    python3 tests/proven/make_detest_reference.py --check A3 D1   # the lines of those only
    python3 tests/proven/make_detest_reference.py --check --sample  # those of SAMPLE

The whole check takes about 18 processor-minutes, most of it the orbits' 60-digit runs; the
project's tests check SAMPLE on every run (about 30 processor-seconds), and the whole file is
checked when it is rewritten. The orbits D1-D5 are left out of the sample: their containment test also holds
every box against the closed form through Kepler's equation.
"""
import multiprocessing
import os
import sys
from pathlib import Path

import mpmath
from mpmath import mp, mpf

OUT = Path(__file__).resolve().parent / "detest" / "reference.txt"
DIGITS = 36


def problems():
    c = mpf
    p = {}
    p["A1"] = ([1], lambda x, y: [-y[0]])
    p["A2"] = ([1], lambda x, y: [-y[0] ** 3 / 2])
    p["A3"] = ([1], lambda x, y: [y[0] * mpmath.cos(x)])
    p["A4"] = ([1], lambda x, y: [y[0] / 4 * (1 - y[0] / 20)])
    p["A5"] = ([4], lambda x, y: [(y[0] - x) / (y[0] + x)])
    p["B1"] = ([1, 3], lambda x, y: [2 * (y[0] - y[0] * y[1]), -(y[1] - y[0] * y[1])])
    p["B2"] = ([2, 0, 1], lambda x, y: [-y[0] + y[1], y[0] - 2 * y[1] + y[2], y[1] - y[2]])
    p["B3"] = ([1, 0, 0], lambda x, y: [-y[0], y[0] - y[1] ** 2, y[1] ** 2])

    def b4(x, y):
        r = mpmath.sqrt(y[0] ** 2 + y[1] ** 2)
        return [-y[1] - y[0] * y[2] / r, y[0] - y[1] * y[2] / r, y[0] / r]

    p["B4"] = ([3, 0, 0], b4)
    p["B5"] = ([0, 1, 1], lambda x, y: [y[1] * y[2], -y[0] * y[2], -c("0.51") * y[0] * y[1]])

    # C1, C2: all ten components solved, the first nine kept (the texts have nine: the tenth
    # enters no other equation).
    def c1(x, y):
        return [-y[0]] + [y[i - 1] - y[i] for i in range(1, 9)] + [y[8]]

    def c2(x, y):
        return [-y[0]] + [i * y[i - 1] - (i + 1) * y[i] for i in range(1, 9)] + [9 * y[8]]

    p["C1"] = ([1] + [0] * 9, c1)
    p["C2"] = ([1] + [0] * 9, c2)

    for k, e in enumerate(["0.1", "0.3", "0.5", "0.7", "0.9"], start=1):
        e = c(e)

        def kepler(x, y):
            r3 = (y[0] ** 2 + y[1] ** 2) ** c("1.5")
            return [y[2], y[3], -y[0] / r3, -y[1] / r3]

        p["D%d" % k] = ([1 - e, 0, 0, mpmath.sqrt((1 + e) / (1 - e))], kepler)

    p["E1"] = (
        [c("0.6713967071418030"), c("0.09540051444747446")],
        lambda x, y: [y[1], -(y[1] / (x + 1) + (1 - c("0.25") / (x + 1) ** 2) * y[0])],
    )
    p["E2"] = ([2, 0], lambda x, y: [y[1], (1 - y[0] ** 2) * y[1] - y[0]])
    p["E3"] = ([0, 0], lambda x, y: [y[1], y[0] ** 3 / 6 - y[0] + 2 * mpmath.sin(c("2.78535") * x)])
    p["E4"] = ([30, 0], lambda x, y: [y[1], c("0.032") - c("0.4") * y[1] ** 2])
    p["E5"] = ([0, 0], lambda x, y: [y[1], mpmath.sqrt(1 + y[1] ** 2) / (25 - x)])
    return p


KEPT = {"C1": 9, "C2": 9}

# The problems the project's tests regenerate on every run: the cheapest of each family but the
# orbits (seconds each; A3 and E3, whose right-hand sides read cos x and sin x, take minutes).
SAMPLE = ["A4", "B3", "C1", "E4"]


def solve_one(task):
    """The values of one problem at x = 1, ..., 20 at dps digits."""
    name, dps = task
    with mp.workdps(dps):
        y0, f = problems()[name]
        y0 = [mpf(v) for v in y0]
        sol = mpmath.odefun(f, 0, y0)
        kept = KEPT.get(name, len(y0))
        return [[+v for v in sol(x)[:kept]] for x in range(1, 21)]


def solve(precisions, names):
    """[{name: [[values at x = 1], ..., [values at x = 20]]} for each of precisions]; every
    problem at every precision a task of its own, the longest (the orbits) first."""
    tasks = sorted(((n, d) for d in precisions for n in names), key=lambda t: not t[0].startswith("D"))
    with multiprocessing.Pool(min(6, os.cpu_count() or 1)) as pool:
        done = dict(zip(tasks, pool.map(solve_one, tasks, chunksize=1)))
    return [{n: done[(n, d)] for n in names} for d in precisions]


def agree(a, b, digits):
    tol = mpf(10) ** -digits
    return abs(a - b) <= tol * max(abs(a), 1)


def main():
    asked = [a for a in sys.argv[1:] if not a.startswith("--")]
    if "--sample" in sys.argv:
        asked += SAMPLE
    names = [n for n in problems() if not asked or n in asked]
    if asked and len(names) != len(asked):
        sys.exit("unknown problems: %s" % " ".join(sorted(set(asked) - set(names))))
    fine, finer = solve([50, 60], names)
    header = [
        "# The non-stiff DETEST problems at x = 1 ... 20: name, x, the values of the variables in",
        "# the order of tests/proven/detest/NAME.txt. Written by tests/proven/make_detest_reference.py",
        "# (mpmath's Taylor method at 50 and 60 digits, agreeing to 40); do not edit.",
    ]
    lines = []
    for name in fine:
        for k, (a, b) in enumerate(zip(fine[name], finer[name]), start=1):
            for u, v in zip(a, b):
                if not agree(u, v, 40):
                    sys.exit("%s at x = %d: %s against %s" % (name, k, u, v))
            with mp.workdps(60):
                lines.append(" ".join([name, str(k)] + [mpmath.nstr(v, DIGITS, min_fixed=1, max_fixed=0) for v in b]))
    if "--check" in sys.argv:
        committed = OUT.read_text().splitlines()
        if not asked:
            committed = committed[len(header):]
        kept = [line for line in committed if not asked or line.split(" ", 1)[0] in asked]
        if kept != lines:
            sys.exit("%s differs from what %s writes" % (OUT, Path(__file__).name))
        return
    if asked:
        sys.exit("the file is rewritten whole: name no problems")
    OUT.write_text("\n".join(header + lines) + "\n")


if __name__ == "__main__":
    main()
