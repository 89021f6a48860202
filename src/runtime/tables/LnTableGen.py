#!/usr/bin/env python3
"""Writes src/runtime/LnTable.h: for j = 384 ... 768, C = 512/j in Q1.127 and -ln C in Q0.128.

Usage: python3 src/runtime/tables/LnTableGen.py > src/runtime/LnTable.h
(scripts/check-tables.sh checks that the checked-in file is what this writes.)

C is rounded down, and the logarithm is that of the rounded C, not of 512/j: ln m = ln(m C) - ln C
holds for the very C that FastLn.cpp multiplies by, so C's rounding costs nothing.
"""

import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the sources

from mpmath import mp, mpf

from FixedText import PRECISION, floor_scaled, hex128

HEAD = """\
#pragma once
// For j = 384 ... 768: C = 512/j in Q1.127 (rounded down) and
// -ln C as its magnitude in Q0.128 (rounded down, for that very C) and its sign.
// Written by src/runtime/tables/LnTableGen.py: edit that, not this.
#include "FixedPoint.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

struct LnTableEntry {
    fixed_point::U128 C, MinusLnC;
    bool Negative;
};

using fixed_point::Hex128;

inline constexpr LnTableEntry LnTable[385] = {
"""

TAIL = """\
};

QUORVANE_EXTENDED_NAMESPACE_END
"""


def entry(j):
    c = (512 << 127) // j
    with mp.workprec(PRECISION):
        ln_c = mp.log(mp.ldexp(mpf(c), -127))
        magnitude = floor_scaled(abs(ln_c), 128)
    negative = c > 1 << 127  # -ln C < 0 where C > 1
    return f"    {{{hex128(c)},\n     {hex128(magnitude)}, {'true' if negative else 'false'}}},\n"


def text():
    return HEAD + "".join(entry(j) for j in range(384, 769)) + TAIL


if __name__ == "__main__":
    sys.stdout.write(text())
