# What every script of scripts/ does alike: running as root, installing the Debian packages that
# are missing, the number of parallel jobs, checking for a tool, the package's compiler flags.
# Sourced, never run, by a script that has gone to the repository's root:
#   cd "$(dirname "$0")/.." && source scripts/lib.sh
# shellcheck shell=bash disable=SC2034  # what it sets is for the scripts that source it

# Runs a command as root: directly when root already, through sudo otherwise.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# The packages of the lists given (one a line, '#' comments), in order.
packages_in() {
    sed -e 's/#.*//' -e 's/[[:space:]]//g' "$@" | grep -v '^$'
}

# Installs those of the packages given that are not installed yet, with one apt-get.
install_missing() {
    local pkg missing=()
    for pkg; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$pkg")
    done
    ((${#missing[@]})) || return 0
    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The number of parallel jobs of a build or a test run: JOBS when set, else the processors this
# process may use (nproc honours the affinity: taskset -c 0,1 makes it 2).
job_count() {
    echo "${JOBS:-$(nproc)}"
}

# Stops the script with a message when one of the tools given is not on PATH.
need_tools() {
    local tool
    for tool; do
        command -v "$tool" >/dev/null ||
            { echo "missing $tool (scripts/setup.sh installs it)" >&2; exit 1; }
    done
}

# Debian's hardening flags, as a package build of the program gets them, in PACKAGE_CXXFLAGS and
# PACKAGE_LDFLAGS. scripts/setup.sh builds build/ with them, so that scripts/check-install.sh
# packages the program the tests have run.
package_flags() {
    local flags=(env DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get)
    PACKAGE_CXXFLAGS="$("${flags[@]}" CPPFLAGS) $("${flags[@]}" CXXFLAGS)"
    PACKAGE_LDFLAGS=$("${flags[@]}" LDFLAGS)
}
