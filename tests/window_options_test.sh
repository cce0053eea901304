#!/usr/bin/env bash
# What a player may ask for on the command line: --help, --version and a wrong option answer
# without opening a window; --scale 3 gives a 960x720 window and --fullscreen fills the virtual
# screen, the picture centred on black, and both show exactly the frames velmora-dev renders.
# The game runs under another name, so the window's class and icon are its own, not the file's.
#
# usage: window_options_test.sh VELMORA VELMORA_DEV SFX_DIR
VELMORA=$1
VELMORA_DEV=$2
SFX_DIR=$3
source "$(dirname "${BASH_SOURCE[0]}")/window_harness.sh"
require_tools import xwininfo xprop

# expect_answer "ARGS" STATUS STDOUT_START STDERR_START: the game, with no display to open a
# window in, ends with that status and prints those first lines.
expect_answer() {
    local args=$1 status=0 out err
    # shellcheck disable=SC2086  # the arguments are split on purpose
    (cd "$SCRATCH" && env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy \
        "$VELMORA" $args >out.txt 2>err.txt </dev/null) || status=$?
    out=$(cat "$SCRATCH/out.txt")
    err=$(cat "$SCRATCH/err.txt")
    [ "$status" -eq "$2" ] || fail "velmora $args ended with $status, not $2: $out $err"
    [[ "$out" == "$3"* ]] || fail "velmora $args printed '$out', not '$3...'"
    [[ "$err" == "$4"* ]] || fail "velmora $args wrote '$err' to standard error, not '$4...'"
    [ -e "$SCRATCH/Velmora.cfg" ] && fail "velmora $args wrote Velmora.cfg"
    return 0
}
usage="usage: velmora [--fullscreen | --scale N] [--help] [--version]"
expect_answer --help 0 "$usage" ""
expect_answer --version 0 "velmora 1." ""
expect_answer "--help --bogus" 0 "$usage" ""
expect_answer --bogus 2 "" "velmora: unknown option '--bogus'"$'\n'"$usage"
expect_answer "--scale 9" 2 "" "velmora: --scale takes a whole number from 1 to 8, not '9'"
expect_answer "--scale" 2 "" "velmora: --scale takes a whole number from 1 to 8"$'\n'"$usage"
expect_answer "--fullscreen --scale 3" 2 "" "velmora: --fullscreen and --scale cannot be combined"

# The title, with its prompt shown (frame 1) and, 2 s later, hidden (frame 2), rendered headless:
# it presents a frame only when it changes.
render_frames "3000 down Escape" 1=title_prompt.png 2=title_plain.png

# A screen that a factor of 3 fits with a margin on every side: 960x720 at (32, 24).
screen=1024x768
start_display "$screen"
mkdir "$SCRATCH/game"
ln -s "$SFX_DIR" "$SCRATCH/game/sfx"
cp "$VELMORA" "$SCRATCH/game/renamed"

# The class the desktop entry expects of the game's windows.
DESKTOP_ENTRY="$(dirname "${BASH_SOURCE[0]}")/../install/velmora.desktop"
CLASS=$(sed -n 's/^StartupWMClass=//p' "$DESKTOP_ENTRY")
[ -n "$CLASS" ] || fail "$DESKTOP_ENTRY names no StartupWMClass"

# expect_window ARGS WIDTHxHEIGHT: the game started with ARGS opens a window of that size, of the
# desktop entry's class, with the 128x128 icon, and shows the title.
expect_window() {
    local size icon class
    # shellcheck disable=SC2086
    start_game "$SCRATCH/game" "$SCRATCH/game/renamed" $1
    focus_window
    size=$(xwininfo -id "$WINDOW" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
    [ "$size" = "$2" ] || fail "velmora $1 opened a window of $size, not $2"
    class=$(xprop -id "$WINDOW" WM_CLASS)
    [ "$class" = "WM_CLASS(STRING) = \"$CLASS\", \"$CLASS\"" ] ||
        fail "velmora $1 opened a window of $class, not of class $CLASS"
    icon=$(xprop -id "$WINDOW" _NET_WM_ICON)
    [[ "$icon" == *"Icon (128 x 128)"* ]] || fail "velmora $1 has no 128x128 icon: ${icon:0:200}"
    expect_screen "title of velmora $1" title_prompt.png title_plain.png
    quit_with_escape
}

COMPARE_OPTIONS=(--scale 3)
expect_window "--scale 3" 960x720
COMPARE_OPTIONS=(--scale 3 --size "$screen")
expect_window --fullscreen "$screen"
[ -e "$SCRATCH/game/Velmora.cfg" ] && fail "quitting at the title wrote Velmora.cfg"
echo "The options answered without a window; --scale 3 and --fullscreen showed the frames."
