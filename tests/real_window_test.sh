#!/usr/bin/env bash
# Plays the real game in a virtual X display as a person would, with the keyboard: the title,
# the main menu, a game with some flying and firing, and a long Escape that quits. Screenshots of
# the window must show exactly the frames velmora-dev renders for the same keys, the title and
# the menu must idle, and the game must leave the chosen settings in Velmora.cfg and end with
# status 0. Then the window's close, SIGTERM, SIGINT and SIGHUP must each end the game with
# status 0 promptly at the title, in the menu and in play. Last, under a file size limit of 0 the
# game plays on past the save that fails.
#
# usage: real_window_test.sh VELMORA VELMORA_DEV SFX_DIR
VELMORA=$1
VELMORA_DEV=$2
SFX_DIR=$3
source "$(dirname "${BASH_SOURCE[0]}")/window_harness.sh"
require_tools import

# The same keys for the headless run. The title and the menu present a frame only when it
# changes: the title with its prompt shown (frame 1) and, 2 s later, hidden (frame 2), the menu as
# it opens (frame 3), then one frame per key: the cursor on "Difficulty", Hard, the cursor on the
# arrow keys and their "yes" (frame 7).
render_frames "3000 down Return
3050 up Return
4000 down S
4050 up S
4100 down Return
4150 up Return
4200 down S
4250 up S
4300 down Return
4350 up Return
6000 down Escape" \
    1=title_prompt.png 2=title_plain.png 3=menu.png 7=menu_chosen.png

start_display
new_game "$SCRATCH/game"

# The prompt blinks every 4.1 s: a screenshot may catch either phase. Waiting for the player, the
# game takes a few percent of a core (docs/DEVELOPING.md, The benchmark); the bound is half a
# core, which a game presenting as fast as it can would pass.
IDLE_SECONDS=3
IDLE_MAX_MS=1500
expect_screen title title_prompt.png title_plain.png
expect_idle "the title" "$IDLE_SECONDS" "$IDLE_MAX_MS"
press Return
expect_screen menu menu.png
expect_idle "the menu" "$IDLE_SECONDS" "$IDLE_MAX_MS"
press s
press Return
press s
press Return
expect_screen "menu with Hard and the arrow keys" menu_chosen.png

press w
press w
press Return
# A second of black, then the game, steered with the arrow keys just chosen.
sleep 1.5
xdotool keydown i
hold Left 0.4
hold Up 0.4
press o
hold Right 0.6
press o
xdotool keyup i
hold Down 0.3
press p

quit_with_escape

# Fire I, switch O, power P, pause M, Hard, arrow keys on, display flag.
expect_config "$SCRATCH/game/Velmora.cfg" "12 18 19 16 2 1 1"
echo "The window showed the title, the menu and the chosen settings; the game quit with 0."

# go_to SCREEN: from the title to the menu, or on into a game (Play is the menu's first item).
go_to() {
    expect_screen title title_prompt.png title_plain.png
    [ "$1" = title ] && return
    press Return
    expect_screen menu menu.png
    [ "$1" = menu ] && return
    press Return
    sleep 1.5
}

# Each request ends the game as Escape at the title would: nothing is written, so only a game
# started leaves the settings Play wrote (the defaults here).
for screen in title menu play; do
    for request in close TERM INT HUP; do
        dir="$SCRATCH/quit-$screen-$request"
        new_game "$dir"
        go_to "$screen"
        ask_to_quit "$request"
        expect_quick_end "$request in the $screen"
        if [ "$screen" = play ]; then
            expect_config "$dir/Velmora.cfg" "12 18 19 16 1 0 1"
        else
            [ ! -e "$dir/Velmora.cfg" ] || fail "$request in the $screen wrote Velmora.cfg"
        fi
    done
done
echo "Closing the window, SIGTERM, SIGINT and SIGHUP each ended the game with 0 promptly."

# ulimit -f 0 in the shell that starts the game, SIGXFSZ at its default: the save at Play fails
# with its line and leaves nothing behind, instead of the signal killing the game. Its output
# goes through a pipe, which the limit does not bind, as to a terminal.
limited="$SCRATCH/limited"
mkdir -p "$limited"
ln -sfn "$SFX_DIR" "$limited/sfx"
mkfifo "$SCRATCH/limited.pipe"
cat "$SCRATCH/limited.pipe" >"$SCRATCH/limited.log" &
reader=$!
start_game "$limited" sh -c 'exec "$@" >"$0" 2>&1' "$SCRATCH/limited.pipe" \
    env --default-signal=XFSZ prlimit --fsize=0 "$VELMORA"
focus_window
go_to play
quit_with_escape
wait "$reader"
grep -qx "The settings were not saved in Velmora.cfg: File too large" "$SCRATCH/limited.log" ||
    fail "the failed save said: $(grep -i settings "$SCRATCH/limited.log")"
[ "$(ls -A "$limited")" = sfx ] || fail "the failed save left $(ls -A "$limited" | xargs)"
echo "Under a file size limit of 0 the save failed with its line and the game played on."
