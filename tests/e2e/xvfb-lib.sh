# Helpers for working the real program on a virtual X display as a user would, sourced by
# tests/e2e/quorvane_e2e.sh, tests/e2e/own_system_e2e.sh and scripts/screenshots.sh. Needs Xvfb,
# xdotool and timeout.
# shellcheck shell=bash disable=SC2034  # what it sets is for the scripts that source it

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

# What a script started, gone at its exit: the program (APP_PID, set by the script), the
# display and the work folder $1. E2E_KEEP=DIR keeps the folder's screenshots and logs for a
# look afterwards. Set with: trap 'clean_up "$work"' EXIT
XVFB_PID=
APP_PID=
clean_up() {
    local work=$1
    [ -n "${E2E_KEEP:-}" ] && mkdir -p "$E2E_KEEP" && cp "$work"/* "$E2E_KEEP"/ 2>/dev/null
    [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}

X() { timeout 10 "$@"; }
window() { X xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1; }
shown() { [ -n "$(window "$1")" ]; }
hidden() { [ -z "$(window "$1")" ]; }
# Left click at client coordinates of a window.
click() { X xdotool mousemove --sync --window "$1" "$2" "$3" click 1; }
# The same at scale $1: click_at_scale 2 WINDOW X Y clicks at (2X, 2Y).
click_at_scale() { click "$2" $(($1 * $3)) $(($1 * $4)); }

# Points inside the controls that the scripts work, in client coordinates at scale 1, where the
# windows' design places the controls. The main window: its buttons, its two boxes, and the x of
# each of its three lists (a list is clicked at any row of its own).
GO_BUTTON=(558 24)
PORTRAIT_BUTTON=(558 64)
HELP_BUTTON=(558 104)
EXIT_BUTTON=(558 312)
EPS_BOX=(557 202)
HMIN_BOX=(557 250)
Y_LIST_X=88
Z_LIST_X=256
W_LIST_X=421
# The portrait window's drawing area; the example window's list and its Close button.
PORTRAIT_AREA=(315 200)
EXAMPLE_LIST=(92 144)
EXAMPLE_CLOSE=(92 276)
