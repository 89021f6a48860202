#!/bin/sh
# Start-up of the program against a minimal window on the same toolkit: milliseconds from
# starting each to its first window mapped, on a virtual X display of its own, with the runs of
# the two interleaved. Usage: bench/startup.sh [BUILD_DIR] [RUNS] [MORE PROGRAMS...]
# (further programs, e.g. an older build of the program, join the same interleaved runs).
set -eu
BUILD=${1:-build}
RUNS=${2:-30}
for Tool in "$BUILD/bench/startup_watch" "$BUILD/bench/minimal_window" "$BUILD/src/app/Quorvane"; do
    [ -x "$Tool" ] || { echo "startup.sh: $Tool is missing; build first" >&2; exit 1; }
done
# The locale the program is made for: its translations and fonts are part of its start-up.
export LC_ALL=ru_RU.UTF-8
unset QT_QPA_PLATFORM
TMP=$(mktemp -d)
trap 'kill "$XVFB" 2>/dev/null || true; rm -rf "$TMP"' EXIT
mkdir -m 700 "$TMP/runtime"
export XDG_RUNTIME_DIR="$TMP/runtime"
# Xvfb picks a free display and writes its number when it is ready.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$TMP/display" 2>/dev/null &
XVFB=$!
while [ ! -s "$TMP/display" ]; do sleep 0.05; done
export DISPLAY=:$(cat "$TMP/display")
shift 2 2>/dev/null || shift $#
MORE=""
for P in "$@"; do MORE="$MORE -- $P"; done
# shellcheck disable=SC2086
"$BUILD/bench/startup_watch" --runs "$RUNS" $MORE -- "$BUILD/src/app/Quorvane" -- "$BUILD/bench/minimal_window"
