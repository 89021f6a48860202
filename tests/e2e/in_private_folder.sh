#!/usr/bin/env bash
# Runs quorvane_cli.sh on copies of the program and of the core table tool in a folder that only
# its owner may enter, as a clone in root's home or in a folder made by mktemp -d is: the steps
# that run the program as another user must cope with that wherever the project is cloned.
# Usage: in_private_folder.sh PROGRAM CORE_TABLE VERSION
set -uo pipefail

APP=${1:?usage: $0 PROGRAM CORE_TABLE VERSION}
CORE=${2:?core table tool}
VERSION=${3:?version}
[ -x "$APP" ] || { echo "FAIL: no program at $APP"; exit 1; }

PRIVATE=$(mktemp -d)
trap 'rm -rf "$PRIVATE"' EXIT
chmod 0700 "$PRIVATE"
install -m 0755 "$APP" "$PRIVATE/quorvane"
install -m 0755 "$CORE" "$PRIVATE/core_table"
echo "-- from $PRIVATE ($(stat -c %A "$PRIVATE"))"
bash "$(dirname "${BASH_SOURCE[0]}")/quorvane_cli.sh" "$PRIVATE/quorvane" "$PRIVATE/core_table" "$VERSION"
