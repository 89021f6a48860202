#!/usr/bin/env bash
# Packages the program built the way a Debian package build does (its hardening flags): the one
# of TEST_BUILD when that was built so (scripts/setup.sh does), else a build of its own in
# build-package/ (no tests). Makes the .deb, checks the desktop entry, the metainfo, the manual
# page and the package, then installs into a staging folder and runs the installed program from
# there, without a display.
# Usage: scripts/check-install.sh [TEST_BUILD]   (default build/, which holds core_table)
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=lib.sh
source scripts/lib.sh
test_build=${1:-build}
pkg_build=build-package
stage=$PWD/build-package/stage
version=$(sed -n 's/^project(Quorvane VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
id=org.quorvane.Quorvane
core_table=$test_build/tests/e2e/core_table
[ -x "$core_table" ] || { echo "FAIL: no $core_table; build the tests first"; exit 1; }
step() { echo "== $*"; }

# The version is written once, in CMakeLists.txt; the data files that repeat it must agree.
step "version $version in the data files"
grep -q "^\.TH QUORVANE 1 .* \"Quorvane $version\"" data/quorvane.1 ||
    { echo "FAIL: data/quorvane.1 does not name Quorvane $version"; exit 1; }
grep -q "<release version=\"$version\"" "data/$id.metainfo.xml" ||
    { echo "FAIL: data/$id.metainfo.xml has no release $version"; exit 1; }
[ "$(sed -n '1s/^quorvane (\([^)]*\)).*/\1/p' data/changelog)" = "$version" ] ||
    { echo "FAIL: the newest entry of data/changelog is not $version"; exit 1; }

step "package build"
package_flags
cached() { sed -n "s/^$1:[A-Z]*=//p" "$test_build/CMakeCache.txt"; }
if [ "$(cached CMAKE_BUILD_TYPE)" = RelWithDebInfo ] && [ "$(cached CMAKE_CXX_FLAGS)" = "$PACKAGE_CXXFLAGS" ] &&
   [ "$(cached CMAKE_EXE_LINKER_FLAGS)" = "$PACKAGE_LDFLAGS" ]; then
    # The tests' build has the package's flags (scripts/setup.sh gives them): its program is
    # the one to package, and nothing is compiled twice.
    echo "from $test_build, built with the package's flags"
    pkg_build=$test_build
else
    cmake -S . -B "$pkg_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
        -DQUORVANE_BENCHMARKS=OFF -DCMAKE_CXX_FLAGS="$PACKAGE_CXXFLAGS" \
        -DCMAKE_EXE_LINKER_FLAGS="$PACKAGE_LDFLAGS" >/dev/null
fi
cmake --build "$pkg_build" -j"$(job_count)"
rm -f "$pkg_build"/quorvane_*.deb
(cd "$pkg_build" && cpack -G DEB >/dev/null)
deb=$pkg_build/quorvane_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { echo "FAIL: cpack made no $deb"; ls "$pkg_build"; exit 1; }
dpkg-deb -f "$deb" Package Version Section Depends

step "desktop entry, metainfo, manual page"
# Hints count too: one main category, so that menus list the program once.
hints=$(desktop-file-validate "data/$id.desktop" 2>&1) || { echo "$hints"; exit 1; }
[ -z "$hints" ] || { echo "FAIL: desktop-file-validate says:"; echo "$hints"; exit 1; }
appstreamcli validate --no-net "data/$id.metainfo.xml"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "data/quorvane.1" 2>&1 >/dev/null)
[ -z "$warnings" ] || { echo "FAIL: the manual page renders with warnings:"; echo "$warnings"; exit 1; }

step "lintian"
report=$(lintian --fail-on error,warning --info "$deb" 2>&1) || {
    echo "$report"; echo "FAIL: lintian finds errors or warnings"; exit 1; }
grep -v '^running with root privileges' <<<"$report" || true

step "apt-get would install the package"
apt-get install -s "./$deb" >/dev/null

step "staged install (DESTDIR)"
rm -rf "$stage"
DESTDIR=$stage cmake --install "$pkg_build" --prefix /usr --strip >/dev/null
for f in bin/quorvane share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/man/man1/quorvane.1.gz share/doc/quorvane/copyright \
         share/doc/quorvane/changelog.gz; do
    [ -f "$stage/usr/$f" ] || { echo "FAIL: the install has no /usr/$f"; exit 1; }
done
for size in 16 22 24 32 48 64 128 256; do
    png=$stage/usr/share/icons/hicolor/${size}x$size/apps/$id.png
    [ "$(identify -format '%wx%h' "$png")" = "${size}x$size" ] || { echo "FAIL: icon $png"; exit 1; }
done
# The package holds exactly what the install rules install.
diff <(cd "$stage" && find . -type f | sort) \
     <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort) ||
    { echo "FAIL: the package and the staged install differ"; exit 1; }

step "the installed program, without a display"
bash tests/e2e/quorvane_cli.sh "$stage/usr/bin/quorvane" "$core_table" "$version" \
    "$test_build/src/app/Quorvane"
echo "PASS"
