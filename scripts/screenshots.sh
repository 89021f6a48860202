#!/usr/bin/env bash
# Makes the README's screenshots from the real program on a virtual X display, under a Russian
# locale: the main window after Go!, the phase portrait after a click, the example window.
# Usage: scripts/screenshots.sh [PROGRAM]   (default build/src/app/Quorvane; needs the packages
# of scripts/packages.txt). Writes docs/screenshots/{main,portrait,example}.png.
set -euo pipefail
cd "$(dirname "$0")/.."
app=${1:-build/src/app/Quorvane}
out=docs/screenshots
# shellcheck source=lib.sh
source scripts/lib.sh
need_tools Xvfb xdotool import convert compare timeout
[ -x "$app" ] || { echo "no program at $app: run scripts/setup.sh first"; exit 1; }
mkdir -p "$out"

work=$(mktemp -d)
# shellcheck source=../tests/e2e/xvfb-lib.sh
source tests/e2e/xvfb-lib.sh
trap 'clean_up "$work"' EXIT
colours() { X import -window "$1" "$2" && X convert "$2" -format '%k' info:; }

start_xvfb "$work" 120

LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8 timeout 120 "$app" >"$work/app.log" 2>&1 &
APP_PID=$!
main_title='^Метод Рунге-Кутты для системы дифф\. уравнений$'
portrait_title='^Фазовый портрет системы$'
example_title='^Пример$'
wait_for 20 shown "$main_title"
wait_for 10 shown "$portrait_title"
main=$(window "$main_title")
portrait=$(window "$portrait_title")

# The portrait: in front, then clicked; the click draws everything before one repaint.
click "$main" "${PORTRAIT_BUTTON[@]}"
blank() { [ "$(colours "$portrait" "$work/p.png")" -eq 1 ]; }
wait_for 10 blank
click "$portrait" "${PORTRAIT_AREA[@]}"
drawn() { [ "$(colours "$portrait" "$work/p.png")" -ge 4 ]; }
wait_for 20 drawn
cp "$work/p.png" "$out/portrait.png"

# The main window after Go!: the lists fill when the run's handler ends; the picture is taken
# once it has changed and then stays the same.
X xdotool windowraise "$main"
X import -window "$main" "$work/before.png"
click "$main" "${GO_BUTTON[@]}"
settled() {
    X import -window "$main" "$work/m1.png" &&
        ! X compare -metric AE "$work/before.png" "$work/m1.png" null: 2>/dev/null &&
        sleep 0.3 && X import -window "$main" "$work/m2.png" &&
        X compare -metric AE "$work/m1.png" "$work/m2.png" null: 2>/dev/null
}
wait_for 20 settled
cp "$work/m2.png" "$out/main.png"

# The example window, shown modally by Help.
click "$main" "${HELP_BUTTON[@]}"
wait_for 10 shown "$example_title"
example=$(window "$example_title")
listed() { [ "$(colours "$example" "$work/e.png")" -ge 3 ]; }
wait_for 10 listed
X import -window "$example" "$out/example.png"
echo "wrote $out/main.png $out/portrait.png $out/example.png"
