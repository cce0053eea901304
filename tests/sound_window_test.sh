#!/usr/bin/env bash
# The real game's sound, through SDL's own audio pipeline: SDL's disk audio driver writes what
# the mixer plays to a file, raw signed 16-bit stereo samples. At the default volumes every
# sample is 0; with the effects' volume up the ship's shots are heard while it fires, and with
# the music's volume up the music plays from the game's start. Each session, recorded meanwhile,
# plays back headless to "match": sound or not, the game and its frames are the same.
#
# usage: sound_window_test.sh VELMORA VELMORA_DEV SFX_DIR
VELMORA=$1
VELMORA_DEV=$2
SFX_DIR=$3
source "$(dirname "${BASH_SOURCE[0]}")/window_harness.sh"
require_tools python3

FIRE_KEY=i
BYTES_PER_SECOND=$((22050 * 4))
SETTLE_SECONDS=3
FIRE_SECONDS=4

# Non-zero samples of FILE from byte FROM to byte TO.
heard() {
    python3 - "$@" <<'PY'
import array, sys
path, start, end = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
with open(path, "rb") as f:
    f.seek(start - start % 2)
    samples = array.array("h", f.read(end - start))
print(sum(1 for s in samples if s))
PY
}

written() {
    stat -c %s "$1"
}

# play NAME [ARGS...]: starts a game with ARGS, plays a few seconds, fires, and leaves; sets
# STARTED, FIRING and STOPPED to how much sound had been written when the game began, when the
# shots had sounded a while, and when the fire key was let go.
play() {
    local name=$1
    shift
    local dir="$SCRATCH/$name"
    mkdir -p "$dir"
    ln -sfn "$SFX_DIR" "$dir/sfx"
    start_game "$dir" env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$dir/sound.raw" \
        "$VELMORA" --record "$dir/session.vrp" "$@"
    focus_window
    press Return
    STARTED=$(written "$dir/sound.raw")
    press Return
    sleep "$SETTLE_SECONDS"
    xdotool keydown "$FIRE_KEY"
    sleep "$FIRE_SECONDS"
    FIRING=$(($(written "$dir/sound.raw") - BYTES_PER_SECOND))
    STOPPED=$(written "$dir/sound.raw")
    xdotool keyup "$FIRE_KEY"
    quit_with_escape
    (cd "$dir" && "$VELMORA_DEV" replay session.vrp >replay.log) ||
        fail "$name: the headless playback ended with $?: $(tail -n 3 "$dir/replay.log")"
    last=$(tail -n 1 "$dir/replay.log")
    [[ "$last" =~ ^replay:\ frames=[0-9]+\ hash=[0-9a-f]{16}\ match$ ]] ||
        fail "$name: the replay ended with '$last', not '... match'"
    SOUND="$dir/sound.raw"
}

start_display

play silent
total=$(written "$SOUND")
((total > BYTES_PER_SECOND)) || fail "the disk audio driver wrote only $total bytes"
[ "$(heard "$SOUND" 0 "$total")" = 0 ] || fail "the game was heard at the default volumes"
echo "At the default volumes all $((total / 2)) samples were 0, and the session played back to match."

play effects --volume 100
[ "$(heard "$SOUND" 0 "$STARTED")" = 0 ] || fail "effects were heard on the title, before any"
shots=$(heard "$SOUND" "$FIRING" "$STOPPED")
((shots > 0)) || fail "the shots were not heard while the ship fired"
echo "With --volume 100, $shots samples sounded in the last second of fire, and it played back to match."

play music --music-volume 100
[ "$(heard "$SOUND" 0 "$STARTED")" = 0 ] || fail "music was heard on the title, before the game"
opening=$(heard "$SOUND" "$STARTED" "$((STARTED + SETTLE_SECONDS * BYTES_PER_SECOND))")
((opening > 0)) || fail "no music in the game's first $SETTLE_SECONDS seconds"
echo "With --music-volume 100, $opening samples of music sounded from the game's start, and it played back to match."
