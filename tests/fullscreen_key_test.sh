#!/usr/bin/env bash
# F11 in the real window: fullscreen over the whole virtual screen, then back to the 640x480
# window, each showing exactly the frame velmora-dev renders, and Velmora.ini remembering the
# last choice with the player's other lines kept. With F11 bound to fire, F11 is the fire key's.
#
# usage: fullscreen_key_test.sh VELMORA VELMORA_DEV SFX_DIR
VELMORA=$1
VELMORA_DEV=$2
SFX_DIR=$3
source "$(dirname "${BASH_SOURCE[0]}")/window_harness.sh"
require_tools import xwininfo xprop

render_frames "3000 down Escape" 1=title_prompt.png 2=title_plain.png
screen=1024x768
start_display "$screen"

window_size() {
    xwininfo -id "$WINDOW" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'
}

# expect_size WIDTHxHEIGHT: the window takes that size within a few seconds.
expect_size() {
    local tries size
    for ((tries = 0; tries < 50; tries++)); do
        size=$(window_size)
        [ "$size" = "$1" ] && return 0
        sleep 0.1
    done
    fail "the window is $size, not $1"
}

# expect_ini DIR TEXT: Velmora.ini in DIR holds exactly TEXT.
expect_ini() {
    local text
    text=$(cat "$1/Velmora.ini") || fail "there is no $1/Velmora.ini"
    [ "$text" = "$2" ] || fail "Velmora.ini holds '$text', not '$2'"
}

game="$SCRATCH/game"
mkdir -p "$game"
printf '; my window\nscale = 2\n' >"$game/Velmora.ini"
new_game "$game"
title=$(xprop -id "$WINDOW" _NET_WM_NAME)
[ "$title" = '_NET_WM_NAME(UTF8_STRING) = "Velmora"' ] || fail "the window is named $title"
expect_size 640x480
press F11
expect_size "$screen"
COMPARE_OPTIONS=(--scale 3 --size "$screen")
expect_screen "title fullscreen" title_prompt.png title_plain.png
expect_ini "$game" $'; my window\nscale = 2\nfullscreen = yes'
press F11
expect_size 640x480
COMPARE_OPTIONS=(--scale 2)
expect_screen "title in the window again" title_prompt.png title_plain.png
expect_ini "$game" $'; my window\nscale = 2\nfullscreen = no'
quit_with_escape

# Fire on F11 (scancode 68): the key is the game's, the window stays, Velmora.ini is not written.
bound="$SCRATCH/bound"
mkdir -p "$bound"
printf '\x44\x12\x13\x10\x01\x00\x01' >"$bound/Velmora.cfg"
new_game "$bound"
expect_size 640x480
press F11
sleep 0.5
expect_size 640x480
[ -e "$bound/Velmora.ini" ] && fail "F11 bound to fire wrote Velmora.ini"
quit_with_escape
echo "F11 toggled fullscreen on and off and saved it; bound to fire, it did not toggle."
