#!/usr/bin/env python3
"""Writes src/runtime/AtanTable.h: atan(j/64) in Q0.128, j = 0 ... 64, rounded down.

Usage: python3 src/runtime/tables/AtanTableGen.py > src/runtime/AtanTable.h
(scripts/check-tables.sh checks that the checked-in file is what this writes.)
"""

import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the sources

from mpmath import mp, mpf

from FixedText import PRECISION, floor_scaled, hex128

HEAD = """\
#pragma once
// The arctangents that the fixed-point arctangent reduces by (FastAtan.cpp), in Q0.128.
// Written by src/runtime/tables/AtanTableGen.py: edit that, not this.
#include "FixedPoint.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

namespace atan_table {

using fixed_point::Hex128;
using fixed_point::U128;

// atan(j/64) x 2^128 for j = 0 ... 64, rounded down.
inline constexpr U128 Arctangents[65] = {
"""

TAIL = """\
};

}  // namespace atan_table

QUORVANE_EXTENDED_NAMESPACE_END
"""


def text():
    with mp.workprec(PRECISION):
        values = [floor_scaled(mp.atan(mpf(j) / 64), 128) for j in range(65)]
    return HEAD + "".join(f"    {hex128(v)},\n" for v in values) + TAIL


if __name__ == "__main__":
    sys.stdout.write(text())
