#!/usr/bin/env python3
"""Writes every table of constants of src/runtime from its generator in this folder.

Usage: python3 src/runtime/tables/WriteTables.py          the tables in place, in src/runtime
       python3 src/runtime/tables/WriteTables.py DIR      the same files into DIR instead
scripts/check-tables.sh writes them into a temporary folder and compares them with those
checked in. A table is changed by changing its generator and running this, never by hand.
"""

import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the sources

import AtanTableGen
import ExpTableGen
import LnTableGen
import TwoOverPiGen

# Each file of src/runtime that a generator writes whole, with that generator.
TABLES = {
    "ExpTable.h": ExpTableGen,
    "LnTable.h": LnTableGen,
    "AtanTable.h": AtanTableGen,
    "TwoOverPi.cpp": TwoOverPiGen,
}

RUNTIME = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


def main(arguments):
    if len(arguments) > 1:
        sys.exit(__doc__)
    folder = arguments[0] if arguments else RUNTIME
    for name, generator in TABLES.items():
        with open(os.path.join(folder, name), "w", encoding="utf-8", newline="\n") as out:
            out.write(generator.text())


if __name__ == "__main__":
    main(sys.argv[1:])
