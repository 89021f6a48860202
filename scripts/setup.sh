#!/usr/bin/env bash
# Installs the Debian packages that are missing, generates the locales the tests use, then
# configures and builds into build/. Safe to run again.
#   scripts/setup.sh        everything: the program, the tests and the benchmarks
#   scripts/setup.sh run    only what the program needs, and only the program
set -euo pipefail
cd "$(dirname "$0")/.."
what=${1:-all}
lists=(scripts/packages-run.txt)
[ "$what" = run ] || lists+=(scripts/packages.txt)

# shellcheck source=lib.sh
source scripts/lib.sh
mapfile -t packages < <(packages_in "${lists[@]}")
install_missing "${packages[@]}"

# A comma locale and a point locale, so the decimal separator can be tried both ways.
need_locales=()
for loc in ru_RU.UTF-8 en_US.UTF-8; do
    if ! locale -a 2>/dev/null | grep -qix "${loc/UTF-8/utf8}"; then need_locales+=("$loc"); fi
done
if ((${#need_locales[@]})); then
    for loc in "${need_locales[@]}"; do
        as_root sed -i "s/^# *\(${loc} UTF-8\)/\1/" /etc/locale.gen
        grep -q "^${loc} UTF-8" /etc/locale.gen || echo "${loc} UTF-8" | as_root tee -a /etc/locale.gen >/dev/null
    done
    as_root locale-gen >/dev/null
fi

# With the package's flags: the program built here is the one scripts/check-install.sh packages.
package_flags
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS="$PACKAGE_CXXFLAGS"
       -DCMAKE_EXE_LINKER_FLAGS="$PACKAGE_LDFLAGS")
if [ "$what" = run ]; then
    cmake -S . -B build "${flags[@]}" -DBUILD_TESTING=OFF -DQUORVANE_BENCHMARKS=OFF >/dev/null
    cmake --build build -j"$(job_count)" --target Quorvane
else
    cmake -S . -B build "${flags[@]}" -DBUILD_TESTING=ON -DQUORVANE_BENCHMARKS=ON >/dev/null
    cmake --build build -j"$(job_count)"
fi
