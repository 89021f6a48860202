#!/usr/bin/env bash
# Runs the real program on a virtual X display under a Russian locale and works it as a user
# would: Go!, reading the y list through the clipboard, Help, F1, the portrait, a long run with its
# progress window, Exit, and the window manager's close of the main window during a run.
# Usage: quorvane_e2e.sh PATH_TO_PROGRAM PATH_TO_CORE_TABLE PATH_TO_CLOSE_WINDOW. Exits 77
# (skipped) when a tool or the locale is missing.
set -uo pipefail

USAGE="usage: $0 PATH_TO_PROGRAM PATH_TO_CORE_TABLE PATH_TO_CLOSE_WINDOW"
APP=${1:?$USAGE}
CORE_TABLE=${2:?$USAGE}
CLOSE_WINDOW=${3:?$USAGE}
SKIP=77

for tool in Xvfb xdotool xclip import convert timeout; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit $SKIP; }
done
if ! locale -a 2>/dev/null | grep -qix 'ru_RU.utf8'; then
    echo "SKIP: the ru_RU.UTF-8 locale is not generated (scripts/setup.sh makes it)"
    exit $SKIP
fi
[ -x "$APP" ] || { echo "FAIL: no program at $APP"; exit 1; }
[ -x "$CLOSE_WINDOW" ] || { echo "FAIL: no close_window at $CLOSE_WINDOW"; exit 1; }

WORK=$(mktemp -d)

fail() { echo "FAIL: $*"; exit 1; }
step() { echo "-- $*"; }
# Field N of a row of tests/golden/go-run.txt, by the row's name.
golden_field() {
    sed -n "s/^$1 //p" "$(dirname "${BASH_SOURCE[0]}")/../golden/go-run.txt" | cut -d';' -f"$2"
}

# shellcheck source=xvfb-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/xvfb-lib.sh"
trap 'clean_up "$WORK"' EXIT

start_xvfb "$WORK" 300 || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
# The program must talk to that display, whatever platform the caller chose for its own tests.
export QT_QPA_PLATFORM=xcb
step "display $DISPLAY"

# Number of pixels of one colour in a picture.
count_colour() { X convert "$1" -fill black +opaque "$2" -fill white -opaque "$2" \
    -format '%[fx:round(mean*w*h)]' info:; }
# The same within the rectangle W x H at (L, T).
count_colour_in() { X convert "$1" -crop "$3x$4+$5+$6" +repage -fill black +opaque "$2" \
    -fill white -opaque "$2" -format '%[fx:round(mean*w*h)]' info:; }
pixel() { X convert "$1" -format "%[pixel:p{$2,$3}]" info:; }

LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8 timeout 200 "$APP" >"$WORK/app.log" 2>&1 &
APP_PID=$!

MAIN_TITLE='^Метод Рунге-Кутты для системы дифф\. уравнений$'
PORTRAIT_TITLE='^Фазовый портрет системы$'
EXAMPLE_TITLE='^Пример$'

step "start-up shows the main window and the portrait window"
wait_for 20 shown "$MAIN_TITLE" || fail "no main window; log: $(cat "$WORK/app.log")"
wait_for 10 shown "$PORTRAIT_TITLE" || fail "no portrait window at start-up"
MAIN=$(window "$MAIN_TITLE")
PORTRAIT=$(window "$PORTRAIT_TITLE")
hidden "$EXAMPLE_TITLE" || fail "the example window is visible at start-up"

focused() { [ "$(X xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
# "LEFT,TOP" of a window (with no window manager, the client area is the whole window).
position() { X xdotool getwindowgeometry --shell "$1" | sed -n 's/^[XY]=//p' | paste -sd,; }
step "at scale 1 the windows open centred or at their design position"
[ "$(position "$MAIN")" = "329,325" ] || fail "the main window opened at $(position "$MAIN")"
[ "$(position "$PORTRAIT")" = "322,289" ] || fail "the portrait window opened at $(position "$PORTRAIT")"

step "Enter presses Go!, which has the focus"
X xdotool windowfocus --sync "$MAIN" || fail "cannot focus the main window"
wait_for 10 focused "$MAIN" || fail "the main window does not take the focus"
X xdotool key Return || fail "cannot press Enter"

# Copies the text of the list at client point (X, Y) of a window into a file, by the clipboard:
# a marker goes onto the clipboard first, and the copy is there once the marker is gone.
MARK='-- nothing copied --'
copied() {
    X xclip -selection clipboard -o >"$1" 2>/dev/null && [ -s "$1" ] &&
        [ "$(cat "$1")" != "$MARK" ]
}
copy_list() {
    printf '%s' "$MARK" | X xclip -selection clipboard -i || fail "cannot set the clipboard"
    click "$1" "$2" "$3" || fail "cannot click into a list"
    X xdotool key ctrl+a ctrl+c
    wait_for 10 copied "$4" || fail "nothing on the clipboard"
}
# Copies the list until it holds N lines (a run fills the lists when its handler ends).
list_lines() { tr -d '\r' <"$1" | grep -v '^$' >"$2"; [ "$(wc -l <"$2")" -eq "$3" ]; }

step "the y list holds y(1) ... y(101) with a comma"
filled() {
    copy_list "$MAIN" "$Y_LIST_X" 232 "$WORK/memo1.txt"
    list_lines "$WORK/memo1.txt" "$WORK/lines.txt" 101
}
wait_for 20 filled
lines=$(wc -l <"$WORK/lines.txt")
[ "$lines" -eq 101 ] || fail "the y list has $lines lines, not 101: $(head -c 300 "$WORK/memo1.txt")"
[ "$(sed -n 1p "$WORK/lines.txt")" = "y(1)=$(golden_field go.row.1 2)" ] ||
    fail "first line: $(sed -n 1p "$WORK/lines.txt")"
[ "$(sed -n 2p "$WORK/lines.txt")" = "y(2)=$(golden_field go.row.2 2)" ] ||
    fail "second line: $(sed -n 2p "$WORK/lines.txt")"
grep -q '^y(101)=' <(sed -n 101p "$WORK/lines.txt") || fail "last line: $(tail -n1 "$WORK/lines.txt")"

# The row of list text at the caret after Ctrl+Home and N presses of Down: a press of Down
# moves one display row, so this is line N + 1 only if none of the lines above it wraps, and
# Home ... Shift+End copies the whole line only if it takes one row itself. (The pointer must
# move between two clicks: a move to where it already is never ends.)
row_after_downs() {
    click "$1" "$2" "$3" || fail "cannot click into a list"
    X xdotool key ctrl+Home
    (($4 == 0)) || X xdotool key --delay 0 --repeat "$4" Down
    X xdotool key Home shift+End ctrl+c
    sleep 0.5
    X xclip -selection clipboard -o 2>/dev/null | tr -d '\r'
}

# Checks at client x = $2 of a list of window $1, whose text is in file $4, that line $3 (from 1)
# is the first to take two rows: the row above shows line $3 - 1 whole, and rows $3 and $3 + 1
# together make line $3.
first_wrapped_line() {
    local line before first second
    line=$(tr -d '\r' <"$4" | sed -n "${3}p")
    before=$(row_after_downs "$1" "$2" 150 $(($3 - 2)))
    [ "$before" = "$(tr -d '\r' <"$4" | sed -n "$(($3 - 1))p")" ] ||
        fail "row $(($3 - 1)) of the list at x = $2 reads '$before'"
    first=$(row_after_downs "$1" "$2" 160 $(($3 - 1)))
    second=$(row_after_downs "$1" "$2" 150 "$3")
    [ -n "$first" ] && [ -n "$second" ] && [ "$first$second" = "$line" ] ||
        fail "line $3 ('$line') of the list at x = $2 shows as '$first' and '$second'"
}

step "a line wider than its list wraps onto a second row, the others take one row each"
# In the dialog face at 11 px every negative value below 0,1 in magnitude is wider than the
# y and z lists, and the last two of the w list (the narrower list) are wider than it.
for list in "y $Y_LIST_X 20" "z $Z_LIST_X 12" "w $W_LIST_X 100"; do
    set -- $list
    copy_list "$MAIN" "$2" 250 "$WORK/list_$1.txt"
    last=$(tr -d '\r' <"$WORK/list_$1.txt" | grep -v '^$' | sed -n 101p)
    case "$last" in "$1(101)="*) ;; *) fail "the $1 list ends: $last" ;; esac
    first_wrapped_line "$MAIN" "$2" "$3" "$WORK/list_$1.txt"
    first=$(row_after_downs "$MAIN" "$2" 200 0)
    [ "$first" = "$(tr -d '\r' <"$WORK/list_$1.txt" | head -n1)" ] || fail "the $1 list's first row: '$first'"
done

step "Help shows the example window; its Close button hides it"
click "$MAIN" "${HELP_BUTTON[@]}" || fail "cannot click Help"
wait_for 10 shown "$EXAMPLE_TITLE" || fail "Help showed no example window"
EXAMPLE=$(window "$EXAMPLE_TITLE")
[ "$(position "$EXAMPLE")" = "598,195" ] || fail "the example window opened at $(position "$EXAMPLE")"
copy_list "$EXAMPLE" "${EXAMPLE_LIST[@]}" "$WORK/example.txt"
[ "$(tr -d '\r' <"$WORK/example.txt" | head -n1)" = "exp(1)=2,71828182845905" ] ||
    fail "the example list begins: $(head -c 100 "$WORK/example.txt")"
first_wrapped_line "$EXAMPLE" "${EXAMPLE_LIST[0]}" 10 "$WORK/example.txt"
click "$EXAMPLE" "${EXAMPLE_CLOSE[@]}" || fail "cannot click Close"
wait_for 10 hidden "$EXAMPLE_TITLE" || fail "Close left the example window open"

step "F1 shows the help window; Escape hides it"
HELP_TITLE='^Справка$'
X xdotool windowfocus --sync "$MAIN" || fail "cannot focus the main window"
X xdotool key F1
wait_for 10 shown "$HELP_TITLE" || fail "F1 showed no help window"
HELP=$(window "$HELP_TITLE")
wait_for 10 focused "$HELP" || fail "the help window does not take the focus"
X xdotool key Escape
wait_for 10 hidden "$HELP_TITLE" || fail "Escape left the help window open"

step "Portrait brings the portrait window to the front; a click draws the three projections"
click "$MAIN" "${PORTRAIT_BUTTON[@]}" || fail "cannot click Portrait"
# In front and not yet drawn on, the window shows its background alone.
blank() {
    X import -window "$PORTRAIT" "$WORK/blank.png" &&
        [ "$(X convert "$WORK/blank.png" -format '%k' info:)" -eq 1 ]
}
wait_for 10 blank || fail "the portrait window is not in front, or not blank, before any click"
click "$PORTRAIT" "${PORTRAIT_AREA[@]}" || fail "cannot click into the portrait window"
# The handler draws the whole trajectory before the window repaints once.
drawn() {
    X import -window "$PORTRAIT" "$WORK/portrait.png" &&
        [ "$(count_colour "$WORK/portrait.png" 'rgb(0,128,0)')" -gt 200 ]
}
wait_for 20 drawn || fail "the click drew nothing"
X import -window "$PORTRAIT" "$WORK/portrait.png" || fail "no screenshot of the portrait window"
for colour in 'rgb(255,0,0)' 'rgb(0,0,255)' 'rgb(0,128,0)'; do
    n=$(count_colour "$WORK/portrait.png" "$colour")
    echo "   $colour: $n pixels"
    [ "$n" -gt 200 ] || fail "the portrait shows only $n pixels of $colour"
done
# Each projection in its own part of the window.
[ "$(count_colour_in "$WORK/portrait.png" 'rgb(255,0,0)' 200 423 430 0)" -eq 0 ] ||
    fail "red right of x = 430"
[ "$(count_colour_in "$WORK/portrait.png" 'rgb(0,0,255)' 430 423 0 0)" -eq 0 ] ||
    fail "blue left of x = 430"
[ "$(count_colour_in "$WORK/portrait.png" 'rgb(0,0,255)' 630 208 0 215)" -eq 0 ] ||
    fail "blue below y = 215"
[ "$(count_colour_in "$WORK/portrait.png" 'rgb(0,128,0)' 630 215 0 0)" -eq 0 ] ||
    fail "green above y = 215"
# The starting state's pixels, one in each projection.
[ "$(pixel "$WORK/portrait.png" 290 253)" = "srgb(255,0,0)" ] || fail "no red start pixel"
[ "$(pixel "$WORK/portrait.png" 542 150)" = "srgb(0,0,255)" ] || fail "no blue start pixel"
[ "$(pixel "$WORK/portrait.png" 542 342)" = "srgb(0,128,0)" ] || fail "no green start pixel"

step "a long run shows its progress window and ends with every line as the core computes it"
# Accuracy 0,000001 with minimum step 0,000005: about 16.5 million passes, a few seconds.
"$CORE_TABLE" , 0,000001 0,000005 >"$WORK/core_long.txt" 2>&1 &
CORE_PID=$!
X xdotool windowraise "$MAIN"
click "$MAIN" "${HMIN_BOX[@]}" || fail "cannot click into the minimum-step box"
X xdotool key ctrl+a
X xdotool type --delay 0 "0,000005"
click "$MAIN" "${GO_BUTTON[@]}" || fail "cannot click Go!"
PROGRESS_TITLE='^Расчёт$'
wait_for 10 shown "$PROGRESS_TITLE" || fail "no progress window during the long run"
started=$SECONDS
wait_for 90 hidden "$PROGRESS_TITLE" || fail "the long run did not end within 90 s"
echo "   the progress window closed after $((SECONDS - started)) s more"
wait "$CORE_PID" || fail "the core's table failed: $(cat "$WORK/core_long.txt")"
IFS=';' read -r n y z w < <(tail -n1 "$WORK/core_long.txt")
[ "$n" = 101 ] || fail "the core's table ends: $(tail -n1 "$WORK/core_long.txt")"
for list in "y $Y_LIST_X $y" "z $Z_LIST_X $z" "w $W_LIST_X $w"; do
    set -- $list
    copy_list "$MAIN" "$2" 250 "$WORK/long_$1.txt"
    list_lines "$WORK/long_$1.txt" "$WORK/long_$1_lines.txt" 101 ||
        fail "the $1 list holds $(wc -l <"$WORK/long_$1_lines.txt") lines after the long run"
    [ "$(tail -n1 "$WORK/long_$1_lines.txt")" = "$1(101)=$3" ] ||
        fail "the $1 list ends '$(tail -n1 "$WORK/long_$1_lines.txt")', the core gives '$3'"
done

step "Exit ends the program with the portrait window open"
# The server handles the raise before the click that follows it.
X xdotool windowraise "$MAIN"
click "$MAIN" "${EXIT_BUTTON[@]}" || fail "cannot click Exit"
ended() { ! kill -0 "$APP_PID" 2>/dev/null; }
wait_for 10 ended || fail "the program is still running"
wait "$APP_PID"
code=$?
APP_PID=
[ "$code" -eq 0 ] || fail "the program ended with code $code; log: $(cat "$WORK/app.log")"

step "the window manager's close of the main window during a long run ends the run and the program"
LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8 timeout 200 "$APP" >"$WORK/app_close.log" 2>&1 &
APP_PID=$!
wait_for 20 shown "$MAIN_TITLE" || fail "no main window; log: $(cat "$WORK/app_close.log")"
MAIN=$(window "$MAIN_TITLE")
X xdotool windowraise "$MAIN"
# Accuracy 1 with minimum step 0 creeps on with steps near 1E-13: it would take years.
click "$MAIN" "${EPS_BOX[@]}" || fail "cannot click into the accuracy box"
X xdotool key ctrl+a
X xdotool type --delay 0 "1"
click "$MAIN" "${HMIN_BOX[@]}" || fail "cannot click into the minimum-step box"
X xdotool key ctrl+a
X xdotool type --delay 0 "0"
click "$MAIN" "${GO_BUTTON[@]}" || fail "cannot click Go!"
wait_for 10 shown "$PROGRESS_TITLE" || fail "no progress window during the endless run"
# The close box, Alt+F4 and a window manager's "Close" all send the main window this request.
X "$CLOSE_WINDOW" "$MAIN" || fail "cannot ask the main window to close"
wait_for 10 ended || fail "the program still runs 10 s after its main window was closed"
wait "$APP_PID"
code=$?
APP_PID=
[ "$code" -eq 0 ] || fail "the program ended with code $code; log: $(cat "$WORK/app_close.log")"

step "at scale 2 the example window opens inside the screen and its Close button works"
LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8 QT_SCALE_FACTOR=2 timeout 200 "$APP" >"$WORK/app2.log" 2>&1 &
APP_PID=$!
wait_for 20 shown "$MAIN_TITLE" || fail "no main window at scale 2; log: $(cat "$WORK/app2.log")"
MAIN=$(window "$MAIN_TITLE")
X xdotool windowraise "$MAIN"
sleep 0.3
click_at_scale 2 "$MAIN" "${HELP_BUTTON[@]}" || fail "cannot click Help at scale 2"
wait_for 10 shown "$EXAMPLE_TITLE" || fail "Help showed no example window at scale 2"
EXAMPLE=$(window "$EXAMPLE_TITLE")
geometry=$(X xdotool getwindowgeometry --shell "$EXAMPLE")
field() { sed -n "s/^$1=//p" <<<"$geometry"; }
left=$(field X) top=$(field Y) width=$(field WIDTH) height=$(field HEIGHT)
echo "   example window at $left,$top size ${width}x$height"
((left >= 0 && top >= 0 && left + width <= 1280 && top + height <= 1024)) ||
    fail "the example window lies outside the screen: $left,$top ${width}x$height"
X import -window root "$WORK/scale2.png" 2>/dev/null
click_at_scale 2 "$EXAMPLE" "${EXAMPLE_CLOSE[@]}" || fail "cannot click Close at scale 2"
wait_for 10 hidden "$EXAMPLE_TITLE" || fail "Close left the example window open at scale 2"
click_at_scale 2 "$MAIN" "${EXIT_BUTTON[@]}" || fail "cannot click Exit at scale 2"
wait_for 10 ended || fail "the program at scale 2 is still running"
wait "$APP_PID"
code=$?
APP_PID=
[ "$code" -eq 0 ] || fail "the program at scale 2 ended with code $code"

echo "PASS"
