#!/usr/bin/env bash
# The own-system window's run and study on their threads, on a real X server (Xvfb) rather than
# the widget tests' offscreen platform: the window repaints within 100 ms all through a long
# run and a big table's save, and every way out of the progress window ends a run or a study within a second.
# Usage: own_system_threads.sh TEST_APP. Exit 77 (skipped) without Xvfb.
set -euo pipefail
tests=$1
command -v Xvfb >/dev/null || { echo "no Xvfb: skipped"; exit 77; }
work=$(mktemp -d)
# shellcheck source=xvfb-lib.sh
source "$(dirname "$0")/xvfb-lib.sh"
APP_PID=
trap 'clean_up "$work"' EXIT
start_xvfb "$work" 200 || { echo "Xvfb did not start"; exit 1; }
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME"
QT_QPA_PLATFORM=xcb timeout 180 "$tests" \
    --gtest_filter='OwnSystem.TheWindowRepaintsWhileALongRunGoesOn:OwnSystem.ABigTableIsSavedWhileTheWindowRepaints:Ways/OwnSystemCancel.*:OwnSystem.ClosingDuringARunIsSafe'
