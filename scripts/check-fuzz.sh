#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UBSan) into build-fuzz/: the two number
# conversions against their exact oracle, the software extended real's arithmetic, its
# conversions and its correctly rounded functions against the x87 unit's, and the system
# language on any text. Checks the exact oracle, then runs each target for FUZZ_SECONDS seconds
# (60 unless set) from the seed corpus in fuzz/corpus, as many targets at once as there are jobs
# (scripts/lib.sh). A finding is written to build-fuzz/findings/ and fails the script. Last, the
# correctly rounded functions against MPFR on 10^7 random arguments each. Run after
# scripts/setup.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=lib.sh
source scripts/lib.sh
seconds=${FUZZ_SECONDS:-60}

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
    -DQUORVANE_FUZZ=ON -DQUORVANE_GUI=OFF -DQUORVANE_BENCHMARKS=OFF >/dev/null
cmake --build build-fuzz -j"$(job_count)" --target exact_oracle_test \
    text_to_real_fuzzer real_to_text_fuzzer soft_arithmetic_fuzzer soft_conversion_fuzzer \
    system_language_fuzzer elementary_fuzzer
build-fuzz/fuzz/exact_oracle_test --gtest_brief=1

mkdir -p build-fuzz/findings
targets=(text_to_real_fuzzer real_to_text_fuzzer soft_arithmetic_fuzzer soft_conversion_fuzzer
    system_language_fuzzer elementary_fuzzer)
# One target for its seconds; its log in build-fuzz/TARGET.log, its exit status in .status.
fuzz() {
    local target=$1 dict=()
    # New inputs go to a scratch folder; the committed seeds stay as they are.
    local work=build-fuzz/corpus/$target
    mkdir -p "$work"
    [ "$target" = text_to_real_fuzzer ] && dict=(-dict=fuzz/numbers.dict)
    local status=0
    build-fuzz/fuzz/$target -max_total_time="$seconds" -print_final_stats=1 "${dict[@]}" \
        -artifact_prefix="build-fuzz/findings/$target-" "$work" "fuzz/corpus/$target" \
        >"build-fuzz/$target.log" 2>&1 || status=$?
    echo "$status" >"build-fuzz/$target.status"
}
# Each target has a processor of its own, as many at once as there are processors: each still
# runs for its seconds, and four of them take the time of one where there are four processors.
parallel=$(job_count)
echo "== ${targets[*]}: $seconds s each, $parallel at a time"
rm -f build-fuzz/*.status
for target in "${targets[@]}"; do
    while (($(jobs -rp | wc -l) >= parallel)); do wait -n || true; done
    fuzz "$target" &
done
wait
failed=0
for target in "${targets[@]}"; do
    echo "== $target for $seconds s"
    log=build-fuzz/$target.log
    if [ "$(cat "build-fuzz/$target.status" 2>/dev/null)" != 0 ]; then
        tail -n 60 "$log"
        echo "FAIL: $target found an input that breaks it (see build-fuzz/findings/)"
        failed=1
        continue
    fi
    grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$log"
done

# The correctly rounded functions against MPFR on ELEMENTARY_ARGUMENTS random arguments each
# (10^7 unless set), in the plain build that scripts/setup.sh made, one function a process.
arguments=${ELEMENTARY_ARGUMENTS:-10000000}
echo "== the correctly rounded functions against MPFR, $arguments arguments each"
printf '%s\n' exp ln sin cos tan atan sinh cosh tanh |
    QUORVANE_ELEMENTARY_ARGUMENTS=$arguments xargs -P "$(job_count)" -I{} \
        build/tests/engine/test_engine --gtest_brief=1 \
        --gtest_filter='EveryFunction/ElementaryAgainstMpfr.RandomArgumentsRoundAsMpfrDoes/{}' ||
    failed=1
exit "$failed"
