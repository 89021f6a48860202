#!/usr/bin/env bash
# Builds the runtime, the core and their tests with clang into build-clang/ and runs them, so
# that the golden bits and the x87 kernel of the pass are proven under the second compiler too,
# and the bounds of the intervals and the validated integrator (test_proven) with them.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=lib.sh
source scripts/lib.sh
need_tools clang++-14
cmake -S . -B build-clang -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUORVANE_GUI=OFF -DQUORVANE_BENCHMARKS=OFF >/dev/null
cmake --build build-clang -j"$(job_count)" --target test_engine test_proven
cd build-clang
ctest --output-on-failure -j"$(job_count)"
