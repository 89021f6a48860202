#!/usr/bin/env bash
# Builds the runtime and the core with the software extended real forced on (as on processors
# without the x87 format) into build-soft/ and runs the engine tests there: the golden digits,
# the software type against the unit, the conversions. The products and the wide division are
# built from 32-bit halves, as for WebAssembly, so that those are checked against the unit too.
# The intervals and the validated integrator (test_proven) give the x87 build's bounds there.
# Run after scripts/setup.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=lib.sh
source scripts/lib.sh
jobs=$(job_count)
cmake -S . -B build-soft -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_SOFT_EXTENDED=ON \
    -DQUORVANE_GUI=OFF -DQUORVANE_BENCHMARKS=OFF -DCMAKE_CXX_FLAGS=-DQUORVANE_SOFT_WIDE_HALVES=1 >/dev/null
cmake --build build-soft -j"$jobs" --target test_engine test_proven
cd build-soft
ctest --output-on-failure -j"$jobs"
