#!/usr/bin/env bash
# --portrait onto a full disk and a read-only one: the old picture stays byte for byte, no
# temporary file is left, and the message gives the cause in the user's language.
# Usage: quorvane_full_disk.sh PROGRAM
# Exits 77 (skipped) when a small file system cannot be mounted here or a locale is missing.
set -uo pipefail

APP=${1:?usage: $0 PROGRAM}
SKIP=77
[ -x "$APP" ] || { echo "FAIL: no program at $APP"; exit 1; }
locale -a 2>/dev/null | grep -qix ru_RU.utf8 ||
    { echo "SKIP: the ru_RU.utf8 locale is not generated (scripts/setup.sh makes it)"; exit $SKIP; }

WORK=$(mktemp -d)
DISK="$WORK/disk"
mkdir "$DISK"
cleanup() { mountpoint -q "$DISK" && umount -l "$DISK"; rm -rf "$WORK"; }
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
step() { echo "-- $*"; }

# Room for one picture (about 40 KB) but not for a second one beside it.
mount -t tmpfs -o size=64k,mode=0755 tmpfs "$DISK" 2>/dev/null ||
    { echo "SKIP: cannot mount a file system here (needs root)"; exit $SKIP; }

portrait() {
    local loc=$1; shift
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LC_ALL="$loc" \
        timeout 60 "$APP" --portrait "$@" >"$WORK/out" 2>"$WORK/err"
}

step "the old picture is written while there is room"
portrait C "$DISK/p.png" || fail "the first picture: $(cat "$WORK/err")"
chmod 0640 "$DISK/p.png"
cp -p "$DISK/p.png" "$WORK/old.png"

# Each case: locale, then the message expected on standard error.
check_refused() {
    local what=$1 loc=$2 expected=$3
    portrait "$loc" "$DISK/p.png"
    [ $? -eq 1 ] || fail "$what: exit status not 1"
    [ "$(cat "$WORK/err")" = "$expected" ] || fail "$what: message $(cat "$WORK/err")"
    cmp -s "$WORK/old.png" "$DISK/p.png" || fail "$what: the old picture changed"
    [ "$(stat -c %a "$DISK/p.png")" = 640 ] || fail "$what: the old picture's mode changed"
    [ "$(ls -A "$DISK")" = p.png ] || fail "$what: left behind: $(ls -A "$DISK")"
}

step "a full disk"
check_refused "a full disk" C "quorvane: Cannot write $DISK/p.png: No space left on device."
check_refused "a full disk in Russian" ru_RU.UTF-8 \
    "quorvane: Cannot write $DISK/p.png: На устройстве не осталось свободного места."

step "a read-only file system"
mount -o remount,ro "$DISK" || fail "cannot remount read-only"
check_refused "a read-only disk" C "quorvane: Cannot write $DISK/p.png: Read-only file system."

echo "PASS"
