#!/usr/bin/env bash
# The program as a static web page: installs what is missing, builds the engine in WebAssembly
# and the site into build-web/site/, then serves it at http://127.0.0.1:8000/ until Ctrl+C.
#   scripts/web.sh            build and serve (PORT=8000 by default)
#   scripts/web.sh --build    only build
# Copying build-web/site/ to any web host publishes it. Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
mode=${1:-serve}
case "$mode" in serve|--build) ;; *) echo "usage: scripts/web.sh [--build]" >&2; exit 2 ;; esac

# shellcheck source=lib.sh
source scripts/lib.sh

# Debian packages: the compiler, the fonts and the font subsetter; Node.js comes with the
# compiler, npm (for the page's test packages) unless Node.js brought its own.
packages=(emscripten fonts-liberation2 fonts-dejavu-extra python3-fonttools python3-brotli)
command -v npm >/dev/null || packages+=(npm)
install_missing "${packages[@]}"

# The compiler's JavaScript tools find their modules (acorn) among Debian's.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# Debian's own Python has the font tools (another python3 may come first on PATH).
python=/usr/bin/python3

echo "==== web: the engine"
emcmake cmake -S web/engine -B build-web/engine -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-web/engine -j"$(job_count)"

echo "==== web: the site"
site=build-web/site
rm -rf "$site"
mkdir -p "$site/fonts" "$site/icons" "$site/pictures"
cp web/index.html web/style.css web/main.js web/update.js web/engine-worker.js web/manifest.webmanifest "$site/"
cp build-web/engine/engine.js build-web/engine/engine.wasm build-web/engine/ticks.wasm "$site/"
version=$(sed -n 's/^project(Quorvane VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
node web/tools/fill-design-texts.mjs "$site" "$version"
cp COPYING "$site/COPYING.txt"
# The own-system page, its texts written in, and the example systems it offers.
cp web/own.html web/own.css web/own.js web/own-plot.js web/own-worker.js "$site/"
mkdir -p "$site/systems"
cp data/systems/*.txt "$site/systems/"
node web/tools/fill-own-texts.mjs "$site"
cp web/pictures/*.svg src/app/pictures/go.png src/app/pictures/portrait.png "$site/pictures/"
for size in 16 32 128 256; do
    cp "data/icons/hicolor/${size}x${size}/apps/org.quorvane.Quorvane.png" "$site/icons/icon-$size.png"
done

# The fonts, cut down to the characters the windows show (Latin, Cyrillic, the dashes and
# quotes of the messages); a character typed beyond them falls back to the browser's faces.
unicodes="U+0020-007E,U+00A0,U+00AB,U+00BB,U+00D7,U+0401,U+0410-044F,U+0451,U+2013,U+2014,U+2026,U+2116,U+2212"
"$python" -m fontTools.subset /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf \
    --unicodes="$unicodes" --flavor=woff2 --output-file="$site/fonts/sans.woff2"
"$python" -m fontTools.subset /usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf \
    --text="Решние задачи Коши для системы дифференциальных уравнений первого порядка методом Рунге-Кутты 3-го порядка" \
    --flavor=woff2 --output-file="$site/fonts/title.woff2"
cp /usr/share/doc/fonts-liberation2/copyright "$site/fonts/LICENSE-Liberation.txt"
cp /usr/share/doc/fonts-dejavu-extra/copyright "$site/fonts/LICENSE-DejaVu.txt"

# The service worker keeps every file; its version changes with any of them.
(
    cd "$site"
    files=$(find . -type f ! -name sw.js | sed 's|^\./||' | LC_ALL=C sort)
    version=$(cat $files | sha256sum | cut -c1-16)
    list=$(printf '%s\n' "./" $files | "$python" -c 'import json,sys; print(json.dumps([l.strip() for l in sys.stdin if l.strip()]))')
    sed -e "s|@VERSION@|$version|" -e "s|@FILES@|$list|" "$root/web/sw.js" > sw.js
)
echo "Site: $site ($(du -sb "$site" | cut -f1) bytes)"

[ "$mode" = --build ] && exit 0

port=${PORT:-8000}
echo "Serving http://127.0.0.1:$port/ (Ctrl+C to stop)"
exec "$python" -m http.server "$port" --bind 127.0.0.1 --directory "$site"
