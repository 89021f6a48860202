#!/usr/bin/env bash
# The own-system window on a virtual X display, worked with the keyboard alone as a user would:
# a system with an error, the error fixed, Решить, the table copied and compared with the
# command line's, the scheme switched, the plots shown, the file saved and opened again at the
# next start, the question before unsaved changes are lost, and keys typed during a study.
# Usage: own_system_e2e.sh QUORVANE. Exit 77 (skipped) without Xvfb, xdotool or xclip.
set -euo pipefail
app=$1
for tool in Xvfb xdotool xclip import convert; do
    command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
work=$(mktemp -d)
# shellcheck source=xvfb-lib.sh
source "$(dirname "$0")/xvfb-lib.sh"
trap 'clean_up "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

start_xvfb "$work" 280
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8
mkdir -p "$HOME"
start() {
    timeout 120 "$app" --own-system "$@" >>"$work/app.log" 2>&1 &
    APP_PID=$!
}
title='^Своя система уравнений — '
keys() { X xdotool key --delay 30 "$@"; }
typed() { X xdotool type --delay 5 "$1"; }
# The table as Ctrl+C in it copies it: the clipboard emptied first, then read until the
# window has put the table there (a slow build takes its time), or nothing after 5 s.
table() {
    printf '' | X xclip -selection clipboard -i >/dev/null 2>&1
    keys ctrl+1 ctrl+c
    local i out
    for i in $(seq 25); do
        out=$(X xclip -selection clipboard -o 2>/dev/null || true)
        if [ -n "$out" ]; then
            printf '%s\n' "$out"
            return
        fi
        sleep 0.2
    done
}
focus() { X xdotool windowfocus --sync "$(window "$1")"; }
# A run takes its time (many times longer in a build with sanitizers): wait for what it shows.
table_rows_are() { [ "$(table | wc -l)" = "$1" ]; }
table_differs_from() {
    local now
    now=$(table)
    [ -n "$now" ] && ! printf '%s\n' "$now" | cmp -s - "$1"
}

start
wait_for 20 shown "${title}без имени$" || fail "the window did not open"
focus "$title"
# The editor has the focus at first: a system with an error in its first line.
keys ctrl+a Delete
for line in "u' = -u*(1 +" 'u(0) = 1' 'to = 2' 'every = 0.5'; do
    typed "$line"
    keys Return
done
keys ctrl+Return
sleep 0.5
[ "$(table)" = "" ] || [ "$(table | wc -l)" -le 1 ] || fail "a table for a text with an error"
# Fixed at the end of line 1, then solved.
keys ctrl+e ctrl+Home End
typed ' u)'
keys ctrl+Return
wait_for 60 table_rows_are 6 || fail "no table of x0 and 4 rows"
table >"$work/copied.csv"
[ "$(wc -l <"$work/copied.csv")" = 6 ] || { cat "$work/copied.csv"; fail "no table of x0 and 4 rows"; }
head -n1 "$work/copied.csv" | grep -qx 'x;u;err_u;digits_u;passes;rejected;at_hmin;hmin;hmax;hlast' ||
    fail "header: $(head -n1 "$work/copied.csv")"
sed -n 2p "$work/copied.csv" | grep -qx '0;1;0;15;0;0;0;;;' || fail "x0's row: $(sed -n 2p "$work/copied.csv")"

# Saved as mine.txt through the dialog, with the keyboard.
keys ctrl+s
sleep 1
typed "$work/mine.txt"
keys Return
wait_for 10 test -s "$work/mine.txt" || fail "not saved"
wait_for 5 shown "${title}mine.txt$" || fail "the title does not name the file"
# Without a window manager the keyboard's focus stays where the dialog was.
focus "${title}mine.txt$"
"$app" --system "$work/mine.txt" --errors --stats >"$work/cli.csv"
cmp "$work/copied.csv" "$work/cli.csv" || fail "the copied table is not the command line's"

# The other scheme: five Tabs from the editor to its list.
# Keys sent while the window still settles its focus can be lost on a slow build: the same keys
# again, which leave the second scheme chosen however often they arrive.
switched=
for attempt in 1 2 3; do
    focus "${title}mine.txt$"
    keys ctrl+e
    keys Tab Tab Tab Tab Tab Down
    keys ctrl+Return
    if wait_for 30 table_differs_from "$work/copied.csv"; then switched=1; break; fi
done
[ -n "$switched" ] || fail "the other scheme gave the same table"
table >"$work/from-start.csv"
grep -qx 'method = from-start' "$work/mine.txt" && fail "saved before it was asked"
saved=
for attempt in 1 2 3; do
    keys ctrl+s
    if wait_for 20 grep -qx "method = from-start" "$work/mine.txt"; then saved=1; break; fi
done
[ -n "$saved" ] || { cat "$work/mine.txt"; fail "the scheme is not in the text"; }
"$app" --system "$work/mine.txt" --errors --stats >"$work/cli2.csv"
cmp "$work/from-start.csv" "$work/cli2.csv" || fail "the second table is not the command line's"
cmp -s "$work/copied.csv" "$work/from-start.csv" && fail "the scheme changed nothing"

# The plots: the curves tab drawn in many colours.
keys ctrl+2
sleep 1
X import -window root "$work/curves.png"
colours=$(X convert "$work/curves.png" -format '%k' info:)
[ "$colours" -gt 50 ] || fail "the plot looks empty ($colours colours)"

# An unsaved change: closing asks; Escape keeps the window.
keys ctrl+e ctrl+Home
typed '# more'
keys ctrl+w
sleep 1
keys Escape
sleep 0.5
shown "${title}mine.txt\*$" || fail "the window went with unsaved changes"
kill "$APP_PID"
wait "$APP_PID" 2>/dev/null || true
APP_PID=

# The next start opens the last file.
start
wait_for 20 shown "${title}mine.txt$" || fail "the last file was not opened again"
# Keys typed while the study runs go nowhere: its progress window takes them, and none of them
# runs after it. A study of many seconds: 100,000 points, on one processor.
kill "$APP_PID"
wait "$APP_PID" 2>/dev/null || true
timeout 120 taskset -c 0 "$app" --own-system >>"$work/app.log" 2>&1 &
APP_PID=$!
wait_for 20 shown "${title}mine.txt$" || fail "the last file was not opened again"
focus "${title}mine.txt$"
keys ctrl+e ctrl+a Delete
for line in "y' = z" "z' = -y" 'y(0) = 0' 'z(0) = 1' 'to = 100000'; do
    typed "$line"
    keys Return
done
keys ctrl+s
wait_for 10 grep -qx 'to = 100000' "$work/mine.txt" || fail "the long system was not saved"
# From the study's plot back to its button, which starts it.
keys ctrl+6 shift+Tab space
sleep 1
keys ctrl+e ctrl+End
typed 'zzz'
keys Escape
sleep 1
focus "${title}mine.txt"
keys ctrl+s
sleep 1
grep -q zzz "$work/mine.txt" && fail "keys typed during the study ran after it"
grep -qx 'to = 100000' "$work/mine.txt" || fail "the text changed during the study"

kill "$APP_PID"
wait "$APP_PID" 2>/dev/null || true
APP_PID=

# A file whose name is not UTF-8 (a byte 0xFF), given on the command line: opened as it is and
# saved back under the very same bytes, no other file made beside it.
odd=$(printf '%s/sys\377.txt' "$work")
printf "u' = -u\nu(0) = 1\n" >"$odd"
start "$odd"
wait_for 20 shown "${title}sys.*[.]txt$" || fail "a file whose name is not UTF-8 did not open"
focus "${title}sys.*[.]txt$"
keys ctrl+End
typed '# more'
keys ctrl+s
wait_for 10 grep -q '# more' "$odd" || fail "not saved under the name's own bytes"
[ "$(find "$work" -maxdepth 1 -name 'sys*' | wc -l)" = 1 ] || fail "another file made: $(ls "$work")"
echo "own-system window: all checks passed"
