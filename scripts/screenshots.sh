#!/usr/bin/env bash
# Makes the README's screenshots from the real program on a virtual X display, under a Russian
# locale: the main window after Go!, the phase portrait after a click, the example window.
# Usage: scripts/screenshots.sh [PROGRAM]   (default build/src/app/Quorvane; needs the packages
# of scripts/packages.txt). Writes docs/screenshots/{main,portrait,example}.png.
set -euo pipefail
cd "$(dirname "$0")/.."
app=${1:-build/src/app/Quorvane}
out=docs/screenshots
[ -x "$app" ] || { echo "no program at $app: run scripts/setup.sh first"; exit 1; }
mkdir -p "$out"

work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

wait_for() {
    local limit=$1; shift
    local end=$((SECONDS + limit))
    until "$@"; do
        ((SECONDS < end)) || { echo "gave up waiting for: $*"; exit 1; }
        sleep 0.2
    done
}
X() { timeout 10 "$@"; }
window() { X xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1; }
shown() { [ -n "$(window "$1")" ]; }
click() { X xdotool mousemove --sync --window "$1" "$2" "$3" click 1; }
colours() { X import -window "$1" "$2" && X convert "$2" -format '%k' info:; }

timeout 120 Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
wait_for 15 grep -q '[0-9]' "$work/display"
export DISPLAY=":$(tr -dc '0-9' <"$work/display")"

LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8 timeout 120 "$app" >"$work/app.log" 2>&1 &
app_pid=$!
main_title='^Метод Рунге-Кутты для системы дифф\. уравнений$'
portrait_title='^Фазовый портрет системы$'
example_title='^Пример$'
wait_for 20 shown "$main_title"
wait_for 10 shown "$portrait_title"
main=$(window "$main_title")
portrait=$(window "$portrait_title")

# The portrait: in front, then clicked; the click draws everything before one repaint.
click "$main" 558 64
blank() { [ "$(colours "$portrait" "$work/p.png")" -eq 1 ]; }
wait_for 10 blank
click "$portrait" 315 200
drawn() { [ "$(colours "$portrait" "$work/p.png")" -ge 4 ]; }
wait_for 20 drawn
cp "$work/p.png" "$out/portrait.png"

# The main window after Go!: the lists fill when the run's handler ends; the picture is taken
# once it has changed and then stays the same.
X xdotool windowraise "$main"
X import -window "$main" "$work/before.png"
click "$main" 558 24
settled() {
    X import -window "$main" "$work/m1.png" &&
        ! X compare -metric AE "$work/before.png" "$work/m1.png" null: 2>/dev/null &&
        sleep 0.3 && X import -window "$main" "$work/m2.png" &&
        X compare -metric AE "$work/m1.png" "$work/m2.png" null: 2>/dev/null
}
wait_for 20 settled
cp "$work/m2.png" "$out/main.png"

# The example window, shown modally by Help.
click "$main" 558 104
wait_for 10 shown "$example_title"
example=$(window "$example_title")
listed() { [ "$(colours "$example" "$work/e.png")" -ge 3 ]; }
wait_for 10 listed
X import -window "$example" "$out/example.png"
echo "wrote $out/main.png $out/portrait.png $out/example.png"
