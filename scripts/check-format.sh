#!/usr/bin/env bash
# Checks that every C++ source of the repository follows .clang-format (clang-format 14) and
# that the x87 kernel of the pass is exactly what its generator writes. Prints the files that
# differ; fix them with clang-format-14 -i FILE, or python3 src/core/X87PassGen.py.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=lib.sh
source scripts/lib.sh
need_tools clang-format-14
status=0
# One clang-format a file, as many at once as there are processors; each prints the file's
# name when it is not formatted.
unformatted=$(git ls-files -z '*.cpp' '*.h' | xargs -0 -n 8 -P "$(job_count)" sh -c '
    for file; do clang-format-14 --dry-run -Werror "$file" 2>/dev/null || echo "not formatted: $file"; done
' sh)
if [ -n "$unformatted" ]; then
    echo "$unformatted"
    status=1
fi
if ! python3 src/core/X87PassGen.py 2>/dev/null | cmp -s - src/core/X87Pass.cpp; then
    echo "src/core/X87Pass.cpp differs from what src/core/X87PassGen.py writes"
    status=1
fi
exit $status
