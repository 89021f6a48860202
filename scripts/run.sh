#!/usr/bin/env bash
# Sets up what the program needs, builds only the program, and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh run
exec build/src/app/Quorvane
