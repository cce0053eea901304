#!/usr/bin/env bash
# The files that tell desktops and man about the game, checked by the validators Debian's own
# tools use: desktop-file-validate on the desktop entry, appstreamcli on the metainfo (offline,
# and pedantic notes aside) and man's warnings on the manual page. Each must pass with nothing to
# say beyond its verdict.
#
# usage: desktop_files_test.sh DESKTOP_ENTRY METAINFO MANUAL_PAGE
set -euo pipefail

fail() {
    echo "FAIL: $*"
    exit 1
}

for tool in desktop-file-validate appstreamcli man; do
    command -v "$tool" >/dev/null || fail "$tool is missing (./test.sh installs it)"
done

report=$(desktop-file-validate "$1" 2>&1) || fail "desktop-file-validate $1:"$'\n'"$report"
[ -z "$report" ] || fail "desktop-file-validate $1 warns:"$'\n'"$report"

report=$(appstreamcli validate --no-net --no-color "$2" 2>&1) ||
    fail "appstreamcli validate $2:"$'\n'"$report"
grep -q '^[EWI]:' <<<"$report" && fail "appstreamcli validate $2 has remarks:"$'\n'"$report"

report=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$3" 2>&1 >/dev/null) ||
    fail "man $3 failed:"$'\n'"$report"
[ -z "$report" ] || fail "man $3 warns:"$'\n'"$report"
echo "The desktop entry, the metainfo and the manual page pass their validators."
