#!/usr/bin/env bash
# The real game on a machine without an audio device: one line says so, the window opens and the
# game plays on silently, its sounds still timed on the window's clock, so that the boss warning
# gives way to the fight. The session, recorded meanwhile, holds the silent mixer's answers and
# plays back headless to "match", through the same warning.
#
# usage: no_audio_window_test.sh VELMORA VELMORA_DEV SFX_DIR
VELMORA=$1
VELMORA_DEV=$2
SFX_DIR=$3
source "$(dirname "${BASH_SOURCE[0]}")/window_harness.sh"
require_tools import

NO_AUDIO=velmora-no-such-driver

render_frames "6000 down Escape" 1=title_prompt.png 2=title_plain.png

start_display
game="$SCRATCH/game"
mkdir -p "$game"
ln -sfn "$SFX_DIR" "$game/sfx"
start_game "$game" env SDL_AUDIODRIVER=$NO_AUDIO "$VELMORA" --record "$game/session.vrp"
focus_window
expect_screen title title_prompt.png title_plain.png
echo "Without an audio device the game showed its title."

press Return
press Return
sleep 1.5
play_to_the_fight "$game"
quit_with_escape
# Standard output reaches a file when the game ends.
lines=$(grep -c "^Can't initialize audio : .*$NO_AUDIO.*the game goes on silent" "$SCRATCH/game.log") ||
    true
[ "$lines" = 1 ] || fail "not one line on the missing audio device: $(cat "$SCRATCH/game.log")"
# The alarm found a free channel: the sounds before it ended in time. Had none ended, it would
# be missing, and the warning would end by its own count instead.
! grep "^Error happened : " "$SCRATCH/game.log" || fail "the alarm did not play"

(cd "$game" && "$VELMORA_DEV" replay session.vrp --trace >headless.log) ||
    fail "the headless playback ended with $?: $(tail -n 3 "$game/headless.log")"
last=$(tail -n 1 "$game/headless.log")
[[ "$last" =~ ^replay:\ frames=[0-9]+\ hash=[0-9a-f]{16}\ match$ ]] ||
    fail "the replay ended with '$last', not '... match'"
fought "$game/headless.log" ||
    fail "the boss warning did not give way to the fight: $(grep "^trace: " "$game/headless.log")"
echo "The silent game went through the boss warning into the fight, and played back to match."
