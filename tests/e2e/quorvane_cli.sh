#!/usr/bin/env bash
# The command line of the program, without any display: --help, --version, usage errors,
# --table against the integrator's own table, --portrait.
# Usage: quorvane_cli.sh PROGRAM CORE_TABLE VERSION [REFERENCE_PROGRAM]
#   CORE_TABLE         the tool printing the integrator's table (tests/e2e/core_table.cpp)
#   REFERENCE_PROGRAM  a build of the program whose --portrait picture must be matched exactly
# Exits 77 (skipped) when a tool or a locale is missing.
set -uo pipefail

APP=${1:?usage: $0 PROGRAM CORE_TABLE VERSION [REFERENCE_PROGRAM]}
CORE=${2:?core table tool}
VERSION=${3:?version}
REFERENCE=${4:-}
SKIP=77

for tool in convert identify compare timeout; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit $SKIP; }
done
for loc in ru_RU.utf8 en_US.utf8; do
    locale -a 2>/dev/null | grep -qix "$loc" ||
        { echo "SKIP: the $loc locale is not generated (scripts/setup.sh makes it)"; exit $SKIP; }
done
[ -x "$APP" ] || { echo "FAIL: no program at $APP"; exit 1; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
step() { echo "-- $*"; }
# A value of tests/golden/go-run.txt by name.
golden() { sed -n "s/^$1 //p" "$(dirname "${BASH_SOURCE[0]}")/../golden/go-run.txt"; }

# The program with no display to open, no toolkit platform chosen for it and no session's
# runtime folder (as under root or over SSH); the toolkit's warnings would show on stderr.
run() {
    local loc=$1; shift
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_RUNTIME_DIR LC_ALL="$loc" LANG="$loc" \
        timeout 60 "$APP" "$@" >"$WORK/out" 2>"$WORK/err"
    echo $? >"$WORK/rc"
    ! grep -q 'QStandardPaths\|XDG_RUNTIME_DIR' "$WORK/err" ||
        fail "$*: the toolkit's warning: $(cat "$WORK/err")"
    ! grep -qv '^quorvane: ' "$WORK/err" || fail "$*: a message without the program's name: $(cat "$WORK/err")"
}
rc() { cat "$WORK/rc"; }
expect_rc() { [ "$(rc)" -eq "$1" ] || fail "$2: exit status $(rc), not $1; stderr: $(head -c 300 "$WORK/err")"; }

step "--help and --version print and exit 0"
run C --help
expect_rc 0 "--help"
for word in --table --eps --hmin --portrait --version --system --method --errors --stats \
            --study --eval --x --own-system; do
    grep -q -- "$word" "$WORK/out" || fail "--help does not mention $word"
done
[ ! -s "$WORK/err" ] || fail "--help wrote to stderr: $(cat "$WORK/err")"
run C --version
expect_rc 0 "--version"
[ "$(head -n 1 "$WORK/out")" = "Quorvane $VERSION" ] || fail "--version says: $(cat "$WORK/out")"
grep -q '^License GPL-3.0-or-later: ' "$WORK/out" || fail "--version names no licence: $(cat "$WORK/out")"

step "the windows start on the display-less platform without the toolkit's warnings"
env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR QT_QPA_PLATFORM=offscreen LC_ALL=C \
    timeout 3 "$APP" >"$WORK/out" 2>"$WORK/err"
[ $? -eq 124 ] || fail "the windows on the offscreen platform ended: $(head -c 300 "$WORK/err")"
! grep -q 'QStandardPaths\|XDG_RUNTIME_DIR' "$WORK/err" ||
    fail "the windows' start warns: $(cat "$WORK/err")"

step "--help and --version that cannot be written exit 1 with a message"
for option in --help --version; do
    env LC_ALL=C "$APP" $option >/dev/full 2>"$WORK/err"
    [ $? -eq 1 ] || fail "$option >/dev/full did not exit 1"
    [ "$(cat "$WORK/err")" = "quorvane: Cannot write the ${option#--}: No space left on device." ] ||
        fail "$option >/dev/full says: $(cat "$WORK/err")"
    env LC_ALL=C "$APP" $option >&- 2>"$WORK/err"
    [ $? -eq 1 ] || fail "$option with standard output closed did not exit 1"
    [ "$(cat "$WORK/err")" = "quorvane: Cannot write the ${option#--}: Bad file descriptor." ] ||
        fail "$option >&- says: $(cat "$WORK/err")"
done

step "the windows with no display: one line and status 1, not the toolkit's abort"
for platform in "" xcb "xcb;xcb"; do
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM="$platform" LC_ALL=C timeout 20 "$APP" \
        >"$WORK/out" 2>"$WORK/err"
    status=$?
    [ $status -eq 1 ] || fail "QT_QPA_PLATFORM='$platform' with no display: status $status"
    # The line names every option that works without a display, so a student over SSH finds them.
    [ "$(cat "$WORK/err")" = "quorvane: Cannot open the windows: no display is set (DISPLAY or WAYLAND_DISPLAY); --table, --portrait, --system and --eval need none." ] ||
        fail "QT_QPA_PLATFORM='$platform' with no display says: $(head -c 400 "$WORK/err")"
done
# A display that is named but out of reach: the toolkit's cause in one line, status 1.
env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:64999 LC_ALL=C timeout 20 "$APP" \
    >"$WORK/out" 2>"$WORK/err"
status=$?
[ $status -eq 1 ] || fail "a display out of reach: status $status"
[ "$(cat "$WORK/err")" = "quorvane: Cannot open the windows: could not connect to display :64999." ] ||
    fail "a display out of reach says: $(head -c 400 "$WORK/err")"

# A platform that needs no display still opens the windows, chosen either way.
for how in variable option; do
    if [ $how = variable ]; then set -- env QT_QPA_PLATFORM=offscreen "$APP"
    else set -- env QT_QPA_PLATFORM=xcb "$APP" -platform offscreen; fi
    env -u DISPLAY -u WAYLAND_DISPLAY LC_ALL=C timeout 3 "$@" >"$WORK/out" 2>"$WORK/err"
    status=$?
    [ $status -eq 124 ] || fail "offscreen by the $how: status $status: $(head -c 300 "$WORK/err")"
    ! grep -qv '^quorvane: ' "$WORK/err" ||
        fail "offscreen by the $how: a message without the program's name: $(cat "$WORK/err")"
done

step "usage errors exit 2 with a message and print nothing"
printf "y' = -y\ny(0) = 1\nto = 2\n" >"$WORK/decay.txt"
for args in "--bogus" "stray" "--eps 0,001" "--hmin 0,001" "--table --portrait $WORK/x.png" \
            "--table --eps" "--portrait" "--system" "--system $WORK/decay.txt --method foo" \
            "--system $WORK/decay.txt --eps abc" "--eval 1 --x q" "--eval"; do
    # shellcheck disable=SC2086
    run C $args
    expect_rc 2 "$args"
    [ -s "$WORK/err" ] || fail "$args: no message"
    [ ! -s "$WORK/out" ] || fail "$args: printed $(head -c 100 "$WORK/out")"
done
[ ! -e "$WORK/x.png" ] || fail "a usage error wrote the picture"

step "--table under a comma locale prints the integrator's table"
"$CORE" , >"$WORK/core-comma.txt" || fail "the core table tool failed"
run ru_RU.UTF-8 --table
expect_rc 0 "--table"
[ ! -s "$WORK/err" ] || fail "--table wrote to stderr: $(head -c 300 "$WORK/err")"
[ "$(wc -l <"$WORK/out")" -eq 102 ] || fail "--table printed $(wc -l <"$WORK/out") lines"
[ -n "$(golden go.row.1)" ] && [ "$(sed -n 2p "$WORK/out")" = "$(golden go.row.1)" ] ||
    fail "first row: $(sed -n 2p "$WORK/out")"
diff "$WORK/core-comma.txt" "$WORK/out" >"$WORK/diff" || fail "--table differs: $(head -n 6 "$WORK/diff")"

step "--table under a point locale reads and writes points, its defaults too"
"$CORE" . >"$WORK/core-point.txt" || fail "the core table tool failed"
for loc in en_US.UTF-8 C; do
    for args in "--table --eps 0.000001 --hmin=0.001" "--table"; do
        # shellcheck disable=SC2086
        run $loc $args
        expect_rc 0 "$args under $loc"
        diff "$WORK/core-point.txt" "$WORK/out" >"$WORK/diff" ||
            fail "$args under $loc differs: $(head -n 6 "$WORK/diff")"
    done
done
run en_US.UTF-8 --help
tr -s ' \n' ' ' <"$WORK/out" | grep -q 'default 0\.000001)' || fail "--help under a point locale gives another default"
run ru_RU.UTF-8 --help
tr -s ' \n' ' ' <"$WORK/out" | grep -q 'default 0,000001)' || fail "--help under a comma locale gives another default"

step "a text the boxes refuse ends the table with the box's message and status 1"
run en_US.UTF-8 --table --eps 0,000001
expect_rc 1 "--table with a comma under a point locale"
[ "$(cat "$WORK/out")" = "x;y;z;w" ] || fail "rows before the error: $(head -c 200 "$WORK/out")"
[ "$(cat "$WORK/err")" = "quorvane: '0,000001' is not a valid floating point value." ] ||
    fail "message: $(cat "$WORK/err")"
run ru_RU.UTF-8 --table --eps 0 --hmin 0
expect_rc 1 "--table --eps 0 --hmin 0"
[ "$(cat "$WORK/out")" = "x;y;z;w" ] || fail "rows of a refused run: $(head -c 200 "$WORK/out")"
[ -s "$WORK/err" ] || fail "a refused run gave no message"

step "a fault in the middle ends the table after the rows computed, message last"
"$CORE" , 1E10 0,001 >"$WORK/core-fault.txt" 2>/dev/null && fail "the core ran 1E10 through"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LC_ALL=ru_RU.UTF-8 \
    timeout 60 "$APP" --table --eps 1E10 --hmin 0,001 >"$WORK/both" 2>&1
[ $? -eq 1 ] || fail "an overflowing run did not exit 1"
rows=$(($(wc -l <"$WORK/core-fault.txt") - 1))
[ "$rows" -gt 1 ] && [ "$rows" -lt 101 ] || fail "the fault case has $rows rows before the fault"
diff <(cat "$WORK/core-fault.txt"; echo "quorvane: Floating point overflow.") "$WORK/both" >"$WORK/diff" ||
    fail "the output of an overflowing run: $(head -n 6 "$WORK/diff")"

step "a stalled run ends the table with its message"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LC_ALL=ru_RU.UTF-8 \
    timeout 60 "$APP" --table --eps 0,001 --hmin 0 >"$WORK/both" 2>&1
[ $? -eq 1 ] || fail "a stalled run did not exit 1"
[ "$(grep -c '^[0-9]*;' "$WORK/both")" -ge 1 ] || fail "no rows before the stall"
tail -n1 "$WORK/both" | grep -q '^quorvane: Расчёт остановлен на отрезке' ||
    fail "the stall message is not last: $(tail -n1 "$WORK/both")"

step "a table that cannot be written is a failure"
env -u DISPLAY LC_ALL=ru_RU.UTF-8 timeout 60 "$APP" --table >/dev/full 2>"$WORK/err"
[ $? -eq 1 ] || fail "writing to a full disk did not exit 1"
[ -s "$WORK/err" ] || fail "writing to a full disk gave no message"

step "every command that cannot write says so with the cause, status 1"
for args in "--table" "--system $WORK/decay.txt" "--system $WORK/decay.txt --errors" \
            "--system $WORK/decay.txt --study" "--eval 1+1" "--help" "--version"; do
    # shellcheck disable=SC2086
    env -u DISPLAY LC_ALL=C timeout 60 "$APP" $args >/dev/full 2>"$WORK/err"
    [ $? -eq 1 ] || fail "$args onto a full disk did not exit 1"
    grep -qx 'quorvane: Cannot write .*: No space left on device\.' "$WORK/err" ||
        fail "$args onto a full disk: $(cat "$WORK/err")"
done

step "the own system's errors: the place, the program's name, status 1"
printf "y' = -y\ny(0) = 1\nevery = 0 # none\n" >"$WORK/every.txt"
run C --system "$WORK/every.txt"
expect_rc 1 "every = 0"
[ "$(cat "$WORK/err")" = "quorvane: $WORK/every.txt:3:9: шаг вывода every должен быть больше нуля" ] ||
    fail "every = 0: $(cat "$WORK/err")"
run C --system "$WORK/missing.txt"
expect_rc 1 "a missing file"
grep -q "^quorvane: $WORK/missing.txt: " "$WORK/err" || fail "a missing file: $(cat "$WORK/err")"
printf '1+1\n2+\n\nsqrt(4)\n' | env -u DISPLAY LC_ALL=C "$APP" --eval - >"$WORK/out" 2>"$WORK/err"
[ $? -eq 1 ] || fail "--eval - with a wrong line did not exit 1"
[ "$(wc -l <"$WORK/out")" -eq 4 ] || fail "--eval -: not one line out a line in: $(cat "$WORK/out")"
[ "$(sed -n 4p "$WORK/out")" = "2	40008000000000000000" ] || fail "--eval -: $(cat "$WORK/out")"
[ ! -s "$WORK/err" ] || fail "--eval -: wrote to stderr: $(cat "$WORK/err")"

# Containers may have no pseudo-terminals to give; the terminal's steps need one. script(1) reads
# its standard input, which a test runner may have closed.
if ! command -v script >/dev/null; then
    step "(no script(1) here: the terminal's steps are left out)"
elif ! script -qec true /dev/null </dev/null >/dev/null 2>&1; then
    step "(no pseudo-terminal here: the terminal's steps are left out)"
else
    step "progress shows on a terminal only"
    env -u DISPLAY LC_ALL=ru_RU.UTF-8 timeout 60 \
        script -qec "'$APP' --table >'$WORK/out'" /dev/null </dev/null >"$WORK/tty"
    diff "$WORK/core-comma.txt" "$WORK/out" >/dev/null || fail "the table differs on a terminal"
    grep -q 'quorvane: x = ' "$WORK/tty" || fail "no progress on a terminal: $(head -c 200 "$WORK/tty")"

    step "a signal on a long run ends the progress line, then the program dies of it (128 + N)"
    printf 'echo $$ >"$1"; shift; exec "$@" >/dev/null\n' >"$WORK/signalled.sh"
    # exec: no shell stays between script(1) and the program to report the signal on the terminal.
    for sig in INT:130 TERM:143; do
        # The last run's terminal text goes first: its progress is not this run's.
        rm -f "$WORK/pid" "$WORK/tty"
        env -u DISPLAY LC_ALL=C timeout 60 script -qec "exec sh '$WORK/signalled.sh' '$WORK/pid' \
            '$APP' --table --eps 1E-13 --hmin 1E-13" /dev/null >"$WORK/tty" &
        waiter=$!
        running() { [ -s "$WORK/pid" ] && grep -q 'x = ' "$WORK/tty" 2>/dev/null; }
        for _ in $(seq 300); do running && break; sleep 0.1; done
        running || fail "SIG${sig%:*}: the long run showed no progress within 30 s"
        kill -"${sig%:*}" "$(cat "$WORK/pid")"
        wait $waiter
        status=$?
        [ $status -eq "${sig#*:}" ] || fail "SIG${sig%:*}: exit status $status, not ${sig#*:}"
        [ "$(tail -c 1 "$WORK/tty" | od -An -c | tr -d ' ')" = '\n' ] ||
            fail "SIG${sig%:*}: the progress line is left open: $(tail -c 60 "$WORK/tty" | od -c)"
        tail -n 1 "$WORK/tty" | grep -q 'quorvane: x = ' || fail "SIG${sig%:*}: the last x shown is gone"
    done
fi

step "--portrait writes the picture of one click"
run C --portrait "$WORK/portrait.png"
expect_rc 0 "--portrait"
[ "$(identify -format '%m %wx%h' "$WORK/portrait.png")" = "PNG 630x423" ] ||
    fail "the picture is $(identify -format '%m %wx%h' "$WORK/portrait.png")"
count_colour() { convert "$1" -fill black +opaque "$2" -fill white -opaque "$2" \
    -format '%[fx:round(mean*w*h)]' info:; }
pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }
for colour in 'rgb(255,0,0)' 'rgb(0,0,255)' 'rgb(0,128,0)'; do
    n=$(count_colour "$WORK/portrait.png" "$colour")
    [ "$n" -gt 200 ] || fail "the picture has only $n pixels of $colour"
done
# The starting state's pixels, and the background in a corner nothing is drawn in.
[ "$(pixel "$WORK/portrait.png" 290 253)" = "srgb(255,0,0)" ] || fail "no red start pixel"
[ "$(pixel "$WORK/portrait.png" 542 150)" = "srgb(0,0,255)" ] || fail "no blue start pixel"
[ "$(pixel "$WORK/portrait.png" 542 342)" = "srgb(0,128,0)" ] || fail "no green start pixel"
bg=$(pixel "$WORK/portrait.png" 0 0)
[ "$(count_colour "$WORK/portrait.png" "$bg")" -gt 150000 ] || fail "no plain background ($bg)"
if [ -n "$REFERENCE" ]; then
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$REFERENCE" --portrait "$WORK/ref.png" 2>/dev/null ||
        fail "the reference program wrote no picture"
    d=$(compare -metric AE "$WORK/ref.png" "$WORK/portrait.png" null: 2>&1)
    [ "$d" = 0 ] || fail "the picture differs from the reference program's in $d pixels"
fi
run C --portrait "$WORK/no such folder/portrait.png"
expect_rc 1 "--portrait into a missing folder"
[ "$(cat "$WORK/err")" = "quorvane: Cannot write $WORK/no such folder/portrait.png: No such file or directory." ] ||
    fail "a write into a missing folder says: $(cat "$WORK/err")"

step "names and texts keep their bytes, also where they are no UTF-8"
bad=$(printf 'bad\377.png')
run C --portrait "$WORK/$bad"
expect_rc 0 "--portrait with a name of bytes that are no UTF-8"
[ -f "$WORK/$bad" ] || fail "the picture is not under its name's bytes: $(ls "$WORK" | od -c | head -n 3)"
cmp -s "$WORK/portrait.png" "$WORK/$bad" || fail "the picture under that name differs"
run ru_RU.UTF-8 --table --eps "$(printf '1\351-5')"
expect_rc 1 "--eps of bytes that are no UTF-8"
printf "quorvane: '1\351-5' is not a valid floating point value.\n" | cmp -s - "$WORK/err" ||
    fail "the message does not quote the bytes given: $(od -c "$WORK/err" | head -n 3)"

step "--portrait to a device writes in place; a full one fails with its cause"
run C --portrait /dev/stdout
expect_rc 0 "--portrait /dev/stdout"
[ "$(identify -format '%m %wx%h' "$WORK/out")" = "PNG 630x423" ] || fail "no picture on stdout"
run C --portrait /dev/full
expect_rc 1 "--portrait /dev/full"
[ "$(cat "$WORK/err")" = "quorvane: Cannot write /dev/full: No space left on device." ] ||
    fail "/dev/full says: $(cat "$WORK/err")"
run ru_RU.UTF-8 --portrait /dev/full
[ "$(cat "$WORK/err")" = "quorvane: Cannot write /dev/full: На устройстве не осталось свободного места." ] ||
    fail "/dev/full in Russian says: $(cat "$WORK/err")"

step "--portrait replaces a picture whole, keeping its mode, or leaves it as it was"
mkdir "$WORK/pictures"
cp "$WORK/portrait.png" "$WORK/pictures/p.png"
printf 'old picture' >"$WORK/pictures/old.png"
chmod 0604 "$WORK/pictures/old.png"
run C --portrait "$WORK/pictures/old.png"
expect_rc 0 "--portrait over an old file"
cmp -s "$WORK/portrait.png" "$WORK/pictures/old.png" || fail "the old file was not replaced"
[ "$(stat -c %a "$WORK/pictures/old.png")" = 604 ] || fail "the replaced file's mode changed"
(umask 027 && run C --portrait "$WORK/pictures/new.png")
[ "$(stat -c %a "$WORK/pictures/new.png")" = 640 ] || fail "a new file ignores the umask"
[ "$(ls -A "$WORK/pictures" | tr '\n' ' ')" = "new.png old.png p.png " ] ||
    fail "left in the folder: $(ls -A "$WORK/pictures")"
# A user who may not write the file, or the folder: the file stays byte for byte.
OTHERS_APP=
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
    # Through env, which is not setpriv: setpriv still holds root's rights when it starts the
    # command, and would reach a program that the user cannot.
    nobody() { setpriv --reuid=nobody --regid=nogroup --clear-groups env -u DISPLAY LC_ALL=C \
        timeout 60 "$@"; }
    chmod 0777 "$WORK"
    # The program may lie where that user cannot reach it (a clone in root's home, or in any
    # folder made by mktemp -d); then a copy of it is run, which needs nothing beside it.
    OTHERS_APP=$APP
    if ! nobody "$OTHERS_APP" --version >/dev/null 2>&1; then
        OTHERS_APP=$WORK/quorvane
        install -m 0755 "$APP" "$OTHERS_APP"
    fi
    if ! nobody "$OTHERS_APP" --version >/dev/null 2>&1; then
        step "(the user nobody cannot run $OTHERS_APP: the steps of another user are left out)"
        OTHERS_APP=
        chmod 0700 "$WORK"
    fi
fi
if [ -n "$OTHERS_APP" ]; then
    printf 'old picture' >"$WORK/pictures/old.png"
    chmod 0444 "$WORK/pictures/old.png"
    chmod 0777 "$WORK/pictures"
    as_nobody() { nobody "$OTHERS_APP" --portrait "$1" >"$WORK/out" 2>"$WORK/err"; }
    as_nobody "$WORK/pictures/old.png"
    [ $? -eq 1 ] || fail "a read-only file was replaced"
    [ "$(cat "$WORK/err")" = "quorvane: Cannot write $WORK/pictures/old.png: Permission denied." ] ||
        fail "a read-only file says: $(cat "$WORK/err")"
    [ "$(cat "$WORK/pictures/old.png")" = "old picture" ] || fail "the read-only file changed"
    chmod 0666 "$WORK/pictures/old.png"
    chmod 0755 "$WORK/pictures"
    as_nobody "$WORK/pictures/old.png"
    [ $? -eq 1 ] || fail "a file in a read-only folder was replaced"
    [ "$(cat "$WORK/err")" = "quorvane: Cannot write $WORK/pictures/old.png: Permission denied." ] ||
        fail "a read-only folder says: $(cat "$WORK/err")"
    [ "$(cat "$WORK/pictures/old.png")" = "old picture" ] || fail "the file in a read-only folder changed"
    [ "$(ls -A "$WORK/pictures" | tr '\n' ' ')" = "new.png old.png p.png " ] ||
        fail "left in the read-only folder: $(ls -A "$WORK/pictures")"
    chmod 0700 "$WORK"
fi

echo "PASS"
