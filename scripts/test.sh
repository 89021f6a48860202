#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test (no display needed), stage by stage.
# Every stage runs even when an earlier one failed; the last line sums them up, and the exit
# status is 1 when any stage failed. A failed set-up (packages, build) stops at once.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=lib.sh
source scripts/lib.sh

passed=0
failed=0
failures=()
# Each stage's output is kept, so that the end can repeat what failed where a log's tail is all
# that is read.
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
stage() {
    local name=$1
    shift
    echo
    echo "==== stage: $name"
    local start=$SECONDS
    local log="$logs/$((passed + failed)).log"
    if "$@" 2>&1 | tee "$log"; then
        passed=$((passed + 1))
        echo "==== stage passed: $name ($((SECONDS - start)) s)"
    else
        failed=$((failed + 1))
        failures+=("$name")
        mv "$log" "$logs/failed-$failed.log"
        echo "==== stage FAILED: $name ($((SECONDS - start)) s)"
    fi
}

echo "==== set-up: packages, locales, build"
scripts/setup.sh

stage "source layout (clang-format)" scripts/check-format.sh
stage "tables of constants (generators)" scripts/check-tables.sh
stage "tests" bash -c 'cd build && ctest --output-on-failure -j"$1"' tests "$(job_count)"
stage "package and staged install" scripts/check-install.sh build
stage "engine with the software extended real" scripts/check-soft.sh
stage "sanitizers" scripts/check-sanitizers.sh
stage "fuzzing" scripts/check-fuzz.sh
stage "engine built with clang" scripts/check-clang.sh
stage "64-bit ARM under emulation" scripts/cross-aarch64.sh
stage "web page" scripts/check-web.sh

echo
for i in "${!failures[@]}"; do
    echo "---- what failed in: ${failures[$i]}"
    grep -a -E 'FAIL|Failure|\((Failed|Timeout|SEGFAULT|Subprocess aborted|Child aborted)\)|error:|ERROR|runtime error|Sanitizer|Expected|Which is|Value of|Actual' \
        "$logs/failed-$((i + 1)).log" | awk '!seen[$0]++' | tail -n 40 || true  # none may match
done
((failed == 0)) || echo "failed stages: ${failures[*]}"
echo "stages: $passed passed, $failed failed"
((failed == 0))
