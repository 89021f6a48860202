#!/usr/bin/env bash
# Cross-builds the runtime and the core for 64-bit ARM Linux (where long double is not the x87
# format, so the software extended real is in use) and runs their tests under emulation.
# GoogleTest is built for the target from Debian's sources. Everything goes to build-aarch64/.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=lib.sh
source scripts/lib.sh
jobs=$(job_count)
out=build-aarch64
toolchain=$PWD/cmake/aarch64-linux-gnu.cmake

need_tools aarch64-linux-gnu-g++ qemu-aarch64

if [ ! -f "$out/gtest/lib/cmake/GTest/GTestConfig.cmake" ]; then
    cmake -S /usr/src/googletest -B "$out/gtest-build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON \
        -DCMAKE_INSTALL_PREFIX="$PWD/$out/gtest" >/dev/null
    cmake --build "$out/gtest-build" -j"$jobs" >/dev/null
    cmake --install "$out/gtest-build" >/dev/null
fi

# Boost's headers are the same for every target, but /usr/include holds the host's C library:
# the reference solution sees a folder with only a link to them.
mkdir -p "$out/boost-only"
ln -sfn /usr/include/boost "$out/boost-only/boost"
cmake -S . -B "$out/project" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUORVANE_GUI=OFF -DQUORVANE_BENCHMARKS=OFF -DGTest_DIR="$PWD/$out/gtest/lib/cmake/GTest" \
    -DQUORVANE_BOOST_INCLUDE_DIR="$PWD/$out/boost-only" >/dev/null
cmake --build "$out/project" -j"$jobs"
cd "$out/project"
# The 16.5-million-pass run is left to the native builds, and the random pairs run fewer pairs:
# emulated, either would take many minutes.
QUORVANE_RANDOM_PAIRS=8 ctest --output-on-failure -j"$jobs" -E "GoRunSlow"
