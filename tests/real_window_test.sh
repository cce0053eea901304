#!/usr/bin/env bash
# Plays the real game in a virtual X display as a person would, with the keyboard: the title,
# the main menu, a game with some flying and firing, and a long Escape that quits. Screenshots of
# the window must show exactly the frames velmora-dev renders for the same keys, and the game
# must leave the chosen settings in Velmora.cfg and end with status 0.
#
# usage: real_window_test.sh VELMORA VELMORA_DEV SFX_DIR
VELMORA=$1
VELMORA_DEV=$2
SFX_DIR=$3
source "$(dirname "${BASH_SOURCE[0]}")/window_harness.sh"
require_tools import

# The same keys for the headless run. Its title loop presents one frame per millisecond of the
# virtual clock and the menu one per two (it reads the keyboard twice a pass), so the shots fall
# well inside the quiet stretches: the title with its prompt shown (frame 100) and hidden (frame
# 700), the menu as it opens (frame 1500, about 2050 ms) and after Hard and the arrow keys have
# been chosen (frame 2600, about 4250 ms).
mkdir "$SCRATCH/frames"
cat >"$SCRATCH/frames/keys.txt" <<'EOF'
1000 down Return
1050 up Return
3000 down S
3050 up S
3100 down Return
3150 up Return
3200 down S
3250 up S
3300 down Return
3350 up Return
5000 down Escape
EOF
ln -s "$SFX_DIR" "$SCRATCH/frames/sfx"
(cd "$SCRATCH/frames" && "$VELMORA_DEV" run keys.txt --max-ms 10000 \
    --shot 100=title_prompt.png --shot 700=title_plain.png \
    --shot 1500=menu.png --shot 2600=menu_chosen.png >run.log) ||
    fail "velmora-dev run failed: $(cat "$SCRATCH/frames/run.log")"
for frame in title_prompt title_plain menu menu_chosen; do
    [ -f "$SCRATCH/frames/$frame.png" ] || fail "velmora-dev saved no $frame.png"
done

mkdir "$SCRATCH/game"
ln -s "$SFX_DIR" "$SCRATCH/game/sfx"
start_display
start_game "$SCRATCH/game" "$VELMORA"
focus_window

# The prompt blinks with the number of frames shown, which depends on the speed of the machine:
# the title counts as right when it is either phase of the blink.
expect_screen title title_prompt.png title_plain.png
press Return
expect_screen menu menu.png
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
