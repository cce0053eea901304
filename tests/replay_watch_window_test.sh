#!/usr/bin/env bash
# A replay watched in the real window in a virtual X display: paused, stepped one frame, played
# at 4x and sent 10 seconds back (the program run again from its start in the same window). At
# each pause the window's picture, reduced, is the headless frame of the number the playback
# printed, and the progress strip lies below it: the window is taller by the strip, and the
# picture above it is exactly the frame.
#
# usage: replay_watch_window_test.sh VELMORA VELMORA_DEV SFX_DIR
VELMORA=$1
VELMORA_DEV=$2
SFX_DIR=$3
source "$(dirname "${BASH_SOURCE[0]}")/window_harness.sh"
require_tools import convert identify

STRIP_HEIGHT=24 # 12 rows at the window's 2x

game="$SCRATCH/game"
mkdir -p "$game"
ln -sfn "$SFX_DIR" "$game/sfx"
# A minute of play, fire and Enter held (Enter answers every continue prompt), then Escape held
# until the program ends.
printf '1000 down Return\n1050 up Return\n2000 down Return\n2000 down I\n60000 down Escape\n' \
    >"$game/keys.txt"
(cd "$game" && "$VELMORA_DEV" record keys.txt session.vrp --max-ms 3600000 >record.log) ||
    fail "the recording failed: $(tail -n 3 "$game/record.log")"

# wait_for_pause COUNT: the playback has printed COUNT pauses; prints the frame of the last.
wait_for_pause() {
    local tries count
    for ((tries = 0; tries < 200; tries++)); do
        count=$(grep -c '^replay: paused at frame ' "$SCRATCH/game.log" || true)
        if [ "$count" -ge "$1" ]; then
            grep '^replay: paused at frame ' "$SCRATCH/game.log" | sed -n "${1}p" |
                sed 's/^replay: paused at frame //'
            return 0
        fi
        sleep 0.1
    done
    fail "the playback never paused a ${1}th time: $(tail -n 3 "$SCRATCH/game.log")"
}

# expect_paused_at FRAME: the window holds the headless frame FRAME above the strip.
expect_paused_at() {
    local frame=$1 shot="$SCRATCH/shot-$1.png" size
    (cd "$game" && "$VELMORA_DEV" replay session.vrp --shot "$frame=$SCRATCH/frame-$frame.png" \
        >shot.log) || fail "the headless playback failed: $(tail -n 3 "$game/shot.log")"
    import -window "$WINDOW" "PNG24:$shot" || fail "no screenshot of the window"
    size=$(identify -format '%wx%h' "$shot")
    [ "$size" = "640x$((480 + STRIP_HEIGHT))" ] || fail "the window is $size, not 640x480 and the strip"
    convert "$shot" -crop 640x480+0+0 +repage "PNG24:$SCRATCH/picture-$frame.png"
    "$VELMORA_DEV" compare-window "$SCRATCH/picture-$frame.png" "$SCRATCH/frame-$frame.png" ||
        fail "the window paused at frame $frame does not show it"
    convert "$shot" -crop "640x$STRIP_HEIGHT+0+480" +repage "PNG24:$SCRATCH/strip-$frame.png"
    [ "$(convert "$SCRATCH/strip-$frame.png" -format '%[fx:maxima]' info:)" != 0 ] ||
        fail "the strip below the picture is empty"
    echo "Paused at frame $frame, the window showed it, the strip below it."
}

start_display
new_game "$game" --replay "$game/session.vrp"
sleep 4
press space
paused=$(wait_for_pause 1)
expect_paused_at "$paused"

press period
stepped=$(wait_for_pause 2)
[ "$stepped" = $((paused + 1)) ] || fail "a step from frame $paused paused at $stepped"
expect_paused_at "$stepped"

press Up
press Up
press space
sleep 3
press space
fast=$(wait_for_pause 3)
[ "$fast" -gt $((stepped + 600)) ] || fail "three seconds at 4x went from frame $stepped to $fast only"
expect_paused_at "$fast"

press Left
back=$(wait_for_pause 4)
[ "$back" = $((fast - 600)) ] || fail "ten seconds back from frame $fast paused at $back"
expect_paused_at "$back"

press Escape
expect_quick_end "Escape in the paused playback" 5
last=$(tail -n 1 "$SCRATCH/game.log")
[[ "$last" =~ ^replay:\ frames=$back\ hash=[0-9a-f]{16}\ stopped$ ]] ||
    fail "the playback ended with '$last'"
echo "Escape stopped it there: $last"
