#!/usr/bin/env bash
# Builds the Debian package, checks it with lintian, installs it into this machine with apt,
# starts the installed game from an unrelated directory through its desktop entry's command in a
# virtual X display, quits it with Escape, then purges the package: none of its files may be
# left, while the player's own directory stays. Installing needs root; elsewhere, and in the
# sanitizer build (the package is built from the sources with Debian's flags whatever the build),
# the test says so and is skipped.
#
# usage: debian_package_test.sh SOURCE_DIR SANITIZED(0|1) ICON_SIZE...
SOURCE=$1
SANITIZED=$2
shift 2
ICON_SIZES=("$@")
SKIPPED=77

if [ "$SANITIZED" != 0 ]; then
    echo "SKIPPED: the package's own build does not depend on this one; the plain build's suite builds and installs it"
    exit $SKIPPED
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "SKIPPED: installing the package needs root (the suite runs it as root, as CI does)"
    exit $SKIPPED
fi
source "$SOURCE/tests/window_harness.sh"
((${#ICON_SIZES[@]})) || fail "no icon sizes given"
require_tools lintian file apt-get

# The state dpkg knows the package in: empty or "un"/"pn" when it is not on the machine at all.
present() {
    local state
    state=$(dpkg-query -W -f='${db:Status-Abbrev}' velmora 2>/dev/null) || return 1
    [[ "$state" != [up]n* ]]
}
present && fail "velmora is installed on this machine already: purge it (apt-get purge velmora) to run this test"

purge() {
    DEBIAN_FRONTEND=noninteractive apt-get purge -y velmora </dev/null >"$SCRATCH/purge.log" 2>&1
}
# Whatever way the test stops, the package does not stay behind.
trap 'present && purge; cleanup' EXIT

DEB=$(DEB_BUILD_OPTIONS=nocheck bash "$SOURCE/scripts/package.sh" "$SCRATCH/deb" | tail -n 1)
[ -f "$DEB" ] || fail "scripts/package.sh made no package"
echo "Built $DEB"

echo "lintian:"
lintian --info --fail-on error,warning "$DEB" || fail "lintian reports errors or warnings"

DEBIAN_FRONTEND=noninteractive apt-get install -y "$DEB" </dev/null >"$SCRATCH/install.log" 2>&1 ||
    fail "apt-get install failed: $(cat "$SCRATCH/install.log")"
present || fail "apt-get installed no velmora"
dpkg -L velmora >"$SCRATCH/files"

# The libraries come from dpkg-shlibdeps, not from a written list.
DEPENDS=$(dpkg-query -W -f='${Depends}' velmora)
for library in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libc6; do
    [[ ", $DEPENDS" == *", $library "* ]] || fail "the package does not depend on $library: $DEPENDS"
done
SFX=/usr/share/games/velmora/sfx
[ -x /usr/lib/games/velmora/velmora ] || fail "no program /usr/lib/games/velmora/velmora"
SOUNDS=$(find "$SFX" -name '*.wav' | wc -l)
[ "$SOUNDS" -eq 25 ] || fail "$SFX holds $SOUNDS sounds, not the 20 effects and 5 tunes"
for size in "${ICON_SIZES[@]}"; do
    file "/usr/share/icons/hicolor/${size}x$size/apps/velmora.png" | grep -q ", $size x $size," ||
        fail "no ${size}x$size icon"
done
[ -f /usr/share/man/man6/velmora.6.gz ] || fail "no manual page"
[ -f /usr/share/metainfo/org.velmora.Velmora.metainfo.xml ] || fail "no metainfo"

# The menu entry's command, found on the PATH a Debian user has.
USER_PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games
COMMAND=$(sed -n 's/^Exec=//p' /usr/share/applications/velmora.desktop)
VERSION=$(dpkg-query -W -f='${Version}' velmora)
answer=$(HOME="$SCRATCH/home" PATH=$USER_PATH $COMMAND --version)
[ "$answer" = "velmora $VERSION" ] || fail "velmora --version says '$answer', the package $VERSION"

start_display
mkdir "$SCRATCH/elsewhere"
start_game "$SCRATCH/elsewhere" env -u XDG_DATA_HOME HOME="$SCRATCH/home" PATH=$USER_PATH $COMMAND
focus_window
quit_with_escape
head -n 1 "$SCRATCH/game.log" | grep -q '^Bleh 5Building game LUTs \.\.\.$' ||
    fail "the game did not start with its first lines: $(head -n 3 "$SCRATCH/game.log")"
grep -qx Done "$SCRATCH/game.log" || fail "the game did not finish loading: $(cat "$SCRATCH/game.log")"
loaded=$(grep -c "\.wav' \.\.\. done$" "$SCRATCH/game.log" || true)
[ "$loaded" -eq "$SOUNDS" ] || fail "the game loaded $loaded of $SOUNDS sounds"
PLAYER="$SCRATCH/home/.local/share/velmora"
[ "$(readlink "$PLAYER/sfx")" = "$SFX" ] || fail "$PLAYER/sfx is not a link to $SFX"
[ -z "$(ls -A "$SCRATCH/elsewhere")" ] || fail "the game wrote into the directory it was started from"

purge || fail "apt-get purge failed: $(cat "$SCRATCH/purge.log")"
present && fail "velmora is still known to dpkg after the purge"
# A path may stay only as a directory that another package has too (/usr/games, /usr/share/...),
# or the root that dpkg lists first.
while IFS= read -r path; do
    [ "$path" != /. ] || continue
    [ -e "$path" ] || [ -L "$path" ] || continue
    [ -d "$path" ] && [ ! -L "$path" ] && dpkg -S "$path" >/dev/null 2>&1 && continue
    fail "$path is left after the purge"
done <"$SCRATCH/files"
[ -L "$PLAYER/sfx" ] || fail "the purge took the player's directory"
echo "Built, installed, played from the menu entry's command and purged without a trace."
