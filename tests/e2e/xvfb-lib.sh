# Helpers for working the real program on a virtual X display as a user would, sourced by
# tests/e2e/quorvane_e2e.sh and scripts/screenshots.sh. Needs Xvfb, xdotool and timeout.
# shellcheck shell=bash

# Waits up to $1 seconds for the command after it to succeed; says what it gave up on.
wait_for() {
    local limit=$1; shift
    local end=$((SECONDS + limit))
    until "$@"; do
        ((SECONDS < end)) || { echo "gave up waiting for: $*" >&2; return 1; }
        sleep 0.2
    done
}

# A display of its own, living at most $2 seconds: the server picks a free number and writes
# it to $1/display; its messages go to $1/xvfb.log. Sets XVFB_PID and exports DISPLAY.
start_xvfb() {
    local work=$1 limit=$2
    timeout "$limit" Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" \
        2>"$work/xvfb.log" &
    XVFB_PID=$!
    wait_for 15 grep -q '[0-9]' "$work/display" || return 1
    export DISPLAY=":$(tr -dc '0-9' <"$work/display")"
}

X() { timeout 10 "$@"; }
window() { X xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1; }
shown() { [ -n "$(window "$1")" ]; }
hidden() { [ -z "$(window "$1")" ]; }
# Left click at client coordinates of a window.
click() { X xdotool mousemove --sync --window "$1" "$2" "$3" click 1; }
