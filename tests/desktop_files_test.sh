#!/usr/bin/env bash
# The files that tell desktops and man about the game, checked by the validators Debian's own
# tools use: desktop-file-validate on the desktop entry, appstreamcli on the metainfo (pedantic,
# and reaching the screenshots' address when it has one) and man's warnings on the manual page.
# Each must pass with nothing to say beyond its verdict. A second metainfo, made for a screenshots
# address that is not published, must pass offline and show its screenshots from there.
#
# usage: desktop_files_test.sh DESKTOP_ENTRY METAINFO MANUAL_PAGE SCREENSHOTS_METAINFO URL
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

# validate_metainfo FILE [OPTION]: appstreamcli has no remark, but the one on the id's capital
# letter: org.velmora.Velmora is the game's name in reverse-DNS form, as software centres know it.
validate_metainfo() {
    local report
    report=$(appstreamcli validate --pedantic --no-color "$@" 2>&1) ||
        fail "appstreamcli validate $*:"$'\n'"$report"
    grep '^[EWIP]:' <<<"$report" | grep -qv ' cid-contains-uppercase-letter ' &&
        fail "appstreamcli validate $* has remarks:"$'\n'"$report"
    return 0
}
validate_metainfo "$2"
validate_metainfo "$4" --no-net
grep -qF "<image>$5/" "$4" || fail "$4 does not show its screenshots from $5"

report=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$3" 2>&1 >/dev/null) ||
    fail "man $3 failed:"$'\n'"$report"
[ -z "$report" ] || fail "man $3 warns:"$'\n'"$report"
echo "The desktop entry, the metainfo and the manual page pass their validators."
