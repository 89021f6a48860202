#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test (no display needed).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cd build
ctest --output-on-failure -j"$(nproc)"
cd ..
scripts/check-install.sh build
scripts/check-soft.sh  # the engine with the software extended real forced on
scripts/check-sanitizers.sh
scripts/check-fuzz.sh
scripts/cross-aarch64.sh  # the runtime and the core on 64-bit ARM, under emulation
