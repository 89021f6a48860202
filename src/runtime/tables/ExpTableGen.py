#!/usr/bin/env python3
"""Writes src/runtime/ExpTable.h: 2^(j/256) and 2^(-j/256) in Q1.127, j = 0 ... 255, rounded down.

Usage: python3 src/runtime/tables/ExpTableGen.py > src/runtime/ExpTable.h
(scripts/check-tables.sh checks that the checked-in file is what this writes.)
"""

import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the sources

from mpmath import mp, mpf

from FixedText import PRECISION, floor_scaled, hex128

HEAD = """\
#pragma once
// The powers of 2 that the fixed-point exponential scales by (FastExp.cpp), in Q1.127.
// Written by src/runtime/tables/ExpTableGen.py: edit that, not this.
#include "FixedPoint.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

namespace exp_table {

using fixed_point::Hex128;
using fixed_point::U128;
"""

TAIL = """\

}  // namespace exp_table

QUORVANE_EXTENDED_NAMESPACE_END
"""


def powers(sign):
    """floor(2^(sign j/256) 2^127) for j = 0 ... 255."""
    with mp.workprec(PRECISION):
        return [floor_scaled(mp.power(2, mpf(sign * j) / 256), 127) for j in range(256)]


def table(name, minus, values):
    lines = [
        "",
        f"// 2^({minus}j/256) x 2^127, j = 0 ... 255, rounded down (the bounds allow one unit short)",
        f"inline constexpr U128 {name}[256] = {{",
    ]
    lines += [f"    {hex128(v)}," for v in values]
    lines.append("};")
    return "\n".join(lines) + "\n"


def text():
    return HEAD + table("Powers", "", powers(1)) + table("InversePowers", "-", powers(-1)) + TAIL


if __name__ == "__main__":
    sys.stdout.write(text())
