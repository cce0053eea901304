#!/usr/bin/env bash
# A session recorded in the real window, played with the keyboard in a virtual X display, plays
# back headless to "match" and in the window to "match" at its own pace, whatever keys are
# pressed meanwhile, without writing Velmora.cfg. Escape stops a playback in the window. A
# recording ended by SIGTERM or SIGHUP (its terminal closed) is whole and plays back to "match"
# as well.
#
# usage: replay_window_test.sh VELMORA VELMORA_DEV SFX_DIR
VELMORA=$1
VELMORA_DEV=$2
SFX_DIR=$3
source "$(dirname "${BASH_SOURCE[0]}")/window_harness.sh"

# expect_result FILE WORD: the last line of FILE is a replay's result ending in WORD.
expect_result() {
    local last
    last=$(tail -n 1 "$1")
    echo "$last"
    [[ "$last" =~ ^replay:\ frames=[0-9]+\ hash=[0-9a-f]{16}\ $2$ ]] ||
        fail "the replay ended with '$last', not '... $2'"
}

start_display
game="$SCRATCH/game"
new_game "$game" --record "$game/session.vrp"
sleep 0.5
press Return
press Return
sleep 1.5
xdotool keydown i
hold a 0.4
hold w 0.4
press o
hold d 0.6
xdotool keyup i
press p
quit_with_escape
[ -s "$game/session.vrp" ] || fail "the recording left no replay"
rm -f "$game/Velmora.cfg"

(cd "$game" && "$VELMORA_DEV" replay session.vrp >headless.log) ||
    fail "the headless playback ended with $?: $(tail -n 3 "$game/headless.log")"
expect_result "$game/headless.log" match
echo "The session recorded in the window played back headless to match."

# In the window, at the recorded pace: the player's keys change nothing.
new_game "$game" --replay "$game/session.vrp"
press Return
press s
press i
expect_quick_end "starting the playback in the window" 60
cp "$SCRATCH/game.log" "$game/window.log"
expect_result "$game/window.log" match
[ ! -e "$game/Velmora.cfg" ] || fail "the playback wrote Velmora.cfg"
echo "It played back in the window to match, the keys pressed meanwhile ignored."

new_game "$game" --replay "$game/session.vrp"
press Escape
expect_quick_end "Escape in the playback" 5
cp "$SCRATCH/game.log" "$game/stopped.log"
expect_result "$game/stopped.log" stopped
echo "Escape stopped the playback in the window."

for signal in TERM HUP; do
    terminated="$SCRATCH/terminated-$signal"
    new_game "$terminated" --record "$terminated/session.vrp"
    press Return
    ask_to_quit "$signal"
    expect_quick_end "SIG$signal while recording"
    (cd "$terminated" && "$VELMORA_DEV" replay session.vrp >headless.log) ||
        fail "the recording ended by SIG$signal did not play back: $(tail -n 3 "$terminated/headless.log")"
    expect_result "$terminated/headless.log" match
    echo "A recording ended by SIG$signal played back to match."
done
