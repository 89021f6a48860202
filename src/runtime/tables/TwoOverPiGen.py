#!/usr/bin/env python3
"""Writes src/runtime/TwoOverPi.cpp: floor(2/pi x 2^TwoOverPiBits) in hexadecimal.

Usage: python3 src/runtime/tables/TwoOverPiGen.py > src/runtime/TwoOverPi.cpp
(scripts/check-tables.sh checks that the checked-in file is what this writes.)

The number of bits is read from src/runtime/TwoOverPi.h, its one home; the digits are computed
with 128 bits beyond it, and the generator stops if those cannot decide the floor.
"""

import os
import re
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the sources

from mpmath import mp, mpf

HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "TwoOverPi.h")
DIGITS_PER_LINE = 64
GUARD = 128


def bits():
    with open(HEADER, encoding="utf-8") as header:
        found = re.search(r"inline constexpr int TwoOverPiBits = (\d+);", header.read())
    if not found:
        raise ValueError(f"no TwoOverPiBits in {HEADER}")
    return int(found.group(1))


def digits(count):
    with mp.workprec(count + GUARD):
        y = mp.ldexp(2 / mp.pi, count)
        f = mp.floor(y)
        if min(y - f, f + 1 - y) < mpf(2) ** (-GUARD // 2):
            raise ValueError("the floor of 2/pi cannot be decided")
        value = int(f)
    assert value.bit_length() == count  # 2/pi is in [1/2, 1)
    return f"{value:X}"


def text():
    hex_digits = digits(bits())
    lines = [
        f'    "{hex_digits[i:i + DIGITS_PER_LINE]}"'
        for i in range(0, len(hex_digits), DIGITS_PER_LINE)
    ]
    return (
        "// Written by src/runtime/tables/TwoOverPiGen.py: edit that, not this.\n"
        '#include "TwoOverPi.h"\n'
        "\n"
        "namespace exact_arithmetic {\n"
        "\n"
        "const char TwoOverPiHex[] =\n" + "\n".join(lines) + ";\n"
        "\n"
        "}  // namespace exact_arithmetic\n"
    )


if __name__ == "__main__":
    sys.stdout.write(text())
