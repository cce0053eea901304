#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what lands there, the manual page naming
# that prefix, and that a command line the game answers without playing makes nothing. Then it
# starts the installed launcher from an unrelated directory in a virtual X display: it must make
# the player's directory, link the installed sounds into it and run the game there, so that the
# settings file is written there and nowhere else.
#
# usage: install_test.sh CMAKE BUILD_DIR ICON_SIZE...
CMAKE=$1
BUILD=$2
shift 2
ICON_SIZES=("$@")
source "$(dirname "${BASH_SOURCE[0]}")/window_harness.sh"
((${#ICON_SIZES[@]})) || fail "no icon sizes given"

PREFIX="$SCRATCH/prefix"
"$CMAKE" --install "$BUILD" --prefix "$PREFIX" >"$SCRATCH/install.log" ||
    fail "cmake --install failed: $(cat "$SCRATCH/install.log")"

GAME_DIR="$PREFIX/lib/games/velmora"
SFX_DIR="$PREFIX/share/games/velmora/sfx"
[ -x "$PREFIX/games/velmora" ] || fail "no launcher games/velmora"
[ -x "$GAME_DIR/velmora" ] || fail "no game lib/games/velmora/velmora"
diff -r "$BUILD/sfx" "$SFX_DIR" || fail "share/games/velmora/sfx differs from the built sounds"
for size in "${ICON_SIZES[@]}"; do
    cmp "$BUILD/icons/$size/velmora.png" "$PREFIX/share/icons/hicolor/${size}x$size/apps/velmora.png" ||
        fail "the ${size}x$size icon is not the one the build made"
done
DESKTOP="$PREFIX/share/applications/velmora.desktop"
for line in "[Desktop Entry]" "Type=Application" "Exec=velmora" "Icon=velmora"; do
    grep -qxF "$line" "$DESKTOP" || fail "velmora.desktop lacks '$line'"
done
[ -f "$PREFIX/share/metainfo/org.velmora.Velmora.metainfo.xml" ] || fail "no metainfo"
MANUAL="$PREFIX/share/man/man6/velmora.6"
[ -f "$MANUAL" ] || fail "no manual page man6/velmora.6"
# The manual page names the files where they were installed, not where the build expected them.
for path in "$SFX_DIR/" "$GAME_DIR/velmora"; do
    grep -qxF ".I $path" "$MANUAL" || fail "the manual page does not name $path"
done

mkdir "$SCRATCH/elsewhere"
# A command line the game answers without playing is the game's to answer, word for word, and
# makes no player's directory.
ANSWERED="$SCRATCH/answered"
# answer_of PROGRAM OPTIONS...: what it says when started from elsewhere/ without a display, its
# output and errors, then its status.
answer_of() {
    local status=0
    (cd "$SCRATCH/elsewhere" && DISPLAY='' HOME="$ANSWERED" "$@" >"$SCRATCH/out" 2>"$SCRATCH/err") ||
        status=$?
    cat "$SCRATCH/out" "$SCRATCH/err"
    echo "status $status"
}
# STATUS OPTIONS: the status the game answers them with.
while read -r expected options; do
    game=$(answer_of "$GAME_DIR/velmora" $options)
    [[ "$game" == *"status $expected" ]] || fail "the game answered velmora $options with: $game"
    launcher=$(answer_of "$PREFIX/games/velmora" $options)
    [ "$launcher" = "$game" ] ||
        fail "the launcher answered velmora $options with:"$'\n'"$launcher"$'\n'"not as the game:"$'\n'"$game"
    [ ! -e "$ANSWERED" ] || fail "velmora $options made $(find "$ANSWERED")"
done <<'CASES'
0 --version
0 --help
0 --scale 3 --record game.vrp --help
2 --bogus
2 stray
2 --scale 9
2 --scale=
2 --record
2 --replay=
2 --fullscreen --scale 2
2 --record a.vrp --replay b.vrp
2 --help=yes
2 --from
2 --from=
2 --from 5
CASES

# A replay named on the command line is the caller's file, not one in the player's directory.
for option in "--replay absent.rep" "--replay=absent.rep"; do
    status=0
    answer=$(cd "$SCRATCH/elsewhere" && HOME="$SCRATCH/asked" "$PREFIX/games/velmora" $option 2>&1) ||
        status=$?
    [ $status -eq 2 ] || fail "velmora $option ended with status $status, not 2: $answer"
    [[ "$answer" == *"$SCRATCH/elsewhere/absent.rep"* ]] ||
        fail "velmora $option looked elsewhere than the caller's directory: $answer"
done

start_display
SOUNDS=$(find "$BUILD/sfx" -name '*.wav' | wc -l)

# launch ENV...: starts the installed launcher from elsewhere/ with the given environment.
launch() {
    start_game "$SCRATCH/elsewhere" env -u XDG_DATA_HOME "$@" "$PREFIX/games/velmora"
    focus_window
}

# expect_ran_in USER_DIR: after the game has ended, it ran there with every installed sound.
expect_ran_in() {
    [ "$(readlink -f "$1/sfx")" = "$(readlink -f "$SFX_DIR")" ] ||
        fail "$1/sfx is not a link to the installed sounds"
    [ ! -e "$SFX_DIR/sfx" ] || fail "a second start linked sfx/ inside the installed sounds"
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

# --scores prints the scores of the player's directory, not of the directory it is started from.
printf 'Velmora scores 1\nHard 1234 2024-05-01 3 no\n' >"$PLAYER/Velmora.scores"
scores=$(cd "$SCRATCH/elsewhere" && env -u XDG_DATA_HOME HOME="$SCRATCH/home" \
    "$PREFIX/games/velmora" --scores)
[[ "$scores" == *"      1          1,234  2024-05-01      3  no"* ]] ||
    fail "velmora --scores printed: $scores"

[ -z "$(ls -A "$SCRATCH/elsewhere")" ] || fail "the game wrote into the directory it was started from"
echo "Installed; the launcher ran the game in the player's directory from elsewhere."
