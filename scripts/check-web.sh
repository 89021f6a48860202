#!/usr/bin/env bash
# Checks the web page: builds the site (scripts/web.sh --build), makes the desktop program's
# reference output, then runs the engine's tests under Node and the page's tests in headless
# Chromium. Needs the desktop build in build/ (scripts/setup.sh makes it).
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=lib.sh
source scripts/lib.sh

scripts/web.sh --build

program=build/src/app/Quorvane
if [ ! -x "$program" ]; then
    echo "check-web: $program is missing: build the program first (scripts/setup.sh)" >&2
    exit 1
fi

# Debian's Chromium for the page (playwright-core drives it; it downloads no browser).
command -v chromium >/dev/null || [ -n "${CHROMIUM:-}" ] || install_missing chromium
(cd web && npm ci --no-audit --no-fund --loglevel=error)

echo "==== web: the desktop program's reference output"
ref=build-web/reference
rm -rf "$ref"
mkdir -p "$ref"
table() {  # NAME EPS HMIN: rows and the message of quorvane --table under a comma locale
    # A run that ends with a message exits with 1; the message is what is wanted.
    LC_ALL=ru_RU.UTF-8 "$program" --table --eps "$2" --hmin "$3" >"$ref/$1.txt" 2>"$ref/$1.err" || true
}
table table 0,000001 0,001
table overflow 0,000001 0,05
table refusal 0 0
table stall 0,01 0
system() {  # NAME FILE OPTION...: quorvane --system FILE --errors --stats, comma locale
    local name=$1 file=$2
    shift 2
    LC_ALL=ru_RU.UTF-8 "$program" --system "$file" --errors --stats "$@" >"$ref/system-$name.csv" \
        2>"$ref/system-$name.err" || true
}
system builtin-half data/systems/builtin.txt --method from-half
system builtin-start data/systems/builtin.txt --method from-start
system builtin-overflow data/systems/builtin.txt --method from-start --hmin 0,05
system harmonic-half web/tests/systems/harmonic.txt --method from-half
system harmonic-start web/tests/systems/harmonic.txt --method from-start
system growth-back-half web/tests/systems/growth-back.txt --method from-half
system growth-back-start web/tests/systems/growth-back.txt --method from-start
system decay-exact-proven web/tests/systems/decay-exact.txt --proven
system unstable-proven web/tests/systems/unstable.txt --proven
system growth-back-proven web/tests/systems/growth-back.txt --proven
system pole-end web/tests/systems/pole-end.txt
LC_ALL=ru_RU.UTF-8 "$program" --system web/tests/systems/decay.txt --study >"$ref/study-decay.csv"
LC_ALL=ru_RU.UTF-8 "$program" --system web/tests/systems/harmonic.txt --study >"$ref/study-harmonic.csv"
QT_QPA_PLATFORM=offscreen "$program" --portrait "$ref/portrait.png" 2>/dev/null

echo "==== web: the engine under Node and the page in headless Chromium"
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
cd web
status=0
node --test tests/ || status=$?
if ((status == 0)); then echo "web checks: all passed"; else echo "web checks: FAILED"; fi
exit "$status"
