#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what lands there, then starts the
# installed launcher from an unrelated directory in a virtual X display: it must make the
# player's directory, link the installed sounds into it and run the game there, so that the
# settings file is written there and nowhere else.
#
# usage: install_test.sh CMAKE BUILD_DIR
CMAKE=$1
BUILD=$2
source "$(dirname "${BASH_SOURCE[0]}")/window_harness.sh"

PREFIX="$SCRATCH/prefix"
"$CMAKE" --install "$BUILD" --prefix "$PREFIX" >"$SCRATCH/install.log" ||
    fail "cmake --install failed: $(cat "$SCRATCH/install.log")"

GAME_DIR="$PREFIX/lib/velmora"
[ -x "$PREFIX/bin/velmora" ] || fail "no launcher bin/velmora"
[ -x "$GAME_DIR/velmora" ] || fail "no game lib/velmora/velmora"
diff -r "$BUILD/sfx" "$GAME_DIR/sfx" || fail "lib/velmora/sfx differs from the built sounds"
cmp "$BUILD/velmora.png" "$PREFIX/share/icons/hicolor/128x128/apps/velmora.png" ||
    fail "the icon is not the one the build made"
DESKTOP="$PREFIX/share/applications/velmora.desktop"
for line in "[Desktop Entry]" "Type=Application" "Exec=velmora" "Icon=velmora"; do
    grep -qxF "$line" "$DESKTOP" || fail "velmora.desktop lacks '$line'"
done

start_display
mkdir "$SCRATCH/elsewhere"
SOUNDS=$(find "$BUILD/sfx" -name '*.wav' | wc -l)

# launch ENV...: starts the installed launcher from elsewhere/ with the given environment.
launch() {
    start_game "$SCRATCH/elsewhere" env -u XDG_DATA_HOME "$@" "$PREFIX/bin/velmora"
    focus_window
}

# expect_ran_in USER_DIR: after the game has ended, it ran there with every installed sound.
expect_ran_in() {
    [ "$(readlink -f "$1/sfx")" = "$(readlink -f "$GAME_DIR/sfx")" ] ||
        fail "$1/sfx is not a link to the installed sounds"
    [ ! -e "$GAME_DIR/sfx/sfx" ] || fail "a second start linked sfx/ inside the installed sounds"
    local loaded
    loaded=$(grep -c "\.wav' \.\.\. done$" "$SCRATCH/game.log" || true)
    [ "$loaded" -eq "$SOUNDS" ] || fail "the game loaded $loaded of $SOUNDS sounds"
}

# First start: the player's directory under ~/.local/share does not exist yet. Play writes the
# settings there.
PLAYER="$SCRATCH/home/.local/share/velmora"
launch HOME="$SCRATCH/home"
press Return
press Return
quit_with_escape
expect_ran_in "$PLAYER"
expect_config "$PLAYER/Velmora.cfg" "12 18 19 16 1 0 1"

# A second start finds the directory and its link in place.
launch HOME="$SCRATCH/home"
quit_with_escape
expect_ran_in "$PLAYER"

# XDG_DATA_HOME, when set, holds the player's directory instead.
launch HOME="$SCRATCH/home" XDG_DATA_HOME="$SCRATCH/data"
quit_with_escape
expect_ran_in "$SCRATCH/data/velmora"

[ -z "$(ls -A "$SCRATCH/elsewhere")" ] || fail "the game wrote into the directory it was started from"
echo "Installed; the launcher ran the game in the player's directory from elsewhere."
