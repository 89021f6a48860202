#!/usr/bin/env bash
# Checks that every table of constants in src/runtime is exactly what its generator in
# src/runtime/tables/ writes (mpmath): writes them all into a temporary folder and prints the
# difference of each file that differs. A table changes only through its generator:
# python3 src/runtime/tables/WriteTables.py writes them in place.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=lib.sh
source scripts/lib.sh
need_tools python3 diff
python3 -c 'import mpmath' 2>/dev/null ||
    { echo "missing python3-mpmath (scripts/setup.sh installs it)" >&2; exit 1; }
fresh=$(mktemp -d)
trap 'rm -rf "$fresh"' EXIT
python3 src/runtime/tables/WriteTables.py "$fresh"
tables=("$fresh"/*)
status=0
for table in "${tables[@]}"; do
    name=$(basename "$table")
    if ! diff -u --label "src/runtime/$name (checked in)" --label "src/runtime/$name (generated)" \
        "src/runtime/$name" "$table"; then
        echo "error: src/runtime/$name differs from what its generator in src/runtime/tables/ writes"
        status=1
    fi
done
((status == 0)) && echo "tables of constants: the ${#tables[@]} files are what their generators write"
exit $status
